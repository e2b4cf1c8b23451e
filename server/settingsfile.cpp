/*
 * Turns sections of key/value pairs into the text of a settings file. writeSettingsFile appends to
 * one string, section by section; each key and value is escaped on its way in, while section names
 * go in as given and must already be legal element names.
 */
#include "settingsfile.h"

namespace brellow::server {

std::string escapeXmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

void appendElement(std::string& out, std::string_view indent, const std::string& name, std::string_view text)
{
    out += indent;
    out += '<' + name + '>';
    out += escapeXmlText(text);
    out += "</" + name + ">\n";
}

}  // namespace

std::string writeSettingsFile(const std::vector<SettingsSection>& sections)
{
    std::string out = "<settings>\n";
    for (const SettingsSection& section : sections) {
        if (section.entries.empty()) {
            out += "  <" + section.name + "/>\n";
            continue;
        }
        out += "  <" + section.name + ">\n";
        // Numbering restarts in each section, and a key shares its number with its value: two
        // entries give name0, data0, name1, data1.
        std::size_t n = 0;
        for (const auto& [key, value] : section.entries) {
            const std::string index = std::to_string(n++);
            appendElement(out, "    ", "name" + index, key);
            appendElement(out, "    ", "data" + index, value);
        }
        out += "  </" + section.name + ">\n";
    }
    out += "</settings>\n";
    return out;
}

}  // namespace brellow::server
