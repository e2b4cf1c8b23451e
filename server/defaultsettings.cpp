/*
 * Builds the settings a new shop starts with, as sections of ordered key and value pairs, and
 * hands them to writeSettingsFile to be turned into text. Each helper produces the entries of one
 * section, and repeated groups get their keys from a prefix, a number or a stock name. Values are
 * strings throughout, so they reach the writer exactly as typed here, such as ".08" or "0.00".
 */
#include "defaultsettings.h"

#include <algorithm>
#include <array>

namespace brellow::server {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// One four-range up-charge table; flat sheets and booklets share the same defaults.
Entries upChargeTable(const std::string& prefix)
{
    // One row of the table: a key and its value in each of the four quantity ranges. Each MinRange
    // is one above the previous MaxRange, so the ranges join without gap or overlap (249, then
    // 250).
    struct Column
    {
        const char* key;
        std::array<const char*, 4> ranges;
    };
    const std::array<Column, 5> columns = {{
        {"MinRange", {"1", "250", "1000", "2000"}},
        {"MaxRange", {"249", "999", "1999", "6000"}},
        {"MaxUpCharge", {".21", ".19", ".17", ".15"}},
        {"MinUpCharge", {".19", ".17", ".15", ".13"}},
        {"Setup", {"45", "45", "45", "45"}},
    }};
    // Entries go key by key, with ranges numbered from 1: prefix "FS" gives FSMinRange1 = "1",
    // FSMinRange2 = "250" and so on, 20 entries in all.
    Entries entries;
    for (const Column& column : columns)
        for (std::size_t range = 0; range < column.ranges.size(); ++range)
            entries.emplace_back(prefix + column.key + std::to_string(range + 1), column.ranges[range]);
    return entries;
}

Entries advancedPricing()
{
    Entries entries = upChargeTable("FS");
    const Entries booklet = upChargeTable("Book");
    entries.insert(entries.end(), booklet.begin(), booklet.end());
    return entries;
}

Entries bookletSettings()
{
    return {
        {"saddleChargePer", "0.75"},
        {"saddleSetup", "50"},
        {"perfectChargePer", "1.00"},
        {"perfectSetup", "75"},
    };
}

Entries additionalOperations()
{
    struct Operation
    {
        const char* name;
        const char* cost;
    };
    const std::array<Operation, 6> operations = {{
        {"Gloss Coating", ".08"},
        {"Lustrel", ".05"},
        {"UV Coating", ".08"},
        {"Variable Data", ".06"},
        {"Folding", ".05"},
        {"Lamination", ".04"},
    }};
    Entries entries;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // The position in the array sets the number in the key: Gloss Coating is first, so it
        // becomes AO1Name, AO1Cost and AO1Setup. Reordering the array renumbers the operations.
        const std::string key = "AO" + std::to_string(i + 1);
        entries.emplace_back(key + "Name", operations[i].name);
        entries.emplace_back(key + "Cost", operations[i].cost);
        entries.emplace_back(key + "Setup", "75");
    }
    return entries;
}

Entries paperCatalogue()
{
    std::vector<std::string> stocks = {
        "100# C2S Cover 12x18",    "80# C2S Cover 12x18",    "50# Offset 12x18",
        "60# Offset 12x18",        "70# Offset 12x18",       "80# Offset 12x18",
        "100# Gloss Enamel 12x18", "70# Gloss Enamel 12x18", "60# Gloss Enamel 12x18",
    };
    Entries entries;
    for (const std::string& stock : stocks) {
        // The full stock name is the key prefix, as in "50# Offset 12x18Cost", so a name must
        // match its paperArray item exactly.
        entries.emplace_back(stock + "Name", stock);
        entries.emplace_back(stock + "Width", "12");
        entries.emplace_back(stock + "Height", "18");
        entries.emplace_back(stock + "Cost", "0.00");
    }
    // The app lists stocks sorted by character code, and the entry screens pick by position.
    std::sort(stocks.begin(), stocks.end());
    // Joined with commas, so a stock name must not contain one. Sorting by character code puts
    // "100# Gloss Enamel 12x18" before "50# Offset 12x18", because '1' is less than '5'.
    std::string list;
    for (const std::string& stock : stocks)
        list += (list.empty() ? "" : ",") + stock;
    entries.emplace_back("paperArray", list);
    entries.emplace_back("firstRunNewPaper", "No");
    return entries;
}

}  // namespace

std::vector<SettingsSection> defaultSettingsSections()
{
    return {
        {"priceBreaks", {{"advancedPricingSwitch", "Yes"}}},
        {"advancedPricing", advancedPricing()},
        {"bookletsettings", bookletSettings()},
        {"additionaloperations", additionalOperations()},
        {"paper", paperCatalogue()},
    };
}

std::string defaultSettingsFile()
{
    return writeSettingsFile(defaultSettingsSections());
}

}  // namespace brellow::server
