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
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>

using namespace brellow::server;
using namespace std::chrono_literals;
using Clock = AddressCounter::Clock;

class ServerLimits : public QObject
{
    Q_OBJECT
private slots:
    void addressCounterWindows();
    void failedChecksPerAccount();
    void logoQuota_data();
    void logoQuota();
    void hashingGateBoundsHolders();
    void hashCostAtLeastTheMinimum();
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

void ServerLimits::failedChecksPerAccount()
{
    CheckLimits limits(1000, 10, 15min);
    const Clock::time_point start{};
    const std::string ann = accountHolder(1);
    // Ten failures from ten addresses close the account, not the addresses.
    for (int i = 0; i < 10; ++i) {
        QVERIFY(limits.holderMayTry(ann, start + std::chrono::minutes(i)));
        limits.failed("10.0.0." + std::to_string(i), ann, start + std::chrono::minutes(i));
    }
    QVERIFY(!limits.holderMayTry(ann, start + 10min));
    QVERIFY(!limits.holderMayTry(ann, start + 15min - 1ns));
    QVERIFY(limits.holderMayTry(accountHolder(2), start + 10min));
    QVERIFY(limits.holderMayTry(unknownHolder("ann@shop.example"), start + 10min));
    QVERIFY(limits.holderMayTry(administratorHolder, start + 10min));
    QCOMPARE(limits.addressWait("10.0.0.1", start + 10min), Clock::duration::zero());
    // The window began with the first failure and ends 15 minutes later.
    QVERIFY(limits.holderMayTry(ann, start + 15min));

    // The administrator counts apart from every account.
    for (int i = 0; i < 10; ++i)
        limits.failed("10.0.1.1", administratorHolder, start);
    QVERIFY(!limits.holderMayTry(administratorHolder, start + 1min));
    QVERIFY(limits.holderMayTry(accountHolder(3), start + 1min));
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
