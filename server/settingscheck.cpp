#include "settingscheck.h"

#include "store/pricingvaluerule.h"
#include "store/settingsfilerules.h"

#include <expat.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace brellow::server {

namespace rules = brellow::settingsfile;

namespace {

// RFC 3629 UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Checked before the
// parser sees the bytes, because expat switches to UTF-16 on a byte order mark or on "<" and a NUL
// whatever encoding it is told.
bool isUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        if (byte(i + 1) < low || byte(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

namespace value = brellow::pricingvalue;

// The keys of a section (not paper) that a price is made from. Keys no price reads (the
// single-range keys of priceBreaks, the booklet-making charges) are left as they come.
bool isPricingKey(std::string_view section, std::string_view key)
{
    // A stem followed by one digit from low to high.
    const auto numbered = [key](std::string_view stem, char low, char high) {
        return key.size() == stem.size() + 1 && key.substr(0, stem.size()) == stem && key.back() >= low
               && key.back() <= high;
    };
    if (section == "advancedPricing") {
        for (std::string_view table : {"FS", "Book"})
            for (std::string_view column : {"MinRange", "MaxRange", "MaxUpCharge", "MinUpCharge", "Setup"})
                if (numbered(std::string(table) + std::string(column), '1', '4'))
                    return true;
        return false;
    }
    if (section == "bookletsettings")
        return key == "saddleChargePer" || key == "saddleSetup" || key == "perfectChargePer" || key == "perfectSetup";
    if (section == "additionaloperations")
        return key.size() > 3 && key.substr(0, 2) == "AO" && key[2] >= '1' && key[2] <= '6'
               && (key.substr(3) == "Cost" || key.substr(3) == "Setup");
    return false;
}

std::string_view problemWords(value::Problem problem)
{
    switch (problem) {
    case value::Problem::none:
        break;
    case value::Problem::empty:
        return "empty";
    case value::Problem::notANumber:
        return "not a number";
    case value::Problem::negative:
        return "negative";
    case value::Problem::tooLarge:
        return "more than a price can hold";
    case value::Problem::notAboveZero:
        return "not above 0 (a sheet size)";
    }
    return {};
}

// Why one section's values cannot be priced, or nothing. texts: its children's texts in document
// order, paired as key, value as the reader pairs them. In the paper section the records of the
// listed stocks are checked; a deleted stock's record is kept as it was, for the day it is listed
// again.
std::string sectionValueProblem(std::string_view section, const std::vector<std::string>& texts)
{
    const auto valueAt = [&](std::size_t i) { return i + 1 < texts.size() ? std::string_view(texts[i + 1]) : ""; };
    const auto refuse = [&](std::string_view key, value::Problem problem) {
        return std::string(key) + " in " + std::string(section) + " is " + std::string(problemWords(problem));
    };
    if (section == rules::paperSectionName) {
        std::vector<std::string_view> listed;
        for (std::size_t i = 0; i < texts.size(); i += 2) {
            if (texts[i] != rules::paperListKey)
                continue;
            listed.clear();
            std::string_view list = valueAt(i);
            while (!list.empty()) {
                const std::size_t comma = std::min(list.find(','), list.size());
                listed.push_back(list.substr(0, comma));
                list.remove_prefix(std::min(comma + 1, list.size()));
            }
        }
        for (std::size_t i = 0; i < texts.size(); i += 2) {
            const std::string_view key = texts[i];
            for (std::string_view suffix : {"Width", "Height", "Cost"}) {
                if (key.size() < suffix.size() || key.substr(key.size() - suffix.size()) != suffix)
                    continue;
                const std::string_view stock = key.substr(0, key.size() - suffix.size());
                if (std::find(listed.begin(), listed.end(), stock) == listed.end())
                    continue;
                const value::Floor floor = suffix == "Cost" ? value::Floor::zero : value::Floor::aboveZero;
                if (const value::Problem problem = value::problemOf(valueAt(i), floor); problem != value::Problem::none)
                    return refuse(key, problem);
            }
        }
        return {};
    }
    for (std::size_t i = 0; i < texts.size(); i += 2)
        if (isPricingKey(section, texts[i]))
            if (const value::Problem problem = value::problemOf(valueAt(i)); problem != value::Problem::none)
                return refuse(texts[i], problem);
    return {};
}

struct ParserFree
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// The state of one check, handed to expat's callbacks.
class Check
{
public:
    explicit Check(XML_Parser parser) : m_parser(parser) {}

    std::string problem;
    std::string root;
    bool knownSection = false;

    static void XMLCALL xmlDecl(void* self, const XML_Char* version, const XML_Char*, int)
    {
        // The app's reader takes XML 1.0 only.
        if (version && std::string_view(version) != "1.0")
            static_cast<Check*>(self)->stop("an XML version other than 1.0");
    }
    static void XMLCALL doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        // Stopped at the start of the DTD, before any entity in it is declared or expanded.
        static_cast<Check*>(self)->stop("declares or references entities");
    }
    static void XMLCALL skippedEntity(void* self, const XML_Char*, int)
    {
        static_cast<Check*>(self)->stop("declares or references entities");
    }
    static void XMLCALL instruction(void* self, const XML_Char*, const XML_Char*)
    {
        static_cast<Check*>(self)->stop("holds a processing instruction");
    }
    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<Check*>(self)->startElement(name, attributes);
    }
    static void XMLCALL end(void* self, const XML_Char*) { static_cast<Check*>(self)->endElement(); }
    static void XMLCALL text(void* self, const XML_Char* s, int length)
    {
        Check& check = *static_cast<Check*>(self);
        if (check.problem.empty() && check.m_depth == rules::maxDepth)
            check.m_texts.back().append(s, std::size_t(length));
    }

private:
    void stop(std::string why)
    {
        if (problem.empty())
            problem = std::move(why);
        XML_StopParser(m_parser, XML_FALSE);
    }

    // Expat may still report an event or two after a stop; they are ignored.
    void startElement(std::string_view name, const XML_Char** attributes)
    {
        if (!problem.empty())
            return;
        if (++m_depth > rules::maxDepth)
            return stop("nested deeper than a settings file (markup inside a name or data element)");
        if (!rules::isPlainElementName(name))
            return stop("an element name that is not a plain ASCII name");
        if (attributes[0])
            return stop("an element with attributes or a namespace");
        if (m_depth == 1) {
            root = name;
        } else if (m_depth == 2) {
            knownSection = knownSection || rules::isSectionName(name);
            m_section = name;
            m_texts.clear();
        } else {
            m_texts.emplace_back();
        }
    }

    void endElement()
    {
        if (!problem.empty())
            return;
        if (m_depth == 2) {
            if (m_section == rules::paperSectionName && !rules::isAcceptablePaperSection(m_texts))
                return stop("a paper catalogue over its limits (at most " + std::to_string(rules::maxStocks)
                            + " stocks, each name at most " + std::to_string(rules::maxStockNameLength)
                            + " characters)");
            // Stored, such a value would price every quote it touches wrongly, on every installation.
            if (std::string why = sectionValueProblem(m_section, m_texts); !why.empty())
                return stop("a value no price can be made from: " + why);
        }
        --m_depth;
    }

    XML_Parser m_parser;
    int m_depth = 0;
    std::string m_section;
    // The texts of the current section's children.
    std::vector<std::string> m_texts;
};

}  // namespace

std::optional<std::string> settingsFileProblem(std::string_view content)
{
    if (content.size() > rules::maxBytes)
        return "larger than " + std::to_string(rules::maxBytes) + " bytes";
    if (!isUtf8(content))
        return "not UTF-8 text";
    if (content.find('\0') != std::string_view::npos)
        return "holds a NUL byte";

    // Told UTF-8, expat ignores the declared encoding, as the app does.
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return "cannot be checked (out of memory)";
    Check check(parser.get());
    XML_SetUserData(parser.get(), &check);
    XML_SetXmlDeclHandler(parser.get(), &Check::xmlDecl);
    XML_SetStartDoctypeDeclHandler(parser.get(), &Check::doctype);
    XML_SetSkippedEntityHandler(parser.get(), &Check::skippedEntity);
    XML_SetProcessingInstructionHandler(parser.get(), &Check::instruction);
    XML_SetElementHandler(parser.get(), &Check::start, &Check::end);
    XML_SetCharacterDataHandler(parser.get(), &Check::text);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const bool parsed = XML_Parse(parser.get(), content.data(), static_cast<int>(content.size()), XML_TRUE)
                        == XML_STATUS_OK;
    if (!check.problem.empty())
        return check.problem;
    if (!parsed)
        return std::string("not well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(parser.get()));
    if (check.root != rules::rootName)
        return "the root element is not settings";
    if (!check.knownSection)
        return "holds none of the settings sections";
    return std::nullopt;
}

}  // namespace brellow::server
