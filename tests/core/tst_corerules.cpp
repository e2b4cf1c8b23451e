// Number texts, conversions of stored values, whole dollars, identifiers and the e-mail address
// rule as the app checks typed addresses with it (the service's table is in tst_mailer).
#include "core/dollars.h"
#include "core/identifier.h"
#include "core/mailboxtext.h"
#include "core/numbertext.h"
#include "core/storedvalue.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace brellow;

// Checks the small conversion rules that the rest of the program builds on: doubles to text and
// back, stored values to numbers and texts, amounts to whole dollars, and the forms of identifiers
// and typed e-mail addresses. Most rules are tables, with a _data slot supplying rows to the slot
// of the same name. The number tests belong together: one fixes how a double is written, another
// what a text is read as, and numberTextReadsBack joins the two.
class CoreRules : public QObject
{
    Q_OBJECT
private slots:
    void numberText_data();
    void numberText();
    void numberTextReadsBack();
    void roundedNumberText_data();
    void roundedNumberText();
    void textToNumber_data();
    void textToNumber();
    void storedValueConversions();
    void wholeDollars_data();
    void wholeDollars();
    void identifiers();
    void typedMailboxes_data();
    void typedMailboxes();
};

// The values are rounded to 3 decimals and then written as briefly as possible: 12 / 25.4 =
// 0.47244 gives "0.472", and 0.125 gets no padding.
void CoreRules::roundedNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("millimetres read as inches") << 12.0 / 25.4 << "0.472";
    QTest::newRow("rounds up") << 18.0 / 25.4 << "0.709";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("fewer decimals kept") << 0.125 << "0.125";
    QTest::newRow("shortest after rounding") << 0.1 + 0.2 << "0.3";
    // A half goes away from zero here: -1.5 thousandths become -2, not -1.
    QTest::newRow("negative") << -0.0015 << "-0.002";
    // -0.4 thousandths round to negative zero, which must be written without its sign.
    QTest::newRow("tiny negative is 0") << -0.0004 << "0";
    QTest::newRow("large") << 123456789.98765 << "123456789.988";
    // Multiplying this value by 1000 would overflow to infinity, so it has to come through
    // unrounded.
    QTest::newRow("too large to scale") << 1.7976931348623157e308 << "1.7976931348623157e+308";
    QTest::newRow("infinity") << inf << "Infinity";
    QTest::newRow("NaN") << std::nan("") << "NaN";
}

void CoreRules::roundedNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The namespace is spelled out because the slot has the same name and would hide the function.
    QCOMPARE(brellow::roundedNumberText(value, 3), text);
}

// The rows surround the two points where the notation changes: from 1e21 up and below 1e-6 an
// exponent is used, and in between the digits are written in full. The digits are the fewest that
// still identify the double, so 0.1 + 0.2 keeps its 17.
void CoreRules::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 75.0 << "75";
    QTest::newRow("million has no exponent") << 1000000.0 << "1000000";
    QTest::newRow("cost") << 0.08 << "0.08";
    QTest::newRow("saved 1.00") << 1.00 << "1";
    QTest::newRow("negative") << -5.5 << "-5.5";
    QTest::newRow("shortest of a sum") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992";
    QTest::newRow("1e20 in full") << 1e20 << "100000000000000000000";
    // The shortest digits are padded with zeros up to the point.
    QTest::newRow("large in full") << 123456789012345680000.0 << "123456789012345680000";
    QTest::newRow("1e21 with exponent") << 1e21 << "1e+21";
    QTest::newRow("huge") << 1.7976931348623157e308 << "1.7976931348623157e+308";
    QTest::newRow("1e-6 in full") << 0.000001 << "0.000001";
    QTest::newRow("small in full") << 0.0000012345 << "0.0000012345";
    QTest::newRow("1e-7 with exponent") << 1e-7 << "1e-7";
    QTest::newRow("1.5e-7 with exponent") << 1.5e-7 << "1.5e-7";
    QTest::newRow("denormal") << 5e-324 << "5e-324";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("Infinity") << inf << "Infinity";
    QTest::newRow("-Infinity") << -inf << "-Infinity";
}

void CoreRules::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberQText(value), text);
}

void CoreRules::numberTextReadsBack()
{
    // Every text reads back to the very same double, across magnitudes and awkward fractions.
    const double samples[] = {1.0 / 3, 2.0 / 3, 0.1, 217.00000000000003, 123.456, 1e-300, 4.35e-7,
                              9.999999999999999e20, 1e21 - 65536, 6.02214076e23, 0.5, 155 * 1.4};
    for (double v : samples) {
        for (double s : {v, -v}) {
            const QString t = numberQText(s);
            QCOMPARE(brellow::textToNumber(t), s);
            // An exponent is allowed only from 1e21 up or below 1e-6, so 9.999999999999999e20 must
            // be written out in full while 4.35e-7 may use one.
            QVERIFY2(!t.contains(u'e') || std::fabs(s) >= 1e21 || std::fabs(s) < 1e-6, qPrintable(t));
        }
    }
}

// The whole text must be a number, apart from surrounding blanks: a unit, a second point or a
// dangling exponent makes it NaN instead of yielding the part that could be read.
void CoreRules::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");  // NaN where the text is no number
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Empty and blank texts are 0, not NaN, so a field left empty counts as nothing.
    QTest::newRow("empty is 0") << "" << 0.0;
    QTest::newRow("blank is 0") << "  " << 0.0;
    QTest::newRow("no leading zero") << ".21" << 0.21;
    QTest::newRow("integer") << "75" << 75.0;
    QTest::newRow("1.00") << "1.00" << 1.0;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("surrounding spaces") << " 5 " << 5.0;
    QTest::newRow("signs") << "-2" << -2.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // Numbers out of range are not errors: too large becomes infinity and too small becomes 0.
    QTest::newRow("overflow") << "1e400" << inf;
    QTest::newRow("underflow") << "1e-400" << 0.0;
    QTest::newRow("Infinity") << "Infinity" << inf;
    QTest::newRow("-Infinity") << "-Infinity" << -inf;
    QTest::newRow("NaN text") << "NaN" << nan;
    QTest::newRow("two points") << "1..5" << nan;
    QTest::newRow("letters") << "abc" << nan;
    QTest::newRow("unit") << "12 in" << nan;
    QTest::newRow("lone point") << "." << nan;
    QTest::newRow("lone sign") << "-" << nan;
    QTest::newRow("double sign") << "--1" << nan;
    QTest::newRow("hexadecimal") << "0x10" << nan;
    // Only the exact word "Infinity" is accepted, not the short form that C library parsers also
    // take.
    QTest::newRow("inf is not Infinity") << "inf" << nan;
    QTest::newRow("dangling exponent") << "1e" << nan;
    QTest::newRow("comma decimal") << "1,5" << nan;
}

void CoreRules::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    const double got = brellow::textToNumber(text);
    // NaN is unequal even to itself, so those rows ask for NaN instead of comparing.
    if (std::isnan(number))
        QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
    else
        QCOMPARE(got, number);
}

void CoreRules::storedValueConversions()
{
    // A missing value is NaN while a stored empty text is 0, so the two must not be mixed up.
    QVERIFY(std::isnan(toNumber(StoredValue{})));
    QCOMPARE(toNumber(StoredValue{QStringLiteral("")}), 0.0);
    QCOMPARE(toNumber(StoredValue{QStringLiteral(".08")}), 0.08);
    QCOMPARE(toNumber(StoredValue{42.5}), 42.5);
    QVERIFY(std::isnan(toNumber(StoredValue{QStringLiteral("x")})));
    // A list with one entry converts as that entry would: "5" gives 5.
    QCOMPARE(toNumber(StoredValue{QStringList{QStringLiteral("5")}}), 5.0);

    QCOMPARE(toText(StoredValue{}), QStringLiteral("undefined"));
    QCOMPARE(toText(StoredValue{0.08}), QStringLiteral("0.08"));
    QCOMPARE(toText(StoredValue{QStringList{"A", "B", "C"}}), QStringLiteral("A,B,C"));
    QCOMPARE(toText(StoredValue{QStringLiteral(".21")}), QStringLiteral(".21"));

    // A flag is a text: a missing key and a number equal no text.
    QVERIFY(isText(StoredValue{QStringLiteral("true")}, u"true"));
    QVERIFY(!isText(StoredValue{}, u"true"));
    // toText writes a missing value as "undefined", but isText must not match that word; it looks
    // at the stored type, not at the converted text.
    QVERIFY(!isText(StoredValue{}, u"undefined"));
    QVERIFY(!isText(StoredValue{1.0}, u"1"));
}

// Fractions are dropped toward zero, and NaN and the infinities count as 0 dollars. Only finite
// amounts whose whole part does not fit an int give no result.
void CoreRules::wholeDollars_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("dollars");
    QTest::newRow("truncates") << 217.99 << true << 217;
    QTest::newRow("toward zero") << -12.9 << true << -12;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << true << 0;
    QTest::newRow("Infinity") << std::numeric_limits<double>::infinity() << true << 0;
    QTest::newRow("-Infinity") << -std::numeric_limits<double>::infinity() << true << 0;
    // The limit applies after truncation: 2147483647.9 still fits, 2147483648.0 does not.
    QTest::newRow("largest") << 2147483647.9 << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    QTest::newRow("smallest") << -2147483648.5 << true << int(-2147483647 - 1);
    QTest::newRow("just above") << 2147483648.0 << false << 0;
    QTest::newRow("just below") << -2147483649.0 << false << 0;
    QTest::newRow("far above") << 1e15 << false << 0;
}

void CoreRules::wholeDollars()
{
    QFETCH(double, amount);
    QFETCH(bool, inRange);
    QFETCH(int, dollars);
    const auto got = brellow::wholeDollars(amount);
    QCOMPARE(got.has_value(), inRange);
    // Amounts out of range hold no value to dereference; the 0 in those rows is only a filler.
    if (inRange)
        QCOMPARE(*got, dollars);
}

void CoreRules::identifiers()
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString id = newIdentifier();
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        QVERIFY(isIdentifier(id));
        seen.insert(id);
    }
    // A set keeps equal entries once, so 2000 entries mean that no identifier came up twice.
    QCOMPARE(seen.size(), 2000);
    // Lower-case digits are refused, just as newIdentifier writes only capitals.
    QVERIFY(!isIdentifier(QStringLiteral("0123abcd-0000-0000-0000-000000000000")));
    QVERIFY(!isIdentifier(QStringLiteral("../../etc/passwd-000000000000000000000")));
    // The last group is one digit short.
    QVERIFY(!isIdentifier(QStringLiteral("01234567-0000-0000-0000-00000000000")));
}

void CoreRules::typedMailboxes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("mailbox");
    QTest::newRow("plain") << "pat.customer@client.example" << true;
    // Blanks around the address are tolerated; the rows below refuse anything else beyond a single
    // bare address.
    QTest::newRow("padded") << " pat@client.example " << true;
    QTest::newRow("domain of one label") << "pat.customer@client" << false;
    QTest::newRow("dot missed") << "ann@gmailcom" << false;
    QTest::newRow("two addresses") << "a@b.example, c@d.example" << false;
    QTest::newRow("display name") << "Pat <pat@client.example>" << false;
    // A line feed inside the address would let the rest pass as a mail header of its own, so the
    // whole text is refused.
    QTest::newRow("a header after a line feed") << "pat@client.example\nBcc: x@y.example" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("j\xC3\xB6@client.example") << false;
    QTest::newRow("empty") << "" << false;
}

void CoreRules::typedMailboxes()
{
    QFETCH(QString, typed);
    // QTEST compares with the column "mailbox" of the current row, so that column needs no QFETCH.
    QTEST(isMailbox(typed), "mailbox");
}

QTEST_GUILESS_MAIN(CoreRules)
#include "tst_corerules.moc"
