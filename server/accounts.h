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
};

// The longest value a registration may carry in one field, in bytes.
inline constexpr std::size_t maxAccountValueBytes = 1000;

// What an account is found by: the e-mail address without white space around it and with ASCII
// letters in lower case, so "Ann@Shop.com " and "ann@shop.com" are one account.
std::string accountKey(std::string_view email);

// A value the account record can hold: valid UTF-8, at most maxAccountValueBytes, and without
// "---" or "~~~", which the app reads as field and record separators (the fields after such a
// value would land in the wrong places).
bool isRecordValue(std::string_view value);

// A password the service takes: not empty and at most maxAccountValueBytes. It never appears in
// a record, so the separators are allowed.
bool isAcceptablePassword(std::string_view password);

// The record the sign-in answers with, fields joined by "---": e-mail, company, street address,
// city, state, country, postal code, telephone, an empty field, name.
std::string accountRecord(const Account& account);

// A JSON array holding the one string text: quotes, backslashes and control characters escaped,
// everything else as it is (UTF-8 text stays UTF-8, the slash stays unescaped, since the app reads
// the reply by removing characters rather than by parsing it). text must be valid UTF-8.
std::string jsonStringArray(std::string_view text);

// Well-formed UTF-8: no stray or missing continuation bytes, overlong forms or surrogates.
bool isValidUtf8(std::string_view text);

}  // namespace brellow::server
