// The service's settings check on the values a price is made from: a file holding one that the
// pricing screens would refuse is refused, with the key, its section and the reason; keys no price
// reads, and the records of stocks no longer listed, pass as they come.
#include "settingscheck.h"

#include <QtTest>
#include <string>

using namespace brellow;

namespace {

// A settings file of one section holding the pairs, as the app's writer lays them out.
std::string sectionFile(const std::string& section, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    // The pairs go in unescaped, so a case must not hold an ampersand or angle bracket unless it
    // means to write markup.
    std::string out = "<settings>\n  <" + section + ">\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // One number ties a name to its data and starts from 0, the same layout that the settings
        // writer produces.
        const std::string n = std::to_string(i);
        out += "    <name" + n + ">" + pairs[i].first + "</name" + n + ">\n";
        out += "    <data" + n + ">" + pairs[i].second + "</data" + n + ">\n";
    }
    return out + "  </" + section + ">\n</settings>\n";
}

// A catalogue listing Bond and Gloss, with Gloss's width as given.
std::string catalogue(const std::string& glossWidth, const std::string& list = "Bond,Gloss")
{
    // The list is a separate argument so that a stock can leave it while its four records stay in
    // the file, which is how a deleted stock looks.
    return sectionFile("paper", {{"paperArray", list},
                                 {"BondName", "Bond"},
                                 {"BondWidth", "12"},
                                 {"BondHeight", "18"},
                                 {"BondCost", "0.05"},
                                 {"GlossName", "Gloss"},
                                 {"GlossWidth", glossWidth},
                                 {"GlossHeight", "18"},
                                 {"GlossCost", "0.00"}});
}

}  // namespace

// One table drives the test: each row is a whole file and the exact message expected for it, so a
// change of wording in the check has to be made here too.
class SettingsCheck : public QObject
{
    Q_OBJECT
private slots:
    void pricingValues_data();
    void pricingValues();
};

void SettingsCheck::pricingValues_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<QString>("problem");  // empty: stored

    // The two helpers keep the rows to one shape: a file that passes expects an empty message, a
    // refused one its full text.
    const auto stored = [](const char* name, const std::string& file) { QTest::newRow(name) << file << QString(); };
    const auto refused = [](const char* name, const std::string& file, const char* problem) {
        QTest::newRow(name) << file << QString::fromUtf8(problem);
    };
    // A number may begin with its decimal point, as .19 does; the shop defaults are written that
    // way.
    stored("prices and charges", sectionFile("advancedPricing", {{"FSSetup1", "45"}, {"BookMaxUpCharge2", ".19"}}));
    // The operation's name is free text and is not read as a number, while a charge of 0 passes,
    // unlike a sheet size.
    stored("operations with their names", sectionFile("additionaloperations", {{"AO1Name", "Gloss Coating"},
                                                                              {"AO1Cost", "0.08"},
                                                                              {"AO6Setup", "0"}}));
    stored("a listed catalogue", catalogue("13"));
    // Gloss still has a width of 0 here, but the list names Bond alone, so its records are not
    // judged. The same width is refused further down, where Gloss is listed.
    stored("a deleted stock's record of width 0", catalogue("0", "Bond"));
    // The same kind of value, -1, is refused under a key that a price reads; here the key decides,
    // not the value.
    stored("the switch and single-range keys no price reads",
           sectionFile("priceBreaks", {{"advancedPricingSwitch", "Yes"}, {"FSMinRange", "-1"}}));
    stored("a booklet-making charge no price reads", sectionFile("bookletsettings", {{"inlineBookletCharge", ""}}));
    // Ranges are numbered 1 to 4, so a fifth set-up may even be negative.
    stored("a key beyond the four ranges", sectionFile("advancedPricing", {{"FSSetup5", "-1"}}));

    // The first pair is good, so the check has to go on past it; the message names the second.
    refused("a negative set-up", sectionFile("advancedPricing", {{"FSMaxRange1", "249"}, {"FSSetup1", "-5000"}}),
            "a value no price can be made from: FSSetup1 in advancedPricing is negative");
    refused("an empty upper bound", sectionFile("advancedPricing", {{"BookMaxRange3", ""}}),
            "a value no price can be made from: BookMaxRange3 in advancedPricing is empty");
    // The name stands last with no data element after it, and counts as a key whose value is
    // empty. It is written by hand because sectionFile gives every name its data.
    refused("a missing last value", "<settings><advancedPricing><name0>FSSetup4</name0></advancedPricing></settings>",
            "a value no price can be made from: FSSetup4 in advancedPricing is empty");
    refused("a cost of 32 nines", sectionFile("additionaloperations", {{"AO3Cost", std::string(32, '9')}}),
            "a value no price can be made from: AO3Cost in additionaloperations is more than a price can hold");
    refused("a set-up that is no number", sectionFile("additionaloperations", {{"AO2Setup", "NaN"}}),
            "a value no price can be made from: AO2Setup in additionaloperations is not a number");
    // 2147483648 is 2 to the power 31, one more than a signed 32-bit integer can hold.
    refused("a binding charge one above the range", sectionFile("bookletsettings", {{"perfectSetup", "2147483648"}}),
            "a value no price can be made from: perfectSetup in bookletsettings is more than a price can hold");
    // A sheet size has to be above 0, so 0 is refused here with a reason of its own, where a
    // charge would take it.
    refused("a listed stock of width 0", catalogue("0"),
            "a value no price can be made from: GlossWidth in paper is not above 0 (a sheet size)");
    refused("a listed stock's emptied width", catalogue(""),
            "a value no price can be made from: GlossWidth in paper is empty");
    // Bond is listed without name, width or height, and the message is still about the cost: a
    // listed stock's absent keys are not what gets reported here.
    refused("a listed stock's negative cost",
            sectionFile("paper", {{"paperArray", "Bond"}, {"BondCost", "-1"}}),
            "a value no price can be made from: BondCost in paper is negative");
}

void SettingsCheck::pricingValues()
{
    QFETCH(std::string, file);
    QFETCH(QString, problem);
    // The result holds a message only when the file is refused; no result is turned into the empty
    // text that the stored rows expect.
    const auto found = server::settingsFileProblem(file);
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), problem);
}

QTEST_GUILESS_MAIN(SettingsCheck)
#include "tst_settingscheck.moc"
