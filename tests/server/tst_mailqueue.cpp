// The mail queue on a data folder of its own, with the relay and the clock in the test's hands:
// delivery moves a message out of pending once, a refused one is retried after a growing wait
// and given up on into failed, one refused message holds back no other, delivered and failed
// messages are pruned, and the depth and oldest age are told.
#include "datafolder.h"
#include "mailqueue.h"

#include <sodium.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <fstream>

using namespace brellow::server;
using namespace std::chrono_literals;

namespace {

std::string message(const std::string& id, const std::string& to = "cust@client.example",
                    const std::string& cc = "ann@broker.example")
{
    std::string text = "Date: Thu, 01 Jan 2026 00:00:00 +0000\r\nFrom: ann@broker.example\r\nTo: " + to + "\r\n";
    if (!cc.empty())
        text += "Cc: " + cc + "\r\n";
    return text + "Subject: Your print quote\r\nMessage-ID: <" + id + "@broker.example>\r\n\r\nbody\r\n";
}

QStringList namesIn(const std::filesystem::path& folder)
{
    return QDir(QString::fromStdString(folder.string())).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

// A data folder, a clock that moves only when told, and a relay that answers as the test says
// (empty: taken) and remembers what it was given.
struct Fixture
{
    Fixture(MailQueueSettings settings = {})
        : folder((prepared(dir), dir.path().toStdString())),
          queue(folder, settings,
                [this](const MessageEnvelope& envelope, const std::string& text, const std::atomic<bool>&) {
                    attempts.push_back(text);
                    envelopes.push_back(envelope);
                    if (answers.empty())
                        return std::string();
                    std::string answer = answers.front();
                    answers.pop_front();
                    return answer;
                },
                [this](const std::string& line) { log.push_back(QString::fromStdString(line)); }, [this] { return now; })
    {
    }
    static void prepared(const QTemporaryDir& dir) { DataFolder(dir.path().toStdString()).prepare(); }

    QTemporaryDir dir;
    MailQueue::Clock::time_point now = MailQueue::Clock::now();
    DataFolder folder;
    std::deque<std::string> answers;  // the relay's answers, in turn
    std::vector<std::string> attempts;
    std::vector<MessageEnvelope> envelopes;
    QStringList log;
    MailQueue queue;
};

}  // namespace

class MailQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void deliveredOnceAndMovedToSent();
    void envelopeFromTheHeaders_data();
    void envelopeFromTheHeaders();
    void refusedMessageRetriedLaterEachTime();
    void givenUpIntoFailed();
    void oneRefusedMessageHoldsBackNoOther();
    void deliveredAndFailedPruned();
    void depthAndOldestAgeLogged();
};

void MailQueueTest::deliveredOnceAndMovedToSent()
{
    Fixture f;
    const auto first = f.queue.enqueue(message("one"));
    f.now += 1s;
    const auto second = f.queue.enqueue(message("two"));
    QCOMPARE(namesIn(f.queue.pendingFolder()).size(), 2);
    f.queue.deliverDue();
    QCOMPARE(f.attempts, (std::vector<std::string>{message("one"), message("two")}));
    QVERIFY(namesIn(f.queue.pendingFolder()).isEmpty());
    QStringList both{QString::fromStdString(first.filename().string()),
                     QString::fromStdString(second.filename().string())};
    both.sort();
    QCOMPARE(namesIn(f.queue.sentFolder()), both);
    // Nothing is sent twice, however many rounds follow, and a new queue on the folder (a restart)
    // finds nothing to send.
    f.now += 1h;
    f.queue.deliverDue();
    MailQueue restarted(f.folder, {}, [&f](const MessageEnvelope&, const std::string& text, const std::atomic<bool>&) {
        f.attempts.push_back(text);
        return std::string();
    }, [](const std::string&) {}, [&f] { return f.now; });
    restarted.deliverDue();
    QCOMPARE(f.attempts.size(), std::size_t(2));
}

void MailQueueTest::envelopeFromTheHeaders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("recipients");  // empty: no envelope
    QTest::newRow("customer's copy") << QString::fromStdString(message("a"))
                                     << QStringList({"cust@client.example", "ann@broker.example"});
    QTest::newRow("copy to the same address, in another case")
        << QString::fromStdString(message("a", "Ann@Broker.example", "ann@broker.example"))
        << QStringList({"Ann@Broker.example"});
    QTest::newRow("broker's copy") << QString::fromStdString(message("a", "ann@broker.example", ""))
                                   << QStringList({"ann@broker.example"});
    QTest::newRow("no To") << "From: ann@broker.example\r\nSubject: x\r\n\r\nTo: cust@client.example\r\n"
                           << QStringList();
    QTest::newRow("no end of headers") << "From: ann@broker.example\r\nTo: cust@client.example\r\n" << QStringList();
}

void MailQueueTest::envelopeFromTheHeaders()
{
    QFETCH(QString, text);
    QFETCH(QStringList, recipients);
    const auto envelope = messageEnvelope(text.toStdString());
    QCOMPARE(envelope.has_value(), !recipients.isEmpty());
    if (!envelope)
        return;
    QCOMPARE(envelope->sender, "ann@broker.example");
    QStringList found;
    for (const std::string& r : envelope->recipients)
        found << QString::fromStdString(r);
    QCOMPARE(found, recipients);
}

void MailQueueTest::refusedMessageRetriedLaterEachTime()
{
    MailQueueSettings settings;
    settings.firstRetry = 30s;
    settings.longestRetry = 100s;
    Fixture f(settings);
    f.answers = {"timed out", "timed out", "timed out", "timed out"};
    f.queue.enqueue(message("one"));
    const auto start = f.now;
    // Each refusal waits twice as long as the one before, up to the longest wait.
    for (const auto wait : {30s, 60s, 100s, 100s}) {
        const std::size_t tried = f.attempts.size();
        const auto next = f.queue.deliverDue();
        QCOMPARE(f.attempts.size(), tried + 1);
        // The next round: the retry, or the minute after which pruning looks again.
        QCOMPARE(next, f.now + std::min<std::chrono::seconds>(wait, 1min));
        f.now += wait - 1s;
        f.queue.deliverDue();
        QCOMPARE(f.attempts.size(), tried + 1);
        f.now += 1s;
    }
    f.queue.deliverDue();
    QCOMPARE(f.attempts.size(), std::size_t(5));
    QCOMPARE(f.attempts.back(), message("one"));  // the same message, its own Message-ID
    QVERIFY(namesIn(f.queue.pendingFolder()).isEmpty());
    QCOMPARE(namesIn(f.queue.sentFolder()).size(), 1);
    QVERIFY(f.now - start == 290s);
    QVERIFY2(f.log.filter(QStringLiteral("not delivered (attempt 2, again in 60 s): timed out")).size() == 1,
             qPrintable(f.log.join('\n')));
}

void MailQueueTest::givenUpIntoFailed()
{
    MailQueueSettings settings;
    settings.firstRetry = 60s;
    settings.longestRetry = 60s;
    settings.giveUpAfter = 150s;
    Fixture f(settings);
    f.answers = {"refused", "refused", "refused", "refused"};
    const auto stored = f.queue.enqueue(message("one"));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(namesIn(f.queue.pendingFolder()).size(), 1);
        f.queue.deliverDue();
        f.now += 60s;
    }
    // Tried at 0, 60 and 120 s; at 180 s, past the 150 s, the refusal is the last.
    f.queue.deliverDue();
    QCOMPARE(f.attempts.size(), std::size_t(4));
    QVERIFY(namesIn(f.queue.pendingFolder()).isEmpty());
    QCOMPARE(namesIn(f.queue.failedFolder()), QStringList(QString::fromStdString(stored.filename().string())));
    QVERIFY2(f.log.filter(QStringLiteral("failed, moved to outbox/failed: refused")).size() == 1,
             qPrintable(f.log.join('\n')));
    f.now += 1h;
    f.queue.deliverDue();
    QCOMPARE(f.attempts.size(), std::size_t(4));
}

void MailQueueTest::oneRefusedMessageHoldsBackNoOther()
{
    MailQueueSettings settings;
    settings.firstRetry = 30s;
    Fixture f(settings);
    f.answers = {"550 mailbox unavailable"};
    f.queue.enqueue(message("refused"));
    f.now += 1s;
    f.queue.enqueue(message("fine"));
    // The round ends at the refusal: the relay may be down.
    f.queue.deliverDue();
    QCOMPARE(f.attempts, std::vector<std::string>{message("refused")});
    f.now += 30s;
    f.answers = {"", "550 mailbox unavailable"};
    // The message not tried yet goes before the one waiting for its retry.
    f.queue.deliverDue();
    QCOMPARE(f.attempts, (std::vector<std::string>{message("refused"), message("fine"), message("refused")}));
    QCOMPARE(namesIn(f.queue.sentFolder()).size(), 1);
    QCOMPARE(namesIn(f.queue.pendingFolder()).size(), 1);
}

void MailQueueTest::deliveredAndFailedPruned()
{
    MailQueueSettings settings;
    settings.keepFor = 24h;
    Fixture f(settings);
    const auto start = f.now;
    f.queue.enqueue(message("sent"));
    f.queue.deliverDue();
    QCOMPARE(namesIn(f.queue.sentFolder()).size(), 1);
    // A message given up on two seconds later.
    f.now += 2s;
    {
        std::ofstream(f.queue.failedFolder() / "20260101T000000Z-0.eml") << message("failed");
        std::filesystem::last_write_time(f.queue.failedFolder() / "20260101T000000Z-0.eml",
                                         std::filesystem::file_time_type::clock::from_sys(f.now));
    }
    f.answers.assign(10, "down");
    f.queue.enqueue(message("waiting"));
    // Each goes a day after it got there; a pending message never does.
    const QList<std::pair<std::chrono::seconds, std::pair<int, int>>> steps = {
        {24h - 1s, {1, 1}}, {24h, {0, 1}}, {24h + 1s, {0, 1}}, {24h + 2s, {0, 0}}};
    for (const auto& [at, left] : steps) {
        f.now = start + at;
        f.queue.deliverDue();
        QCOMPARE(namesIn(f.queue.sentFolder()).size(), left.first);
        QCOMPARE(namesIn(f.queue.failedFolder()).size(), left.second);
    }
    QCOMPARE(namesIn(f.queue.pendingFolder()).size(), 1);
}

void MailQueueTest::depthAndOldestAgeLogged()
{
    Fixture f;
    f.answers = {"down"};
    f.queue.enqueue(message("one"));
    f.now += 40s;
    f.queue.enqueue(message("two"));
    f.now += 2s;
    const auto depth = f.queue.depth();
    QCOMPARE(depth.pending, std::size_t(2));
    QVERIFY(depth.oldest);
    QCOMPARE(std::chrono::duration_cast<std::chrono::seconds>(*depth.oldest), 42s);
    f.queue.deliverDue();
    QVERIFY2(f.log.contains(QStringLiteral("mail queue: 2 pending, oldest 42 s")), qPrintable(f.log.join('\n')));
}

QTEST_GUILESS_MAIN(MailQueueTest)
#include "tst_mailqueue.moc"
