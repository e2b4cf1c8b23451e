/*
 * Checks the encoding of text, field lists and numbers for form bodies by comparing exact results
 * for each input. Each slot named with _data fills a table, and QtTest runs the slot of the same
 * name once per row, which fetches the row and passes it to formEncode or formNumber. The rows
 * share no state, so a new case needs just a new row.
 */
#include "service/formencoding.h"

#include <QtTest>

using namespace brellow;

class FormEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");

        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("unreserved kept") << "azAZ09-._~" << QByteArray("azAZ09-._~");
        QTest::newRow("spaces as plus") << " a  b " << QByteArray("+a++b+");
        QTest::newRow("plus escaped") << "1+1" << QByteArray("1%2B1");
        QTest::newRow("separators escaped") << "a&b=c" << QByteArray("a%26b%3Dc");
        // The %20 in the input is plain text, so its percent sign is escaped like the first one:
        // 100%25, a plus for the space, then %2520.
        QTest::newRow("percent escaped") << "100% %20" << QByteArray("100%25+%2520");
        QTest::newRow("other punctuation") << "/?#*'\"" << QByteArray("%2F%3F%23%2A%27%22");
        QTest::newRow("controls") << "a\r\nb" << QByteArray("a%0D%0Ab");
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("wörd 日本")
                                            << QByteArray("w%C3%B6rd+%E6%97%A5%E6%9C%AC");
        QTest::newRow("mixed") << QStringLiteral("p+a&s=s% wörd") << QByteArray("p%2Ba%26s%3Ds%25+w%C3%B6rd");
    }

    void text()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(formEncode(text), encoded);
    }

    void fields_data()
    {
        QTest::addColumn<FormFields>("fields");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("none") << FormFields{} << QByteArray();
        // b stays ahead of a, because fields keep the order they are given in and are not sorted
        // by name.
        QTest::newRow("in order") << FormFields{{"b", "2"}, {"a", "1"}} << QByteArray("b=2&a=1");
        QTest::newRow("empty value") << FormFields{{"New", ""}} << QByteArray("New=");
        QTest::newRow("names and values escaped")
            << FormFields{{"my Text", "x&y=z"}, {"e", "a+b@c.d"}} << QByteArray("my+Text=x%26y%3Dz&e=a%2Bb%40c.d");
    }

    void fields()
    {
        QFETCH(FormFields, fields);
        QFETCH(QByteArray, body);
        QCOMPARE(formEncode(fields), body);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("integer has no point") << 1000.0 << "1000";
        QTest::newRow("million without exponent") << 1e6 << "1000000";
        // This sum of doubles is not the double 0.3, so the text has to carry enough digits to
        // tell the two apart.
        QTest::newRow("shortest decimal") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative fraction") << -3.5 << "-3.5";
    }

    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formNumber(value), text);
    }
};

QTEST_GUILESS_MAIN(FormEncodingTest)
#include "tst_formencoding.moc"
