// The texts a calculation's results are shown with.
#include "quoting/pricetexts.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace brellow;

// Pins the exact text of amounts, counts and the press sheet caption, character by character.
// Whole dollars and fractional amounts go through the same function name but differ in type, and
// the caption is checked over rows of lengths that include a zero and a NaN.
class PriceTexts : public QObject
{
    Q_OBJECT
private slots:
    void dollarTexts();
    void pressSheetCaption_data();
    void pressSheetCaption();
};

void PriceTexts::dollarTexts()
{
    QCOMPARE(dollarText(std::int32_t(217)), QStringLiteral("$217"));
    // The sign follows the dollar sign.
    QCOMPARE(dollarText(std::int32_t(-5)), QStringLiteral("$-5"));
    // This is 155 / 48, written with all the digits needed to read the same double back and not
    // rounded to cents.
    QCOMPARE(dollarText(3.2291666666666665), QStringLiteral("$3.2291666666666665"));
    QCOMPARE(countText(48), QStringLiteral("48"));
}

void PriceTexts::pressSheetCaption_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("bleed");
    // Trailing zeros are dropped after rounding: 0.25 / 25.4 = 0.00984 reads 0.01, not 0.010.
    QTest::addColumn<QString>("caption");
    QTest::newRow("inches") << 12.0 << 18.0 << 0.25 << 0.125 << "Sheet 12 x 18, margin 0.25, bleed 0.125";
    // A catalogue in inches read as millimetres: every number to at most three decimals.
    QTest::newRow("millimetres") << 12 / 25.4 << 18 / 25.4 << 0.25 / 25.4 << 0.125 / 25.4
                                 << "Sheet 0.472 x 0.709, margin 0.01, bleed 0.005";
    // A zero bleed is still written out.
    QTest::newRow("no bleed") << 13.0 << 19.0 << 0.2 << 0.0 << "Sheet 13 x 19, margin 0.2, bleed 0";
    QTest::newRow("not a number") << std::nan("") << 18.0 << 0.25 << 0.125
                                  << "Sheet NaN x 18, margin 0.25, bleed 0.125";
}

void PriceTexts::pressSheetCaption()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, margin);
    QFETCH(double, bleed);
    QFETCH(QString, caption);
    // Qualified because the slot of the same name hides the free function inside this class.
    QCOMPARE(brellow::pressSheetCaption(width, height, margin, bleed), caption);
}

QTEST_GUILESS_MAIN(PriceTexts)
#include "tst_pricetexts.moc"
