// The stored quotes: numbered for the shop from 1000, kept under the account's number (so they
// stay the broker's when the address changes), every field as sent, and none stored for a
// password that has changed since the request was checked.
#include "database.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brellow::server;

namespace {

Account account(const std::string& email)
{
    Account a;
    a.email = email;
    a.name = "N";
    a.passwordHash = "hash-of-" + email;
    return a;
}

// Each field holds the tag and its own field name, so a value stored or read back under the wrong
// field shows as a mismatch. The loop needs a name in quoteFieldNames for each position of the
// record.
QuoteRecord record(const std::string& tag)
{
    QuoteRecord r;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = tag + "-" + std::string(quoteFieldNames[i]);
    return r;
}

}  // namespace

class QuoteStore : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again for each data row, so each starts with
    // two accounts and no quotes. That is why the tests can expect 1000 as the first number.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<Database>(std::filesystem::path(m_dir.filePath("db.sqlite").toStdString()));
        QVERIFY(m_db->addAccount(account("ann@a.example")));
        QVERIFY(m_db->addAccount(account("bob@b.example")));
    }
    void cleanup()
    {
        // The database is closed before its file goes, since an open file can't be removed on
        // every platform. A file left behind would carry accounts and quotes into the next test,
        // which uses the same path.
        m_db.reset();
        QFile::remove(m_dir.filePath("db.sqlite"));
    }

    void numbersRiseAcrossTheShop();
    void everyFieldKeptUnderTheAccountNumber();
    void survivesAnAddressChangeAndARestart();
    void changedPasswordStoresNothing();
    void customerFoundByOneLookup_data();
    void customerFoundByOneLookup();
    void pagesFollowEachOther();

private:
    // The lookup is dereferenced unchecked, so the address must be that of a stored account at the
    // time of the call.
    long long id(const std::string& email) { return m_db->account(email)->id; }

    // Declared before m_db so that it is destroyed after it: the folder is deleted only once the
    // database is closed.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

void QuoteStore::numbersRiseAcrossTheShop()
{
    const long long ann = id("ann@a.example");
    const long long bob = id("bob@b.example");
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a1")), 1000);
    // Bob's quote takes the number between Ann's two, which a count kept per account would not
    // give.
    QCOMPARE(m_db->addQuote(bob, "hash-of-bob@b.example", record("b1")), 1001);
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a2")), 1002);
}

void QuoteStore::everyFieldKeptUnderTheAccountNumber()
{
    const long long ann = id("ann@a.example");
    QuoteRecord odd = record("x");
    odd[2] = "100# C2S Cover 12x18";    // PaperStock, as typed
    odd[5] = "";                        // no extra operations
    // Quote marks, a semicolon and a comment sign would break a statement put together from text;
    // here they must come back as plain field content.
    odd[6] = "Gloss \"UV\" ' ; DROP TABLE quotes; --";
    odd[15] = "Grüße@broker.example";
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", odd), 1000);
    const auto stored = m_db->quotes(ann);
    QCOMPARE(stored.size(), std::size_t(1));
    QCOMPARE(stored[0].number, 1000);
    QCOMPARE(stored[0].accountId, ann);
    for (std::size_t i = 0; i < odd.size(); ++i)
        QCOMPARE(QString::fromStdString(stored[0].record[i]), QString::fromStdString(odd[i]));
    QVERIFY(m_db->quotes(id("bob@b.example")).empty());
}

void QuoteStore::survivesAnAddressChangeAndARestart()
{
    const long long ann = id("ann@a.example");
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a1")), 1000);
    QCOMPARE(m_db->changeAddress(ann, "hash-of-ann@a.example", "ann@new.example"), AccountUpdate::Done);
    // The new Database is opened before the assignment destroys the old one, so for a moment both
    // have the file open.
    m_db = std::make_unique<Database>(std::filesystem::path(m_dir.filePath("db.sqlite").toStdString()));
    QCOMPARE(m_db->quotes(id("ann@new.example")).size(), std::size_t(1));
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a2")), 1001);
}

void QuoteStore::changedPasswordStoresNothing()
{
    const long long ann = id("ann@a.example");
    QCOMPARE(m_db->changePasswordHash(ann, "hash-of-ann@a.example", "new-hash"), AccountUpdate::Done);
    QVERIFY(!m_db->addQuote(ann, "hash-of-ann@a.example", record("a1")));
    // Here the hash is a current one but the account number is not Ann's, so a matching hash alone
    // is not enough.
    QVERIFY(!m_db->addQuote(999, "new-hash", record("a1")));
    QVERIFY(m_db->quotes(ann).empty());
    // The two refused calls used up no number: the first quote stored is still 1000.
    QCOMPARE(m_db->addQuote(ann, "new-hash", record("a1")), 1000);
}

void QuoteStore::customerFoundByOneLookup_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("found");

    QTest::newRow("as stored") << "cust@client.example" << true;
    QTest::newRow("in another case, padded") << "  CUST@Client.Example\t" << true;
    QTest::newRow("stored padded, in capitals") << "second@client.example" << true;
    QTest::newRow("another broker's customer") << "bobs@client.example" << false;
    // This row and the next rule out matching by prefix or by substring; the whole address has to
    // agree.
    QTest::newRow("a stored address with something added") << "cust@client.example.evil" << false;
    QTest::newRow("part of a stored address") << "ust@client.example" << false;
    QTest::newRow("empty") << "" << false;
}

// The recipient a re-send may go to: a customer address of one of the account's own quotes,
// compared as accounts' addresses are.
void QuoteStore::customerFoundByOneLookup()
{
    QFETCH(QString, address);
    QFETCH(bool, found);
    const Account ann = *m_db->account("ann@a.example");
    const Account bob = *m_db->account("bob@b.example");
    QuoteRecord quote = record("q");
    // The last field of the record is the customer address that hasQuoteFor looks at.
    quote.back() = "cust@client.example";
    QVERIFY(m_db->addQuote(ann.id, ann.passwordHash, quote));
    quote.back() = " SECOND@Client.example ";
    QVERIFY(m_db->addQuote(ann.id, ann.passwordHash, quote));
    quote.back() = "bobs@client.example";
    QVERIFY(m_db->addQuote(bob.id, bob.passwordHash, quote));
    QCOMPARE(m_db->hasQuoteFor(ann.id, address.toStdString()), found);
    // The counts are per account and the same in each row, because init starts every row on a new
    // database.
    QCOMPARE(m_db->quotesOfLastDay(ann.id), 2);
    QCOMPARE(m_db->quotesOfLastDay(bob.id), 1);
}

// A listing read a page at a time gives every quote of the account once, in order.
void QuoteStore::pagesFollowEachOther()
{
    const Account ann = *m_db->account("ann@a.example");
    const Account bob = *m_db->account("bob@b.example");
    // Adding in turn leaves gaps in Ann's numbers: hers are 1000, 1002, 1004, 1006 and 1008, Bob's
    // the odd ones between. Pages must therefore go by account and not by a run of numbers.
    for (int n = 0; n < 5; ++n) {
        QVERIFY(m_db->addQuote(ann.id, ann.passwordHash, record("a" + std::to_string(n))));
        QVERIFY(m_db->addQuote(bob.id, bob.passwordHash, record("b" + std::to_string(n))));
    }
    std::vector<long long> paged;
    long long after = 0;
    // The position is exclusive: after 0 come 1000 and 1002, after 1002 come 1004 and 1006, after
    // 1006 comes 1008, and after 1008 an empty page ends the loop. Were the quote at the position
    // itself returned again, the loop would not end.
    for (auto page = m_db->quotesAfter(ann.id, after, 2); !page.empty(); page = m_db->quotesAfter(ann.id, after, 2)) {
        QVERIFY(page.size() <= 2);
        for (const StoredQuote& quote : page)
            paged.push_back(quote.number);
        after = page.back().number;
    }
    std::vector<long long> whole;
    for (const StoredQuote& quote : m_db->quotes(ann.id))
        whole.push_back(quote.number);
    // Checked first, so that two empty lists can't pass as equal.
    QCOMPARE(whole.size(), std::size_t(5));
    QCOMPARE(paged, whole);
}

QTEST_GUILESS_MAIN(QuoteStore)
#include "tst_quotestore.moc"
