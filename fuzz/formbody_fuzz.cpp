// The service's URL-encoded form decoding on any body; and for every body it reads, its fields
// encoded again (every byte as %XX) must decode to the same fields. The form is then read as a
// quote e-mail request: whatever its addresses and text, a message the mailer lets through has
// exactly its own header lines, each address one mailbox.
#include "fuzzsupport.h"

#include "formbody.h"
#include "mailmessage.h"
#include "mailrules.h"

#include <string>

using namespace brellow::server;

namespace {

std::string percentEncoded(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

bool isBareMailbox(const std::string& address)
{
    const auto parsed = parseMailbox(address);
    return parsed.address && *parsed.address == address
           && address.find_first_of(" \t\r\n,;<>\"") == std::string::npos;
}

void checkMail(const std::vector<FormField>& fields)
{
    const auto value = [&](const char* name) { return findField(fields, name).value.value_or(std::string()); };
    const MailRequest request{value("myText"), value("myEmail"), value("myFromEmail"), value("myCCEmail")};
    Account account;
    account.id = 1;
    account.email = value("emailToCheck").empty() ? "ann@broker.example" : value("emailToCheck");
    MailSettings settings;
    // The service takes only a mailbox for its shop sender.
    if (const auto sender = parseMailbox(value("shopSender")).address)
        settings.shopSender = *sender;
    const MailEnvelope envelope = mailEnvelope(request, account, settings);
    if (!envelope.allowed())
        return;
    BRELLOW_FUZZ_CHECK(isBareMailbox(envelope.to) && isBareMailbox(envelope.from));
    BRELLOW_FUZZ_CHECK(!envelope.cc || isBareMailbox(*envelope.cc));
    BRELLOW_FUZZ_CHECK(!envelope.replyTo || isBareMailbox(*envelope.replyTo));
    BRELLOW_FUZZ_CHECK(envelope.brokersCopy ? envelope.to == *parseMailbox(account.email).address
                                            : envelope.cc == *parseMailbox(account.email).address);
    {
        MailMessage message{envelope.from, envelope.to, envelope.cc, envelope.replyTo, quoteSubject,
                            request.text, {}, "id@shop.invalid"};
        const std::string composed = composeMessage(message);
        const std::string headers = composed.substr(0, composed.find("\r\n\r\n") + 2);
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = headers.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        // Date, From, To, Subject, Message-ID, MIME-Version, Content-Type, and Cc and Reply-To when set.
        const std::size_t expected = 7 + (envelope.cc ? 1u : 0u) + (envelope.replyTo ? 1u : 0u);
        BRELLOW_FUZZ_CHECK(lines == expected);
        BRELLOW_FUZZ_CHECK(headers.find('\n') == headers.find("\r\n") + 1);
    }
    (void)htmlToText(request.text);
    // An order goes to the estimating desk only, with at most a copy to the broker.
    const MailEnvelope order = orderEnvelope(request, account, settings);
    if (order.allowed()) {
        BRELLOW_FUZZ_CHECK(order.to == settings.estimatingAddress);
        BRELLOW_FUZZ_CHECK(!order.cc || *order.cc == *parseMailbox(account.email).address);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto fields = decodeFormBody(body);
    if (!fields)
        return 0;
    std::string encoded;
    for (const auto& [name, value] : *fields) {
        if (!encoded.empty())
            encoded += '&';
        encoded += percentEncoded(name) + '=' + percentEncoded(value);
        const FieldLookup found = findField(*fields, name);
        BRELLOW_FUZZ_CHECK(found.repeated != found.value.has_value());
        BRELLOW_FUZZ_CHECK(found.repeated || *found.value == value);
    }
    const auto again = decodeFormBody(encoded);
    BRELLOW_FUZZ_CHECK(again && *again == *fields);
    checkMail(*fields);
    return 0;
}
