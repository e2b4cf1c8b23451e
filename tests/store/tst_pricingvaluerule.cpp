// The one rule for pricing values, shared by the pricing screens and the service's settings check:
// a number from 0 to the largest a price can carry, a sheet size above 0. Where it accepts a text,
// the app's own reading of stored numbers gives that number's value.
#include "core/storedvalue.h"
#include "store/pricingvaluerule.h"

#include <QtTest>

using namespace brellow;
using pricingvalue::Floor;
using pricingvalue::Problem;

// Both enums travel as columns of QTest's data table, which keeps values in Qt's metatype system,
// so addColumn and QFETCH need them known there.
Q_DECLARE_METATYPE(Problem)
Q_DECLARE_METATYPE(Floor)

class PricingValueRule : public QObject
{
    Q_OBJECT
private slots:
    void verdict_data();
    void verdict();
};

void PricingValueRule::verdict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Floor>("floor");
    QTest::addColumn<Problem>("problem");
    // The typed parameters fix the order text, floor, problem. It has to match the addColumn calls
    // above, because QTest checks a streamed value's type only when the test runs.
    const auto row = [](const char* name, const QString& text, Floor floor, Problem problem) {
        QTest::newRow(name) << text << floor << problem;
    };
    // Accepted.
    row("whole", "75", Floor::zero, Problem::none);
    row("zero", "0", Floor::zero, Problem::none);
    row("leading point", ".08", Floor::zero, Problem::none);
    row("trailing point", "12.", Floor::zero, Problem::none);
    row("trailing zeros", "1.00", Floor::zero, Problem::none);
    // White space around a number is ignored, but a text of nothing else counts as empty, not as a
    // bad number (see "only white space").
    row("white space around", " 45 ", Floor::zero, Problem::none);
    // The limit is inclusive: 2147483647 passes and 2147483648, refused below, is the first whole
    // number that does not.
    row("largest a price carries", "2147483647", Floor::zero, Problem::none);
    row("an exponent as the file may write it", "1e-7", Floor::zero, Problem::none);
    // Minus zero compares equal to 0, so the sign alone does not make a text negative.
    row("minus zero", "-0", Floor::zero, Problem::none);
    row("a sheet size", "12.5", Floor::aboveZero, Problem::none);
    row("the smallest sheet size", "0.001", Floor::aboveZero, Problem::none);
    // Refused.
    row("empty", "", Floor::zero, Problem::empty);
    row("only white space", "  ", Floor::zero, Problem::empty);
    row("empty sheet size", "", Floor::aboveZero, Problem::empty);
    row("two points", "1..5", Floor::zero, Problem::notANumber);
    row("only a point", ".", Floor::zero, Problem::notANumber);
    row("letters", "abc", Floor::zero, Problem::notANumber);
    row("a unit", "45 $", Floor::zero, Problem::notANumber);
    row("a sign alone", "-", Floor::zero, Problem::notANumber);
    row("two signs", "--5", Floor::zero, Problem::notANumber);
    // NaN has to be refused as a text: as a value it is neither below 0 nor above the limit, so
    // range checks alone would miss it.
    row("NaN", "NaN", Floor::zero, Problem::notANumber);
    row("hexadecimal", "0x10", Floor::zero, Problem::notANumber);
    row("negative set-up", "-5000", Floor::zero, Problem::negative);
    row("negative fraction", "-0.01", Floor::zero, Problem::negative);
    row("minus infinity", "-Infinity", Floor::zero, Problem::negative);
    // The sign decides before the size: this overflows a double, as 1e999 does below, yet it is
    // reported as negative and not as too large.
    row("negative beyond a double", "-1e999", Floor::zero, Problem::negative);
    row("negative sheet size", "-12", Floor::aboveZero, Problem::negative);
    row("one more than a price carries", "2147483648", Floor::zero, Problem::tooLarge);
    // About 1e32 still fits a double, so this row meets the price limit itself, while 1e999 goes
    // past what a double can hold.
    row("32 nines", QString(32, u'9'), Floor::zero, Problem::tooLarge);
    row("infinity", "Infinity", Floor::zero, Problem::tooLarge);
    row("beyond a double", "1e999", Floor::zero, Problem::tooLarge);
    // The same text "0" passes under Floor::zero above; only the floor differs.
    row("sheet size 0", "0", Floor::aboveZero, Problem::notAboveZero);
    row("sheet size 0.0", "0.0", Floor::aboveZero, Problem::notAboveZero);
    row("too large comes before the floor", "3e9", Floor::aboveZero, Problem::tooLarge);
}

void PricingValueRule::verdict()
{
    QFETCH(QString, text);
    QFETCH(Floor, floor);
    QFETCH(Problem, problem);
    QCOMPARE(pricingvalue::problemOf(text.toStdString(), floor), problem);
    // What the rule lets through, the calculations read as a number within the range.
    if (problem == Problem::none) {
        // A second reading of the same text, by the function the app uses for stored numbers. If
        // it gave NaN for a text the rule accepts, the first comparison below would be false and
        // the row would fail.
        const double value = textToNumber(text);
        QVERIFY(value >= 0 && value <= pricingvalue::largest);
    }
}

// No window is needed, so the test runs on a core application. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(PricingValueRule)
#include "tst_pricingvaluerule.moc"
