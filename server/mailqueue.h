#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace brellow::server {

class DataFolder;

// How long the sender waits for the relay and keeps the messages it handled; each a `serve` option.
struct MailQueueSettings
{
    // The first retry of a message the relay did not take; each further one waits twice as long,
    // up to longestRetry.
    std::chrono::seconds firstRetry{30};
    std::chrono::seconds longestRetry{3600};
    // A message still not taken this long after it was queued goes to the failed folder.
    std::chrono::seconds giveUpAfter{std::chrono::hours(48)};
    // Delivered and failed messages are removed this long after they got there.
    std::chrono::seconds keepFor{std::chrono::hours(24 * 7)};
};

// The sender and recipients of a message as the mailer composed it: From, and To plus a Cc that
// is another address. No value for a message without them.
struct MessageEnvelope
{
    std::string sender;
    std::vector<std::string> recipients;
};
std::optional<MessageEnvelope> messageEnvelope(std::string_view message);

// The messages waiting for the relay, as files in three folders of the outbox:
//   pending/    queued, not yet taken by the relay (a message the relay is taking stays here)
//   sent/       taken by the relay
//   failed/     given up on after giveUpAfter
// A message moves out of pending/ only once the relay took it, so a restart (or a kill) sends
// each message that was not taken, with its own Message-ID, and none that was. A message the relay
// took just before a kill, and was not yet moved, goes once more with the same Message-ID.
// A file's modification time is when it entered its folder.
class MailQueue
{
public:
    using Clock = std::chrono::system_clock;
    // Empty on success, otherwise what failed. stop turns true when the server ends: a transfer
    // may give up then, and the message stays pending.
    using Deliver = std::function<std::string(const MessageEnvelope&, const std::string& message,
                                              const std::atomic<bool>& stop)>;
    using Log = std::function<void(const std::string&)>;

    MailQueue(const DataFolder& folder, MailQueueSettings settings, Deliver deliver, Log log,
              std::function<Clock::time_point()> now = Clock::now);
    ~MailQueue();
    MailQueue(const MailQueue&) = delete;
    MailQueue& operator=(const MailQueue&) = delete;

    std::filesystem::path pendingFolder() const;
    std::filesystem::path sentFolder() const;
    std::filesystem::path failedFolder() const;

    // Writes the message into pending/ durably (on disk, under its final name) and wakes the
    // sender; returns its path. Throws like DataFolder::storeMessage.
    std::filesystem::path enqueue(std::string_view message);

    // One round: every due pending message is handed to the relay, those never tried first, each
    // group oldest first, until the relay fails one (the rest wait for the next round, which comes
    // later after each failed round in a row); delivered and failed messages past keepFor are
    // removed. Returns when the next round is due.
    Clock::time_point deliverDue();

    struct Depth
    {
        std::size_t pending = 0;
        std::optional<Clock::duration> oldest;  // the age of the oldest pending message
    };
    Depth depth() const;

    // The sender thread: rounds as they fall due and whenever a message is queued, until stop().
    void start();
    void stop();

private:
    struct Attempts
    {
        int failures = 0;
        Clock::time_point next;
    };
    bool deliverOne(const std::filesystem::path& file, Clock::time_point now);
    void moveTo(const std::filesystem::path& file, const std::filesystem::path& folder);
    void prune(const std::filesystem::path& folder, Clock::time_point now);

    const DataFolder& m_folder;
    MailQueueSettings m_settings;
    Deliver m_deliver;
    Log m_log;
    std::function<Clock::time_point()> m_now;
    // Only the round (one thread at a time) touches these.
    std::map<std::string, Attempts> m_attempts;  // by file name
    int m_relayFailures = 0;                     // rounds in a row that ended in a failure
    Clock::time_point m_relayNext{};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_queued = false;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

}  // namespace brellow::server
