// brellow-quote's job lines: reading them, and the quote or error line written for each.
#include "cli/quotecommand.h"
#include "cli/quoterequest.h"
#include "support/joblines.h"
#include "quoting/memorystoreview.h"

#include <QtTest>

using namespace brellow;
using namespace brellow::test;

class QuoteLines : public QObject
{
    Q_OBJECT
private slots:
    void problems_data();
    void problems();
    void fieldsAsRead();
    void output_data();
    void output();
};

void QuoteLines::problems_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("problem");  // the problem or its start; empty: the line is a job

    const QJsonObject booklet = bookletJob();
    const auto settings = [](const QJsonValue& value) { return line(with(flatJob(), "settings", value)); };

    QTest::newRow("flat job") << line(flatJob()) << "";
    QTest::newRow("booklet job") << line(booklet) << "";
    QTest::newRow("settings of every store")
        << settings(QJsonObject{{"generalsettings", QJsonObject{{"MarkUp", 40}}}, {"advancedPricing", QJsonObject{{"FSSetup1", "50"}}},
                                {"myadditionaloperations", QJsonObject{{"AO1Cost", QJsonValue::Null}}},
                                {"bookletsettings", QJsonObject{}}})
        << "";
    QTest::newRow("truncated") << QByteArray(R"({"job":"flat",)") << "not valid JSON: The JSON document has an improper structure";
    QTest::newRow("deeply nested") << QByteArray(100000, '[') << "not valid JSON: ";
    QTest::newRow("not UTF-8") << QByteArray("{\"job\":\"fl\xff\"}") << "not valid JSON: ";
    QTest::newRow("empty line") << QByteArray("  ") << "empty line: a job is one JSON object";
    QTest::newRow("array") << QByteArray("[1]") << "not a JSON object";
    QTest::newRow("no job") << line(without(flatJob(), "job")) << R"(missing field "job")";
    QTest::newRow("unknown job") << line(with(flatJob(), "job", "poster")) << R"(unknown job "poster" (flat or booklet))";
    QTest::newRow("job not a text") << line(with(flatJob(), "job", 5)) << R"(field "job" must be "flat" or "booklet")";
    QTest::newRow("missing flat field") << line(without(flatJob(), "quantity")) << R"(missing field "quantity")";
    QTest::newRow("missing booklet field") << line(without(booklet, "pages")) << R"(missing field "pages")";
    QTest::newRow("size neither number nor text") << line(with(flatJob(), "flatW", true)) << R"(field "flatW" must be a number or a text)";
    QTest::newRow("size null") << line(with(booklet, "bookletW", QJsonValue::Null)) << R"(field "bookletW" must be a number or a text)";
    QTest::newRow("unknown colour") << line(with(flatJob(), "FSfrontColor", "Blue"))
                                    << R"(field "FSfrontColor" must be "Full Color", "Black" or "None")";
    QTest::newRow("unknown coating") << line(with(booklet, "FSCoating", "Matte"))
                                     << R"(field "FSCoating" must be "None", "Gloss Coating", "Ultra Gloss Coating" or "UV Coating")";
    QTest::newRow("switch in lower case") << line(with(flatJob(), "variableSwitch", "yes")) << R"(field "variableSwitch" must be "Yes" or "No")";
    QTest::newRow("switch not a text") << line(with(booklet, "perfectBindSwitch", true)) << R"(field "perfectBindSwitch" must be "Yes" or "No")";
    QTest::newRow("colour not a text") << line(with(booklet, "coverColorName", 0.43))
                                       << R"(field "coverColorName" must be "Full Color", "Black" or "None")";
    QTest::newRow("lamination with the coating on every sheet")
        << line(with(booklet, {{"applyToAll", "Yes"}, {"laminationSwitch", "Yes"}}))
        << R"(field "laminationSwitch" cannot be "Yes" while "applyToAll" is "Yes")";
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
    QVERIFY2(problem.isEmpty() ? parsed.problem.isEmpty() : parsed.problem.startsWith(problem), qPrintable(parsed.problem));
    QCOMPARE(parsed.request.has_value(), problem.isEmpty());
}

void QuoteLines::fieldsAsRead()
{
    // Texts read as stored values do, colours become click charges, null coating is none.
    const QJsonObject flat =
        with(flatJob(), {{"flatW", "3.5"}, {"quantity", ""}, {"FSbackColor", "None"}, {"FSCoating", QJsonValue::Null}, {"zeroBleed", "Yes"},
                         {"settings", QJsonObject{{"generalsettings", QJsonObject{{"MarkUp", 40}, {"sheetMargin", QJsonValue::Null}}}}}});
    const ParsedLine parsed = parseQuoteRequest(line(flat));
    QVERIFY(parsed.request);
    const auto& job = std::get<FlatSheetJob>(parsed.request->job);
    QCOMPARE(job.flatW, 3.5);
    QCOMPARE(job.quantity, 0.0);
    QCOMPARE(job.FSfrontClick, 0.43);
    QCOMPARE(job.FSbackClick, 0.0);
    QCOMPARE(job.FSCoating, Coating::None);
    QVERIFY(job.zeroBleed);
    QCOMPARE(parsed.request->settings.size(), 2);
    QCOMPARE(parsed.request->settings[0].key, QStringLiteral("MarkUp"));
    QCOMPARE(parsed.request->settings[0].value, StoredValue(40.0));
    QVERIFY(isAbsent(parsed.request->settings[1].value));

    const ParsedLine booklet = parseQuoteRequest(line(with(bookletJob(), {{"pages", "abc"}, {"insideColorName", "null"}})));
    QVERIFY(booklet.request);
    const auto& b = std::get<BookletJob>(booklet.request->job);
    QVERIFY(std::isnan(b.pages));
    QCOMPARE(b.coverColorCost, 0.43);
    QCOMPARE(b.insideColorCost, 0.0);
    QCOMPARE(b.insidePaperCost, 0.0);
}

void QuoteLines::output_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("priced");
    QTest::addColumn<QByteArray>("output");

    const auto markUp40 = [](const QJsonObject& job) { return line(withMarkUp(job, 40)); };
    const auto operations = [](const QJsonObject& job, const QJsonObject& keys) {
        return line(with(job, "settings", QJsonObject{{"myadditionaloperations", keys}}));
    };

    QTest::newRow("business cards") << markUp40(flatJob()) << true
                                    << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":155,"finalQuote":217,"profit":62,)"
                                                  R"("FinalQuote":"$217","pricePerSheet":"$3.2291666666666665","AOArray":[],"UpChargeSetup":45})");
    QTest::newRow("booklet") << line(bookletJob()) << true
                             << QByteArray(R"({"numberOut":1,"sheetsRequired":"2000","Quote":1590,"finalQuote":1590,"profit":0,)"
                                           R"("FinalQuote":"$1590","pricePerSheet":"$0.795","AOArray":[],"UpChargeSetup":45,)"
                                           R"("totalCoverCost":0.86,"totalInsideCost":0.46})");
    QTest::newRow("perfect-bound booklet with mark-up text")
        << line(withMarkUp(with(bookletJob(), {{"bookletW", 5.5}, {"bookletH", 8.5}, {"pages", 48}, {"quantity", 250},
                                               {"perfectBindSwitch", "Yes"}, {"FSCoating", "Gloss Coating"}, {"applyToAll", "Yes"}}),
                           "40"))
        << true
        << QByteArray(R"({"numberOut":4,"sheetsRequired":"1500","Quote":1305,"finalQuote":1826,"profit":521,)"
                      R"("FinalQuote":"$1826","pricePerSheet":"$0.87","AOArray":["Perfect Binding"],"UpChargeSetup":45,)"
                      R"("totalCoverCost":0.215,"totalInsideCost":0.115})");
    QTest::newRow("operations in their order")
        << line(with(flatJob(), {{"variableSwitch", "Yes"}, {"foldingSwitch", "Yes"}, {"laminationSwitch", "Yes"}})) << true
        << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":445,"finalQuote":445,"profit":0,"FinalQuote":"$445",)"
                      R"("pricePerSheet":"$9.270833333333334","AOArray":["Variable Data","Folding","Lamination"],"UpChargeSetup":45})");
    QTest::newRow("booklet that does not fit") << line(with(bookletJob(), {{"bookletW", 12}, {"bookletH", 18}})) << true
                                               << QByteArray(R"({"numberOut":0,"sheetsRequired":"0","Quote":0,"finalQuote":0,"profit":0,)"
                                                             R"("FinalQuote":"ERROR","pricePerSheet":null,"AOArray":[],"UpChargeSetup":45,)"
                                                             R"("totalCoverCost":"Infinity","totalInsideCost":"Infinity"})");
    QTest::newRow("missing setting for this line") << operations(flatJob(), {{"AO1Setup", QJsonValue::Null}}) << true
                                                   << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":0,"finalQuote":0,"profit":0,)"
                                                                 R"("FinalQuote":"Error","pricePerSheet":null,"AOArray":[],"UpChargeSetup":45})");
    QTest::newRow("no sheets at no cost")
        << line(with(flatJob(), {{"quantity", ""}, {"FSCoating", "None"},
                                {"settings", QJsonObject{{"advancedPricing", QJsonObject{{"FSSetup1", 0}}}}}}))
        << true
        << QByteArray(R"({"numberOut":21,"sheetsRequired":"0","Quote":0,"finalQuote":0,"profit":0,"FinalQuote":"$0",)"
                      R"("pricePerSheet":"$NaN","AOArray":[],"UpChargeSetup":0})");
    QTest::newRow("profit kept from before")
        << line(with(flatJob(), {{"flatW", 13}, {"flatH", 19},
                                {"settings", QJsonObject{{"generalsettings", QJsonObject{{"bleedAmount", "-1"}}}}}}))
        << true
        << QByteArray(R"({"numberOut":1,"sheetsRequired":"1000","Quote":860,"finalQuote":860,"profit":null,"FinalQuote":"$860",)"
                      R"("pricePerSheet":"$0.86","AOArray":[],"UpChargeSetup":45})");
    QTest::newRow("range gap") << line(with(flatJob(), "settings", QJsonObject{{"advancedPricing", QJsonObject{{"FSMaxRange1", 10}}}})) << true
                               << QByteArray(R"({"numberOut":21,"sheetsRequired":"48","Quote":0,"finalQuote":0,"profit":0,)"
                                             R"("FinalQuote":"Error","pricePerSheet":null,"AOArray":[],"UpChargeSetup":"NaN"})");
    QTest::newRow("error") << line(without(flatJob(), "job")) << false << QByteArray(R"({"error":"missing field \"job\""})");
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
    QCOMPARE(command.quoteLine(input, out), priced);
    QCOMPARE(QByteArray::fromStdString(out), output + '\n');
}

QTEST_GUILESS_MAIN(QuoteLines)
#include "tst_quotelines.moc"
