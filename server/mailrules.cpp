#include "mailrules.h"

#include "mailmessage.h"

namespace brellow::server {

namespace {

MailEnvelope refused(int status, const char* text)
{
    MailEnvelope envelope;
    envelope.status = status;
    envelope.refusal = text;
    return envelope;
}

bool sameMailbox(const std::string& a, const std::string& b)
{
    return accountKey(a) == accountKey(b);
}

// An address the mailer may put in a header; empty when it is empty and not required.
std::optional<std::string> checkedAddress(const std::string& text, bool required)
{
    if (text.empty() && !required)
        return std::string();
    return parseMailbox(text).address;
}

// From and Reply-To of a message the broker sends to someone else: the broker's address, or the
// shop sender with the broker as Reply-To; a typed From that is not the broker's is the Reply-To.
// Mail never goes From an address nobody proved: an unverified broker's goes From the shop.
void setSender(MailEnvelope& envelope, const std::string& typedFrom, const std::string& brokersAddress,
               bool verified, const MailSettings& settings)
{
    const bool typedOther = !typedFrom.empty() && !sameMailbox(typedFrom, brokersAddress);
    if (settings.shopSender || !verified) {
        envelope.from = shopSenderAddress(settings);
        envelope.replyTo = typedOther ? typedFrom : brokersAddress;
    } else {
        envelope.from = brokersAddress;
        if (typedOther)
            envelope.replyTo = typedFrom;
    }
}

// The envelope of a re-send or an order to the given recipient, after the addresses are checked.
MailEnvelope brokersMessage(const std::string& to, const std::string& typedFrom, const std::string& brokersAddress,
                            bool verified, const MailSettings& settings)
{
    MailEnvelope envelope;
    envelope.to = to;
    setSender(envelope, typedFrom, brokersAddress, verified, settings);
    return envelope;
}

}  // namespace

const std::string& shopSenderAddress(const MailSettings& settings)
{
    return settings.shopSender ? *settings.shopSender : settings.supportAddress;
}

bool isServiceAddress(const std::string& address, const MailSettings& settings)
{
    // "support+x@shop" reaches the support mailbox on most mail systems: the tag is dropped.
    const auto untagged = [](const std::string& text) {
        std::string key = accountKey(text);
        const std::size_t at = key.rfind('@');
        const std::size_t plus = key.find('+');
        if (at != std::string::npos && plus < at)
            key.erase(plus, at - plus);
        return key;
    };
    const std::string key = untagged(address);
    for (const std::string* own : {&settings.supportAddress, &settings.estimatingAddress,
                                   settings.shopSender ? &*settings.shopSender : nullptr})
        if (own && untagged(*own) == key)
            return true;
    return false;
}

MailEnvelope resendEnvelope(const MailRequest& request, const Account& account, const MailSettings& settings,
                            const std::vector<std::string>& customerAddresses)
{
    const auto to = checkedAddress(request.to, true);
    const auto from = checkedAddress(request.from, false);
    const auto broker = checkedAddress(account.email, true);
    if (!to || !from || !broker)
        return refused(400, "Invalid");
    bool known = sameMailbox(*to, *broker);
    for (const std::string& address : customerAddresses)
        known = known || sameMailbox(*to, address);
    if (!known)
        return refused(403, "Error");
    return brokersMessage(*to, *from, *broker, account.verified, settings);
}

MailEnvelope orderEnvelope(const MailRequest& request, const Account& account, const MailSettings& settings)
{
    const auto to = checkedAddress(request.to, true);
    const auto from = checkedAddress(request.from, false);
    const auto cc = checkedAddress(request.cc, false);
    const auto broker = checkedAddress(account.email, true);
    if (!to || !from || !cc || !broker)
        return refused(400, "Invalid");
    if (!cc->empty() && !sameMailbox(*cc, *broker))
        return refused(403, "Error");
    MailEnvelope envelope = brokersMessage(settings.estimatingAddress, *from, *broker, account.verified, settings);
    if (!cc->empty())
        envelope.cc = *broker;
    return envelope;
}

MailEnvelope mailEnvelope(const MailRequest& request, const Account& account, const MailSettings& settings)
{
    // Every address is checked, even one that is not used, so a request that tries header
    // injection is refused whole. The account's own address goes into headers too: an account
    // registered with one that is no mailbox cannot send.
    const auto parse = [](const std::string& text, bool required) -> std::optional<std::string> {
        if (text.empty() && !required)
            return std::string();
        return parseMailbox(text).address;
    };
    const std::optional<std::string> to = parse(request.to, true);
    const std::optional<std::string> from = parse(request.from, false);
    const std::optional<std::string> cc = parse(request.cc, false);
    const std::optional<std::string> broker = parse(account.email, true);
    if (!to || !from || !cc || !broker)
        return refused(400, "Invalid");

    const std::string& brokersAddress = *broker;
    if (!cc->empty() && !sameMailbox(*cc, brokersAddress) && !sameMailbox(*cc, *from))
        return refused(403, "Error");

    MailEnvelope envelope;
    if (!from->empty() && sameMailbox(*from, settings.supportAddress)) {
        envelope.brokersCopy = true;
        envelope.from = settings.supportAddress;
        envelope.to = brokersAddress;
        return envelope;
    }
    envelope.to = *to;
    envelope.cc = brokersAddress;
    setSender(envelope, *from, brokersAddress, account.verified, settings);
    return envelope;
}

std::optional<MailQuota::Clock::duration> MailQuota::take(long long accountId, Clock::time_point now)
{
    constexpr auto hour = std::chrono::hours(1);
    std::lock_guard lock(m_mutex);
    auto& sent = m_sent[accountId];
    while (!sent.empty() && now - sent.front() >= hour)
        sent.pop_front();
    if (sent.size() >= m_perHour) {
        if (sent.empty())
            return hour;
        return sent.front() + hour - now;
    }
    sent.push_back(now);
    return std::nullopt;
}

void MailQuota::giveBack(long long accountId)
{
    std::lock_guard lock(m_mutex);
    auto found = m_sent.find(accountId);
    if (found != m_sent.end() && !found->second.empty())
        found->second.pop_back();
}

std::optional<MailBytesQuota::Clock::duration> MailBytesQuota::take(long long accountId, std::uint64_t bytes,
                                                                     Clock::time_point now)
{
    constexpr auto day = std::chrono::hours(24);
    std::lock_guard lock(m_mutex);
    Day& d = m_days[accountId];
    while (!d.sent.empty() && now - d.sent.front().at >= day) {
        d.total -= d.sent.front().bytes;
        d.sent.pop_front();
    }
    if (d.total + bytes > m_perDay) {
        // The day has room again once enough of its oldest messages have left it.
        std::uint64_t leaving = 0;
        for (const Sent& sent : d.sent) {
            leaving += sent.bytes;
            if (d.total - leaving + bytes <= m_perDay)
                return sent.at + day - now;
        }
        return day;
    }
    d.sent.push_back({now, bytes});
    d.total += bytes;
    return std::nullopt;
}

void MailBytesQuota::giveBack(long long accountId)
{
    std::lock_guard lock(m_mutex);
    auto found = m_days.find(accountId);
    if (found != m_days.end() && !found->second.sent.empty()) {
        found->second.total -= found->second.sent.back().bytes;
        found->second.sent.pop_back();
    }
}

}  // namespace brellow::server
