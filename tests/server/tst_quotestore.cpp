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
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<Database>(std::filesystem::path(m_dir.filePath("db.sqlite").toStdString()));
        QVERIFY(m_db->addAccount(account("ann@a.example")));
        QVERIFY(m_db->addAccount(account("bob@b.example")));
    }
    void cleanup()
    {
        m_db.reset();
        QFile::remove(m_dir.filePath("db.sqlite"));
    }

    void numbersRiseAcrossTheShop();
    void everyFieldKeptUnderTheAccountNumber();
    void survivesAnAddressChangeAndARestart();
    void changedPasswordStoresNothing();

private:
    long long id(const std::string& email) { return m_db->account(email)->id; }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

void QuoteStore::numbersRiseAcrossTheShop()
{
    const long long ann = id("ann@a.example");
    const long long bob = id("bob@b.example");
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a1")), 1000);
    QCOMPARE(m_db->addQuote(bob, "hash-of-bob@b.example", record("b1")), 1001);
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a2")), 1002);
}

void QuoteStore::everyFieldKeptUnderTheAccountNumber()
{
    const long long ann = id("ann@a.example");
    QuoteRecord odd = record("x");
    odd[2] = "100# C2S Cover 12x18";    // PaperStock, as typed
    odd[5] = "";                        // no extra operations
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
    m_db = std::make_unique<Database>(std::filesystem::path(m_dir.filePath("db.sqlite").toStdString()));
    QCOMPARE(m_db->quotes(id("ann@new.example")).size(), std::size_t(1));
    QCOMPARE(m_db->addQuote(ann, "hash-of-ann@a.example", record("a2")), 1001);
}

void QuoteStore::changedPasswordStoresNothing()
{
    const long long ann = id("ann@a.example");
    QCOMPARE(m_db->changePasswordHash(ann, "hash-of-ann@a.example", "new-hash"), AccountUpdate::Done);
    QVERIFY(!m_db->addQuote(ann, "hash-of-ann@a.example", record("a1")));
    QVERIFY(!m_db->addQuote(999, "new-hash", record("a1")));
    QVERIFY(m_db->quotes(ann).empty());
    QCOMPARE(m_db->addQuote(ann, "new-hash", record("a1")), 1000);
}

QTEST_GUILESS_MAIN(QuoteStore)
#include "tst_quotestore.moc"
