// The rules of the service's account endpoints: how a form body is read, which values an account
// can hold, how an address is matched and how the sign-in record is written.
#include "accounts.h"
#include "formbody.h"

#include <QtTest>
#include <optional>
#include <string>
#include <vector>

using namespace brellow::server;

using Fields = std::vector<FormField>;
// Checks the account rules as plain functions, without a running server. They follow a request's
// path: the body is decoded into an ordered list of fields, a field is looked up by name, its
// value is checked for storage, the address becomes the key it is matched by, and the account is
// written out as a record or a sign-in reply. Bad input is reported through return values: an
// empty optional, a flag or false.
Q_DECLARE_METATYPE(std::optional<Fields>)
Q_DECLARE_METATYPE(std::string)

class AccountRules : public QObject
{
    Q_OBJECT
private slots:
    void formBodyDecoded_data();
    void formBodyDecoded();
    void repeatedFieldIsNoValue();
    void recordValues_data();
    void recordValues();
    void addressMatching_data();
    void addressMatching();
    void recordFieldPositions();
    void signInReplies();
};

void AccountRules::formBodyDecoded_data()
{
    QTest::addColumn<std::string>("body");
    // An empty optional means that the body was refused; an empty list is a valid body without
    // fields.
    QTest::addColumn<std::optional<Fields>>("fields");

    QTest::newRow("two pairs") << std::string("a=1&b=2") << std::optional(Fields{{"a", "1"}, {"b", "2"}});
    QTest::newRow("plus is a space, %2B a plus")
        << std::string("a=x+y%2Bz%2bw") << std::optional(Fields{{"a", "x y+z+w"}});
    // The body is split at & and = before the escapes are decoded. In the other order, %26 would
    // start a new field and %3D would end a name.
    QTest::newRow("escaped separators") << std::string("a=%26%3D%25&b%3D=")
                                        << std::optional(Fields{{"a", "&=%"}, {"b=", ""}});
    // Only the first = separates the name from the value.
    QTest::newRow("raw = stays in the value") << std::string("a=b=c") << std::optional(Fields{{"a", "b=c"}});
    QTest::newRow("UTF-8 bytes") << std::string("a=%C3%B6%E2%82%AC") << std::optional(Fields{{"a", "ö€"}});
    QTest::newRow("empty pairs skipped, name without =")
        << std::string("&&a&b=1&") << std::optional(Fields{{"a", ""}, {"b", "1"}});
    // Decoding keeps both copies, even equal ones; findField() needs them to notice the
    // repetition.
    QTest::newRow("repeated pair kept") << std::string("a=1&a=1") << std::optional(Fields{{"a", "1"}, {"a", "1"}});
    // The length is given because the constructor from a plain literal would stop at the NUL.
    QTest::newRow("NUL byte") << std::string("a=x%00y") << std::optional(Fields{{"a", std::string("x\0y", 3)}});
    QTest::newRow("empty body") << std::string() << std::optional(Fields{});
    QTest::newRow("lone %") << std::string("a=%") << std::optional<Fields>();
    QTest::newRow("% with one digit") << std::string("a=%4") << std::optional<Fields>();
    // One bad escape refuses the whole body, including the sound pair after it.
    QTest::newRow("% without hex") << std::string("a=%zz&b=1") << std::optional<Fields>();
    QTest::newRow("bad % in a name") << std::string("%g1=1") << std::optional<Fields>();
}

void AccountRules::formBodyDecoded()
{
    QFETCH(std::string, body);
    QFETCH(std::optional<Fields>, fields);
    QVERIFY(decodeFormBody(body) == fields);
}

void AccountRules::repeatedFieldIsNoValue()
{
    const Fields fields = {{"Email", "a@x"}, {"Name", "A"}, {"Email", "b@x"}};
    const FieldLookup email = findField(fields, "Email");
    // The flag is what tells a repeated field from a missing one, since neither has a value.
    // Neither of the two addresses is picked.
    QVERIFY(email.repeated);
    QVERIFY(!email.value);
    QCOMPARE(findField(fields, "Name").value.value_or("<none>"), std::string("A"));
    const FieldLookup missing = findField(fields, "Zip");
    QVERIFY(!missing.repeated);
    QVERIFY(!missing.value);
}

void AccountRules::recordValues_data()
{
    QTest::addColumn<std::string>("value");
    QTest::addColumn<bool>("storable");

    // An empty value can be stored but is refused as a password, which the test derives from the
    // value itself.
    QTest::newRow("empty") << std::string() << true;
    QTest::newRow("two hyphens and tildes") << std::string("a--b~~c") << true;
    // The replies escape them so that they cannot join a separator.
    QTest::newRow("field separator") << std::string("a---b") << true;
    QTest::newRow("record separator") << std::string("a~~~b") << true;
    // The limit is included, and it counts bytes and not characters, so text beyond ASCII reaches
    // it sooner.
    QTest::newRow("at the limit") << std::string(maxAccountValueBytes, 'a') << true;
    QTest::newRow("past the limit") << std::string(maxAccountValueBytes + 1, 'a') << false;
    QTest::newRow("text beyond ASCII") << std::string("ö€漢😀") << true;
    QTest::newRow("control characters") << std::string("a\n\t\x01\"\\") << true;
    // From here on the bytes are not valid UTF-8; this one ends after the first byte of a two-byte
    // character.
    QTest::newRow("cut sequence") << std::string("a\xC3") << false;
    QTest::newRow("stray continuation") << std::string("\x80") << false;
    // A slash spelled in two bytes where one is enough. UTF-8 allows only the shortest form, so no
    // character has a second spelling.
    QTest::newRow("overlong slash") << std::string("\xC0\xAF") << false;
    // These bytes would be U+D800, half of a UTF-16 pair and not a character.
    QTest::newRow("surrogate") << std::string("\xED\xA0\x80") << false;
    // Well formed in its pattern, but it would be U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << std::string("\xF4\x90\x80\x80") << false;
    QTest::newRow("continuation missing") << std::string("\xE2\x82x") << false;
}

void AccountRules::recordValues()
{
    QFETCH(std::string, value);
    QFETCH(bool, storable);
    QCOMPARE(isRecordValue(value), storable);
    // A password never appears in a record: only emptiness and length count.
    QCOMPARE(isAcceptablePassword(value), !value.empty() && value.size() <= maxAccountValueBytes);
}

void AccountRules::addressMatching_data()
{
    QTest::addColumn<std::string>("email");
    QTest::addColumn<std::string>("key");

    QTest::newRow("as it is") << std::string("ann@shop.example") << std::string("ann@shop.example");
    // White space goes from both ends and ASCII letters become lower case, so the same address
    // typed differently finds the same account.
    QTest::newRow("case and white space") << std::string(" \tAnn@SHOP.Example\r\n") << std::string("ann@shop.example");
    QTest::newRow("inner space kept") << std::string("a b@x") << std::string("a b@x");
    // Only ASCII letters are folded: DE becomes de while Ö stays, so the key does not depend on a
    // locale.
    QTest::newRow("non-ASCII as it is") << std::string("Öl@x.DE") << std::string("Öl@x.de");
    // An address of white space alone gives an empty key, which the caller can recognise.
    QTest::newRow("only white space") << std::string("  ") << std::string();
}

void AccountRules::addressMatching()
{
    QFETCH(std::string, email);
    QFETCH(std::string, key);
    QCOMPARE(accountKey(email), key);
}

void AccountRules::recordFieldPositions()
{
    // Each field gets a text of its own, so two swapped positions show up in the record.
    Account account;
    account.email = "E";
    account.name = "N";
    account.company = "Co";
    account.address = "A";
    account.city = "Ci";
    account.state = "S";
    account.zip = "Z";
    account.phone = "P";
    account.country = "Cn";
    account.passwordHash = "never shown";
    // Ten positions with nine separators. The country comes before the zip, and the ninth position
    // is empty, which gives the six hyphens before the name. The password hash must not appear.
    QCOMPARE(accountRecord(account), std::string("E---Co---A---Ci---S---Cn---Z---P------N"));
    // Empty fields keep their places: nine separators of three hyphens, 27 in all.
    QCOMPARE(accountRecord(Account{}), std::string("---------------------------"));
}

// The sign-in's answer: one JSON string, each value escaped so that none starting or ending with
// "-" (or holding a separator) joins the "---" beside it.
void AccountRules::signInReplies()
{
    // No account is passed as a null pointer and answered with a JSON array holding the one word.
    QCOMPARE(signInReply(nullptr), std::string(R"(["Error"])"));
    Account account;
    // The values cover hyphens at the start, the end and inside, a lone hyphen, a tilde, quotes, a
    // slash, a line break and a letter beyond ASCII.
    account.email = "jo---doe@example.com";
    account.name = "-Zed-";
    account.company = "Print/Co \"A\"";
    account.address = "Weiß 1\n";
    account.city = "~";
    account.state = "-";
    account.zip = "8000-";
    account.phone = "555-0100-";
    account.country = "CH";
    // In the phone number the single inner hyphen stays and only the last one is escaped, since
    // that one would lengthen the separator after it. The three in the address are all escaped. A
    // JSON parser turns the escapes back into hyphens, so the separators are distinct only in the
    // raw text.
    QCOMPARE(signInReply(&account),
             std::string("[\"jo\\u002d\\u002d\\u002ddoe@example.com---Print\\/Co \\\"A\\\"---Wei\\u00df 1\\n---\\u007e"
                         "---\\u002d---CH---8000\\u002d---555-0100\\u002d------\\u002dZed\\u002d\"]"));
}

QTEST_GUILESS_MAIN(AccountRules)
#include "tst_accounts.moc"
