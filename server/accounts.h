#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace brellow::server {

// A broker's account as registered. The e-mail address is kept as it was typed; the password only
// as its argon2id hash. The id is the database's and never changes: what belongs to the account
// refers to it, so it stays the account's when the address changes.
struct Account
{
    long long id = 0;
    std::string email;
    std::string name;
    std::string company;
    std::string address;
    std::string city;
    std::string state;
    std::string zip;
    std::string phone;
    std::string country;
    std::string passwordHash;
    // The address was proved by the one-time link the service mailed to it; until then mail the
    // broker sends goes From the shop, with the broker as Reply-To.
    bool verified = false;
};

// The longest value a registration may carry in one field, in bytes.
inline constexpr std::size_t maxAccountValueBytes = 1000;

// What an account is found by: the e-mail address without white space around it and with ASCII
// letters in lower case, so "Ann@Shop.com " and "ann@shop.com" are one account.
std::string accountKey(std::string_view email);

// A value an account or a quote record can hold: valid UTF-8 and at most maxAccountValueBytes.
// Any text, the separators "---" and "~~~" included: the replies that carry it escape it so that
// it cannot join one (jsonText).
bool isRecordValue(std::string_view value);

// A password the service takes: not empty and at most maxAccountValueBytes. It never appears in
// a record, so the separators are allowed.
bool isAcceptablePassword(std::string_view password);

// The record the sign-in answers with, fields joined by "---", each written by jsonText: e-mail,
// company, street address, city, state, country, postal code, telephone, an empty field, name.
std::string accountRecord(const Account& account);

// The sign-in's answer, a JSON array of one string: the account's record, or "Error" for none.
std::string signInReply(const Account* account);

// Well-formed UTF-8: no stray or missing continuation bytes, overlong forms or surrogates.
bool isValidUtf8(std::string_view text);

}  // namespace brellow::server
