// The price-breaks screen: its defaults, what it keeps, what a save writes and uploads, the
// refusal of texts that are no number, and Back.
#include "settings/pricebreaks.h"
#include "settings/shopsettingssave.h"
#include "support/pricingtablesupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

Store table(TestContext& t) { return t->stores().open("advancedPricing"); }
Store options(TestContext& t) { return t->stores().open("pricebreaks"); }

// Stored as that text (not as a number, not absent).
bool holdsText(const StoredValue& v, const QString& text) { return isText(v, text); }

}  // namespace

class PriceBreaksTest : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOnAnEmptyStore_data();
    void defaultsOnAnEmptyStore();
    void storedValuesStay();
    void switchRewrittenAtEveryBuild();
    void saveWritesTextsAndUploads();
    void textThatIsNoNumberIsRefused_data();
    void textThatIsNoNumberIsRefused();
    void backDiscardsEdits();
    void theNineButtonsDoNothing();
};

void PriceBreaksTest::defaultsOnAnEmptyStore_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QStringList from{"1", "250", "1000", "2000"};
    const QStringList to{"249", "999", "1999", "6000"};
    const QStringList atStart{".21", ".19", ".17", ".15"};
    const QStringList atEnd{".19", ".17", ".15", ".13"};
    for (const QString prefix : {"FS", "Book"}) {
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i + 1);
            const auto row = [&](const QString& kind, const QString& text) {
                QTest::newRow(qPrintable(prefix + kind + n)) << prefix + kind + n << text;
            };
            row("MinRange", from[i]);
            row("MaxRange", to[i]);
            row("MaxUpCharge", atStart[i]);
            row("MinUpCharge", atEnd[i]);
            row("Setup", "45");
        }
    }
}

void PriceBreaksTest::defaultsOnAnEmptyStore()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    TestContext t;
    PriceBreaks screen(t.context());
    // Shown exactly as stored: no leading zero is added before the point.
    QCOMPARE(screen.at(key).text(), text);
    QVERIFY(holdsText(table(t).get(key), text));
    QCOMPARE(table(t).size(), 40);
    QCOMPARE(PriceBreaks::fieldNames().size(), 40);
    QVERIFY(holdsText(options(t).get("advancedPricingSwitch"), "Yes"));
    QCOMPARE(t->priceBreaks().advancedPricingSwitch, true);
    // Building the screen writes; it never uploads.
    QCOMPARE(t.transport.count(), std::size_t(0));
}

void PriceBreaksTest::storedValuesStay()
{
    TestContext t;
    Store s = table(t);
    s.set("FSMaxRange1", QString());           // emptied by the administrator
    s.set("FSSetup2", QStringLiteral("50"));
    s.set("BookMaxUpCharge3", QStringLiteral("abc"));  // as a settings file may bring it
    s.set("BookSetup4", 60.0);                 // a number shows as its shortest text
    options(t).set("FSMinRange", QStringLiteral("5"));  // single-range key from the file

    PriceBreaks screen(t.context());
    QCOMPARE(screen.at("FSMaxRange1").text(), QString());
    QCOMPARE(screen.at("FSSetup2").text(), QString("50"));
    QCOMPARE(screen.at("BookMaxUpCharge3").text(), QString("abc"));
    QCOMPARE(screen.at("BookSetup4").text(), QString("60"));
    QVERIFY(holdsText(s.get("FSMaxRange1"), ""));
    QVERIFY(holdsText(s.get("BookMaxUpCharge3"), "abc"));
    QCOMPARE(std::get<double>(s.get("BookSetup4")), 60.0);
    // The missing ones got their defaults.
    QCOMPARE(screen.at("FSMaxRange2").text(), QString("999"));
    QCOMPARE(s.size(), 40);
    QVERIFY(holdsText(options(t).get("FSMinRange"), "5"));
}

void PriceBreaksTest::switchRewrittenAtEveryBuild()
{
    TestContext t;
    { PriceBreaks first(t.context()); }
    options(t).set("advancedPricingSwitch", QStringLiteral("No"));
    t->priceBreaks().advancedPricingSwitch = false;
    { PriceBreaks again(t.context()); }
    QVERIFY(holdsText(options(t).get("advancedPricingSwitch"), "Yes"));
    QCOMPARE(t->priceBreaks().advancedPricingSwitch, true);

    // Also after the next start, whose install may have left the key out.
    options(t).clear();
    t.reopen();
    PriceBreaks afterStart(t.context());
    QVERIFY(holdsText(options(t).get("advancedPricingSwitch"), "Yes"));
    QCOMPARE(t->priceBreaks().advancedPricingSwitch, true);
}

void PriceBreaksTest::saveWritesTextsAndUploads()
{
    TestContext t;
    PriceBreaks screen(t.context());
    QSignalSpy closed(&screen, &Screen::closeRequested);
    QVERIFY(screen.typeText("FSMaxRange1", "300"));
    QVERIFY(screen.typeText("FSMaxUpCharge1", ".25"));
    QVERIFY(screen.typeText("BookSetup4", "0"));
    QVERIFY(screen.typeText("BookMinRange2", "1.00"));
    QVERIFY(screen.tap("saveBtn"));

    // As typed, as texts: "1.00" is not turned into 1.
    Store s = table(t);
    QVERIFY(holdsText(s.get("FSMaxRange1"), "300"));
    QVERIFY(holdsText(s.get("FSMaxUpCharge1"), ".25"));
    QVERIFY(holdsText(s.get("BookSetup4"), "0"));
    QVERIFY(holdsText(s.get("BookMinRange2"), "1.00"));
    QVERIFY(holdsText(s.get("FSMaxRange2"), "999"));
    QCOMPARE(s.size(), 40);
    // The screen stays; its line tells that the file is on its way to the service.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(screen.at("saveMessage").text(), uploadPendingText);

    // One save, one settings file: to the service and to the secondary address.
    const auto uploads = test::primarySettingsUploads(t);
    QCOMPARE(uploads.size(), std::size_t(1));
    QCOMPARE(test::settingsUploadCount(t), 2);
    const Request& up = uploads.front();
    QCOMPARE(test::uploadedValue(up, "advancedPricing", "FSMaxRange1"), std::optional<QString>("300"));
    QCOMPARE(test::uploadedValue(up, "advancedPricing", "FSMaxUpCharge1"), std::optional<QString>(".25"));
    QCOMPARE(test::uploadedValue(up, "advancedPricing", "BookSetup4"), std::optional<QString>("0"));
    QCOMPARE(test::uploadedValue(up, "advancedPricing", "BookMinRange2"), std::optional<QString>("1.00"));
    QCOMPARE(test::uploadedValue(up, "advancedPricing", "BookMaxRange4"), std::optional<QString>("6000"));
    QCOMPARE(test::uploadedValue(up, "priceBreaks", "advancedPricingSwitch"), std::optional<QString>("Yes"));

    // Every press is a further upload of the whole file, after the one before it.
    for (std::size_t i = 0; i < t.transport.count(); ++i)
        t.transport.complete(i, "Success");
    QVERIFY(screen.tap("saveBtn"));
    QCOMPARE(test::primarySettingsUploads(t).size(), std::size_t(2));

    // The next start shows what was saved, unchanged.
    t.reopen();
    PriceBreaks next(t.context());
    QCOMPARE(next.at("BookMinRange2").text(), QString("1.00"));
    QCOMPARE(next.at("BookSetup4").text(), QString("0"));
}

void PriceBreaksTest::textThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("place");
    QTest::newRow("two points") << "FSMaxRange2" << "1..5" << "Flat sheets, range 2 (to)";
    QTest::newRow("letters") << "BookMinUpCharge3" << "abc" << "Booklets, range 3 (up-charge at end)";
    QTest::newRow("number and unit") << "FSSetup4" << "45 $" << "Flat sheets, range 4 (set-up)";
    QTest::newRow("point alone") << "BookMinRange1" << "." << "Booklets, range 1 (from)";
}

void PriceBreaksTest::textThatIsNoNumberIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, place);
    TestContext t;
    PriceBreaks screen(t.context());
    const QString before = toText(table(t).get(field));
    QVERIFY(screen.typeText("FSMaxRange1", "300"));  // a good edit beside it is not saved either
    QVERIFY(screen.typeText(field, typed));
    QVERIFY(screen.tap("saveBtn"));

    const Control& message = screen.at("saveMessage");
    QVERIFY(message.isVisible());
    QVERIFY2(message.text().startsWith(place + ": "), qPrintable(message.text()));
    QVERIFY2(message.text().contains(typed), qPrintable(message.text()));
    QVERIFY(message.text().contains("Nothing was saved"));
    QVERIFY(holdsText(table(t).get(field), before));
    QVERIFY(holdsText(table(t).get("FSMaxRange1"), "249"));
    QCOMPARE(t.transport.count(), std::size_t(0));
    // The field keeps what was typed, to be put right.
    QCOMPARE(screen.at(field).text(), typed);

    // The next edit puts the message away; the corrected table saves.
    QVERIFY(screen.typeText(field, "7"));
    QVERIFY(!message.isVisible());
    QVERIFY(screen.tap("saveBtn"));
    QCOMPARE(message.text(), uploadPendingText);  // no refusal now: the upload is under way
    QVERIFY(holdsText(table(t).get(field), "7"));
    QVERIFY(holdsText(table(t).get("FSMaxRange1"), "300"));
    QCOMPARE(test::primarySettingsUploads(t).size(), std::size_t(1));
}

void PriceBreaksTest::backDiscardsEdits()
{
    TestContext t;
    auto* screen = t->screens().open<PriceBreaks>(t.context());
    QSignalSpy closed(screen, &Screen::closeRequested);
    QVERIFY(screen->typeText("FSSetup1", "99"));
    QVERIFY(screen->at("FSSetup1").isFocused());
    QVERIFY(screen->tap("generalBack"));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!screen->at("FSSetup1").isFocused());
    // Left: its handlers are gone.
    QVERIFY(!screen->tap("saveBtn"));
    QVERIFY(holdsText(table(t).get("FSSetup1"), "45"));
    QCOMPARE(t.transport.count(), std::size_t(0));

    PriceBreaks again(t.context());
    QCOMPARE(again.at("FSSetup1").text(), QString("45"));
}

void PriceBreaksTest::theNineButtonsDoNothing()
{
    TestContext t;
    PriceBreaks screen(t.context());
    for (int i = 1; i <= 9; ++i) {
        QVERIFY(!screen.tap(QStringLiteral("SheetRange%1").arg(i)));
        QVERIFY(!screen.tap(QStringLiteral("BSheetRange%1").arg(i)));
    }
    QCOMPARE(t.transport.count(), std::size_t(0));
}

QTEST_GUILESS_MAIN(PriceBreaksTest)
#include "tst_pricebreaks.moc"
