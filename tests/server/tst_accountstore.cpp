// The accounts as the service stores them: numbered, changed only while the checked password
// hash is still the account's, and kept across a change of the table's layout.
#include "database.h"

#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace brellow::server;

namespace {

// The accounts made here differ only in address and hash, so a test can tell a field left alone
// from a changed one: "Print & Co" after a refused change means the company was not touched. The
// number is not set here; a test reads it back from the database after addAccount.
Account account(const std::string& email, const std::string& hash)
{
    Account made;
    made.email = email;
    made.name = "Ann Example";
    made.company = "Print & Co";
    made.address = "1 Main St";
    made.city = "Springfield";
    made.state = "IL";
    made.zip = "62701";
    made.phone = "+1 555 0100";
    made.country = "USA";
    made.passwordHash = hash;
    return made;
}

}  // namespace

// Qt Test carries a column's values as QVariant, so the type must be known to the meta-type system
// before addColumn and QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(brellow::server::VerifyOutcome)

class AccountStore : public QObject
{
    Q_OBJECT
private slots:
    void addressChangeKeepsTheNumber();
    void changesNeedTheCheckedHash();
    void detailsLeaveWhatTheyLack();
    void accountsMadeBeforeNumbersAreKept();
    void verificationWorksOnceBeforeItsTime_data();
    void verificationWorksOnceBeforeItsTime();
    void logoFolderKeepsItsFirstOwner();

private:
    // Shared by the tests that keep apart by file name: moves.db, stale.db, details.db and old.db.
    // The verification test makes a folder of its own because it runs once for each data row, and
    // a file kept between rows would still hold the account of the row before.
    QTemporaryDir m_dir;
};

void AccountStore::addressChangeKeepsTheNumber()
{
    Database db(m_dir.filePath("moves.db").toStdString());
    QVERIFY(db.addAccount(account("Ann@Shop.example", "hash-a")));
    QVERIFY(db.addAccount(account("bob@shop.example", "hash-b")));
    const long long id = db.account("ann@shop.example")->id;
    QVERIFY(id != db.account("bob@shop.example")->id);

    // The space and the capitals still make this Bob's address, so it counts as taken. The refusal
    // leaves Ann's account as it was, and the next call succeeds with the same hash.
    QCOMPARE(db.changeAddress(id, "hash-a", " BOB@shop.example"), AccountUpdate::AddressTaken);
    QCOMPARE(db.changeAddress(id, "hash-a", "ann@print.example"), AccountUpdate::Done);
    QVERIFY(!db.account("ann@shop.example"));
    const auto moved = db.account("ANN@print.example ");
    QVERIFY(moved);
    QCOMPARE(moved->id, id);
    QCOMPARE(moved->email, std::string("ann@print.example"));
    QCOMPARE(moved->company, std::string("Print & Co"));
    QCOMPARE(moved->passwordHash, std::string("hash-a"));

    // A new account at the old address gets a new number, never the moved one's.
    QVERIFY(db.addAccount(account("ann@shop.example", "hash-c")));
    // Bob registered after Ann, so with numbers that rise by registration one above his is above
    // the moved account's too.
    QVERIFY(db.account("ann@shop.example")->id > db.account("bob@shop.example")->id);
}

void AccountStore::changesNeedTheCheckedHash()
{
    Database db(m_dir.filePath("stale.db").toStdString());
    QVERIFY(db.addAccount(account("ann@shop.example", "hash-a")));
    const long long id = db.account("ann@shop.example")->id;
    QCOMPARE(db.changePasswordHash(id, "hash-a", "hash-new"), AccountUpdate::Done);
    // Requests checked against the old hash, landing after the change, change nothing.
    QCOMPARE(db.changePasswordHash(id, "hash-a", "hash-other"), AccountUpdate::CredentialsChanged);
    // The new address is free, so the stale hash alone can be the reason for this refusal.
    QCOMPARE(db.changeAddress(id, "hash-a", "x@shop.example"), AccountUpdate::CredentialsChanged);
    DetailChanges changes;
    changes.company = "Changed";
    QCOMPARE(db.changeDetails(id, "hash-a", changes), AccountUpdate::CredentialsChanged);
    // Finding the account under its first address shows that the refused move left no trace.
    const auto kept = db.account("ann@shop.example");
    QCOMPARE(kept->passwordHash, std::string("hash-new"));
    QCOMPARE(kept->company, std::string("Print & Co"));
}

void AccountStore::detailsLeaveWhatTheyLack()
{
    Database db(m_dir.filePath("details.db").toStdString());
    QVERIFY(db.addAccount(account("ann@shop.example", "hash-a")));
    const long long id = db.account("ann@shop.example")->id;
    DetailChanges changes;
    changes.company = "New Print";
    // An empty text is a value to store, unlike a field never set in the changes: zip ends up
    // empty, while name, which is not mentioned, keeps "Ann Example".
    changes.zip = "";
    QCOMPARE(db.changeDetails(id, "hash-a", changes), AccountUpdate::Done);
    const auto changed = db.account("ann@shop.example");
    QCOMPARE(changed->company, std::string("New Print"));
    QCOMPARE(changed->zip, std::string());
    QCOMPARE(changed->name, std::string("Ann Example"));
    QCOMPARE(changed->email, std::string("ann@shop.example"));
}

// A data folder from before accounts were numbered opens with its accounts, numbered in the order
// they registered, and takes new ones.
void AccountStore::accountsMadeBeforeNumbersAreKept()
{
    const std::string file = m_dir.filePath("old.db").toStdString();
    sqlite3* old = nullptr;
    QCOMPARE(sqlite3_open(file.c_str(), &old), SQLITE_OK);
    // Zed is inserted first but sorts after Amy by email_key, the primary key of this layout.
    // Numbering by key instead of by registration would give Amy the lower number and fail the
    // comparison of the two ids below.
    const char* layout = R"sql(
CREATE TABLE accounts (
  email_key TEXT PRIMARY KEY, email TEXT NOT NULL, name TEXT NOT NULL, company TEXT NOT NULL,
  address TEXT NOT NULL, city TEXT NOT NULL, state TEXT NOT NULL, zip TEXT NOT NULL,
  phone TEXT NOT NULL, country TEXT NOT NULL, password_hash TEXT NOT NULL,
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));
INSERT INTO accounts VALUES ('zed@shop.example', 'Zed@Shop.example', 'Zed', 'Z Co', 'a', 'c', 's', 'z',
  'p', 'n', 'hash-z', '2025-01-01T00:00:00.000Z');
INSERT INTO accounts VALUES ('amy@shop.example', 'amy@shop.example', 'Amy', 'A Co', 'a', 'c', 's', 'z',
  'p', 'n', 'hash-y', '2025-02-01T00:00:00.000Z');
)sql";
    QCOMPARE(sqlite3_exec(old, layout, nullptr, nullptr, nullptr), SQLITE_OK);
    // The plain SQLite connection is closed first, so Database does not share the file with it.
    sqlite3_close(old);

    // The first pass opens the old layout, the second the file as the first pass left it, so a
    // conversion that ran again or lost rows would show. Each pass's Database is destroyed at the
    // end of the loop body, before the next one opens.
    for (int opening = 0; opening < 2; ++opening) {
        Database db(file);
        const auto zed = db.account("zed@shop.example");
        const auto amy = db.account("amy@shop.example");
        QVERIFY(zed && amy);
        QCOMPARE(zed->email, std::string("Zed@Shop.example"));
        QCOMPARE(zed->company, std::string("Z Co"));
        QCOMPARE(zed->passwordHash, std::string("hash-z"));
        QCOMPARE(amy->passwordHash, std::string("hash-y"));
        QVERIFY(zed->id < amy->id);
        QCOMPARE(db.addAccount(account("ZED@shop.example", "other")), false);
        // Done on the first pass only: on the second the address is already registered and
        // addAccount would return false.
        if (opening == 0)
            QVERIFY(db.addAccount(account("new@shop.example", "hash-n")));
    }
}

// The clock is the caller's: a token is made to expire at a time, and presented at another.
void AccountStore::verificationWorksOnceBeforeItsTime_data()
{
    QTest::addColumn<qint64>("presentedAt");  // seconds after the token was made; it works for 100
    QTest::addColumn<bool>("movedBefore");    // the account changed its address in between
    QTest::addColumn<VerifyOutcome>("outcome");
    QTest::newRow("at once") << qint64(0) << false << VerifyOutcome::Verified;
    QTest::newRow("a second before its end") << qint64(99) << false << VerifyOutcome::Verified;
    // The end itself is already too late: a token made to expire at madeAt + 100 works at madeAt +
    // 99 and not at madeAt + 100.
    QTest::newRow("at its end") << qint64(100) << false << VerifyOutcome::Expired;
    QTest::newRow("a day late") << qint64(86400) << false << VerifyOutcome::Expired;
    // Presented at once, so age cannot be the reason: the move has made the token unknown, not
    // expired.
    QTest::newRow("after a change of address") << qint64(0) << true << VerifyOutcome::Unknown;
}

void AccountStore::verificationWorksOnceBeforeItsTime()
{
    QFETCH(qint64, presentedAt);
    QFETCH(bool, movedBefore);
    QFETCH(VerifyOutcome, outcome);
    // A fixed time in seconds, so no row depends on the machine's clock.
    const qint64 madeAt = 1'800'000'000;
    QTemporaryDir dir;
    Database db(dir.filePath("proofs.db").toStdString());
    const VerificationToken token = newVerificationToken();
    // The database is given the token's hash and the second at which it ends, not the token
    // itself.
    QVERIFY(db.addAccount(account("Ann@Shop.example", "hash-a"), PendingVerification{token.hash, madeAt + 100}));
    const long long id = db.account("ann@shop.example")->id;
    QVERIFY(!db.account("ann@shop.example")->verified);
    if (movedBefore)
        QCOMPARE(db.changeAddress(id, "hash-a", "ann@print.example"), AccountUpdate::Done);
    // The address the account is found under from here on; after a move the first address finds
    // nothing.
    const std::string now = movedBefore ? "ann@print.example" : "ann@shop.example";

    QCOMPARE(db.verifyAddress(token.hash, madeAt + presentedAt), outcome);
    QCOMPARE(db.account(now)->verified, outcome == VerifyOutcome::Verified);
    // Whatever became of it, the token does not work again, and the token itself verifies nothing.
    QCOMPARE(db.verifyAddress(token.hash, madeAt), VerifyOutcome::Unknown);
    QCOMPARE(db.verifyAddress(token.token, madeAt), VerifyOutcome::Unknown);
    // Presenting a used token again must not take back what it verified the first time.
    QCOMPARE(db.account(now)->verified, outcome == VerifyOutcome::Verified);

    // A verified address that moves is unverified again until its new link is opened.
    if (outcome == VerifyOutcome::Verified) {
        const VerificationToken next = newVerificationToken();
        // Unlike the move above, this one brings its own pending token, which verifies the new
        // address.
        QCOMPARE(db.changeAddress(id, "hash-a", "ann@new.example", PendingVerification{next.hash, madeAt + 100}),
                 AccountUpdate::Done);
        QVERIFY(!db.account("ann@new.example")->verified);
        QCOMPARE(db.verifyAddress(next.hash, madeAt + 1), VerifyOutcome::Verified);
        QVERIFY(db.account("ann@new.example")->verified);
    }
}

void AccountStore::logoFolderKeepsItsFirstOwner()
{
    QTemporaryDir dir;
    Database db(dir.filePath("logos.db").toStdString());
    QVERIFY(db.addAccount(account("ann@shop.example", "hash-a")));
    QVERIFY(db.addAccount(account("bob@shop.example", "hash-b")));
    const long long ann = db.account("ann@shop.example")->id;
    const long long bob = db.account("bob@shop.example")->id;
    const std::string folder = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
    QVERIFY(!db.logoFolderOwner(folder));
    db.claimLogoFolder(folder, ann);
    // A second claim is passed over without an error, so a caller that needs to know who owns the
    // folder has to ask logoFolderOwner.
    db.claimLogoFolder(folder, bob);
    QCOMPARE(db.logoFolderOwner(folder), std::optional<long long>(ann));
    // The owner is the account, so it stays when the address changes.
    QCOMPARE(db.changeAddress(ann, "hash-a", "ann@print.example"), AccountUpdate::Done);
    QCOMPARE(db.logoFolderOwner(folder), std::optional<long long>(ann));
}

QTEST_GUILESS_MAIN(AccountStore)
#include "tst_accountstore.moc"
