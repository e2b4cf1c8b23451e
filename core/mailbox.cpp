/*
 * Decides whether a text is one bare mailbox and returns it trimmed. parseMailbox refuses line
 * breaks, trims, splits at the single '@' and hands the halves to isLocalPart and isDomain.
 */
#include "core/mailbox.h"

namespace brellow {

namespace {

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters an unquoted local part may hold besides dots.
bool isAtomText(char c)
{
    return isAsciiLetterOrDigit(c) || std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool isLocalPart(std::string_view local)
{
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.')
        return false;
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (local[i] == '.') {
            // Reading i + 1 stays in range because a local part ending in a dot was refused above.
            if (local[i + 1] == '.')
                return false;
        } else if (!isAtomText(local[i])) {
            return false;
        }
    }
    return true;
}

// A host name of at least two labels, each of letters, digits and inner hyphens.
bool isDomain(std::string_view domain)
{
    std::size_t labels = 0;
    while (true) {
        const std::size_t dot = domain.find('.');
        // Without a further dot, substr takes the whole rest as the last label. "example.com."
        // leaves an empty one after its final dot and is refused.
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!isAsciiLetterOrDigit(c) && c != '-')
                return false;
        ++labels;
        if (dot == std::string_view::npos)
            break;
        domain.remove_prefix(dot + 1);
    }
    return labels >= 2;
}

}  // namespace

ParsedAddress parseMailbox(std::string_view text)
{
    ParsedAddress parsed;
    // Tested before the trimming, so an address with a trailing line feed is reported as
    // LineBreak.
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        parsed.problem = AddressProblem::LineBreak;
        return parsed;
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    const std::size_t at = text.find('@');
    // The length counts after trimming. Refusals from here on keep the default problem,
    // NotOneMailbox.
    if (text.size() > 254 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
        return parsed;
    if (!isLocalPart(text.substr(0, at)) || !isDomain(text.substr(at + 1)))
        return parsed;
    parsed.address = std::string(text);
    return parsed;
}

}  // namespace brellow
