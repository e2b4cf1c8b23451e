/*
 * Keeps outgoing mail as files in the pending, sent and failed folders and delivers it from one
 * worker thread. enqueue() stores a file and wakes the worker, whose deliverDue() prunes old files
 * and then gives due messages to deliverOne() until one is not delivered. deliverOne() moves a
 * message to sent or failed, or leaves it pending with a retry time. A file's modification time
 * says when it entered its folder, so ages outlast a restart; retry counts and waits are held in
 * memory and start afresh. m_mutex covers the wake-up flags, not the files.
 */
#include "mailqueue.h"

#include "accounts.h"
#include "datafolder.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace brellow::server {

namespace fs = std::filesystem;

namespace {

// The value of a header the mailer wrote on one line ("Name: value"); empty when it has none.
std::string headerValue(std::string_view headers, std::string_view name)
{
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        if (end == std::string_view::npos)
            end = headers.size();
        const std::string_view line = headers.substr(start, end - start);
        if (line.size() > name.size() + 1 && line.substr(name.size(), 2) == ": "
            && accountKey(line.substr(0, name.size())) == accountKey(name))
            return std::string(line.substr(name.size() + 2));
        start = end + 2;
    }
    return {};
}

// A rename is only on disk once its folder is.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Throws when the time cannot be read.
MailQueue::Clock::time_point enteredAt(const fs::path& file)
{
    return fs::file_time_type::clock::to_sys(fs::last_write_time(file));
}

// The queue's messages in a folder, by name; links and other files are left alone.
std::vector<fs::path> messagesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The link test is needed because is_regular_file() follows links and would accept one
        // that points to a file.
        if (!it->is_symlink() && it->is_regular_file() && name.ends_with(".eml") && !name.starts_with("."))
            files.push_back(it->path());
    }
    // Directory order is arbitrary; sorting gives callers the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

long long seconds(MailQueue::Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
}

}  // namespace

std::optional<MessageEnvelope> messageEnvelope(std::string_view message)
{
    // The first empty line ends the headers, so text in the body that looks like a header is never
    // read.
    const std::size_t end = message.find("\r\n\r\n");
    if (end == std::string_view::npos)
        return std::nullopt;
    // Two bytes more than end, to keep the CRLF of the last header line.
    const std::string_view headers = message.substr(0, end + 2);
    MessageEnvelope envelope;
    envelope.sender = headerValue(headers, "From");
    const std::string to = headerValue(headers, "To");
    if (envelope.sender.empty() || to.empty())
        return std::nullopt;
    envelope.recipients.push_back(to);
    const std::string cc = headerValue(headers, "Cc");
    // A copy to the same mailbox as To would name that recipient twice, so it is left out.
    if (!cc.empty() && accountKey(cc) != accountKey(to))
        envelope.recipients.push_back(cc);
    return envelope;
}

MailQueue::MailQueue(const DataFolder& folder, MailQueueSettings settings, Deliver deliver, Log log,
                     std::function<Clock::time_point()> now)
    : m_folder(folder), m_settings(settings), m_deliver(std::move(deliver)), m_log(std::move(log)), m_now(std::move(now))
{
    for (const fs::path& sub : {pendingFolder(), sentFolder(), failedFolder()})
        fs::create_directories(sub);
}

MailQueue::~MailQueue()
{
    stop();
}

fs::path MailQueue::pendingFolder() const
{
    return m_folder.outbox() / "pending";
}

fs::path MailQueue::sentFolder() const
{
    return m_folder.outbox() / "sent";
}

fs::path MailQueue::failedFolder() const
{
    return m_folder.outbox() / "failed";
}

fs::path MailQueue::enqueue(std::string_view message)
{
    const fs::path stored = m_folder.storeMessage(message, pendingFolder());
    std::error_code ignored;
    // The time comes from the queue's own clock, the one ages are measured with. If setting it
    // fails, the message is still queued, with the time the file has.
    fs::last_write_time(stored, fs::file_time_type::clock::from_sys(m_now()), ignored);
    {
        // The file is stored before the flag is set, so a worker that sees the flag also finds the
        // message.
        std::lock_guard lock(m_mutex);
        m_queued = true;
    }
    m_wake.notify_one();
    return stored;
}

// Moves a message and restarts its age. A rename keeps the old modification time, and prune()
// would then count keepFor from when the message was queued. A failed rename throws.
void MailQueue::moveTo(const fs::path& file, const fs::path& folder)
{
    const fs::path target = folder / file.filename();
    fs::rename(file, target);
    std::error_code ignored;
    fs::last_write_time(target, fs::file_time_type::clock::from_sys(m_now()), ignored);
    syncFolder(folder);
    syncFolder(file.parent_path());
}

bool MailQueue::deliverOne(const fs::path& file, Clock::time_point now)
{
    const std::string name = file.filename().string();
    const auto message = readWholeFile(file);
    const auto envelope = message ? messageEnvelope(*message) : std::nullopt;
    // An empty error means the message can be handed over; m_deliver then reports in the same way,
    // with empty for success.
    std::string error = !message ? "cannot read the message" : !envelope ? "no sender or recipient" : "";
    if (error.empty())
        error = m_deliver(*envelope, *message, m_stopping);
    // Cut off by the server's end: it stays pending, as if it had never been tried.
    if (m_stopping && !error.empty())
        return false;
    if (error.empty()) {
        moveTo(file, sentFolder());
        m_attempts.erase(name);
        m_log("mail " + name + " delivered");
        return true;
    }
    Attempts& attempts = m_attempts[name];
    ++attempts.failures;
    // A message without an envelope cannot get better by waiting, so it fails at once. Others are
    // given up by their age in pending, which is read from the file and so counts across restarts.
    if (!envelope || now - enteredAt(file) >= m_settings.giveUpAfter) {
        moveTo(file, failedFolder());
        m_attempts.erase(name);
        m_log("mail " + name + " failed, moved to outbox/failed: " + error);
        return false;
    }
    // The wait doubles with each failure after the first, up to the longest. With a first retry of
    // 60 s and a longest of 300 s, the waits are 60, 120, 240 and then 300 s. The loop stops at
    // the limit, so many failures cannot overflow the wait.
    auto wait = m_settings.firstRetry;
    for (int i = 1; i < attempts.failures && wait < m_settings.longestRetry; ++i)
        wait *= 2;
    wait = std::min(wait, m_settings.longestRetry);
    attempts.next = now + wait;
    m_log("mail " + name + " not delivered (attempt " + std::to_string(attempts.failures) + ", again in "
          + std::to_string(wait.count()) + " s): " + error);
    return false;
}

// Deletes messages that entered the folder at least keepFor ago. A file whose time cannot be read
// is kept, and one that cannot be removed is tried again in a later round.
void MailQueue::prune(const fs::path& folder, Clock::time_point now)
{
    for (const fs::path& file : messagesIn(folder)) {
        std::error_code error;
        const auto entered = fs::last_write_time(file, error);
        if (!error && now - fs::file_time_type::clock::to_sys(entered) >= m_settings.keepFor)
            fs::remove(file, error);
    }
}

MailQueue::Clock::time_point MailQueue::deliverDue()
{
    const Clock::time_point now = m_now();
    prune(sentFolder(), now);
    prune(failedFolder(), now);
    // Pruning needs no exact time: a round at least every minute.
    Clock::time_point next = now + std::chrono::minutes(1);
    // While the relay is being left alone, new messages wait too: a wake-up from enqueue() ends
    // here without an attempt.
    if (now < m_relayNext)
        return std::min(next, m_relayNext);

    std::vector<fs::path> files = messagesIn(pendingFolder());
    std::map<std::string, Attempts> known;
    for (const fs::path& file : files)
        if (const auto it = m_attempts.find(file.filename().string()); it != m_attempts.end())
            known.insert(*it);
    m_attempts.swap(known);  // messages gone from pending are forgotten
    // Messages not tried yet go first, then those whose retry is due, each in the order queued:
    // a message the relay keeps refusing never holds back the others.
    const auto due = [this](const fs::path& file) {
        const auto it = m_attempts.find(file.filename().string());
        return it == m_attempts.end() ? Clock::time_point::min() : it->second.next;
    };
    // Times are read once before the sort, so that a file changing or vanishing meanwhile cannot
    // make the comparisons contradict each other.
    std::map<fs::path, Clock::time_point> entered;
    for (const fs::path& file : files) {
        std::error_code error;
        const auto time = fs::last_write_time(file, error);
        entered[file] = error ? Clock::time_point::min() : fs::file_time_type::clock::to_sys(time);
    }
    std::stable_sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        return std::pair(due(a), entered[a]) < std::pair(due(b), entered[b]);
    });
    bool tried = false;
    for (const fs::path& file : files) {
        if (m_stopping)
            break;
        const Clock::time_point at = due(file);
        // The files are sorted by due time, so none after this one is due either.
        if (at > now) {
            next = std::min(next, at);
            break;
        }
        tried = true;
        // The clock is read again because earlier deliveries in this round may have taken long.
        if (deliverOne(file, m_now())) {
            m_relayFailures = 0;
            continue;
        }
        // The relay is not taking mail now: the rest wait, longer after each failed round.
        ++m_relayFailures;
        // The same doubling as for a single message, but over failed rounds in a row; one
        // delivered message sets the count back to 0.
        auto wait = m_settings.firstRetry;
        for (int i = 1; i < m_relayFailures && wait < m_settings.longestRetry; ++i)
            wait *= 2;
        // Counted from the end of the attempt, which may itself have blocked for a while.
        m_relayNext = m_now() + std::min(wait, m_settings.longestRetry);
        next = std::min(next, m_relayNext);
        break;
    }
    if (tried) {
        const Depth d = depth();
        m_log("mail queue: " + std::to_string(d.pending) + " pending"
              + (d.oldest ? ", oldest " + std::to_string(seconds(*d.oldest)) + " s" : std::string()));
    }
    return next;
}

MailQueue::Depth MailQueue::depth() const
{
    Depth d;
    const Clock::time_point now = m_now();
    for (const fs::path& file : messagesIn(pendingFolder())) {
        ++d.pending;
        std::error_code error;
        const auto entered = fs::last_write_time(file, error);
        // A file whose time cannot be read still counts as pending but has no say in the oldest
        // age, which stays empty when no time is known.
        if (error)
            continue;
        const auto age = now - fs::file_time_type::clock::to_sys(entered);
        if (!d.oldest || age > *d.oldest)
            d.oldest = age;
    }
    return d;
}

void MailQueue::start()
{
    m_thread = std::thread([this] {
        {
            const Depth d = depth();
            m_log("mail queue: " + std::to_string(d.pending) + " pending"
                  + (d.oldest ? ", oldest " + std::to_string(seconds(*d.oldest)) + " s" : std::string()));
        }
        while (!m_stopping) {
            Clock::time_point next;
            // An exception leaving a thread's function would end the whole process, so a failed
            // round, such as a rename that throws, is logged and tried again after firstRetry.
            try {
                next = deliverDue();
            } catch (const std::exception& e) {
                m_log(std::string("mail queue: ") + e.what());
                next = m_now() + m_settings.firstRetry;
            }
            std::unique_lock lock(m_mutex);
            // next may already have passed, so the wait is held at zero or more. A message queued
            // while deliverDue() ran has set m_queued, and the wait then returns at once.
            m_wake.wait_for(lock, std::max(next - m_now(), Clock::duration::zero()),
                            [this] { return m_queued || m_stopping; });
            // Cleared under the lock and before pending is listed again, so a message queued from
            // now on either appears in that listing or leaves the flag set.
            m_queued = false;
        }
    });
}

void MailQueue::stop()
{
    {
        // Set under the lock so that the worker cannot test the flag, miss the notification and
        // then sleep on.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Waits for a delivery in progress, which has been given m_stopping to end early. The test
    // lets stop() run twice, as when the destructor follows an explicit call, or without start().
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace brellow::server
