#include "settingscheck.h"

#include "store/settingsfilerules.h"

#include <expat.h>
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
        if (check.problem.empty() && check.m_depth == rules::maxDepth && check.m_inPaper)
            check.m_paperTexts.back().append(s, std::size_t(length));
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
            m_inPaper = name == rules::paperSectionName;
            m_paperTexts.clear();
        } else if (m_inPaper) {
            m_paperTexts.emplace_back();
        }
    }

    void endElement()
    {
        if (!problem.empty())
            return;
        if (m_depth == 2 && m_inPaper) {
            m_inPaper = false;
            if (!rules::isAcceptablePaperSection(m_paperTexts))
                return stop("a paper catalogue over its limits (at most " + std::to_string(rules::maxStocks)
                            + " stocks, each name at most " + std::to_string(rules::maxStockNameLength)
                            + " characters)");
        }
        --m_depth;
    }

    XML_Parser m_parser;
    int m_depth = 0;
    bool m_inPaper = false;
    std::vector<std::string> m_paperTexts;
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
