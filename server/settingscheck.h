#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace brellow::server {

// Why the app would refuse this settings file, or nothing when every installation will read and
// install it. The rules are the app reader's (store/settingsfilerules.h): at most
// settingsfile::maxBytes; UTF-8 without NUL bytes, read as UTF-8 whatever the declaration says;
// well-formed XML 1.0 with one root `settings` holding at least one of the five sections; no DTD
// and no entity but the predefined ones; nothing deeper than a name or data element; no
// attributes, namespaces or processing instructions; plain ASCII element names; a paper section
// within the catalogue's limits. Beyond what the reader needs, every value that a price is made
// from (the up-charge tables, the operations, the binding charges and the listed stocks' records)
// must be one the pricing screens save (store/pricingvaluerule.h): an installation would price
// with it as it stands.
std::optional<std::string> settingsFileProblem(std::string_view content);

}  // namespace brellow::server
