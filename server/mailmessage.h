#pragma once
#include "core/mailbox.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace brellow::server {

// The subject of every quote e-mail.
inline constexpr const char* quoteSubject = "Your print quote";

// The mailbox rule is the one the app checks typed addresses with.
using brellow::AddressProblem;
using brellow::ParsedAddress;
using brellow::parseMailbox;

// The plain-text alternative of an HTML body: tags dropped (a line break, paragraph, division,
// table row or heading ends a line), script and style content dropped, the common character
// references decoded, runs of spaces made one, at most one empty line in a row.
std::string htmlToText(std::string_view html);

// A message ready for a mail client or an SMTP relay. Addresses must come from parseMailbox.
struct MailMessage
{
    std::string from;
    std::string to;
    std::optional<std::string> cc;
    std::optional<std::string> replyTo;
    std::string subject;  // ASCII
    std::string html;     // UTF-8
    std::chrono::system_clock::time_point date;
    std::string messageId;  // without angle brackets: unique@domain
};

// The message in Internet message format with CRLF line ends: the headers, then
// multipart/alternative of text/plain (htmlToText of the body) and text/html, both UTF-8 in
// base64, so no body line can be long or read as a header. Invalid UTF-8 in the body is sent as it
// is (base64 carries any bytes).
std::string composeMessage(const MailMessage& message);

// The Date header's form (RFC 5322), in UTC: "Thu, 01 Jan 2026 00:00:00 +0000".
std::string mailDate(std::chrono::system_clock::time_point time);

}  // namespace brellow::server
