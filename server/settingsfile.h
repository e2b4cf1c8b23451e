#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brellow::server {

// One section of the settings file: its element name and its key/value pairs in order.
struct SettingsSection
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Text content escaped for XML (&, <, >).
std::string escapeXmlText(std::string_view text);

// The settings file in the app's own layout: root <settings>, the sections in the given order,
// each entry as <name<n>>key</name<n>> then <data<n>>value</data<n>>, two spaces of indentation
// per level, one element per line, an empty section as an empty element, no XML declaration.
std::string writeSettingsFile(const std::vector<SettingsSection>& sections);

}  // namespace brellow::server
