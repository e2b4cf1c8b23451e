// The booklet quote screen: what it shows when it opens, the coatings, the switches and the apply
// box with its hold on lamination, Calculate with both worked booklets, the E-mail rule and its
// sign-in, the guards and the quiet page-count line, the job details' texts, Back with the
// remembered choices and their restore, and Start Over.
#include "account/regwindow.h"
#include "quoting/booklet/bookletspecs2.h"
#include "quoting/booklet/jobdetailsforbook.h"
#include "quoting/email/emailpopup.h"
#include "store/storenames.h"
#include "support/bookletsupport.h"
#include "support/formfields.h"
#include "support/dropdeleted.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// The order matters: indicators() answers in the order of the names, so a list such as {true,
// false, false} in a data row means gloss, ultra gloss, UV.
const QStringList coatings = {"glossCoatingBtn", "lustrelBtn", "UVCoatingBtn"};
const QStringList switches = {"variableDataBtn", "perfectBtn", "laminationBtn"};

BookletSpecs2Values& choices(TestContext& t) { return t->bookletJob().choices; }
// Returns a new handle at each call, but the handles share the stored data: a value set through
// one is seen by a screen or by a handle opened later.
Store general(TestContext& t) { return t->stores().open(generalSettingsStore); }

struct Run : TestContext
{
    // Runs before the base's destructor, so closed screens and popups are deleted while the
    // context is still there.
    ~Run() { test::dropDeleted(); }
};

// A primed installation with the worked saddle-stitched booklet entered.
struct Job
{
    Job()
    {
        // The settings are primed before the booklet is entered and before a quote screen opens. A
        // test that needs other settings changes them after this and, in most cases, before
        // open().
        test::primeBookletSettings(t);
        test::enterBooklet(t);
    }
    // Puts a new quote screen on the stack at each call. A test that opens a second one does so on
    // the same job, which is how the restore of remembered choices is tried.
    BookletSpecs2& open() { return *t->screens().open<BookletSpecs2>(t.context()); }
    Run t;
};

// Gives the lit states in the order of the names, so one comparison covers the controls that must
// be dark as well as the lit ones.
QList<bool> indicators(const BookletSpecs2& s, const QStringList& names)
{
    QList<bool> out;
    for (const QString& n : names)
        out << s.at(n).isOn();
    return out;
}

// QVERIFY2 returns from the function it stands in, so a refused tap ends this helper and marks the
// test as failed, but the calling test goes on. The macro also needs the function to return void.
void tapAll(BookletSpecs2& s, const QStringList& names)
{
    for (const QString& n : names)
        QVERIFY2(s.tap(n), qPrintable(n));
}

// Example B of the booklet price: 5.5 x 8.5, 48 pages perfect bound, 250 books, gloss on every
// sheet.
void describeExampleB(Job& job, BookletSpecs2*& s)
{
    // Replaces the booklet that Job entered. This has to come before open(), as the screen works
    // from the entry's record. The screen is handed back through the pointer reference and
    // Calculate is left to the caller.
    test::enterBooklet(job.t, 5.5, 8.5);
    s = &job.open();
    s->typeText("BookletQuantity", "250");
    s->typeText("NumberOfPages", "48");
    s->tap("perfectBtn");
    s->tap("glossCoatingBtn");
    s->tap("applyBtn");
}

}  // namespace

// The tests build their own Job, with its own stores, credentials and transport, so a price or a
// remembered choice from one cannot reach another.
class BookletSpecs2Test : public QObject
{
    Q_OBJECT
private slots:
    void opening();
    void administratorSeesThePricePerSheet_data();
    void administratorSeesThePricePerSheet();
    void metricCoverSheetConvertsOnce();
    void nothingFitsSaysWhy_data();
    void nothingFitsSaysWhy();
    void fieldsTakeDigitsOnly();
    void coatingsExcludeEachOther_data();
    void coatingsExcludeEachOther();
    void switchesToggle();
    void applyBoxHoldsLamination();
    void workedExamples_data();
    void workedExamples();
    void inlineMakingPricesAlike();
    void emailFollowsThePrice_data();
    void emailFollowsThePrice();
    void emailWithoutPasswordSignsInFirst();
    void emailSendsTheBookletsRecordAndLines();
    void changeClearsTheResult_data();
    void changeClearsTheResult();
    void missingCountsPriceNothing_data();
    void missingCountsPriceNothing();
    void pagesNote_data();
    void pagesNote();
    void detailsTexts_data();
    void detailsTexts();
    void backRemembersAndNextRestores();
    void noRememberedQuantityRestoresNothing();
    void startOverForgets();
};

void BookletSpecs2Test::opening()
{
    Job job;
    // What the last quote left behind.
    choices(job.t).FSCoating = QString();
    // Planted before the screen opens, because it is the opening that must replace these
    // leftovers.
    choices(job.t).perfectBindSwitch = choices(job.t).variableSwitch = true;
    choices(job.t).AOArray = {"Perfect Binding"};
    BookletSpecs2& s = job.open();

    const BookletSpecs2Values& v = choices(job.t);
    // The null string becomes the text "None", the value that stands for no coating while the
    // quote screen is in use.
    QCOMPARE(v.FSCoating, QString("None"));
    QVERIFY(!v.perfectBindSwitch && !v.variableSwitch && !v.laminationSwitch && !v.applyToAll);
    QVERIFY(v.AOArray.isEmpty());
    QCOMPARE(s.at("applyBtn").text(), QString());
    QVERIFY(!s.at("applyBtn").isOn());
    // Six stands for the three coatings and the three switches together.
    QCOMPARE(indicators(s, coatings + switches), QList<bool>(6, false));
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    QVERIFY(!s.at("BookEmail").takesTouches());
    // No administrator setting was made in this test, so the price per sheet is hidden from the
    // start.
    QVERIFY(!s.at("pricePerSheet").isVisible());
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QCOMPARE(s.at("BookletQuantity").text(), QString());
    QCOMPARE(s.at("NumberOfPages").text(), QString());
    // The cover sheet is worked out when the screen opens, from the cover stock's record in the
    // entry, and does not wait for Calculate.
    QVERIFY(v.coverSheet.has_value());
    QCOMPARE(v.coverSheet->width, 12.0);
    QCOMPARE(v.coverSheet->height, 18.0);
    // Before the first Calculate, Details does nothing.
    QVERIFY(!s.tap("DetailsBtn"));
    QVERIFY(!s.details());
}

void BookletSpecs2Test::administratorSeesThePricePerSheet_data()
{
    QTest::addColumn<QString>("admin");  // empty: the key is missing
    QTest::addColumn<bool>("visible");
    // The setting is a text and not a flag. Just "true" shows the price per sheet; "false" and a
    // missing key both hide it.
    QTest::newRow("administrator") << "true" << true;
    QTest::newRow("broker") << "false" << false;
    QTest::newRow("never set") << "" << false;
}

void BookletSpecs2Test::administratorSeesThePricePerSheet()
{
    QFETCH(QString, admin);
    QFETCH(bool, visible);
    Job job;
    // An empty column is turned into an empty StoredValue, the case of a key that was not set, and
    // not into a stored empty text.
    test::setAdmin(job.t, admin.isEmpty() ? StoredValue() : StoredValue(admin));
    BookletSpecs2& s = job.open();
    s.typeText("BookletQuantity", "500");
    s.typeText("NumberOfPages", "16");
    s.tap("BookCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$1590"));
    // 500 booklets of 16 pages at 4 pages a sheet take 2000 sheets, and 1590 / 2000 is 0.795. The
    // text is filled in for a broker too; just its visibility depends on the setting.
    QCOMPARE(s.at("pricePerSheet").text(), QString("$0.795"));
    QCOMPARE(s.at("pricePerSheet").isVisible(), visible);
}

void BookletSpecs2Test::metricCoverSheetConvertsOnce()
{
    Job job;
    general(job.t).set("firstRunUnitPref", QString("metric"));
    BookletSpecs1Values& e = job.t->bookletJob().entry;
    // 304.8 mm is 12 inches and 457.2 mm is 18, so this is the usual 12 x 18 sheet and the price
    // must come out as $1590 again.
    e.coverPaperWidth = 304.8;
    e.coverPaperHeigt = 457.2;
    // The second opening is the point of the test. If the screen wrote its converted size back to
    // the entry, the next one would divide 12 by 25.4 again and get a sheet of about 0.47 inch.
    for (int opening = 0; opening < 2; ++opening) {
        BookletSpecs2& s = job.open();
        QCOMPARE(choices(job.t).coverSheet->width, 304.8 / 25.4);
        QCOMPARE(choices(job.t).coverSheet->height, 457.2 / 25.4);
        s.typeText("BookletQuantity", "500");
        s.typeText("NumberOfPages", "16");
        QVERIFY(s.tap("BookCalculate"));
        QCOMPARE(s.at("FinalQuote").text(), QString("$1590"));
        QVERIFY(s.tap("BookBack2"));
    }
    // The entry's record stays in millimetres.
    QCOMPARE(e.coverPaperWidth, 304.8);
}

void BookletSpecs2Test::nothingFitsSaysWhy_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("bookletWidth");
    QTest::addColumn<double>("sheetWidth");  // the cover sheet's record: width, and 1.5 times it high
    QTest::addColumn<QString>("note");
    // The columns describe an 8.5 x 11 booklet on a 12 x 18 sheet. Only a width of 12 changes the
    // booklet's height, to 18.
    QTest::newRow("fits") << false << 8.5 << 12.0 << "";
    QTest::newRow("a booklet as large as its sheet") << false << 12.0 << 12.0
                                                     << "This job cannot be priced: nothing fits on this sheet";
    // Read as millimetres, 12 x 18 becomes roughly 0.47 x 0.71 inch, so nothing fits. The note
    // then adds how the sizes were read, which it does not do in the row with inch units.
    QTest::newRow("metric units, a catalogue in inches") << true << 8.5 << 12.0 << "This job cannot be priced: nothing fits on this sheet. The shop's paper sizes are read in millimetres (the units are set in General Settings)";
    // 304.8 / 25.4 is 12, so the same booklet fits again once the catalogue holds millimetres.
    QTest::newRow("metric units, a catalogue in millimetres") << true << 8.5 << 304.8 << "";
}

void BookletSpecs2Test::nothingFitsSaysWhy()
{
    QFETCH(bool, metric);
    QFETCH(double, bookletWidth);
    QFETCH(double, sheetWidth);
    QFETCH(QString, note);
    Job job;
    if (metric)
        general(job.t).set("firstRunUnitPref", QString("metric"));
    test::enterBooklet(job.t, bookletWidth, bookletWidth == 12 ? 18 : 11);
    BookletSpecs1Values& e = job.t->bookletJob().entry;
    // Set after enterBooklet and before open(): the entry's usual sheet is replaced first, and the
    // screen then converts this one. The height follows as 1.5 times the width, 18 for 12 and
    // 457.2 for 304.8.
    e.coverPaperWidth = sheetWidth;
    e.coverPaperHeigt = sheetWidth * 1.5;
    BookletSpecs2& s = job.open();
    s.typeText("BookletQuantity", "500");
    // A page count the binding does not print as counted: its quiet line gives way to the reason.
    s.typeText("NumberOfPages", "18");
    QVERIFY(s.tap("BookCalculate"));
    QCOMPARE(s.resultNote(), note);
    // An empty note in the row means a price is expected. The error state, the "ERROR" text and
    // the reason must come together or not at all.
    QCOMPARE(s.resultIsError(), !note.isEmpty());
    QCOMPARE(s.at("FinalQuote").text() == "ERROR", !note.isEmpty());
    // The two lines exclude each other here. Where the job is priced, 18 pages leave the
    // page-count line showing; where nothing fits, the reason takes its place.
    QCOMPARE(s.pagesNote().isEmpty(), !note.isEmpty());
}

void BookletSpecs2Test::fieldsTakeDigitsOnly()
{
    Job job;
    BookletSpecs2& s = job.open();
    // Comma, letter and dot are dropped and the digits close up: "1,0a0.0" becomes "1000". The dot
    // does not count as a decimal point, so "1.6" becomes 16 pages.
    s.typeText("BookletQuantity", "1,0a0.0");
    s.typeText("NumberOfPages", "1.6");
    QCOMPARE(s.at("BookletQuantity").text(), QString("1000"));
    QCOMPARE(s.at("NumberOfPages").text(), QString("16"));
}

void BookletSpecs2Test::coatingsExcludeEachOther_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("coating");
    QTest::addColumn<QList<bool>>("lit");
    QTest::newRow("gloss") << QStringList{"glossCoatingBtn"} << "Gloss Coating" << QList<bool>{true, false, false};
    // One tap is enough to change coatings: the earlier one goes off by itself, in the record and
    // on the screen.
    QTest::newRow("ultra gloss replaces gloss")
        << QStringList{"glossCoatingBtn", "lustrelBtn"} << "Ultra Gloss Coating" << QList<bool>{false, true, false};
    QTest::newRow("UV") << QStringList{"UVCoatingBtn"} << "UV Coating" << QList<bool>{false, false, true};
    // Taking the coating off gives the text "None" again and not a null string, so the value stays
    // the same as on opening.
    QTest::newRow("the chosen coating again takes it off")
        << QStringList{"lustrelBtn", "lustrelBtn"} << "None" << QList<bool>{false, false, false};
}

void BookletSpecs2Test::coatingsExcludeEachOther()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, coating);
    QFETCH(QList<bool>, lit);
    Job job;
    BookletSpecs2& s = job.open();
    tapAll(s, taps);
    QCOMPARE(choices(job.t).FSCoating, coating);
    QCOMPARE(indicators(s, coatings), lit);
}

void BookletSpecs2Test::switchesToggle()
{
    Job job;
    BookletSpecs2& s = job.open();
    // All three switches can be on together, unlike the coatings, of which one at most is on.
    tapAll(s, switches);
    // A reference to the live record, so the checks after the later tap see the new state without
    // reading it again.
    const BookletSpecs2Values& v = choices(job.t);
    QVERIFY(v.variableSwitch && v.perfectBindSwitch && v.laminationSwitch);
    QCOMPARE(indicators(s, switches), QList<bool>(3, true));
    // Switching one off must leave the other two as they were, which the middle false between two
    // trues shows.
    tapAll(s, {"perfectBtn"});
    QVERIFY(v.variableSwitch && !v.perfectBindSwitch && v.laminationSwitch);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(indicators(s, switches), (QList<bool>{true, false, true}));
}

void BookletSpecs2Test::applyBoxHoldsLamination()
{
    Job job;
    BookletSpecs2& s = job.open();
    const BookletSpecs2Values& v = choices(job.t);
    QVERIFY(s.tap("laminationBtn"));
    // Lamination has to be on before the box is ticked, otherwise its going off below would prove
    // nothing.
    QVERIFY(v.laminationSwitch);

    // Ticked while lamination is on: lamination goes off, faint and out of reach.
    QVERIFY(s.tap("applyBtn"));
    QVERIFY(s.at("applyBtn").isOn());
    QVERIFY(v.applyToAll);
    // The record must change along with the indicator, as a switch that merely looked off could
    // still be priced.
    QVERIFY(!v.laminationSwitch);
    QVERIFY(!s.at("laminationBtn").isOn());
    QCOMPARE(s.at("laminationBtn").opacity(), 0.4);
    QVERIFY(!s.tap("laminationBtn"));
    QVERIFY(!v.laminationSwitch);

    // Unticked: lamination is usable again and stays off.
    QVERIFY(s.tap("applyBtn"));
    QVERIFY(!v.applyToAll);
    // Ticking the box forgets the lamination for good: unticking frees the control but does not
    // bring the earlier choice back, so the broker has to tap it again.
    QVERIFY(!v.laminationSwitch);
    QVERIFY(s.at("laminationBtn").takesTouches());
    QCOMPARE(s.at("laminationBtn").opacity(), 1.0);
    QVERIFY(s.tap("laminationBtn"));
    QVERIFY(v.laminationSwitch);
}

void BookletSpecs2Test::workedExamples_data()
{
    QTest::addColumn<bool>("exampleB");
    QTest::addColumn<double>("markUp");
    QTest::addColumn<QString>("finalQuote");
    QTest::addColumn<QString>("perSheet");
    QTest::addColumn<int>("profit");
    QTest::addColumn<QStringList>("operations");
    QTest::newRow("A, saddle-stitched") << false << 0.0 << "$1590" << "$0.795" << 0 << QStringList{};
    // 1590 x 1.4 is 2226, and the profit is the difference, 636. The price per sheet stays at
    // 0.795 because it is 1590 / 2000, the price before the mark-up.
    QTest::newRow("A with a mark-up of 40") << false << 40.0 << "$2226" << "$0.795" << 636 << QStringList{};
    QTest::newRow("B, perfect bound, gloss on every sheet")
        << true << 0.0 << "$1305" << "$0.87" << 0 << QStringList{"Perfect Binding"};
    // On paper 1305 x 1.4 is 1827, but the expected price is 1826, the result of truncation. The
    // profit is taken from that figure: 1826 - 1305 = 521. Rounding to the nearest dollar would
    // fail this row.
    QTest::newRow("B with a mark-up of 40: 1305 x 1.4 truncates")
        << true << 40.0 << "$1826" << "$0.87" << 521 << QStringList{"Perfect Binding"};
}

void BookletSpecs2Test::workedExamples()
{
    QFETCH(bool, exampleB);
    QFETCH(double, markUp);
    QFETCH(QString, finalQuote);
    QFETCH(QString, perSheet);
    QFETCH(int, profit);
    QFETCH(QStringList, operations);
    Job job;
    // The mark-up and the administrator setting are stored before either branch opens its screen.
    test::saveMarkUp(job.t, markUp);
    test::setAdmin(job.t, QString("true"));
    BookletSpecs2* s = nullptr;
    if (exampleB) {
        describeExampleB(job, s);
    } else {
        s = &job.open();
        s->typeText("BookletQuantity", "500");
        s->typeText("NumberOfPages", "16");
    }
    QVERIFY(s->tap("BookCalculate"));
    QCOMPARE(s->at("FinalQuote").text(), finalQuote);
    QCOMPARE(s->at("pricePerSheet").text(), perSheet);
    QVERIFY(!s->resultIsError());
    QCOMPARE(s->resultNote(), QString());
    QCOMPARE(s->pagesNote(), QString());
    QVERIFY(s->at("DetailsBtn").takesTouches());
    const BookletSpecs2Values& v = choices(job.t);
    QVERIFY(v.quote);
    QCOMPARE(v.quote->profit, profit);
    // The list of further operations holds "Perfect Binding" for example B and is empty for the
    // saddle-stitched one.
    QCOMPARE(v.AOArray, operations);

    // The same inputs again give the same results.
    QVERIFY(s->tap("BookCalculate"));
    QCOMPARE(s->at("FinalQuote").text(), finalQuote);
    // The list has to be rebuilt at each Calculate. If it were just added to, the second run would
    // give "Perfect Binding" twice.
    QCOMPARE(choices(job.t).AOArray, operations);
}

void BookletSpecs2Test::inlineMakingPricesAlike()
{
    // Made in-line or off-line, the booklet costs the same and the screen says nothing of it.
    for (const bool inlineMaking : {false, true}) {
        Job job;
        // Set on the entry before the screen opens, since that is where the making is chosen. A
        // fresh Job for each pass keeps the two prices independent.
        job.t->bookletJob().entry.inlineBookletMaking = inlineMaking;
        BookletSpecs2& s = job.open();
        s.typeText("BookletQuantity", "500");
        s.typeText("NumberOfPages", "16");
        QVERIFY(s.tap("BookCalculate"));
        QCOMPARE(s.at("FinalQuote").text(), QString("$1590"));
        QCOMPARE(s.resultNote(), QString());
        QCOMPARE(s.pagesNote(), QString());
        // E-mail is available either way, so the choice of making does not hold back the sending
        // of a quote.
        QVERIFY(s.at("BookEmail").takesTouches());
    }
}

void BookletSpecs2Test::emailFollowsThePrice_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("noCharges");  // the shop charges nothing for binding and up-charges
    QTest::addColumn<QString>("finalQuote");
    QTest::addColumn<bool>("email");
    QTest::newRow("a price") << "8.5" << "16" << "500" << false << "$1590" << true;
    // 6 pages give the error result: nothing to send.
    QTest::newRow("six pages") << "8.5" << "6" << "500" << false << "ERROR" << false;
    // A 12 x 18 booklet does not fit its 12 x 18 cover sheet.
    QTest::newRow("nothing fits") << "12" << "16" << "500" << false << "ERROR" << false;
    // A price, but of $0: nothing to send either.
    QTest::newRow("price of 0") << "8.5" << "4" << "1" << true << "$0" << false;
}

void BookletSpecs2Test::emailFollowsThePrice()
{
    QFETCH(QString, width);
    QFETCH(QString, pages);
    QFETCH(QString, quantity);
    QFETCH(bool, noCharges);
    QFETCH(QString, finalQuote);
    QFETCH(bool, email);
    Job job;
    if (noCharges) {
        // The binding charges and the up-charges of the four ranges are set to "0" so that a
        // single four-page booklet can come out at $0. They are stored before the screen opens.
        Store binding = job.t->stores().open(bookletSettingsStore);
        for (const char* key : {"saddleChargePer", "saddleSetup", "perfectChargePer", "perfectSetup"})
            binding.set(key, QStringLiteral("0"));
        Store ranges = job.t->stores().open(advancedPricingStore);
        for (int n = 1; n <= 4; ++n)
            for (const char* column : {"BookMaxUpCharge", "BookMinUpCharge", "BookSetup"})
                ranges.set(column + QString::number(n), QStringLiteral("0"));
    }
    // The 12 inch row gets a height of 18, the size of the whole cover sheet; the others are 8.5 x
    // 11.
    test::enterBooklet(job.t, width.toDouble(), width == "12" ? 18 : 11);
    BookletSpecs2& s = job.open();
    // Before any Calculate, E-mail takes nothing, whatever the last booklet's results were.
    choices(job.t).quote = BookletQuote{};
    // Planted after the screen has opened, so that opening cannot clear it. A price of 900 in the
    // job must still not wake E-mail, which waits for a Calculate on this screen.
    choices(job.t).quote->finalQuote = 900;
    QVERIFY(!s.at("BookEmail").takesTouches());
    s.typeText("BookletQuantity", quantity);
    s.typeText("NumberOfPages", pages);
    QVERIFY(s.tap("BookCalculate"));
    QCOMPARE(s.at("FinalQuote").text(), finalQuote);
    // A price of $0 is a valid result and not an error, yet E-mail stays out of reach. The button
    // therefore needs more than the absence of an error.
    QCOMPARE(s.resultIsError(), finalQuote == "ERROR");
    QCOMPARE(s.at("BookEmail").takesTouches(), email);
}

void BookletSpecs2Test::emailWithoutPasswordSignsInFirst()
{
    Job job;
    BookletSpecs2& s = job.open();
    s.typeText("BookletQuantity", "500");
    s.typeText("NumberOfPages", "16");
    QVERIFY(s.tap("BookCalculate"));
    QVERIFY(s.tap("BookEmail"));
    QCOMPARE(s.popups().size(), size_t(1));
    // With no password stored, the tap opens the sign-in in place of the e-mail popup.
    QVERIFY(qobject_cast<regWindow*>(s.popups().front()));
    // Once signed in, E-mail opens no sign-in again.
    QVERIFY(s.tap("BookEmail"));
    // A second tap while the sign-in is up must not stack another one on top.
    QCOMPARE(s.popups().size(), size_t(1));
    // The test closes the sign-in itself and writes the password straight to the credentials, in
    // place of going through the sign-in. The next tap finds it, so the password is looked up at
    // the tap.
    s.removePopup(s.popups().front());
    job.t.credentials.write("yourPass", "secret");
    QVERIFY(s.tap("BookEmail"));
    // The count is back at one, and the check after it shows that the one popup is now the e-mail
    // popup.
    QCOMPARE(s.popups().size(), size_t(1));
    QVERIFY(s.emailPopup());
}

void BookletSpecs2Test::emailSendsTheBookletsRecordAndLines()
{
    Job job;
    // Differs from the booklet that Job entered, and the cover gets another stock than the inside,
    // so a mix-up of the two in the record or in the message would show.
    test::enterBooklet(job.t, 5.5, 8.5);
    job.t->bookletJob().entry.coverPaperName = QStringLiteral("100# Gloss Cover 12x18");
    Store email = job.t->stores().open(emailSettingsStore);
    email.set(yourEmailKey, QStringLiteral("ann@broker.example"));
    email.set(yourMessageKey, QStringLiteral("Your booklet"));
    // The sender's address and message are committed before the popup opens, as is the password,
    // so the sign-in does not step in.
    email.commit();
    job.t.credentials.write("yourPass", "secret");
    BookletSpecs2& s = job.open();
    s.typeText("BookletQuantity", "1000");
    s.typeText("NumberOfPages", "16");
    QVERIFY(s.tap("BookCalculate"));
    // A copy of the quote, so the expected figures below stay as they were when Calculate ran,
    // whatever sending does to the job.
    const BookletQuote quote = *choices(job.t).quote;
    const QString shown = s.at("FinalQuote").text();
    QVERIFY(s.tap("BookEmail"));
    emailPopUp* popup = s.emailPopup();
    QVERIFY(popup);
    popup->tap("toAddress");
    popup->typeText("toAddress", "bob@customer.example");
    // Drops the requests made so far, so that the indices used below count from the tap on Send.
    job.t.transport.clear();
    QVERIFY(popup->tap("sendBtn"));

    // The quote's record is the second request after Send, at index 1.
    QCOMPARE(job.t.transport.request(1).url.path(), QString("/writeQuote.php"));
    const auto record = test::formMapOf(job.t.transport.request(1).body);
    QCOMPARE(record.value("ProjectType"), QString("Booklet"));
    QCOMPARE(record.value("PaperStock"), QString("Cover: 100# Gloss Cover 12x18, Inside: 50# Offset 12x18"));
    QCOMPARE(record.value("Colors"), QString("Cover: Full Color, Inside: Black"));
    QCOMPARE(record.value("FinishedSize"), QString("5.5 x 8.5"));
    QCOMPARE(record.value("Pages"), QString("16"));
    QCOMPARE(record.value("Quantity"), QString("1000"));
    QCOMPARE(record.value("NumberUp"), QString::number(quote.numberOut));
    QCOMPARE(record.value("QuotedPrice"), QString::number(quote.finalQuote));
    // The price to bill is the quoted price less the broker's profit, in other words the cost
    // before the mark-up.
    QCOMPARE(record.value("PriceToBill"), QString::number(quote.finalQuote - quote.profit));
    QCOMPARE(record.value("BrokersCustomerEmail"), QString("bob@customer.example"));
    QCOMPARE(record.value("emailToCheck"), QString("ann@broker.example"));

    // The broker's copy follows once the customer's was taken.
    job.t.transport.complete(1, "1000");
    // The answers are given in order: first the record's, then the customer's mail at index 2.
    // Just then does the broker's copy go out at index 3, which makes four requests.
    job.t.transport.complete(2);
    QCOMPARE(job.t.transport.count(), std::size_t(4));
    const QString customer = test::formMapOf(job.t.transport.request(2).body).value("myText");
    const QString broker = test::formMapOf(job.t.transport.request(3).body).value("myText");
    for (const QString& html : {customer, broker}) {
        // Both mails carry the same block of lines. In them the "#" of a stock's name is written
        // as "lb.", so "100# Gloss Cover" reads "100lb. Gloss Cover", while the record above keeps
        // the "#".
        QVERIFY(html.contains("<br> Finished Size: 5.5 x 8.5<br> Quantity: 1000<br> Number of Pages: 16<br> Cover Stock: "
                              "100lb. Gloss Cover 12x18<br> Inside Stock: 50lb. Offset 12x18<br> Cover Color: Full "
                              "Color<br> Inside Pages Color: Black<br> Coating: None"));
        // A booklet names its cover and inside stocks separately, so the single paper line must
        // not appear beside them.
        QVERIFY(!html.contains("Paper Stock:"));
    }
    QVERIFY(customer.contains("Price: " + shown));
    // The cost without the profit is looked for in the broker's copy, while the customer's is
    // checked for the price shown on the screen.
    QVERIFY(broker.contains(QString("Your Cost: $%1").arg(quote.finalQuote - quote.profit)));
}

void BookletSpecs2Test::changeClearsTheResult_data()
{
    QTest::addColumn<QString>("tap");    // a control tapped, or
    QTest::addColumn<QString>("field");  // a field typed into
    QTest::newRow("quantity") << "" << "BookletQuantity";
    QTest::newRow("pages") << "" << "NumberOfPages";
    // Adds a row for each of the seven controls that change the price. A new coating or switch in
    // the lists above is covered without a further row.
    for (const QString& name : coatings + switches + QStringList{"applyBtn"})
        QTest::newRow(qPrintable(name)) << name << "";
}

void BookletSpecs2Test::changeClearsTheResult()
{
    QFETCH(QString, tap);
    QFETCH(QString, field);
    Job job;
    // Makes the price per sheet visible, so that its clearing below is seen on a screen that
    // really shows it.
    test::setAdmin(job.t, QString("true"));
    BookletSpecs2& s = job.open();
    s.typeText("BookletQuantity", "500");
    s.typeText("NumberOfPages", "16");
    QVERIFY(s.tap("BookCalculate"));
    QCOMPARE(s.at("FinalQuote").text(), QString("$1590"));
    // E-mail must be on before the change, or finding it off afterwards would say nothing.
    QVERIFY(s.at("BookEmail").takesTouches());

    if (!tap.isEmpty())
        QVERIFY(s.tap(tap));
    else
        QVERIFY(s.typeText(field, "8"));
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QCOMPARE(s.at("pricePerSheet").text(), QString());
    // The job details go out of reach with the price, so they cannot be opened for inputs that no
    // longer match.
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    QVERIFY(!s.at("BookEmail").takesTouches());
}

void BookletSpecs2Test::missingCountsPriceNothing_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("note");
    QTest::newRow("no quantity") << "" << "16" << "Enter a quantity";
    // The quantity is read as a number, so "000" counts as none given even though the field is not
    // empty.
    QTest::newRow("a quantity of 0") << "000" << "16" << "Enter a quantity";
    QTest::newRow("no pages") << "500" << "" << "Enter the number of pages";
    QTest::newRow("0 pages") << "500" << "0" << "Enter the number of pages";
    // One note is shown at a time, and the quantity is asked for before the pages.
    QTest::newRow("neither: the quantity first") << "" << "" << "Enter a quantity";
}

void BookletSpecs2Test::missingCountsPriceNothing()
{
    QFETCH(QString, quantity);
    QFETCH(QString, pages);
    QFETCH(QString, note);
    Job job;
    BookletSpecs2& s = job.open();
    // Taken before Calculate to show that the job had no quote to begin with. The check below
    // would otherwise not tell a quote that was left out from one that was there and removed.
    const std::optional<BookletQuote> before = choices(job.t).quote;
    s.typeText("BookletQuantity", quantity);
    s.typeText("NumberOfPages", pages);
    // Calculate takes the tap even with a count missing. It answers with a note and does not go
    // dim.
    QVERIFY(s.tap("BookCalculate"));
    QCOMPARE(s.resultNote(), note);
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    QVERIFY(!s.at("BookEmail").takesTouches());
    QVERIFY(!choices(job.t).quote.has_value() && !before.has_value());
    // Any typing takes the note away.
    s.typeText("BookletQuantity", "600");
    QCOMPARE(s.resultNote(), QString());
}

void BookletSpecs2Test::pagesNote_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<bool>("perfect");
    QTest::addColumn<QString>("finalQuote");
    QTest::addColumn<QString>("note");
    // The rule depends on the binding: a multiple of 4 for saddle-stitching, an even number for
    // perfect binding. Eighteen pages break the first rule and meet the second.
    const QString saddle = "Saddle-stitched booklets are printed in multiples of 4 pages";
    const QString perfect = "Perfect-bound books are printed in an even number of pages";
    QTest::newRow("16 saddle-stitched") << "16" << false << "$1590" << "";
    // Priced as the engine prices it: 4.5 spreads a book.
    QTest::newRow("18 saddle-stitched") << "18" << false << "$1705" << saddle;
    // An error without a reason of its own: the result note stays empty here, so the page-count
    // line is kept and is the one hint shown.
    QTest::newRow("6 saddle-stitched: the error result") << "6" << false << "ERROR" << saddle;
    QTest::newRow("4 saddle-stitched") << "4" << false << "$900" << "";
    QTest::newRow("18 perfect bound") << "18" << true << "$1855" << "";
    // An odd count is still priced, and the line merely tells about it. It gives $1797 against
    // $1855 for 18 pages, so the count is not rounded up before pricing.
    QTest::newRow("17 perfect bound") << "17" << true << "$1797" << perfect;
}

void BookletSpecs2Test::pagesNote()
{
    QFETCH(QString, pages);
    QFETCH(bool, perfect);
    QFETCH(QString, finalQuote);
    QFETCH(QString, note);
    Job job;
    BookletSpecs2& s = job.open();
    s.typeText("BookletQuantity", "500");
    s.typeText("NumberOfPages", pages);
    if (perfect)
        s.tap("perfectBtn");
    // A page count that breaks the rule is not remarked on while typing; the line comes with
    // Calculate.
    QVERIFY(s.pagesNote().isEmpty());
    QVERIFY(s.tap("BookCalculate"));
    QCOMPARE(s.at("FinalQuote").text(), finalQuote);
    QCOMPARE(s.pagesNote(), note);
    QCOMPARE(s.resultNote(), QString());
    // A change takes it away with the price.
    s.tap("variableDataBtn");
    QCOMPARE(s.pagesNote(), QString());
}

void BookletSpecs2Test::detailsTexts_data()
{
    QTest::addColumn<bool>("exampleB");
    QTest::addColumn<QStringList>("texts");
    // 4 pages a sheet makes 16 / 4 = 4 sheets a booklet and 4 x 500 = 2000 sheets. The cost of
    // 1590 and the profit of 636 add up to the quoted 2226. The empty text is the place of the
    // further operations, of which there are none.
    QTest::newRow("A, saddle-stitched: 1 out is 4 pages a sheet")
        << false
        << QStringList{"Finished Size: 8.5 x 11",
                       "Cover Stock: 50# Offset 12x18",
                       "Inside Stock: 50# Offset 12x18",
                       "Cover Color: Full Color",
                       "Inside Color: Black",
                       "Quantity: 500",
                       "Coating: None",
                       "",
                       "Number Out: 4",
                       "Sheets Required: 2000",
                       "Cost: 1590",
                       "Markup: 40%",
                       "Profit: 636",
                       "Quoted Price: $2226"};
    // 8 pages a sheet makes 48 / 8 = 6 sheets a book and 6 x 250 = 1500 sheets. The cost of 1305
    // and the profit of 521 add up to the quoted 1826.
    QTest::newRow("B, perfect bound: 4 out is 8 pages a sheet")
        << true
        << QStringList{"Finished Size: 5.5 x 8.5",
                       "Cover Stock: 50# Offset 12x18",
                       "Inside Stock: 50# Offset 12x18",
                       "Cover Color: Full Color",
                       "Inside Color: Black",
                       "Quantity: 250",
                       "Coating: Gloss Coating",
                       "Perfect Binding",
                       "Number Out: 8",
                       "Sheets Required: 1500",
                       "Cost: 1305",
                       "Markup: 40%",
                       "Profit: 521",
                       "Quoted Price: $1826"};
}

void BookletSpecs2Test::detailsTexts()
{
    QFETCH(bool, exampleB);
    QFETCH(QStringList, texts);
    Job job;
    test::saveMarkUp(job.t, 40);
    BookletSpecs2* s = nullptr;
    if (exampleB) {
        describeExampleB(job, s);
    } else {
        s = &job.open();
        s->typeText("BookletQuantity", "500");
        s->typeText("NumberOfPages", "16");
    }
    QVERIFY(s->tap("BookCalculate"));
    QVERIFY(s->tap("DetailsBtn"));
    jobDetailsForBook* details = s->details();
    QVERIFY(details);
    QStringList shown;
    // textFields() sets the order in which the texts are read, so the lists in the data rows must
    // follow it line by line, including the empty one.
    for (const QString& name : jobDetailsForBook::textFields())
        shown << details->at(name).text();
    QCOMPARE(shown, texts);
    QVERIFY(details->tap("closeBtn"));
    test::dropDeleted();
    QVERIFY(!s->details());
    // The popup must be gone from the list as well as from details(), so that nothing is left
    // lying over the quote screen.
    QVERIFY(s->popups().empty());
}

void BookletSpecs2Test::backRemembersAndNextRestores()
{
    Job job;
    {
        BookletSpecs2& s = job.open();
        s.typeText("BookletQuantity", "250");
        s.typeText("NumberOfPages", "48");
        // Lamination is left alone because the apply box puts it out of reach, so "No" is what
        // Back should store for it.
        tapAll(s, {"UVCoatingBtn", "variableDataBtn", "perfectBtn", "applyBtn"});
        QVERIFY(s.tap("BookCalculate"));
        QSignalSpy closing(&s, &Screen::closeRequested);
        QVERIFY(s.tap("BookBack2"));
        QCOMPARE(closing.count(), 1);
        // Calculate had put "Perfect Binding" into the list, and Back empties it. The switches are
        // remembered in the store instead.
        QVERIFY(choices(job.t).AOArray.isEmpty());
        // Back merely asks to be closed. There is no entry screen below in this test to act on the
        // request, so the test takes the screen off the stack itself.
        job.t->screens().remove(&s);
    }
    const Store g = general(job.t);
    // What Back stores is text throughout: counts as typed, the coating by its name and the
    // switches as "Yes" or "No".
    QVERIFY(isText(g.get("Bookqty"), u"250"));
    QVERIFY(isText(g.get("Bookpages"), u"48"));
    QVERIFY(isText(g.get("Bookcoating"), u"UV Coating"));
    QVERIFY(isText(g.get("Bookvardata"), u"Yes"));
    QVERIFY(isText(g.get("Bookperf"), u"Yes"));
    QVERIFY(isText(g.get("Booklam"), u"No"));
    QVERIFY(isText(g.get("BookinsidesApply"), u"Yes"));

    // The entry screen's reset, then a new quote screen of the same entry.
    choices(job.t).FSCoating = QString();
    // With the job's own switches cleared, whatever the next screen shows as on must have come
    // from the store.
    choices(job.t).variableSwitch = choices(job.t).perfectBindSwitch = false;
    BookletSpecs2& again = job.open();
    QCOMPARE(again.at("BookletQuantity").text(), QString("250"));
    QCOMPARE(again.at("NumberOfPages").text(), QString("48"));
    QCOMPARE(indicators(again, coatings), (QList<bool>{false, false, true}));
    QCOMPARE(indicators(again, switches), (QList<bool>{true, true, false}));
    QVERIFY(again.at("applyBtn").isOn());
    // The restored apply box brings its hold with it: lamination is out of reach at once, without
    // a tap on the box.
    QVERIFY(!again.at("laminationBtn").takesTouches());
    const BookletSpecs2Values& v = choices(job.t);
    QCOMPARE(v.FSCoating, QString("UV Coating"));
    QVERIFY(v.variableSwitch && v.perfectBindSwitch && !v.laminationSwitch && v.applyToAll);
    // A price needs a Calculate again.
    QCOMPARE(again.at("FinalQuote").text(), QString());
    QVERIFY(!again.at("BookEmail").takesTouches());
    // The restored fields and switches are enough for a price: Calculate works without anything
    // being typed again.
    QVERIFY(again.tap("BookCalculate"));
    QVERIFY(again.at("BookEmail").takesTouches());

    // Lamination comes back too, without the apply box.
    {
        Store g2 = general(job.t);
        // The apply box has to be "No" here, because it holds lamination off while it is ticked.
        // The quantity from before is still stored, and the restore depends on it.
        g2.set("BookinsidesApply", QString("No"));
        g2.set("Booklam", QString("Yes"));
    }
    BookletSpecs2& third = job.open();
    QVERIFY(!third.at("applyBtn").isOn());
    QVERIFY(third.at("laminationBtn").isOn());
    QVERIFY(choices(job.t).laminationSwitch);
}

void BookletSpecs2Test::noRememberedQuantityRestoresNothing()
{
    Job job;
    {
        Store g = general(job.t);
        // Everything here is remembered except the quantity. Its key is the one that tells whether
        // there is a booklet to restore, and opening a new entry screen removes just that key to
        // start clean.
        g.set("Bookpages", QString("48"));
        g.set("Bookcoating", QString("Gloss Coating"));
        g.set("Bookperf", QString("Yes"));
        g.set("BookinsidesApply", QString("Yes"));
    }
    BookletSpecs2& s = job.open();
    // Without the quantity the other keys are passed over as a whole; a partly filled screen would
    // mix an old booklet into a new one.
    QCOMPARE(s.at("NumberOfPages").text(), QString());
    QCOMPARE(indicators(s, coatings + switches), QList<bool>(6, false));
    QVERIFY(!s.at("applyBtn").isOn());
}

void BookletSpecs2Test::startOverForgets()
{
    Job job;
    BookletSpecs2& s = job.open();
    // A quantity is typed so that there is something Back would have stored. The missing key below
    // is then due to Start Over and not to an empty field.
    s.typeText("BookletQuantity", "250");
    tapAll(s, {"glossCoatingBtn", "perfectBtn"});
    s.typeText("NumberOfPages", "48");
    QVERIFY(s.tap("BookCalculate"));
    // Start Over has its own signal, apart from closeRequested, so the screen below can tell it
    // from Back and end the whole job.
    QSignalSpy startOver(&s, &BookletSpecs2::startOverRequested);
    QVERIFY(s.tap("StartOverBtn"));
    QCOMPARE(startOver.count(), 1);
    // The priced job had "Perfect Binding" in this list, so its being empty shows that Start Over
    // cleared it.
    QVERIFY(choices(job.t).AOArray.isEmpty());
    // Nothing is remembered, and the screen takes no more touches.
    QVERIFY(!general(job.t).contains("Bookqty"));
    // The screen still exists at this point, as nothing has removed it, but it refuses the tap, so
    // no new price can be made for a job that has ended.
    QVERIFY(!s.tap("BookCalculate"));
}

QTEST_GUILESS_MAIN(BookletSpecs2Test)
#include "tst_bookletspecs2.moc"
