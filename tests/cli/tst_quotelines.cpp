// brellow-quote's job lines: reading them, and the quote or error line written for each.
#include "cli/quotecommand.h"
#include "cli/quotejson.h"
#include "cli/quoterequest.h"
#include "support/joblines.h"
#include "support/pricingtablefields.h"
#include "quoting/memorystoreview.h"

#include <QtTest>

using namespace brellow;
using namespace brellow::test;

// Follows one JSON job line from its text to the line written for it. Lines go through
// parseQuoteRequest alone, to see which are refused and how accepted fields are converted, and
// through QuoteCommand::quoteLine, whose output is compared byte for byte. Slots ending in _data
// fill the table for the slot they are named after, which Qt Test then runs once per row. The
// settings test applies a line's own settings in two ways, laid over the stores before the tables
// are read and written into tables already read, and requires the same result from both. It also
// requires that they do not carry over to the next line.
class QuoteLines : public QObject
{
    Q_OBJECT
private slots:
    void problems_data();
    void problems();
    void fieldsAsRead();
    void output_data();
    void output();
    void settingsAsIfStored_data();
    void settingsAsIfStored();
    void settingsReadNoStore();
};

// A row with an empty problem must parse into a request; a row with a text must be refused with a
// problem that starts with that text. Since only the start is compared, a row can leave out the
// parser's own wording after "not valid JSON: ".
void QuoteLines::problems_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("problem");  // the problem or its start; empty: the line is a job

    const QJsonObject booklet = bookletJob();
    // Takes any JSON value, so that rows can also put something under "settings" that is not an
    // object of stores.
    const auto settings = [](const QJsonValue& value) { return line(with(flatJob(), "settings", value)); };

    QTest::newRow("flat job") << line(flatJob()) << "";
    QTest::newRow("booklet job") << line(booklet) << "";
    // A null value and a store without keys are both accepted; null means a missing key, not a
    // value of the wrong type.
    QTest::newRow("settings of every store")
        << settings(QJsonObject{{"generalsettings", QJsonObject{{"MarkUp", 40}}}, {"advancedPricing", QJsonObject{{"FSSetup1", "50"}}},
                                {"myadditionaloperations", QJsonObject{{"AO1Cost", QJsonValue::Null}}},
                                {"bookletsettings", QJsonObject{}}})
        << "";
    QTest::newRow("truncated") << QByteArray(R"({"job":"flat",)") << "not valid JSON: The JSON document has an improper structure";
    // A hundred thousand open brackets must end in an ordinary problem text, not in exhausted
    // recursion.
    QTest::newRow("deeply nested") << QByteArray(100000, '[') << "not valid JSON: ";
    // The byte 0xFF cannot occur in UTF-8, so the line fails as JSON before its job name is looked
    // at.
    QTest::newRow("not UTF-8") << QByteArray("{\"job\":\"fl\xff\"}") << "not valid JSON: ";
    // Blanks alone count as an empty line and get a message of their own instead of a JSON error.
    QTest::newRow("empty line") << QByteArray("  ") << "empty line: a job is one JSON object";
    QTest::newRow("array") << QByteArray("[1]") << "not a JSON object";
    QTest::newRow("no job") << line(without(flatJob(), "job")) << R"(missing field "job")";
    QTest::newRow("unknown job") << line(with(flatJob(), "job", "poster")) << R"(unknown job "poster" (flat or booklet))";
    // A "job" of the wrong type is told apart from an unknown name: there is no text to quote
    // back, so the message lists the accepted values.
    QTest::newRow("job not a text") << line(with(flatJob(), "job", 5)) << R"(field "job" must be "flat" or "booklet")";
    QTest::newRow("missing flat field") << line(without(flatJob(), "quantity")) << R"(missing field "quantity")";
    QTest::newRow("missing booklet field") << line(without(booklet, "pages")) << R"(missing field "pages")";
    QTest::newRow("size neither number nor text") << line(with(flatJob(), "flatW", true)) << R"(field "flatW" must be a number or a text)";
    // Null is refused for a size, although fieldsAsRead shows it accepted as a coating.
    QTest::newRow("size null") << line(with(booklet, "bookletW", QJsonValue::Null)) << R"(field "bookletW" must be a number or a text)";
    QTest::newRow("unknown colour") << line(with(flatJob(), "FSfrontColor", "Blue"))
                                    << R"(field "FSfrontColor" must be "Full Color", "Black" or "None")";
    QTest::newRow("unknown coating") << line(with(booklet, "FSCoating", "Matte"))
                                     << R"(field "FSCoating" must be "None", "Gloss Coating", "Ultra Gloss Coating" or "UV Coating")";
    // The switch texts are case sensitive: "yes" is neither "Yes" nor "No".
    QTest::newRow("switch in lower case") << line(with(flatJob(), "variableSwitch", "yes")) << R"(field "variableSwitch" must be "Yes" or "No")";
    QTest::newRow("switch not a text") << line(with(booklet, "perfectBindSwitch", true)) << R"(field "perfectBindSwitch" must be "Yes" or "No")";
    QTest::newRow("colour not a text") << line(with(booklet, "coverColorName", 0.43))
                                       << R"(field "coverColorName" must be "Full Color", "Black" or "None")";
    // Each of the two switches is valid by itself; the line is refused for the combination.
    QTest::newRow("lamination with the coating on every sheet")
        << line(with(booklet, {{"applyToAll", "Yes"}, {"laminationSwitch", "Yes"}}))
        << R"(field "laminationSwitch" cannot be "Yes" while "applyToAll" is "Yes")";
    // The three levels of "settings" are checked one by one, and the message names the level that
    // failed: the whole object, the store, or the store and key as in
    // settings.generalsettings.MarkUp.
    QTest::newRow("settings not an object") << settings(40) << R"("settings" must be an object of stores)";
    QTest::newRow("unknown store") << settings(QJsonObject{{"pricebreaks", QJsonObject{}}})
                                   << R"(unknown store "pricebreaks" in settings (generalsettings, advancedPricing, myadditionaloperations or bookletsettings))";
    QTest::newRow("store not an object") << settings(QJsonObject{{"generalsettings", 4}}) << "settings.generalsettings must be an object of keys";
    QTest::newRow("value of no stored type") << settings(QJsonObject{{"generalsettings", QJsonObject{{"MarkUp", QJsonArray{1}}}}})
                                             << "settings.generalsettings.MarkUp must be a number, a text or null";
}

void QuoteLines::problems()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, problem);
    const ParsedLine parsed = parseQuoteRequest(input);
    // startsWith with an empty text is true for any problem, so the rows that expect a job must
    // ask for an empty problem instead. The actual problem is printed on failure.
    QVERIFY2(problem.isEmpty() ? parsed.problem.isEmpty() : parsed.problem.startsWith(problem), qPrintable(parsed.problem));
    // A request is present exactly when no problem is expected, so a refused line cannot also hand
    // out a half-read job.
    QCOMPARE(parsed.request.has_value(), problem.isEmpty());
}

void QuoteLines::fieldsAsRead()
{
    // Texts read as stored values do, colours become click charges, null coating is none.
    const QJsonObject flat =
        with(flatJob(), {{"flatW", "3.5"}, {"quantity", ""}, {"FSbackColor", "None"}, {"FSCoating", QJsonValue::Null}, {"zeroBleed", "Yes"},
                         {"settings", QJsonObject{{"generalsettings", QJsonObject{{"MarkUp", 40}, {"sheetMargin", QJsonValue::Null}}}}}});
    const ParsedLine parsed = parseQuoteRequest(line(flat));
    // QVERIFY leaves the function on failure, so the request is dereferenced below only when it is
    // there.
    QVERIFY(parsed.request);
    const auto& job = std::get<FlatSheetJob>(parsed.request->job);
    QCOMPARE(job.flatW, 3.5);
    // An empty quantity text is read as 0 and the line stays a job; it is not a missing field.
    QCOMPARE(job.quantity, 0.0);
    QCOMPARE(job.FSfrontClick, 0.43);
    // The colour name "None" becomes a click charge of 0, while the front colour left as flatJob
    // gives it becomes 0.43.
    QCOMPARE(job.FSbackClick, 0.0);
    QCOMPARE(job.FSCoating, Coating::None);
    QVERIFY(job.zeroBleed);
    QCOMPARE(parsed.request->settings.size(), 2);
    QCOMPARE(parsed.request->settings[0].key, QStringLiteral("MarkUp"));
    // The setting keeps the type it had in the line: a JSON 40 is compared with a stored number,
    // not with the text "40".
    QCOMPARE(parsed.request->settings[0].value, StoredValue(40.0));
    // A null setting stays in the list with an absent value. If it were dropped, the line could
    // not hide a key that the stores do hold.
    QVERIFY(isAbsent(parsed.request->settings[1].value));

    // Text that is no number does not refuse the line: "abc" passes as NaN and shows up only in
    // pricing. The colour text "null" is accepted too and costs 0, though the problem texts do not
    // list it.
    const ParsedLine booklet = parseQuoteRequest(line(with(bookletJob(), {{"pages", "abc"}, {"insideColorName", "null"}})));
    QVERIFY(booklet.request);
    const auto& b = std::get<BookletJob>(booklet.request->job);
    QVERIFY(std::isnan(b.pages));
    QCOMPARE(b.coverColorCost, 0.43);
    QCOMPARE(b.insideColorCost, 0.0);
    QCOMPARE(b.insidePaperCost, 0.0);
}

// The expected bytes fix the order of the fields, the number format and which values are texts.
// For example, sheetsRequired is a quoted number while Quote is a bare one.
void QuoteLines::output_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("priced");
    QTest::addColumn<QByteArray>("output");

    const auto markUp40 = [](const QJsonObject& job) { return line(withMarkUp(job, 40)); };
    // Overrides keys of myadditionaloperations for one line only; a null there hides the default.
    const auto operations = [](const QJsonObject& job, const QJsonObject& keys) {
        return line(with(job, "settings", QJsonObject{{"myadditionaloperations", keys}}));
    };

    // 1000 cards at 21 per sheet need 47.6 sheets, rounded up to 48. The quote of 155 with 40
    // percent added is 217, the profit is 217 - 155 = 62, and the price per sheet is 155 / 48,
    // without the mark-up and with all its digits.
    QTest::newRow("business cards") << markUp40(flatJob()) << true
                                    << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":155,"finalQuote":217,"profit":62,)"
                                                  R"("FinalQuote":"$217","pricePerSheet":"$3.2291666666666665","AOArray":[],"UpChargeSetup":45})");
    // Without a mark-up the final quote equals the quote and the profit is 0. The price per sheet
    // is 1590 / 2000 = 0.795. Booklets add the two total cost fields at the end.
    QTest::newRow("booklet") << line(bookletJob()) << true
                             << QByteArray(R"({"numberOut":1,"sheetsRequired":"2000","Quote":1590,"finalQuote":1590,"profit":0,)"
                                           R"("FinalQuote":"$1590","pricePerSheet":"$0.795","AOArray":[],"UpChargeSetup":45,)"
                                           R"("totalCoverCost":0.86,"totalInsideCost":0.46})");
    // 1305 plus 40 percent is 1827 on paper, but in doubles 1305 * 1.4 lands just below it, and
    // dropping the fraction gives 1826; the profit is then 521. The total costs are those of the
    // plain booklet divided by the 4 out: 0.86 / 4 = 0.215 and 0.46 / 4 = 0.115.
    QTest::newRow("perfect-bound booklet with mark-up text")
        << line(withMarkUp(with(bookletJob(), {{"bookletW", 5.5}, {"bookletH", 8.5}, {"pages", 48}, {"quantity", 250},
                                               {"perfectBindSwitch", "Yes"}, {"FSCoating", "Gloss Coating"}, {"applyToAll", "Yes"}}),
                           "40"))
        << true
        << QByteArray(R"({"numberOut":4,"sheetsRequired":"1500","Quote":1305,"finalQuote":1826,"profit":521,)"
                      R"("FinalQuote":"$1826","pricePerSheet":"$0.87","AOArray":["Perfect Binding"],"UpChargeSetup":45,)"
                      R"("totalCoverCost":0.215,"totalInsideCost":0.115})");
    // QJsonObject keeps its keys sorted, so the line names folding first; the output still lists
    // variable data first. The price per sheet is 445 / 48.
    QTest::newRow("operations in their order")
        << line(with(flatJob(), {{"variableSwitch", "Yes"}, {"foldingSwitch", "Yes"}, {"laminationSwitch", "Yes"}})) << true
        << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":445,"finalQuote":445,"profit":0,"FinalQuote":"$445",)"
                      R"("pricePerSheet":"$9.270833333333334","AOArray":["Variable Data","Folding","Lamination"],"UpChargeSetup":45})");
    // A piece that does not fit is still a quote, with FinalQuote "ERROR" and no price per sheet.
    // Dividing by 0 out makes the total costs infinite, and since JSON has no number for that they
    // are written as the text "Infinity".
    QTest::newRow("booklet that does not fit") << line(with(bookletJob(), {{"bookletW", 12}, {"bookletH", 18}})) << true
                                               << QByteArray(R"({"numberOut":0,"sheetsRequired":"0","Quote":0,"finalQuote":0,"profit":0,)"
                                                             R"("FinalQuote":"ERROR","pricePerSheet":null,"AOArray":[],"UpChargeSetup":45,)"
                                                             R"("totalCoverCost":"Infinity","totalInsideCost":"Infinity"})");
    // The null hides the default set-up price, so the sum cannot be worked out. The line still
    // counts as priced: the amounts are 0, and FinalQuote "Error" is what tells the reader.
    QTest::newRow("missing setting for this line") << operations(flatJob(), {{"AO1Setup", QJsonValue::Null}}) << true
                                                   << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":0,"finalQuote":0,"profit":0,)"
                                                                 R"("FinalQuote":"Error","pricePerSheet":null,"AOArray":[],"UpChargeSetup":45})");
    // The empty quantity is read as 0 and needs 0 sheets; with no set-up and no coating the quote
    // is 0 too. The price per sheet is then 0 / 0, written as "$NaN", while FinalQuote is an
    // ordinary "$0".
    QTest::newRow("no sheets at no cost")
        << line(with(flatJob(), {{"quantity", ""}, {"FSCoating", "None"},
                                {"settings", QJsonObject{{"advancedPricing", QJsonObject{{"FSSetup1", 0}}}}}}))
        << true
        << QByteArray(R"({"numberOut":21,"sheetsRequired":"0","Quote":0,"finalQuote":0,"profit":0,"FinalQuote":"$0",)"
                      R"("pricePerSheet":"$NaN","AOArray":[],"UpChargeSetup":0})");
    // One piece per sheet takes 1000 sheets, and 860 / 1000 gives 0.86. The profit is null here,
    // not the 0 that other rows without a mark-up show.
    QTest::newRow("profit kept from before")
        << line(with(flatJob(), {{"flatW", 13}, {"flatH", 19},
                                {"settings", QJsonObject{{"generalsettings", QJsonObject{{"bleedAmount", "-1"}}}}}}))
        << true
        << QByteArray(R"({"numberOut":1,"sheetsRequired":"1000","Quote":860,"finalQuote":860,"profit":null,"FinalQuote":"$860",)"
                      R"("pricePerSheet":"$0.86","AOArray":[],"UpChargeSetup":45})");
    // With range 1 ending at 10, the 48 sheets fall in no range at all. No set-up charge is found,
    // so UpChargeSetup is the text "NaN" and the quote ends as "Error".
    QTest::newRow("range gap") << line(with(flatJob(), "settings", QJsonObject{{"advancedPricing", QJsonObject{{"FSMaxRange1", 10}}}})) << true
                               << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":0,"finalQuote":0,"profit":0,)"
                                             R"("FinalQuote":"Error","pricePerSheet":null,"AOArray":[],"UpChargeSetup":"NaN"})");
    QTest::newRow("error") << line(without(flatJob(), "job")) << false << QByteArray(R"({"error":"missing field \"job\""})");
    // The job name decodes to a quote mark, a line feed and a control character, which must be
    // escaped again on the way out; a raw line feed would split the output line in two. The raw
    // string needs its x delimiter because the text itself contains a closing parenthesis followed
    // by a quote mark.
    QTest::newRow("error text escaped") << QByteArray("{\"job\":\"a\\\"b\\n\\u0001\"}") << false
                                        << QByteArray(R"x({"error":"unknown job \"a\"b\n\u0001\" (flat or booklet)"})x");
}

void QuoteLines::output()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, priced);
    QFETCH(QByteArray, output);

    const MemoryStoreView defaults = pricingDefaults();
    QuoteCommand command(defaults);
    std::string out;
    // quoteLine returns false for an error line, yet it writes that line to out just as it does a
    // quote.
    QCOMPARE(command.quoteLine(input, out), priced);
    // The line feed belongs to what the command writes, for quotes and errors alike.
    QCOMPARE(QByteArray::fromStdString(out), output + '\n');
}

namespace {

// The job line with its "settings" written as given, so a row can name a key twice.
QByteArray lineWithSettings(const QJsonObject& job, const QByteArray& settings)
{
    QByteArray text = line(job);
    // Cuts the closing brace so that "settings" can be added as the last member. This relies on
    // the line ending in that brace, with no line feed after it, and on the job having at least
    // one field and no "settings" yet.
    text.chop(1);
    return text + R"(,"settings":)" + settings + '}';
}

// The line's quote priced from the given tables, as the command writes it.
std::string quoteFrom(const QuoteRequest& request, const PricingTables& tables)
{
    std::string out;
    // Layout and price must come from the same tables: the layout takes tables.general, so
    // overrides there can change the sheet count as well as the amounts.
    if (const auto* flat = std::get_if<FlatSheetJob>(&request.job))
        appendQuoteJson(out, priceFlatSheet(*flat, flatSheetLayout(*flat, tables.general), tables));
    else {
        const auto& booklet = std::get<BookletJob>(request.job);
        appendQuoteJson(out, priceBooklet(booklet, bookletCoverSheet(booklet, tables.general), tables));
    }
    return out;
}

}  // namespace

// The rows hold no expected output, because settingsAsIfStored works it out by pricing from
// stores. A row therefore only has to pick a job that uses the keys, or deliberately one that does
// not.
void QuoteLines::settingsAsIfStored_data()
{
    QTest::addColumn<QJsonObject>("job");
    QTest::addColumn<QByteArray>("settings");  // the line's "settings", as JSON text

    const QJsonObject flat = flatJob();
    // At 21 out, the quantity picks the range: 6000 pieces take 286 sheets, 30000 take 1429, 60000
    // take 2858 and 200000 take 9524.
    const auto flatOf = [](const char* quantity) { return with(flatJob(), "quantity", quantity); };
    const QJsonObject booklet = bookletJob();  // 2000 sheets: range 4
    // The same job as the perfect-bound row in output_data, where it takes 1500 sheets.
    const QJsonObject perfectBound = with(bookletJob(), {{"bookletW", 5.5}, {"bookletH", 8.5}, {"pages", 48}, {"quantity", 250},
                                                         {"perfectBindSwitch", "Yes"}, {"FSCoating", "Gloss Coating"},
                                                         {"applyToAll", "Yes"}});
    const QJsonObject operations = with(flatJob(), {{"variableSwitch", "Yes"}, {"foldingSwitch", "Yes"}, {"laminationSwitch", "Yes"}});
    const auto coated = [](const char* coating) { return with(flatJob(), "FSCoating", coating); };

    QTest::newRow("no keys") << flat << QByteArray(R"({"generalsettings":{}})");
    QTest::newRow("mark-up number") << flat << QByteArray(R"({"generalsettings":{"MarkUp":40}})");
    QTest::newRow("mark-up text") << flat << QByteArray(R"({"generalsettings":{"MarkUp":"40"}})");
    QTest::newRow("mark-up empty text") << flat << QByteArray(R"({"generalsettings":{"MarkUp":""}})");
    QTest::newRow("mark-up no number") << flat << QByteArray(R"({"generalsettings":{"MarkUp":"forty"}})");
    QTest::newRow("mark-up NaN") << booklet << QByteArray(R"({"generalsettings":{"MarkUp":"NaN"}})");
    QTest::newRow("mark-up missing") << booklet << QByteArray(R"({"generalsettings":{"MarkUp":null}})");
    // Only text can carry the same key twice, which is why the settings are spliced into the line
    // instead of built as a QJsonObject.
    QTest::newRow("mark-up twice: the last counts") << flat << QByteArray(R"({"generalsettings":{"MarkUp":10,"MarkUp":"40"}})");
    QTest::newRow("bleed and margin") << flat << QByteArray(R"({"generalsettings":{"bleedAmount":"0","sheetMargin":0.5}})");
    QTest::newRow("bleed missing") << perfectBound << QByteArray(R"({"generalsettings":{"bleedAmount":null,"sheetMargin":"-1"}})");
    // The paper is given in millimetres here: 305 by 457 is about 12 by 18 inches.
    QTest::newRow("metric") << with(flatJob(), {{"FSpaperWidth", 305}, {"FSpaperHeigt", 457}})
                            << QByteArray(R"({"generalsettings":{"firstRunUnitPref":"metric"}})");
    QTest::newRow("metric booklet") << with(bookletJob(), {{"coverPaperWidth", "330"}, {"coverPaperHeigt", "482"}})
                                    << QByteArray(R"({"generalsettings":{"firstRunUnitPref":"metric"}})");
    QTest::newRow("unit standard") << flat << QByteArray(R"({"generalsettings":{"firstRunUnitPref":"standard"}})");
    // The later null must also undo the earlier "metric", leaving the key missing and not merely
    // unchanged.
    QTest::newRow("unit metric, then missing") << flat << QByteArray(R"({"generalsettings":{"firstRunUnitPref":"metric","firstRunUnitPref":null}})");
    QTest::newRow("unit in other letters") << flat << QByteArray(R"({"generalsettings":{"firstRunUnitPref":"Metric"}})");
    QTest::newRow("unit a number") << flat << QByteArray(R"({"generalsettings":{"firstRunUnitPref":1}})");
    QTest::newRow("flat range 1") << flat << QByteArray(R"({"advancedPricing":{"FSMaxUpCharge1":".5","FSMinUpCharge1":0.3,"FSSetup1":"60"}})");
    // 48 sheets lie above the new end of 10, so this row compares quotes that end as "Error".
    QTest::newRow("flat range 1 shorter: a gap") << flat << QByteArray(R"({"advancedPricing":{"FSMaxRange1":10}})");
    QTest::newRow("flat range 1 lower end: not read") << flat << QByteArray(R"({"advancedPricing":{"FSMinRange1":"100"}})");
    QTest::newRow("flat range 2") << flatOf("6000")
                                  << QByteArray(R"({"advancedPricing":{"FSMinRange2":"200","FSMaxRange2":2000,"FSMaxUpCharge2":".3","FSSetup2":"5"}})");
    // Missing ends are read as NaN, and comparisons with NaN are false, so the way a range is
    // tested matters here.
    QTest::newRow("flat range 3 missing ends") << flatOf("30000") << QByteArray(R"({"advancedPricing":{"FSMinRange3":null,"FSMaxRange3":null}})");
    QTest::newRow("flat range 4") << flatOf("60000")
                                  << QByteArray(R"({"advancedPricing":{"FSMinRange4":"2500","FSMaxRange4":"9000","FSMinUpCharge4":".1","FSSetup4":"60"}})");
    QTest::newRow("above flat range 4") << flatOf("200000") << QByteArray(R"({"advancedPricing":{"FSMaxRange4":"7000","FSMinUpCharge4":".12"}})");
    QTest::newRow("set-up Infinity") << flat << QByteArray(R"({"advancedPricing":{"FSSetup1":"Infinity"}})");
    QTest::newRow("booklet range 4") << booklet
                                     << QByteArray(R"({"advancedPricing":{"BookMinRange4":1500,"BookMaxUpCharge4":"0.2","BookMinUpCharge4":"","BookSetup4":"90"}})");
    QTest::newRow("booklet ranges 1 to 3") << with(bookletJob(), "quantity", "100")
                                           << QByteArray(R"({"advancedPricing":{"BookMaxRange1":"300","BookSetup1":1,"BookMinRange2":"301",)"
                                                         R"("BookMaxRange2":500,"BookSetup2":null,"BookMaxUpCharge3":".9","BookSetup3":"3"}})");
    // These keys change the tables but are meant for flat sheets; the booklet's quote must come
    // out the same both ways.
    QTest::newRow("flat keys on a booklet") << booklet << QByteArray(R"({"advancedPricing":{"FSSetup4":"500","FSMaxRange4":1}})");
    QTest::newRow("gloss coating") << flat << QByteArray(R"({"myadditionaloperations":{"AO1Cost":"0.5","AO1Setup":10}})");
    QTest::newRow("gloss set-up missing") << flat << QByteArray(R"({"myadditionaloperations":{"AO1Setup":null}})");
    QTest::newRow("ultra gloss coating") << coated("Ultra Gloss Coating") << QByteArray(R"({"myadditionaloperations":{"AO2Cost":"abc","AO2Setup":"1"}})");
    QTest::newRow("UV coating") << coated("UV Coating") << QByteArray(R"({"myadditionaloperations":{"AO3Cost":0.1,"AO3Setup":""}})");
    QTest::newRow("variable data, folding, lamination")
        << operations << QByteArray(R"({"myadditionaloperations":{"AO4Cost":"1","AO4Setup":2,"AO5Cost":0,"AO5Setup":"NaN","AO6Cost":".2","AO6Setup":"7"}})");
    QTest::newRow("operation names: not read") << operations << QByteArray(R"({"myadditionaloperations":{"AO4Name":"Numbering","AO7Cost":"9"}})");
    QTest::newRow("saddle stitching") << booklet << QByteArray(R"({"bookletsettings":{"saddleChargePer":"2","saddleSetup":10}})");
    QTest::newRow("saddle stitching missing") << booklet << QByteArray(R"({"bookletsettings":{"saddleChargePer":null}})");
    QTest::newRow("perfect binding") << perfectBound << QByteArray(R"({"bookletsettings":{"perfectChargePer":"1.5","perfectSetup":null}})");
    QTest::newRow("perfect binding text") << perfectBound << QByteArray(R"({"bookletsettings":{"perfectChargePer":"x","perfectSetup":"0"}})");
    // A key counts only in its own store and in its exact spelling: MarkUp under advancedPricing,
    // AO1Cost under bookletsettings and a lower-case markup are accepted by the parser and then
    // have no effect.
    QTest::newRow("unknown keys") << flat
                                  << QByteArray(R"({"generalsettings":{"FSqty":"5","markup":90,"colorClick":"1"},"advancedPricing":{"MarkUp":90,"FSSetup5":1},)"
                                                R"("bookletsettings":{"AO1Cost":4}})");
    QTest::newRow("every store") << operations
                                 << QByteArray(R"({"generalsettings":{"MarkUp":"25","sheetMargin":".1"},"advancedPricing":{"FSSetup1":50},)"
                                               R"("myadditionaloperations":{"AO6Cost":null},"bookletsettings":{"saddleSetup":"1"}})");
    QTest::newRow("every store, booklet") << perfectBound
                                          << QByteArray(R"({"generalsettings":{"MarkUp":25},"advancedPricing":{"BookSetup3":"12"},)"
                                                        R"("myadditionaloperations":{"AO1Cost":".01"},"bookletsettings":{"perfectSetup":"5"}})");
}

void QuoteLines::settingsAsIfStored()
{
    // A line's settings give what pricing with stores that hold them gives, read again in full:
    // over the defaults, and over an installation with values of its own and keys missing.
    QFETCH(QJsonObject, job);
    QFETCH(QByteArray, settings);

    const MemoryStoreView defaults = pricingDefaults();
    // Answers from its own keys first and from the defaults for the rest, so only the differences
    // are set below.
    MemoryStoreView installation(&defaults);
    installation.set(generalSettingsStore, QStringLiteral("MarkUp"), 35.0);
    installation.set(generalSettingsStore, QStringLiteral("firstRunUnitPref"), QStringLiteral("metric"));
    installation.set(advancedPricingStore, QStringLiteral("FSSetup1"), QStringLiteral("100"));
    // An absent value hides the default underneath instead of letting it through, which is how
    // this installation comes to have missing keys.
    installation.set(advancedPricingStore, QStringLiteral("BookMaxRange3"), StoredValue{});
    installation.set(additionalOperationsStore, QStringLiteral("AO3Setup"), StoredValue{});
    installation.set(bookletSettingsStore, QStringLiteral("perfectSetup"), StoredValue{});

    const QByteArray input = lineWithSettings(job, settings);
    const ParsedLine parsed = parseQuoteRequest(input);
    QVERIFY2(parsed.request, qPrintable(parsed.problem));
    // The same job without settings, kept for the check on the following line.
    const ParsedLine plain = parseQuoteRequest(line(job));
    QVERIFY(plain.request);

    // The casts give both pointers one type; a braced list of two different pointer types cannot
    // be deduced.
    for (const StoreView* stores : {static_cast<const StoreView*>(&defaults), static_cast<const StoreView*>(&installation)}) {
        // Stands for stores that hold the line's settings: they lie on top, and other keys come
        // from the stores below.
        MemoryStoreView overlay(stores);
        for (const StoreOverride& s : parsed.request->settings)
            overlay.set(s.store, s.key, s.value);
        const PricingTables reread = readPricingTables(overlay);

        // The other way: tables read from the untouched stores, then changed key by key in the
        // order of the line, so that a repeated key ends with its last value.
        PricingTables applied = readPricingTables(*stores);
        for (const StoreOverride& s : parsed.request->settings)
            applySetting(applied, s.store, s.key, s.value);
        // Comparing the tables field by field also catches a difference in a field that this job's
        // price does not use.
        QCOMPARE(differingFields(applied, reread), QStringList());

        QuoteCommand command(*stores);
        std::string out;
        QVERIFY(command.quoteLine(input, out));
        QCOMPARE(QByteArray::fromStdString(out), QByteArray::fromStdString(quoteFrom(*parsed.request, reread)));
        // The settings were the line's own: the next line prices from the stores.
        out.clear();
        // Uses the same command again, since a setting left behind in its tables would show only
        // on a later line.
        QVERIFY(command.quoteLine(line(job), out));
        QCOMPARE(QByteArray::fromStdString(out), QByteArray::fromStdString(quoteFrom(*plain.request, readPricingTables(*stores))));
    }
}

void QuoteLines::settingsReadNoStore()
{
    // The tables are read once: a line with settings of its own reads no store again.
    struct CountingView final : StoreView
    {
        const StoreView* stores;
        // Mutable because find is const in StoreView, yet has to count its calls.
        mutable int finds = 0;
        const StoredValue* find(const QString& store, const QString& key) const override
        {
            ++finds;
            return stores->find(store, key);
        }
    };
    const MemoryStoreView defaults = pricingDefaults();
    CountingView counting;
    // Must be set before the command is built, because building it already looks keys up through
    // this pointer.
    counting.stores = &defaults;
    QuoteCommand command(counting);
    const int atStart = counting.finds;
    // Without this check the comparison at the end would also pass if the command never asked the
    // view at all.
    QVERIFY(atStart > 0);

    std::string out;
    // Includes a null, which must make the key missing without a look back into the stores.
    QVERIFY(command.quoteLine(lineWithSettings(flatJob(), R"({"generalsettings":{"MarkUp":40},"advancedPricing":{"FSSetup1":null}})"), out));
    // A line without settings follows, so restoring the stores' own values must not read them
    // again either.
    QVERIFY(command.quoteLine(line(bookletJob()), out));
    QCOMPARE(counting.finds, atStart);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(QuoteLines)
#include "tst_quotelines.moc"
