/*
 * Builds the full text of an e-mail from its addresses, subject and HTML body. composeMessage()
 * writes the headers and then the body twice, once as plain text from htmlToText() and once as the
 * HTML itself, both through base64Lines(). htmlToText() works in two passes: a scan turns tags and
 * character references into a raw string holding line breaks and blockEdge marks, and tidyLines()
 * makes trimmed lines of it. No state is kept between calls.
 */
#include "mailmessage.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <ctime>

namespace brellow::server {

namespace {

// Appends one code point as one to four bytes, the lead byte telling how many follow. 0x20AC takes
// the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code)
{
    // Zero, surrogate halves and numbers past the Unicode range are no characters UTF-8 text may
    // carry here; the replacement character stands in for them.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character reference at the start of text ("&amp;", "&#39;", "&#x2F;"): how many bytes it
// takes, 0 when it is none that is decoded (the "&" then stays as it is).
std::size_t decodeReference(std::string_view text, std::string& out)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> named{{
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}}};
    // Names match exactly, with the semicolon and in lower case, so "&AMP;" stays as it is.
    for (const auto& [name, value] : named)
        if (text.starts_with(name)) {
            out += value;
            return name.size();
        }
    if (!text.starts_with("&#"))
        return 0;
    const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
    std::size_t i = hex ? 3 : 2;
    std::uint32_t code = 0;
    const std::size_t first = i;
    // At most eight digits are read so that code cannot overflow: eight hex digits just fill 32
    // bits. A ninth digit then stands where the ";" must be, and the reference is left undecoded.
    // For "&#x2F;" first is 3, the loop stops at 5 with code 0x2F, and 6 bytes are used.
    for (; i < text.size() && i < first + 8; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    // Nothing has been appended to out yet, so the caller can still copy the "&" as plain text.
    if (i == first || i >= text.size() || text[i] != ';')
        return 0;
    appendUtf8(out, code);
    return i + 1;
}

// Changes ASCII letters alone and keeps the length, so a position found in the lowered copy also
// holds in the original text.
std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The mark of a block's start or end in the raw text: it ends a line that has text, never makes
// an empty one (a line break element does).
constexpr char blockEdge = '\v';

// Tags whose start or end ends a line of the plain text.
bool isBlock(std::string_view name)
{
    static constexpr std::array<std::string_view, 13> names{
        "p", "div", "tr", "table", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6"};
    for (std::string_view n : names)
        if (name == n)
            return true;
    return false;
}

// Spaces made one, lines trimmed, at most one empty line in a row, none at either end; a block
// edge ends only a line that has text.
std::string tidyLines(std::string_view raw)
{
    std::string out;
    std::string line;
    // Line breaks owed before the next line that has text. They are written only when such a line
    // comes, so none are left at the end. "a\n\n\nb" counts up to 3 after "a" and still gives a
    // single empty line.
    int pendingBreaks = 0;
    const auto endLine = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (line.empty()) {
            // Empty lines before the first text are not counted, which keeps the start free of
            // them.
            if (!out.empty())
                ++pendingBreaks;
            return;
        }
        if (!out.empty())
            out += pendingBreaks > 1 ? "\n\n" : "\n";
        out += line;
        line.clear();
        pendingBreaks = 1;
    };
    for (char c : raw) {
        if (c == blockEdge) {
            // In "</p><p>" the first edge ends the line and the second finds it empty, so two
            // paragraphs are parted by one line break and no empty line.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            if (!line.empty())
                endLine();
        } else if (c == '\n') {
            endLine();
        } else if (c == ' ') {
            // A space is kept only after other text, so a line never starts with one and runs
            // shrink to one.
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    endLine();
    return out;
}

std::string base64Lines(std::string_view bytes)
{
    // The length sodium gives includes the terminating zero it writes, so an empty body still
    // needs one byte.
    std::string encoded(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.size() - 1);  // the terminating zero
    std::string out;
    // 76 characters is the longest base64 line MIME allows. 100 bytes encode to 136 characters,
    // written as lines of 76 and 60.
    for (std::size_t at = 0; at < encoded.size(); at += 76)
        out += encoded.substr(at, 76) + "\r\n";
    return out;
}

}  // namespace

std::string htmlToText(std::string_view html)
{
    std::string raw;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos)
                break;  // an unfinished tag shows nothing
            std::string_view tag = html.substr(i + 1, close - i - 1);
            const bool ending = tag.starts_with('/');
            if (ending)
                tag.remove_prefix(1);
            // The slash is among the stops so that "<br/>" yields "br". Without any stop nameEnd
            // is npos and the whole tag is the name.
            const std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
            const std::string name = lowerAscii(tag.substr(0, nameEnd));
            i = close + 1;
            if (!ending && (name == "script" || name == "style")) {
                // Skips to the closing tag, not past it, so the next turn of the loop drops that
                // tag like any other. Without a closing tag the rest of the document is dropped.
                const std::size_t end = lowerAscii(html.substr(i)).find("</" + name);
                i = end == std::string::npos ? html.size() : i + end;
                continue;
            }
            if (name == "br")
                raw += '\n';
            else if (isBlock(name))
                raw += blockEdge;
            continue;
        }
        if (c == '&') {
            // Decoded characters go straight to raw and are not scanned again: "&lt;b&gt;" shows
            // as "<b>" and is not dropped as a tag, and "&amp;lt;" becomes "&lt;".
            if (const std::size_t used = decodeReference(html.substr(i), raw)) {
                i += used;
                continue;
            }
        }
        // Line breaks and tabs in HTML source are spaces.
        raw += (c == '\r' || c == '\n' || c == '\t' || c == blockEdge) ? ' ' : c;
        ++i;
    }
    return tidyLines(raw);
}

std::string mailDate(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Mail dates need English names whatever the process's locale is, so they come from tables and
    // not from strftime.
    static constexpr std::array<const char*, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[static_cast<std::size_t>(utc.tm_wday)],
                  utc.tm_mday, months[static_cast<std::size_t>(utc.tm_mon)], utc.tm_year + 1900, utc.tm_hour,
                  utc.tm_min, utc.tm_sec);
    return text;
}

std::string composeMessage(const MailMessage& message)
{
    // Base64 lines never begin with "-", so no body line can be taken for the boundary.
    const std::string boundary = "=_brellow_alternative";
    std::string out;
    // Writes the value unchanged on one line. A line break inside it would start another header,
    // so values must hold none.
    const auto header = [&out](std::string_view name, std::string_view value) {
        out.append(name).append(": ").append(value).append("\r\n");
    };
    // From, To and Cc do double duty: messageEnvelope() in the queue reads them back to address
    // the delivery, so they must stay bare addresses on single lines.
    header("Date", mailDate(message.date));
    header("From", message.from);
    header("To", message.to);
    if (message.cc)
        header("Cc", *message.cc);
    if (message.replyTo)
        header("Reply-To", *message.replyTo);
    header("Subject", message.subject);
    header("Message-ID", "<" + message.messageId + ">");
    header("MIME-Version", "1.0");
    // The quotes are required because the boundary contains "=".
    header("Content-Type", "multipart/alternative; boundary=\"" + boundary + "\"");
    // The first CRLF makes the empty line that ends the headers. The sentence sits before the
    // first boundary, where mail clients that know MIME ignore it.
    out += "\r\nThis is a message in MIME format.\r\n";
    const auto part = [&](std::string_view type, std::string_view body) {
        out += "\r\n--" + boundary + "\r\n";
        header("Content-Type", std::string(type) + "; charset=utf-8");
        header("Content-Transfer-Encoding", "base64");
        out += "\r\n";
        out += base64Lines(body);
    };
    // Alternatives are listed from plainest to richest, and a client shows the last one it can, so
    // the HTML must come second.
    part("text/plain", htmlToText(message.html));
    part("text/html", message.html);
    // The two trailing dashes mark the end of the last part.
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

}  // namespace brellow::server
