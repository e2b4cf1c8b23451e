#pragma once
#include "settingsfile.h"

#include <string>
#include <vector>

namespace brellow::server {

// The shop's pricing settings as a new service starts with them: price breaks, the two up-charge
// tables, binding charges, the six additional operations and the nine default paper stocks.
std::vector<SettingsSection> defaultSettingsSections();

// The default settings file, ready to serve.
std::string defaultSettingsFile();

}  // namespace brellow::server
