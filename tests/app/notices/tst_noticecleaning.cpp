// Reading the notice reply, and deciding whether the service's notice number is a new one.
#include "app/notices/noticecleaning.h"

#include <QtTest>

using namespace brellow;

// Three functions are checked through data tables: noticeFields, with noticeField for single
// positions, splits and escapes a reply, isWholeNumber judges one text, and noticeIsNewer compares
// two. Qt Test runs each test slot once per row of the slot with the same name plus _data, so
// column names and types must match what QFETCH asks for.
class NoticeCleaning : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void wholeNumbers_data();
    void wholeNumbers();
    void newerNumber_data();
    void newerNumber();
};

void NoticeCleaning::fields_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << "4,Price update,New prices" << QStringList{"4", "Price update", "New prices"};
    QTest::newRow("html kept") << "5,<b>Hello</b>,one<br>two" << QStringList{"5", "<b>Hello</b>", "one<br>two"};
    QTest::newRow("carriage return breaks the line")
        << "6,Head,one\rtwo\rthree" << QStringList{"6", "Head", "one<br>two<br>three"};
    QTest::newRow("line feed shows as backslash-n") << "7,Head,one\ntwo" << QStringList{"7", "Head", "one\\ntwo"};
    // Carriage return and line feed are handled one by one, not as a pair: the first becomes a br
    // tag, the second a visible backslash and n.
    QTest::newRow("cr lf") << "8,Head,one\r\ntwo" << QStringList{"8", "Head", "one<br>\\ntwo"};
    QTest::newRow("tab shows as backslash-t") << "9,Head,a\tb" << QStringList{"9", "Head", "a\\tb"};
    // In the C++ source each backslash is written twice: the reply holds one backslash, the
    // expected field two.
    QTest::newRow("backslash doubled") << "10,Head,C:\\temp" << QStringList{"10", "Head", "C:\\\\temp"};
    // The escaped backslash is followed by an "r": the pair reads as an escaped carriage return.
    QTest::newRow("backslash before r") << "11,Head,C:\\report" << QStringList{"11", "Head", "C:\\<br>eport"};
    QTest::newRow("double quotes show as typed")
        << "12,\"Big\" news,Say \"hi\"" << QStringList{"12", "\"Big\" news", "Say \"hi\""};
    // The backslash is doubled, but the quote after it gets none of its own, so three characters
    // stand between a and b.
    QTest::newRow("backslash before a quote") << "12,Head,a\\\"b" << QStringList{"12", "Head", "a\\\\\"b"};
    // A comma splits wherever it stands, so this body spills into a fourth field, and the space
    // after the comma is kept.
    QTest::newRow("comma ends the body") << "13,Head,one, two" << QStringList{"13", "Head", "one", " two"};
    QTest::newRow("non-ascii untouched") << "14,Grüße,Ünïcode/ok" << QStringList{"14", "Grüße", "Ünïcode/ok"};
    QTest::newRow("json array keeps its brackets")
        << "[\"15,Head,Body\"]" << QStringList{"[\"15", "Head", "Body\"]"};
    QTest::newRow("number only") << "16" << QStringList{"16"};
    QTest::newRow("two fields") << "17,Head" << QStringList{"17", "Head"};
    // An empty reply still gives one field, an empty text, not an empty list.
    QTest::newRow("empty") << "" << QStringList{""};
}

void NoticeCleaning::fields()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, expected);
    // The list is compared whole first, since the loop below reads only positions 0 to 2 and would
    // miss a fourth field.
    const QStringList got = noticeFields(reply);
    QCOMPARE(got, expected);
    // Positions a short reply lacks read as empty texts.
    for (qsizetype i = 0; i < 3; ++i)
        QCOMPARE(noticeField(got, i), expected.value(i));
}

void NoticeCleaning::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::newRow("digit") << "0" << true;
    QTest::newRow("digits") << "0042" << true;
    // Thirty digits fit no 64-bit integer, so the answer cannot depend on a conversion succeeding.
    QTest::newRow("long") << "123456789012345678901234567890" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading space") << " 9" << false;
    QTest::newRow("trailing space") << "9 " << false;
    QTest::newRow("sign") << "+9" << false;
    QTest::newRow("negative") << "-9" << false;
    QTest::newRow("decimal") << "1.5" << false;
    // Unicode counts this character as a digit, yet it must be refused: only 0 to 9 make a whole
    // number.
    QTest::newRow("other digits") << QString(QChar(0x0663)) << false;  // Arabic-Indic three
}

void NoticeCleaning::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QCOMPARE(isWholeNumber(text), whole);
}

void NoticeCleaning::newerNumber_data()
{
    QTest::addColumn<QString>("lastSeen");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("newer");
    QTest::newRow("3 then 4") << "3" << "4" << true;
    QTest::newRow("4 then 3") << "4" << "3" << false;
    QTest::newRow("equal") << "4" << "4" << false;
    QTest::newRow("9 then 10") << "9" << "10" << true;
    QTest::newRow("10 then 9") << "10" << "9" << false;
    QTest::newRow("12 then 9") << "12" << "9" << false;
    QTest::newRow("99 then 100") << "99" << "100" << true;
    QTest::newRow("leading zeros equal") << "007" << "7" << false;
    QTest::newRow("leading zeros larger") << "7" << "008" << true;
    QTest::newRow("zeros") << "0" << "000" << false;
    // The seen number is the largest unsigned 64-bit value, and one more would wrap to zero if the
    // texts were converted to that type.
    QTest::newRow("past 64 bits") << "18446744073709551615" << "18446744073709551616" << true;
    // Leading zeros must go before lengths are compared: 07 is the longer text, but 7 is below 8.
    QTest::newRow("leading zero is no larger") << "07" << "8" << true;
    QTest::newRow("past 64 bits, longer")
        << "99999999999999999999999" << "100000000000000000000000" << true;
    QTest::newRow("past 64 bits, older") << "100000000000000000000001" << "100000000000000000000000" << false;
    // Not both whole numbers: texts, unit by unit.
    QTest::newRow("1.5 then 10") << "1.5" << "10" << true;
    // The texts first differ at the second character, where the full stop (0x2E) sorts below 0
    // (0x30), so 1.5 is the lower one.
    QTest::newRow("10 then 1.5") << "10" << "1.5" << false;
    // One text that is no whole number is enough to make both compare as text, and then 1 sorts
    // below 9.
    QTest::newRow("9 then 10a") << "9" << "10a" << false;
    QTest::newRow("v2 then v10") << "v2" << "v10" << false;
    QTest::newRow("prefix is below") << "1.5" << "1.50" << true;
    QTest::newRow("space makes it text") << " 9" << "10" << true;
    QTest::newRow("a then b") << "a" << "b" << true;
    QTest::newRow("b then a") << "b" << "a" << false;
    QTest::newRow("case") << "B" << "a" << true;
    // An empty text is no whole number, so this too compares as text, where empty sorts below
    // everything else.
    QTest::newRow("empty seen") << "" << "3" << true;
    QTest::newRow("empty service") << "3" << "" << false;
    QTest::newRow("both empty") << "" << "" << false;
}

void NoticeCleaning::newerNumber()
{
    QFETCH(QString, lastSeen);
    QFETCH(QString, service);
    QFETCH(bool, newer);
    // The seen number goes first and the service's second. Newer means strictly greater, so equal
    // values give false.
    QCOMPARE(noticeIsNewer(lastSeen, service), newer);
}

QTEST_GUILESS_MAIN(NoticeCleaning)
#include "tst_noticecleaning.moc"
