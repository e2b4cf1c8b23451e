#include "service/replycleaning.h"

#include <QtTest>

using namespace brellow;

namespace {
enum class Chain { Standard, StripAll, QuoteList };
}
Q_DECLARE_METATYPE(Chain)

class ReplyCleaningTest : public QObject
{
    Q_OBJECT

private slots:
    void quotedString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");

        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("quote and backslash") << "a\"b\\c" << "\"a\\\"b\\\\c\"";
        QTest::newRow("named control escapes") << "\b\f\n\r\t" << "\"\\b\\f\\n\\r\\t\"";
        QTest::newRow("other controls lowercase hex") << QStringLiteral("\x01\x1f\x1b")
                                                       << "\"\\u0001\\u001f\\u001b\"";
        QTest::newRow("slash, DEL and non-ASCII unchanged")
            << QStringLiteral("1/2 \x7f Café 日本 😀") << QStringLiteral("\"1/2 \x7f Café 日本 😀\"");
        QTest::newRow("lone surrogate escaped") << QString(QChar(0xd800)) + "x" << "\"\\ud800x\"";
    }

    void quotedString()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(brellow::quotedString(text), quoted);
    }

    // Every reply shape the service uses, through the chain that reads it. The sentinel columns
    // apply to the standard chain's result.
    void chains_data()
    {
        QTest::addColumn<Chain>("chain");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("success");

        const auto standard = [](const char* name, const QByteArray& reply, const QString& cleaned,
                                 bool error = false, bool success = false) {
            QTest::newRow(name) << Chain::Standard << reply << QStringList{cleaned} << error << success;
        };
        standard("one-string array Error", "[\"Error\"]", "Error", true);
        standard("plain Error", "Error", "Error", true);
        standard("one-string array Success", "[\"Success\"]", "Success", false, true);
        standard("plain Success", "Success", "Success", false, true);
        standard("JSON string Success", "\"Success\"", "Success", false, true);
        standard("empty is neither sentinel", "", "");
        standard("Error with line feed", "Error\n", "Errorn");
        standard("lowercase error is no sentinel", "error", "error");
        standard("ten fields", "[\"F0---F1---F2---F3---F4---F5---F6---F7---F8---F9\"]",
                 "F0---F1---F2---F3---F4---F5---F6---F7---F8---F9");
        standard("two strings lose their separator", "[\"a\",\"b\"]", "ab");
        standard("first escaped slash removed", "[\"1\\/2\"]", "12");
        standard("only the first escaped slash removed", "[\"1\\/2\\/3\"]", "12/3");
        // Step 1 takes the middle of the array, after which step 2 no longer matches its end.
        standard("first two removals overlap", "[\",\"]", "[]");
        standard("UTF-8 text", "[\"Caf\xc3\xa9 \xe6\x97\xa5\"]", QStringLiteral("Café 日"));
        standard("invalid UTF-8 replaced", "[\"a\xff\"]", QStringLiteral("a\ufffd"));

        const auto strip = [](const char* name, const QByteArray& reply, const QString& cleaned) {
            QTest::newRow(name) << Chain::StripAll << reply << QStringList{cleaned} << false << false;
        };
        strip("strip-all plain number", "123", "123");
        strip("strip-all JSON string", "\"123\"", "123");
        strip("strip-all array keeps brackets", "[\"123\"]", "[123]");
        strip("strip-all every quote and backslash", "a\"b\\c\\\"d", "abcd");

        const auto list = [](const char* name, const QByteArray& reply, const QStringList& records) {
            QTest::newRow(name) << Chain::QuoteList << reply << records << false << false;
        };
        list("quote list two records", "[\"1---a\\/b---x~~~2---c\\/d---y~~~\"]",
             {"1---ab---x", "2---c\\/d---y", ""});
        list("quote list empty fields", "[\"7------z~~~\"]", {"7------z", ""});
        list("quote list without records", "[\"\"]", {""});
        // Not wrapped in a one-string array: only the first of the two quotes goes (step 6).
        list("quote list plain Error", "Error", {"Error\""});
    }

    void chains()
    {
        QFETCH(Chain, chain);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, expected);
        QFETCH(bool, error);
        QFETCH(bool, success);

        const QString text = replyText(reply);
        switch (chain) {
        case Chain::Standard: {
            const QString cleaned = standardChain(text);
            QCOMPARE(cleaned, expected.value(0));
            QCOMPARE(isErrorReply(cleaned), error);
            QCOMPARE(isSuccessReply(cleaned), success);
            break;
        }
        case Chain::StripAll:
            QCOMPARE(stripAll(text), expected.value(0));
            break;
        case Chain::QuoteList:
            QCOMPARE(quoteListRecords(text), expected);
            break;
        }
    }

    // The whole quote-list reading, records and their fields, on the shapes the listing takes.
    void quoteListing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<QStringList>>("records");

        QTest::newRow("one record and the piece after its separator")
            << QByteArray(R"(["1000---Flat Sheet---a@b.example~~~"])")
            << QList<QStringList>{{"1000", "Flat Sheet", "a@b.example"}, {""}};
        QTest::newRow("empty field is six dashes")
            << QByteArray(R"(["1------x~~~"])") << QList<QStringList>{{"1", "", "x"}, {""}};
        // Escaped slashes come out by their place: the first record loses its first and third,
        // keeping the second plain; the second keeps its first plain and loses its second.
        QTest::newRow("escaped slashes by their place")
            << QByteArray(R"(["a\/b\/c\/d~~~e\/f\/g~~~"])")
            << QList<QStringList>{{"ab/cd"}, {"e/fg"}, {""}};
        QTest::newRow("empty array") << QByteArray("[]") << QList<QStringList>{{"[]"}};
        QTest::newRow("empty reply") << QByteArray() << QList<QStringList>{{""}};
        // The listing's escapes are not decoded: the first backslash of the whole reply goes in the
        // first steps and a record's first one after the split, the rest stay.
        QTest::newRow("escaped letters keep what the removals leave")
            << QByteArray(R"(["7---Caf\u00e9---\u00e9~~~8---\u00e9\u00e9~~~"])")
            << QList<QStringList>{{"7", "Cafu00e9", "\\u00e9"}, {"8", "u00e9\\\\u00e9"}, {""}};
    }
    void quoteListing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<QStringList>, records);
        QCOMPARE(brellow::quoteListing(replyText(reply)), records);
    }

    void fields_data()
    {
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");

        QTest::newRow("first") << "F0---F1---F2" << 0 << true << "F0";
        QTest::newRow("last") << "F0---F1---F2" << 2 << true << "F2";
        QTest::newRow("past the end") << "F0---F1---F2" << 3 << false << "";
        QTest::newRow("tenth of three") << "F0---F1---F2" << 9 << false << "";
        QTest::newRow("negative") << "F0---F1" << -1 << false << "";
        QTest::newRow("empty field between") << "a------b" << 1 << true << "";
        QTest::newRow("after empty field") << "a------b" << 2 << true << "b";
        QTest::newRow("empty reply has one empty field") << "" << 0 << true << "";
        QTest::newRow("four dashes") << "a----b" << 1 << true << "-b";
    }

    void fields()
    {
        QFETCH(QString, cleaned);
        QFETCH(int, position);
        QFETCH(bool, present);
        QFETCH(QString, value);

        const auto field = fieldAt(splitFields(cleaned), position);
        QCOMPARE(field.has_value(), present);
        if (present)
            QCOMPARE(*field, value);
    }
};

QTEST_GUILESS_MAIN(ReplyCleaningTest)
#include "tst_replycleaning.moc"
