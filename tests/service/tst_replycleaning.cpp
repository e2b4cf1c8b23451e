/*
 * Pins down how raw service replies turn into text, sentinels, records and fields, including the
 * odd results that the cleaning gives. Replies start as bytes and go through replyText first; from
 * there they take the standard chain, the strip-all chain or the quote listing. Cleaned text is
 * then compared with the Error and Success sentinels or split into fields at three dashes. The
 * tables hold exact results, so a tidier cleaning rule that changes one of them would change what
 * callers receive.
 */
#include "service/replycleaning.h"

#include <QtTest>

using namespace brellow;

namespace {
// Picks the function that chains() calls for a row, so that both chains can share one table.
enum class Chain { Standard, StripAll };
}
// Must stand outside the namespace, because the macro specialises a Qt template at global scope.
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
        // Only what has to be escaped is escaped: a slash stays bare, and a proper surrogate pair
        // such as the emoji stays a character.
        QTest::newRow("slash, DEL and non-ASCII unchanged")
            << QStringLiteral("1/2 \x7f Café 日本 😀") << QStringLiteral("\"1/2 \x7f Café 日本 😀\"");
        // Half of a surrogate pair is not a character and has no UTF-8 form, so it is written as
        // an escape while the x after it stays plain.
        QTest::newRow("lone surrogate escaped") << QString(QChar(0xd800)) + "x" << "\"\\ud800x\"";
    }

    void quotedString()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        // The qualification is needed: inside this class the bare name finds the test slot, which
        // takes no arguments.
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

        // The two flags default to false, so a row that names neither states that its result is no
        // sentinel.
        const auto standard = [](const char* name, const QByteArray& reply, const QString& cleaned,
                                 bool error = false, bool success = false) {
            QTest::newRow(name) << Chain::Standard << reply << QStringList{cleaned} << error << success;
        };
        standard("one-string array Error", "[\"Error\"]", "Error", true);
        standard("plain Error", "Error", "Error", true);
        standard("one-string array Success", "[\"Success\"]", "Success", false, true);
        standard("plain Success", "Success", "Success", false, true);
        standard("JSON string Success", "\"Success\"", "Success", false, true);
        // An empty reply stays empty and counts as neither failure nor success, so a caller that
        // tests for one sentinel must not assume the other.
        standard("empty is neither sentinel", "", "");
        // quotedString writes a line feed as a backslash and n. With the backslash gone the n
        // remains, and "Errorn" is no longer the sentinel.
        standard("Error with line feed", "Error\n", "Errorn");
        standard("lowercase error is no sentinel", "error", "error");
        standard("ten fields", "[\"F0---F1---F2---F3---F4---F5---F6---F7---F8---F9\"]",
                 "F0---F1---F2---F3---F4---F5---F6---F7---F8---F9");
        // Quotes and comma between the strings vanish together, so nothing in the result shows
        // where a ended and b began.
        standard("two strings lose their separator", "[\"a\",\"b\"]", "ab");
        // The slash goes along with its backslash, so 1/2 arrives as 12.
        standard("first escaped slash removed", "[\"1\\/2\"]", "12");
        // A second escaped slash loses just its backslash: 1\/2\/3 becomes 12/3.
        standard("only the first escaped slash removed", "[\"1\\/2\\/3\"]", "12/3");
        // Step 1 takes the middle of the array, after which step 2 no longer matches its end.
        standard("first two removals overlap", "[\",\"]", "[]");
        standard("UTF-8 text", "[\"Caf\xc3\xa9 \xe6\x97\xa5\"]", QStringLiteral("Café 日"));
        // The byte ff cannot occur in UTF-8. It turns into the replacement character and the rest
        // of the reply is kept.
        standard("invalid UTF-8 replaced", "[\"a\xff\"]", QStringLiteral("a\ufffd"));

        // The sentinel columns are filled with false only because each row needs a value; chains()
        // does not read them for this chain.
        const auto strip = [](const char* name, const QByteArray& reply, const QString& cleaned) {
            QTest::newRow(name) << Chain::StripAll << reply << QStringList{cleaned} << false << false;
        };
        strip("strip-all plain number", "123", "123");
        strip("strip-all JSON string", "\"123\"", "123");
        // Only quotes and backslashes are removed, so a number wrapped in an array does not come
        // out as a bare number.
        strip("strip-all array keeps brackets", "[\"123\"]", "[123]");
        strip("strip-all every quote and backslash", "a\"b\\c\\\"d", "abcd");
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
            // value(0) gives an empty string for an empty list, so a row without an expected text
            // fails the comparison and does not crash.
            QCOMPARE(cleaned, expected.value(0));
            QCOMPARE(isErrorReply(cleaned), error);
            QCOMPARE(isSuccessReply(cleaned), success);
            break;
        }
        case Chain::StripAll:
            QCOMPARE(stripAll(text), expected.value(0));
            break;
        }
    }

    // The whole quote-list reading, records and their fields, on the shapes the listing takes.
    void quoteListing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<QStringList>>("records");

        // Records end in three tildes, so splitting leaves an empty piece after the last one. It
        // is kept as a record with one empty field, and callers have to skip it.
        QTest::newRow("one record and the piece after its separator")
            << QByteArray(R"(["1000---Flat Sheet---a@b.example~~~"])")
            << QList<QStringList>{{"1000", "Flat Sheet", "a@b.example"}, {""}};
        // Six dashes are two separators with nothing between them, giving 1, an empty field and x.
        QTest::newRow("empty field is six dashes")
            << QByteArray(R"(["1------x~~~"])") << QList<QStringList>{{"1", "", "x"}, {""}};
        QTest::newRow("two records with escaped slashes")
            << QByteArray(R"(["1---a\/b---x~~~2---c\/d---y~~~"])")
            << QList<QStringList>{{"1", "a/b", "x"}, {"2", "c/d", "y"}, {""}};
        // Every escaped slash is read as a slash, wherever it stands.
        QTest::newRow("escaped slashes read wherever they stand")
            << QByteArray(R"(["a\/b\/c\/d~~~e\/f\/g~~~"])")
            << QList<QStringList>{{"a/b/c/d"}, {"e/f/g"}, {""}};
        // Without quotes inside, the brackets are not removed: the listing holds one record whose
        // single field is the text [].
        QTest::newRow("empty array") << QByteArray("[]") << QList<QStringList>{{"[]"}};
        // Even an empty reply gives one record with one empty field, so the number of records
        // cannot tell whether there are any quotes.
        QTest::newRow("empty reply") << QByteArray() << QList<QStringList>{{""}};
        QTest::newRow("without records") << QByteArray(R"([""])") << QList<QStringList>{{""}};
        // Not wrapped in a one-string array: only the first of the two quotes goes (step 6).
        QTest::newRow("plain Error") << QByteArray("Error") << QList<QStringList>{{"Error"}};
        // The shop's \u escapes, as it sends every character past ASCII.
        QTest::newRow("escaped letters")
            << QByteArray(R"(["7---Caf\u00e9---\u00e9~~~8---\u00e9\u00e9~~~"])")
            << QList<QStringList>{{"7", QStringLiteral("Café"), QStringLiteral("é")}, {"8", QStringLiteral("éé")}, {""}};
        QTest::newRow("non-ASCII stock and dash")
            << QByteArray(R"(["7---Opake Wei\u00df 100g 12\u00d718---Kraft \u2013 brown, caf\u00e9~~~"])")
            << QList<QStringList>{{"7", QStringLiteral("Opake Weiß 100g 12×18"), QStringLiteral("Kraft – brown, café")},
                                  {""}};
        // Two escapes join into one character. The b behind them is a hex digit too, but belongs
        // to the text.
        QTest::newRow("character past U+FFFF as a pair")
            << QByteArray(R"(["7---a\ud83d\ude00b~~~"])") << QList<QStringList>{{"7", QStringLiteral("a😀b")}, {""}};
        QTest::newRow("uppercase hex") << QByteArray(R"(["7---\u00C9~~~"])")
                                       << QList<QStringList>{{"7", QStringLiteral("É")}, {""}};
        // Escaped separators, quotes and backslashes are values, never separators or removals.
        QTest::newRow("escaped dashes and tildes are no separators")
            << QByteArray(R"(["7---\u002d---A\u002d\u002d\u002dB---\u007e\u007e\u007e~~~"])")
            << QList<QStringList>{{"7", "-", "A---B", "~~~"}, {""}};
        // Written without a raw string, so each backslash is doubled for C++. On the wire the
        // second field is \"12\" x\" and reads as "12" x".
        QTest::newRow("escaped quotes, backslashes and controls")
            << QByteArray("[\"7---\\\"12\\\" x\\\"---a\\\\b\\\\---l\\nm\\u0001~~~\"]")
            << QList<QStringList>{{"7", "\"12\" x\"", "a\\b\\", "l\nm\x01"}, {""}};
        // A backslash that starts no escape stays, read by the removals as before; the rest decodes.
        QTest::newRow("malformed escapes keep the rest")
            << QByteArray(R"(["7---\u12---\uZZZZ\u00e9---x\~~~"])")
            << QList<QStringList>{{"7", "u12", QStringLiteral("\\uZZZZé"), "x\\\\"}, {""}};
        // Each lone half becomes the replacement character, whether it is a first or a second
        // half, and the x after it survives.
        QTest::newRow("half a pair is no character")
            << QByteArray(R"(["7---\ud800x---\udc00~~~"])")
            << QList<QStringList>{{"7", QStringLiteral("\ufffdx"), QStringLiteral("\ufffd")}, {""}};
        // Three hex digits make no escape, so only the backslash goes and u00e stays as text.
        // There are no tildes, hence no empty last record.
        QTest::newRow("escape cut short at the end") << QByteArray("[\"7---\\u00e")
                                                     << QList<QStringList>{{"7", "u00e"}};
        // A record's own backslashes meet its removals: the first comma and backslash goes after
        // its first backslash, then one more backslash.
        QTest::newRow("record's comma and backslash removed")
            << QByteArray(R"(["7---a\q,\q~~~"])") << QList<QStringList>{{"7", "aqq"}, {""}};
    }
    void quoteListing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<QStringList>, records);
        // Qualified because the test slot of the same name hides the function.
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
        // A missing field is told apart from an empty one: here nothing is returned, while the
        // empty field between two separators is present.
        QTest::newRow("past the end") << "F0---F1---F2" << 3 << false << "";
        QTest::newRow("tenth of three") << "F0---F1---F2" << 9 << false << "";
        QTest::newRow("negative") << "F0---F1" << -1 << false << "";
        QTest::newRow("empty field between") << "a------b" << 1 << true << "";
        QTest::newRow("after empty field") << "a------b" << 2 << true << "b";
        // Splitting an empty text gives one empty field and not an empty list, so position 0
        // exists.
        QTest::newRow("empty reply has one empty field") << "" << 0 << true << "";
        // The separator is matched from the left: the first three dashes split and the fourth
        // belongs to the second field.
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
        // An absent field has no value to read, so the comparison must be skipped for those rows.
        if (present)
            QCOMPARE(*field, value);
    }
};

// No part of the cleaning needs a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(ReplyCleaningTest)
#include "tst_replycleaning.moc"
