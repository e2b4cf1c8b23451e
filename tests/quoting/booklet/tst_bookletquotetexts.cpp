// What a booklet quote hands to its e-mail: the project lines in their order with "#" read out as
// "lb.", the record's booklet fields with the names as stored, the pages of the field against the
// pages of the calculation, and the quiet page-count line's rule.
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/booklet/bookletquotetexts.h"

#include <QtTest>
#include <cmath>

using namespace brellow;

namespace {

// Worked example B as the screens leave it after Calculate, with a mark-up of 40.
BookletJobValues exampleB()
{
    BookletJobValues j;
    BookletSpecs1Values& e = j.entry;
    e.bookletW = 5.5;
    e.bookletH = 8.5;
    e.coverPaperName = QStringLiteral("100# C2S Cover 12x18");
    e.insidePaperName = QStringLiteral("50# Offset 12x18");
    e.coverColorName = QStringLiteral("Full Color");
    e.insideColorName = QStringLiteral("Black");
    BookletSpecs2Values& v = j.choices;
    // The choices hold display names here, unlike the pricing job, which holds a Coating value.
    v.FSCoating = QStringLiteral("Gloss Coating");
    v.perfectBindSwitch = true;
    v.applyToAll = true;
    // Two operations, so that the joined text shows its separator and order.
    v.AOArray = {QStringLiteral("Variable Data"), QStringLiteral("Perfect Binding")};
    // The cost before mark-up is not filled in; the 1305 expected below is 1826 − 521.
    BookletQuote q;
    q.priced = true;
    q.bookletQuantity = 250;
    q.bookletPages = 48;
    q.numberOut = 4;
    q.sheetsRequired = QStringLiteral("1500");
    q.finalQuote = 1826;
    q.profit = 521;
    q.FinalQuote = QStringLiteral("$1826");
    v.quote = q;
    return j;
}

}  // namespace

// The tests call the text functions directly on plain values, with no screen or store, so the
// arguments for the page field and the price stand in for what the quote screen shows.
class BookletQuoteTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void projectLinesAndPrices();
    void recordFields();
    void nothingChosenReadsNull();
    void pagesNote_data();
    void pagesNote();
};

// The order of the lines is part of the result: the lists are compared whole, so a moved line
// fails as much as a changed one.
void BookletQuoteTextsTest::projectLinesAndPrices()
{
    const BookletJobValues j = exampleB();
    // The field was changed after Calculate: the document tells what it reads now.
    const BookletQuoteTexts t = bookletQuoteTexts(j.entry, j.choices, QStringLiteral("52"), QStringLiteral("$1826"));
    const QList<QuoteLine> lines{{"Finished Size: ", "5.5 x 8.5"},
                                 {"Quantity: ", "250"},
                                 {"Number of Pages: ", "52"},
                                 {"Cover Stock: ", "100lb. C2S Cover 12x18"},
                                 {"Inside Stock: ", "50lb. Offset 12x18"},
                                 {"Cover Color: ", "Full Color"},
                                 {"Inside Pages Color: ", "Black"}};
    QCOMPARE(t.projectLines, lines);
    QCOMPARE(t.coating, QString("Gloss Coating"));
    QCOMPARE(t.additionalOperations, QString("Variable Data,Perfect Binding"));
    // The customer's price keeps its dollar sign, while the three figures below are bare numbers.
    QCOMPARE(t.customerPrice, QString("$1826"));
    QCOMPARE(t.quotedPrice, QString("1826"));
    QCOMPARE(t.yourCost, QString("1305"));
    QCOMPARE(t.profit, QString("521"));
    // Taken as copies: the stored names keep their "#".
    QCOMPARE(j.entry.coverPaperName, QString("100# C2S Cover 12x18"));
}

// The record keeps stock names with "#", whereas the project lines read "lb.", so the two lists
// cannot share one prepared name.
void BookletQuoteTextsTest::recordFields()
{
    const BookletJobValues j = exampleB();
    const BookletQuoteTexts t = bookletQuoteTexts(j.entry, j.choices, QStringLiteral("52"), QStringLiteral("$1826"));
    // PriceToBill carries the cost, 1305, and QuotedPrice the marked-up 1826; swapping them would
    // still look plausible, so both are pinned.
    const QList<QuoteLine> fields{{"ProjectType", "Booklet"},
                                  {"Colors", "Cover: Full Color, Inside: Black"},
                                  {"PaperStock", "Cover: 100# C2S Cover 12x18, Inside: 50# Offset 12x18"},
                                  {"FinishedSize", "5.5 x 8.5"},
                                  {"TrimAndBleedNeeded", "N/A"},
                                  {"AdditionalOperations", "Variable Data,Perfect Binding"},
                                  {"Coating", "Gloss Coating"},
                                  {"ApplyToAll", "Yes"},
                                  // Spreads or pages a sheet side, not the details' pages a sheet.
                                  {"NumberUp", "4"},
                                  {"NumberOfSheets", "1500"},
                                  // The count of the last calculation, not the field's.
                                  {"Pages", "48"},
                                  {"Quantity", "250"},
                                  {"QuotedPrice", "1826"},
                                  {"PriceToBill", "1305"}};
    QCOMPARE(t.recordFields, fields);
}

// Covers a quote text made before any choice or calculation. A missing colour or coating reads as
// the word "null", but an empty list of operations reads as empty text.
void BookletQuoteTextsTest::nothingChosenReadsNull()
{
    BookletJobValues j;
    // Coating and operations are cleared explicitly, so the test does not depend on what a new
    // record starts with.
    j.choices.FSCoating = QString();
    j.choices.AOArray.clear();
    const BookletQuoteTexts t = bookletQuoteTexts(j.entry, j.choices, QString(), QString());
    // Positions 5 and 6 are the cover and inside colours, so inserting a project line before them
    // means changing these indexes.
    QCOMPARE(t.projectLines.at(5).second, QString("null"));
    QCOMPARE(t.projectLines.at(6).second, QString("null"));
    QCOMPARE(t.coating, QString("null"));
    QCOMPARE(t.additionalOperations, QString());
    // Position 1 is Colors and position 7 is ApplyToAll in the record.
    QCOMPARE(t.recordFields.at(1).second, QString("Cover: null, Inside: null"));
    QCOMPARE(t.recordFields.at(7).second, QString("No"));
    // Without a calculation the price is "0", not empty and not "null".
    QCOMPARE(t.quotedPrice, QString("0"));
}

// Saddle stitching needs a multiple of 4 and perfect binding a multiple of 2, so 18 draws a note
// for the first (18 = 4 × 4 + 2) and none for the second.
void BookletQuoteTextsTest::pagesNote_data()
{
    QTest::addColumn<double>("pages");
    QTest::addColumn<bool>("perfect");
    QTest::addColumn<QString>("note");
    const QString saddle = "Saddle-stitched booklets are printed in multiples of 4 pages";
    const QString perfect = "Perfect-bound books are printed in an even number of pages";
    QTest::newRow("4 saddle") << 4.0 << false << "";
    QTest::newRow("16 saddle") << 16.0 << false << "";
    QTest::newRow("18 saddle") << 18.0 << false << saddle;
    QTest::newRow("6 saddle") << 6.0 << false << saddle;
    QTest::newRow("2 saddle") << 2.0 << false << saddle;
    QTest::newRow("18 perfect") << 18.0 << true << "";
    QTest::newRow("17 perfect") << 17.0 << true << perfect;
    // 0 divides evenly by 4, and no count typed should draw no note anyway.
    QTest::newRow("none") << 0.0 << false << "";
    // NaN is neither even nor odd; the expected result is silence, not the perfect-bound note.
    QTest::newRow("no number") << std::nan("") << true << "";
}

// The whole sentence is compared, so a change of wording has to be made in the rows too.
void BookletQuoteTextsTest::pagesNote()
{
    QFETCH(double, pages);
    QFETCH(bool, perfect);
    QFETCH(QString, note);
    QCOMPARE(bookletPagesNote(pages, perfect), note);
}

QTEST_GUILESS_MAIN(BookletQuoteTextsTest)
#include "tst_bookletquotetexts.moc"
