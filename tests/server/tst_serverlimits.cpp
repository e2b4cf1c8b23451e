// The service's limits as code: counts per client address over time windows, the logo quota, and
// the bound on password hashes at once. Time is given, never waited for.
#include "addresscounter.h"
#include "boundedserver.h"
#include "checklimits.h"
#include "logoquota.h"
#include "passwordhash.h"

#include <QDeadlineTimer>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace brellow::server;
using namespace std::chrono_literals;
using Clock = AddressCounter::Clock;

class ServerLimits : public QObject
{
    Q_OBJECT
private slots:
    void addressCounterWindows();
    void failedChecksPerPairAndAccount_data();
    void failedChecksPerPairAndAccount();
    void logoQuota_data();
    void logoQuota();
    void hashingGateBoundsHolders();
    void hashingGateSharesWaitingPlaces();
    void hashCostAtLeastTheMinimum();
    void portIsTheServicesAlone();
    void acceptedConnectionsSendAtOnce();
};

void ServerLimits::addressCounterWindows()
{
    AddressCounter counter(15min);
    const Clock::time_point start{};
    QCOMPARE(counter.waitBefore("10.0.0.1", 1, 3, start), Clock::duration::zero());
    for (int i = 0; i < 3; ++i)
        counter.add("10.0.0.1", 1, start + std::chrono::minutes(i));
    // Full: the wait runs to the end of the window that began with the first count.
    QCOMPARE(counter.waitBefore("10.0.0.1", 1, 3, start + 5min), Clock::duration(10min));
    QCOMPARE(counter.waitBefore("10.0.0.2", 1, 3, start + 5min), Clock::duration::zero());
    QCOMPARE(counter.waitBefore("10.0.0.1", 1, 3, start + 15min), Clock::duration::zero());
    // A new window starts from zero.
    counter.add("10.0.0.1", 1, start + 15min);
    QCOMPARE(counter.waitBefore("10.0.0.1", 2, 3, start + 16min), Clock::duration::zero());
    QCOMPARE(counter.waitBefore("10.0.0.1", 3, 3, start + 16min), Clock::duration(14min));
    // An amount over the limit on its own never fits; a limit of 0 takes nothing.
    QCOMPARE(counter.waitBefore("10.0.0.3", 4, 3, start), Clock::duration(15min));
    QCOMPARE(counter.waitBefore("10.0.0.3", 1, 0, start), Clock::duration(15min));
    QCOMPARE(retryAfterSeconds(Clock::duration(1500ms)), 2LL);
    QCOMPARE(retryAfterSeconds(Clock::duration::zero()), 1LL);
}

using Failures = QList<QPair<QString, int>>;

void ServerLimits::failedChecksPerPairAndAccount_data()
{
    QTest::addColumn<Failures>("failures");  // failed checks of ann's password, by address
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("waits");
    const QString a = QStringLiteral("10.0.0.1");
    const QString b = QStringLiteral("10.0.0.2");
    const QString c = QStringLiteral("10.0.0.3");
    QTest::newRow("nine failures leave the address a try") << Failures{{a, 9}} << a << false;
    QTest::newRow("ten stop the address") << Failures{{a, 10}} << a << true;
    QTest::newRow("another address goes on") << Failures{{a, 10}} << b << false;
    QTest::newRow("the account's limit not reached") << Failures{{a, 9}, {b, 9}, {c, 6}} << c << false;
    QTest::newRow("the account's limit holds back an address that failed on it")
        << Failures{{a, 9}, {b, 9}, {c, 7}} << c << true;
    QTest::newRow("and not an address that never failed on it")
        << Failures{{a, 9}, {b, 9}, {c, 7}} << QStringLiteral("10.0.0.9") << false;
}

// Ten failures from one address stop that address's guesses at the account; the account's own,
// far higher, limit holds back only the addresses that failed on it.
void ServerLimits::failedChecksPerPairAndAccount()
{
    QFETCH(Failures, failures);
    QFETCH(QString, from);
    QFETCH(bool, waits);
    CheckLimits limits(1000, 10, 25, 15min);
    const Clock::time_point start{};
    const std::string ann = accountHolder(1);
    int filled = 0;
    int total = 0;
    for (const auto& [address, count] : failures)
        for (int i = 0; i < count; ++i, ++total)
            filled += limits.failed(address.toStdString(), ann, start + 1min);
    // The failure that fills the account's window says so, once.
    QCOMPARE(filled, total >= 25 ? 1 : 0);
    const auto wait = limits.holderWait(from.toStdString(), ann, start + 2min);
    QCOMPARE(wait != Clock::duration::zero(), waits);
    if (waits)
        QCOMPARE(wait, Clock::duration(14min));
    // The window began with the first failure; other holders and the address as such go on.
    QCOMPARE(limits.holderWait(from.toStdString(), ann, start + 16min), Clock::duration::zero());
    QCOMPARE(limits.holderWait(from.toStdString(), accountHolder(2), start + 2min), Clock::duration::zero());
    QCOMPARE(limits.holderWait(from.toStdString(), administratorHolder, start + 2min), Clock::duration::zero());
    QCOMPARE(limits.addressWait(from.toStdString(), start + 2min), Clock::duration::zero());
    QCOMPARE(accountHolder(12), std::string("#12"));
}

void ServerLimits::logoQuota_data()
{
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<int>("stored");
    QTest::addColumn<qlonglong>("freeBytes");  // -1: unknown
    QTest::addColumn<int>("status");           // 0: allowed

    constexpr qlonglong plenty = 100LL << 30;
    QTest::newRow("allowed") << qulonglong(1000) << 2 << plenty << 0;
    QTest::newRow("identifier full") << qulonglong(1000) << 3 << plenty << 403;
    QTest::newRow("address over its bytes") << qulonglong(5000) << 0 << plenty << 429;
    QTest::newRow("disk at the floor") << qulonglong(1000) << 0 << (1LL << 20) << 507;
    QTest::newRow("logo would pass the floor") << qulonglong(1000) << 0 << (1LL << 20) + 999 << 507;
    QTest::newRow("logo just fits above the floor") << qulonglong(1000) << 0 << (1LL << 20) + 1000 << 0;
    QTest::newRow("free space unknown") << qulonglong(1000) << 0 << qlonglong(-1) << 507;
}

void ServerLimits::logoQuota()
{
    QFETCH(qulonglong, bytes);
    QFETCH(int, stored);
    QFETCH(qlonglong, freeBytes);
    QFETCH(int, status);

    LogoLimits limits;
    limits.perIdentifier = 3;
    limits.uploadsPerAddress = 2;
    limits.bytesPerAddress = 5000;
    limits.minFreeBytes = 1 << 20;
    LogoQuota quota(limits);
    const Clock::time_point now{};
    quota.charge("10.0.0.1", 1000, now);
    const auto free = freeBytes < 0 ? std::nullopt : std::optional<std::uint64_t>(std::uint64_t(freeBytes));
    const auto refusal = quota.judge("10.0.0.1", bytes, std::size_t(stored), free, now);
    QCOMPARE(refusal ? refusal->status : 0, status);
    if (refusal) {
        QVERIFY(!refusal->reason.empty());
        QCOMPARE(refusal->retryAfterSeconds > 0, status == 429);
    }
}

// With one place and one waiting place, a second caller waits and a third is refused at once.
void ServerLimits::hashingGateBoundsHolders()
{
    HashingGate gate(1, 1);
    std::atomic<bool> secondIn = false;
    std::optional<HashingGate::Place> first(std::in_place, gate);
    std::thread second([&] {
        HashingGate::Place place(gate);
        secondIn = true;
    });
    const QDeadlineTimer deadline(10000);
    while (gate.waiters() == 0 && !deadline.hasExpired())
        std::this_thread::yield();
    QCOMPARE(gate.waiters(), std::size_t(1));
    QVERIFY(!secondIn);
    QVERIFY_THROWS_EXCEPTION(HashingBusy, HashingGate::Place{gate});

    first.reset();
    second.join();
    QVERIFY(secondIn);
    QCOMPARE(gate.holders(), std::size_t(0));
    QCOMPARE(gate.waiters(), std::size_t(0));
    HashingGate::Place again(gate);
    QCOMPARE(gate.holders(), std::size_t(1));
}

// One client address, or one account, holds only its share of the waiting places, and a freed
// place goes to the address served longest ago: a client sending many checks at once cannot keep
// another waiting behind all of its own.
void ServerLimits::hashingGateSharesWaitingPlaces()
{
    HashingGate gate(1, 8, 2, 2);
    const HashClaimant a{"10.0.0.1", "#1"};
    const HashClaimant otherOfA{"10.0.0.1", "#2"};
    const HashClaimant b{"10.0.0.2", "#3"};
    const HashClaimant accountOfA{"10.0.0.3", "#1"};
    std::optional<HashingGate::Place> first(std::in_place, gate, a);
    std::mutex mutex;
    std::vector<std::string> served;
    const auto waitFor = [&](const HashClaimant& claimant) {
        return std::thread([&gate, &mutex, &served, claimant] {
            HashingGate::Place place(gate, claimant);
            std::lock_guard lock(mutex);
            served.push_back(claimant.address);
        });
    };
    const auto waiting = [&](std::size_t count) {
        const QDeadlineTimer deadline(10000);
        while (gate.waiters() < count && !deadline.hasExpired())
            std::this_thread::yield();
        return gate.waiters() == count;
    };
    std::vector<std::thread> threads;
    threads.push_back(waitFor(a));
    QVERIFY(waiting(1));
    threads.push_back(waitFor(a));
    QVERIFY(waiting(2));
    // The address's share is taken, and so is account #1's, from any address.
    QVERIFY_THROWS_EXCEPTION(HashingBusy, (HashingGate::Place{gate, otherOfA}));
    QVERIFY_THROWS_EXCEPTION(HashingBusy, (HashingGate::Place{gate, accountOfA}));
    threads.push_back(waitFor(b));
    QVERIFY(waiting(3));

    first.reset();
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(served, (std::vector<std::string>{"10.0.0.2", "10.0.0.1", "10.0.0.1"}));
    QCOMPARE(gate.holders(), std::size_t(0));
    QCOMPARE(gate.waiters(), std::size_t(0));
}

void ServerLimits::hashCostAtLeastTheMinimum()
{
    const auto before = hashPassword("made at the default cost");
    QVERIFY(before && before->starts_with("$argon2id$v=19$m=65536,t=2,p=1$"));

    PasswordHashing hashing;
    hashing.memoryBytes = minHashMemoryBytes - 1024;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, configurePasswordHashing(hashing));
    hashing.memoryBytes = minHashMemoryBytes;
    hashing.timeCost = 1;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, configurePasswordHashing(hashing));
    hashing.timeCost = 2;
    hashing.concurrent = 0;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, configurePasswordHashing(hashing));

    hashing.concurrent = 2;
    configurePasswordHashing(hashing);
    const auto after = hashPassword("made at the least cost");
    QVERIFY(after && after->starts_with("$argon2id$v=19$m=19456,t=2,p=1$"));
    QVERIFY(passwordMatches("made at the least cost", *after));
    QVERIFY(passwordMatches("made at the default cost", *before));
    QVERIFY(!passwordMatches("made at the default cost ", *before));
}

// A second service (or any other process) cannot bind the port one already listens on.
void ServerLimits::portIsTheServicesAlone()
{
    BoundedServer first{ConnectionLimits{}};
    const int port = first.bindTo("127.0.0.1", 0);
    QVERIFY(port > 0);
    BoundedServer second{ConnectionLimits{}};
    QCOMPARE(second.bindTo("127.0.0.1", port), -1);
    // Nor a plain socket that asks to share it.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0);
    ::close(sock);
}

// A reply's headers and body go out in separate writes; with Nagle's algorithm on, the body of
// every reply after the first on a kept-alive connection waits for the client's delayed
// acknowledgement (about 40 ms).
void ServerLimits::acceptedConnectionsSendAtOnce()
{
    BoundedServer server(ConnectionLimits{4, std::chrono::milliseconds(5000), 1 << 20, 1 << 20, 3});
    server.Get("/nodelay", [](const httplib::Request&, httplib::Response& res) {
        int on = -1;
        socklen_t length = sizeof on;
        if (::getsockopt(connectionSocket(), IPPROTO_TCP, TCP_NODELAY, &on, &length) != 0)
            on = -1;
        res.set_content(std::to_string(on), "text/plain");
    });
    const int port = server.bindTo("127.0.0.1", 0);
    QVERIFY(port > 0);
    std::thread serving([&server] { server.listen_after_bind(); });
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    std::vector<std::string> answers;
    for (int n = 0; n < 3; ++n) {
        const auto res = client.Get("/nodelay");
        answers.push_back(res ? res->body : "<no reply>");
    }
    server.stop();
    serving.join();
    QCOMPARE(answers, std::vector<std::string>(3, "1"));
    QCOMPARE(connectionSocket(), -1);
}

QTEST_GUILESS_MAIN(ServerLimits)
#include "tst_serverlimits.moc"
