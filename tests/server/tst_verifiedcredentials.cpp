// Credentials proven by a password hash, known again from memory: the rule as code, and the
// service in this process on loopback, whose hashes are counted rather than timed.
#include "database.h"
#include "datafolder.h"
#include "passwordhash.h"
#include "routes.h"
#include "servicelimits.h"
#include "verifiedcredentials.h"

#include <httplib.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <thread>

using namespace brellow::server;
using namespace std::chrono_literals;
using Clock = VerifiedCredentials::Clock;

namespace {

// Checks the memory of proven credentials at two levels. The first tests call the class directly
// with times counted from this fixed point, so a lifetime can pass without waiting. The later ones
// start the real service on loopback, send it forms over HTTP and compare the count of password
// hashes before and after. That count belongs to the whole process, so each test reads it just
// before the requests it measures, after any registration, and looks at the difference.
const Clock::time_point proven{};

}  // namespace

class VerifiedCredentialsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other tests, so the hashing cost is set before any service here computes a
    // hash.
    void initTestCase();
    void knownAgainOnlyAsProven_data();
    void knownAgainOnlyAsProven();
    void forgottenPerAccount();
    void provenCredentialsSkipTheHash();
    void changesAndLocksDropWhatWasProven_data();
    void changesAndLocksDropWhatWasProven();
};

void VerifiedCredentialsTest::initTestCase()
{
    // The least cost: the tests count hashes, they do not time them.
    configurePasswordHashing(PasswordHashing{minHashTimeCost, minHashMemoryBytes, 1, 8, 4, 2});
}

// Each row asks about one credential remembered beforehand for account 1 with hash-a. Apart from
// the rows that are to be known, each changes one condition, which alone must make it unknown.
void VerifiedCredentialsTest::knownAgainOnlyAsProven_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<qlonglong>("accountId");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<qlonglong>("afterSeconds");
    QTest::addColumn<bool>("known");
    QTest::newRow("as proven") << "ann@shop.example" << "pw" << 1LL << "hash-a" << 0LL << true;
    // The lifetime is 5 minutes, or 300 seconds: 299 is still inside it, and the row with 300 is
    // already outside.
    QTest::newRow("just before the lifetime ends") << "ann@shop.example" << "pw" << 1LL << "hash-a" << 299LL << true;
    // The address is matched without regard to case or surrounding space, whereas the password row
    // with a trailing space must fail.
    QTest::newRow("the address in other case and padding") << " Ann@Shop.Example" << "pw" << 1LL << "hash-a" << 10LL
                                                           << true;
    QTest::newRow("once the lifetime has ended") << "ann@shop.example" << "pw" << 1LL << "hash-a" << 300LL << false;
    QTest::newRow("another password") << "ann@shop.example" << "pw " << 1LL << "hash-a" << 0LL << false;
    // Address and password joined together give the same text as the proven pair. The row fails if
    // the two are combined without marking where one ends.
    QTest::newRow("the same text split otherwise") << "ann@shop.examplep" << "w" << 1LL << "hash-a" << 0LL << false;
    // Address and password are unchanged but the account is not, so what was proven for account 1
    // must not serve account 2.
    QTest::newRow("another account now at the address") << "ann@shop.example" << "pw" << 2LL << "hash-a" << 0LL
                                                        << false;
    // A stored hash that differs from the one proven against makes the entry useless, even if
    // nobody called forget.
    QTest::newRow("the password hash changed") << "ann@shop.example" << "pw" << 1LL << "hash-b" << 0LL << false;
}

void VerifiedCredentialsTest::knownAgainOnlyAsProven()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(qlonglong, accountId);
    QFETCH(QString, hash);
    QFETCH(qlonglong, afterSeconds);
    QFETCH(bool, known);
    VerifiedCredentials verified(5min);
    verified.remember("ann@shop.example", "pw", 1, "hash-a", proven);
    QCOMPARE(verified.holds(email.toStdString(), password.toStdString(), accountId, hash.toStdString(),
                            proven + std::chrono::seconds(afterSeconds)),
             known);
    // A lifetime of zero keeps nothing.
    VerifiedCredentials none(0min);
    // Nothing may be stored at all, hence the check of the size as well as of the answer.
    none.remember("ann@shop.example", "pw", 1, "hash-a", proven);
    QVERIFY(!none.holds("ann@shop.example", "pw", 1, "hash-a", proven));
    QCOMPARE(none.size(), std::size_t(0));
}

void VerifiedCredentialsTest::forgottenPerAccount()
{
    VerifiedCredentials verified(5min);
    verified.remember("ann@shop.example", "pw", 1, "hash-a", proven);
    // A second address for the same account: forget(1) must drop both entries, not just the first
    // it finds.
    verified.remember("ann@home.example", "pw", 1, "hash-a", proven);
    verified.remember("bob@shop.example", "pw", 2, "hash-b", proven);
    verified.forget(1);
    QVERIFY(!verified.holds("ann@shop.example", "pw", 1, "hash-a", proven));
    QVERIFY(!verified.holds("ann@home.example", "pw", 1, "hash-a", proven));
    QVERIFY(verified.holds("bob@shop.example", "pw", 2, "hash-b", proven));
    // The size shows that the entries were removed and not merely hidden from holds.
    QCOMPARE(verified.size(), std::size_t(1));
}

namespace {

// The service in this process on 127.0.0.1, with a data folder of its own.
struct LocalService
{
    // The folder is built from dir, which works because dir is declared first; members are
    // initialised in the order of their declaration.
    explicit LocalService(const ServiceLimits& limits) : folder(dir.path().toStdString())
    {
        // Preparing the folder comes before opening the database file that lies in it.
        folder.prepare();
        database = std::make_unique<Database>(folder.databaseFile());
        setUpService(server, folder, *database, limits);
        // The system picks a free port, so two services can run at once. Binding before the thread
        // starts means the port is known before any request is sent.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server is running, so that neither a request nor the stop in the
        // destructor comes before it listens.
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~LocalService()
    {
        // Stopping lets the listening call return so that the thread can be joined. Destroying a
        // thread that is still joinable would end the program.
        server.stop();
        thread.join();
    }
    int post(const std::string& path, const httplib::Params& form, std::string* body = nullptr)
    {
        httplib::Client client("127.0.0.1", port);
        const auto res = client.Post(path, form);
        if (res && body)
            *body = res->body;
        // A status of 0 means that no response came, which no expected status can match.
        return res ? res->status : 0;
    }
    // The status alone does not tell success: a 200 whose body is the Error list counts as a
    // failed sign-in.
    bool signsIn(const std::string& email, const std::string& password)
    {
        std::string body;
        return post("/customerAuth.php", {{"emailToCheck", email}, {"passToCheck", password}}, &body) == 200
               && body != "[\"Error\"]";
    }

    // The order of the members matters in both directions: the folder needs dir when it is built,
    // and when the service is destroyed the server goes before the database and dir, with its
    // files, goes last.
    QTemporaryDir dir;
    DataFolder folder;
    // A pointer because the database can be opened only after the folder has been prepared in the
    // constructor's body.
    std::unique_ptr<Database> database;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

httplib::Params registration(const std::string& email, const std::string& password)
{
    return {{"Name", "Ann"}, {"Password", password}, {"Email", email}};
}

// Adds the credentials to a copy of the form, under the same field names that signsIn sends.
httplib::Params signedFor(const std::string& email, const std::string& password, httplib::Params form)
{
    form.emplace("emailToCheck", email);
    form.emplace("passToCheck", password);
    return form;
}

}  // namespace

// The first request of a broker costs one hash; the next ones with the same credentials none,
// while a wrong password always costs one.
void VerifiedCredentialsTest::provenCredentialsSkipTheHash()
{
    LocalService service{ServiceLimits()};
    QCOMPARE(service.post("/writeCompany.php", registration("ann@shop.example", "pw")), 200);
    // Read after the registration, so that hashing the new password does not count.
    const auto hashes = passwordHashesComputed();
    QVERIFY(service.signsIn("ann@shop.example", "pw"));
    QCOMPARE(passwordHashesComputed(), hashes + 1);
    QVERIFY(service.signsIn("ann@shop.example", "pw"));
    // Other case and a leading space must find the same entry, as in the direct test above.
    QVERIFY(service.signsIn(" ANN@shop.example", "pw"));
    // A different request with the same credentials: what a sign-in proved serves the other routes
    // too.
    QCOMPARE(service.post("/writeQuote.php", signedFor("ann@shop.example", "pw", {{"ProjectType", "Flat Sheet"}})),
             200);
    // Four requests so far, three sign-ins and one quote, at the cost of one hash.
    QCOMPARE(passwordHashesComputed(), hashes + 1);
    QVERIFY(!service.signsIn("ann@shop.example", "pw2"));
    QVERIFY(!service.signsIn("ann@shop.example", "pw2"));
    // Two more than before, though the same wrong password was sent twice: a failure is not
    // remembered.
    QCOMPARE(passwordHashesComputed(), hashes + 3);

    // Nothing is kept with a lifetime of zero.
    ServiceLimits uncached;
    uncached.credentialCache = 0min;
    // Runs beside the first service with its own folder and port, so the same address can be
    // registered again.
    LocalService plain{uncached};
    QCOMPARE(plain.post("/writeCompany.php", registration("ann@shop.example", "pw")), 200);
    const auto before = passwordHashesComputed();
    QVERIFY(plain.signsIn("ann@shop.example", "pw"));
    QVERIFY(plain.signsIn("ann@shop.example", "pw"));
    // Two sign-ins, two hashes, where the service with the default limits needed one.
    QCOMPARE(passwordHashesComputed(), before + 2);
}

void VerifiedCredentialsTest::changesAndLocksDropWhatWasProven_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("password changed") << "password";
    QTest::newRow("address changed and changed back") << "address";
    QTest::newRow("account locked by failures") << "lock";
}

// What was proven for an account is proven again by a hash after its password or address changed
// or its own failed-check limit filled.
void VerifiedCredentialsTest::changesAndLocksDropWhatWasProven()
{
    QFETCH(QString, change);
    ServiceLimits limits;
    // Set high enough to stay out of the way: the three failures below must fill the account's own
    // limit, not the one per account and address.
    limits.failedChecksPerAccountAddress = 100;
    limits.failedChecksPerAccount = 3;
    LocalService service{limits};
    QCOMPARE(service.post("/writeCompany.php", registration("ann@shop.example", "pw")), 200);
    QVERIFY(service.signsIn("ann@shop.example", "pw"));
    // This one can be answered from memory, so there is something to drop before the change is
    // made.
    QVERIFY(service.signsIn("ann@shop.example", "pw"));
    std::string password = "pw";
    if (change == "password") {
        QCOMPARE(service.post("/changePass.php", signedFor("ann@shop.example", "pw",
                                                           {{"User", "ann@shop.example"}, {"New", "new"}})),
                 200);
        // The old password must fail at once, although it was proven a moment ago and its lifetime
        // has not ended.
        QVERIFY(!service.signsIn("ann@shop.example", "pw"));
        password = "new";
    } else if (change == "address") {
        QCOMPARE(service.post("/changeUser.php", signedFor("ann@shop.example", "pw",
                                                           {{"Old", "ann@shop.example"}, {"New", "ann@home.example"}})),
                 200);
        // The old address must stop working between the two changes, even with the right password.
        QVERIFY(!service.signsIn("ann@shop.example", "pw"));
        // Back to the first address: account, address and password are as they were when proven,
        // so an entry that survived would be found and the hash count below would not rise.
        QCOMPARE(service.post("/changeUser.php", signedFor("ann@home.example", "pw",
                                                           {{"Old", "ann@home.example"}, {"New", "ann@shop.example"}})),
                 200);
    } else {
        // From this one address: the third failure fills the account's window, which holds this
        // address back for the window; the hash below is the next address's.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!service.signsIn("ann@shop.example", "wrong"));
    }
    // Read after the change, so the hashes spent on failures and changes are left out.
    const auto hashes = passwordHashesComputed();
    if (change == "lock") {
        httplib::Client other("127.0.0.1", service.port);
        other.set_interface("127.0.0.2");
        const auto res = other.Post("/customerAuth.php", httplib::Params{{"emailToCheck", "ann@shop.example"},
                                                                         {"passToCheck", password}});
        QVERIFY(res);
        // The list starts with the customer's address, so the sign-in succeeded: the filled limit
        // does not keep out the right password from elsewhere.
        QVERIFY(res->body.starts_with("[\"ann@shop.example"));
    } else {
        QVERIFY(service.signsIn("ann@shop.example", password));
    }
    // Exactly one in all three cases. None would mean the old entry was still used, and two that
    // the check was made twice.
    QCOMPARE(passwordHashesComputed(), hashes + 1);
}

QTEST_GUILESS_MAIN(VerifiedCredentialsTest)
#include "tst_verifiedcredentials.moc"
