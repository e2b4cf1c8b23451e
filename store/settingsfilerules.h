#pragma once
// What a settings file may hold, shared by the app's reader (store/settingsfile.cpp) and the
// service's upload check (server/settingscheck.cpp), so that the service never stores a file that
// the installations would refuse. Plain C++: the service has no Qt. Each side reads XML with its
// own parser; test_settingsfileagreement feeds both the same files and expects the same verdicts.
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace brellow::settingsfile {

// Larger files are refused unread; the real file is a few kilobytes.
inline constexpr std::size_t maxBytes = 4u * 1024u * 1024u;

// The file's own structure: the root (1), a section (2), a name or data element (3), whose
// content is text only. Anything deeper is refused, not read.
inline constexpr int maxDepth = 3;

// The paper catalogue: entries in the list paperArray, and characters (Unicode code points) in a
// stock's name, in the list and in the keys of its record.
inline constexpr std::size_t maxStocks = 2000;
inline constexpr std::size_t maxStockNameLength = 200;

inline constexpr std::string_view rootName = "settings";
inline constexpr std::array<std::string_view, 5> sectionNames{"priceBreaks", "advancedPricing", "bookletsettings",
                                                              "additionaloperations", "paper"};
inline constexpr std::string_view paperSectionName = "paper";
inline constexpr std::string_view paperListKey = "paperArray";
inline constexpr std::array<std::string_view, 4> stockRecordSuffixes{"Name", "Width", "Height", "Cost"};

inline constexpr bool isSectionName(std::string_view name)
{
    for (std::string_view known : sectionNames)
        if (name == known)
            return true;
    return false;
}

// Element names are ASCII letters, digits, '_', '-' and '.', starting with a letter or '_'. The
// file's own names all are; this also keeps the two parsers' differing views of non-ASCII names
// and of namespace prefixes (':') out of the verdict.
inline constexpr bool isPlainElementName(std::string_view name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

// Code points in valid UTF-8 text.
inline constexpr std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

inline constexpr bool isAcceptableStockName(std::string_view utf8)
{
    return characterCount(utf8) <= maxStockNameLength;
}

// The stock name in a paper-section key: the key less its record suffix, or the whole key.
inline constexpr std::string_view stockNameOfKey(std::string_view key)
{
    for (std::string_view suffix : stockRecordSuffixes)
        if (key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix)
            return key.substr(0, key.size() - suffix.size());
    return key;
}

// Whether the list text of paperArray, as the reader splits it at ",", stays within the limits.
inline constexpr bool isAcceptablePaperList(std::string_view list)
{
    std::size_t stocks = 0;
    while (true) {
        const std::size_t comma = list.find(',');
        if (++stocks > maxStocks || !isAcceptableStockName(list.substr(0, comma)))
            return false;
        if (comma == std::string_view::npos)
            return true;
        list.remove_prefix(comma + 1);
    }
}

// Whether a paper section stays within the limits. texts: its children's texts in document order
// (UTF-8), which the reader pairs as key, value, key, value, ...; a last key without a value has
// the empty value. Every key's stock name and every paperArray value is checked.
template <typename Texts>
constexpr bool isAcceptablePaperSection(const Texts& texts)
{
    const std::size_t count = std::size(texts);
    for (std::size_t i = 0; i < count; i += 2) {
        const std::string_view key = texts[i];
        if (!isAcceptableStockName(stockNameOfKey(key)))
            return false;
        if (key == paperListKey && i + 1 < count && !isAcceptablePaperList(std::string_view(texts[i + 1])))
            return false;
    }
    return true;
}

}  // namespace brellow::settingsfile
