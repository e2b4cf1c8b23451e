#pragma once
#include "accounts.h"
#include "maildelivery.h"
#include "mailqueue.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brellow::server {

// The mailer's settings, each a `serve` option.
struct MailSettings
{
    // The shop's support mailbox: the broker's copy of a quote comes from it, and a request whose
    // myFromEmail names it is the broker's copy (the app sends it so).
    std::string supportAddress = "support@shop.invalid";
    // The shop's estimating desk (orders go to it).
    std::string estimatingAddress = "estimating@shop.invalid";
    // When set, customers' copies go out From this address with the broker as Reply-To, for
    // relays that may not send for the brokers' own domains.
    std::optional<std::string> shopSender;
    // Messages one broker may send per hour.
    std::uint64_t messagesPerHour = 200;
    // Bytes of composed messages one broker may send in a day, whatever their count.
    std::uint64_t bytesPerDay = std::uint64_t(64) << 20;
    // Empty: messages go to the outbox folder only.
    std::string smtpUrl;
    RelayTimeouts relayTimeouts;
    MailQueueSettings queue;
    // Where the service is reached from outside, ending in "/": the links that verify an address
    // point under it.
    std::string publicUrl = "http://127.0.0.1:8710/";
    // How long a link that verifies an address works.
    std::chrono::hours verificationLifetime{48};
};

// The sender of the service's own messages and of the customers' copies of accounts whose address
// is not verified: the shop sender, or the support address when none is set.
const std::string& shopSenderAddress(const MailSettings& settings);

// True for an address of the service itself (the support address, the estimating desk, the shop
// sender), in any case and padding, also with a "+tag" after its local part: no account may take
// one, or mail From the shop could be sent by anyone.
bool isServiceAddress(const std::string& address, const MailSettings& settings);

// The largest myText the mailer takes, in bytes; a quote document is a few KiB. Every message is
// kept in the outbox, so this and the hourly limit bound what one broker can make it store.
inline constexpr std::size_t maxMailTextBytes = 256 * 1024;

// What a quote e-mail request asks for (emailer/newemailer.php).
struct MailRequest
{
    std::string text;      // myText, the HTML document
    std::string to;        // myEmail
    std::string from;      // myFromEmail
    std::string cc;        // myCCEmail
};

// Who one message goes to and comes from, or why it is refused (status and short reply text).
struct MailEnvelope
{
    int status = 200;
    std::string refusal;
    std::string from;
    std::string to;
    std::optional<std::string> cc;
    std::optional<std::string> replyTo;
    bool brokersCopy = false;

    bool allowed() const { return status == 200; }
};

// The envelope of a request made by the signed-in account, which the service never relays for
// anyone else:
// - any address holding CR or LF, or that is not one mailbox: 400 "Invalid";
// - myCCEmail other than empty, the account's address or the typed From: 403 "Error";
// - myFromEmail = the support address: the broker's copy, From the support address, To the
//   account's address only (myEmail is not used), no Cc;
// - otherwise the customer's copy, To myEmail, Cc the account's address, From the account's
//   address (or the shop sender); a typed From that is not the account's, or the account's own
//   behind a shop sender, is the Reply-To only.
MailEnvelope mailEnvelope(const MailRequest& request, const Account& account, const MailSettings& settings);

// The subjects of a re-sent quote and of an order.
inline constexpr const char* resendSubject = "Your print quote";
inline constexpr const char* orderSubject = "Print order";

// A stored quote sent again (emailer/newemailer2.php). myCCEmail is not read. Addresses are
// checked as above (400 "Invalid"); myEmail must be the account's own address or, compared by
// accountKey, one of customerAddresses (the customer addresses of the account's stored quotes, as
// stored and as the app shows them): otherwise 403 "Error". To myEmail, no Cc; From and Reply-To
// as for the customer's copy of a quote.
MailEnvelope resendEnvelope(const MailRequest& request, const Account& account, const MailSettings& settings,
                            const std::vector<std::string>& customerAddresses);

// An order (emailer/orderEmailer.php): always To the estimating address, whatever myEmail names
// (which is still checked: 400 "Invalid"). myCCEmail empty: no Cc; the account's address: Cc the
// account (the broker's copy of the order); any other: 403 "Error". From and Reply-To as for the
// customer's copy of a quote.
MailEnvelope orderEnvelope(const MailRequest& request, const Account& account, const MailSettings& settings);

// The per-broker hourly limit on messages: a sliding hour, per account id. Kept in memory, so a
// restart forgets it.
class MailQuota
{
public:
    using Clock = std::chrono::steady_clock;
    explicit MailQuota(std::uint64_t perHour) : m_perHour(perHour) {}

    // Takes one message for the account when the hour has room; otherwise how long until it has.
    std::optional<Clock::duration> take(long long accountId, Clock::time_point now);
    // Gives back a message taken for one that was never sent.
    void giveBack(long long accountId);

private:
    std::mutex m_mutex;
    std::uint64_t m_perHour;
    std::map<long long, std::deque<Clock::time_point>> m_sent;
};

// The per-broker daily limit on message bytes: a sliding day, per account id, in memory like the
// hourly limit. A message larger than the whole day's allowance is never taken.
class MailBytesQuota
{
public:
    using Clock = std::chrono::steady_clock;
    explicit MailBytesQuota(std::uint64_t perDay) : m_perDay(perDay) {}

    // Takes the message's bytes when the day has room; otherwise how long until it has.
    std::optional<Clock::duration> take(long long accountId, std::uint64_t bytes, Clock::time_point now);
    // Gives back the last message taken for one that was never sent.
    void giveBack(long long accountId);

private:
    struct Sent
    {
        Clock::time_point at;
        std::uint64_t bytes;
    };
    struct Day
    {
        std::deque<Sent> sent;
        std::uint64_t total = 0;
    };
    std::mutex m_mutex;
    std::uint64_t m_perDay;
    std::map<long long, Day> m_days;
};

}  // namespace brellow::server
