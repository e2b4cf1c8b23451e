// brellow-server: the stand-in shop service. Serves the settings file, takes the uploads the app
// makes, keeps the brokers' accounts and quotes, sends the quote e-mails, counts installs and
// publishes notices, all from one data folder.
#include "boundedserver.h"
#include "database.h"
#include "datafolder.h"
#include "mailmessage.h"
#include "mailrules.h"
#include "passwordhash.h"
#include "routes.h"
#include "servicelimits.h"
#include "uploadrules.h"

#include <curl/curl.h>
#include <httplib.h>
#include <sodium.h>

#include <condition_variable>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace brellow::server;

namespace {

// Turns the command line into one of three commands and runs it on a data folder. main sets up
// libsodium and libcurl, has parseArguments build a map of option values, and passes it to serve,
// setAdmin or publishNotice, which each open the folder through a Service. serve first converts
// its options into limits and mail settings, then binds the port, sets up the service, prints the
// address and blocks in the listening loop until a signal thread stops it. Parsers report problems
// as text in an error field, empty when all is well. The exit status is 0 for success, 1 for a
// failure and 2 for a usage error.
constexpr const char* usage = R"(Usage:
  brellow-server serve --data DIR [--host 127.0.0.1] [--port 8710] [MAIL] [LIMITS]
      Serves the shop service from the data folder DIR (created when missing). Port 0 picks a
      free port. Prints "listening on http://HOST:PORT/" once it accepts requests.
      MAIL, each --name VALUE (default):
        --support-address (support@shop.invalid)       sends the brokers' copies of quotes
        --estimating-address (estimating@shop.invalid) the shop's estimating desk
        --shop-sender (none)            From of customers' copies, the broker as Reply-To
        --messages-per-hour (200)       quote e-mails one broker may send per hour
        --mail-mib-per-day (64)         MiB of messages one broker may send per day
        --smtp (none)                   relay URL, e.g. smtp://127.0.0.1:2525; without it
                                        e-mails stay in DIR/outbox as .eml files; with it
                                        they queue in DIR/outbox/pending for the relay
        --smtp-connect-timeout-ms (5000) time to reach the relay
        --smtp-stall-seconds (20)       a relay silent this long is given up on for now
        --smtp-timeout-seconds (120)    time for one message's whole transfer
        --mail-retry-seconds (30)       first retry of a message; each further waits twice as
                                        long, at most an hour
        --mail-give-up-hours (48)       a message not taken this long goes to outbox/failed
        --mail-keep-days (7)            delivered and failed messages are removed after this
        --public-url (http://HOST:PORT/ it listens on)  the service's address from outside;
                                        the links that verify addresses point under it
        --verification-hours (48)       how long such a link works
      LIMITS, each --name N (default):
        --threads (64)                  workers serving connections
        --connections-per-address (16)  connections one client address holds open at once
                                        (keep it below --threads); more get 503
        --request-deadline-ms (30000)   time for a request's headers and body, and for its reply
        --body-memory-mib (64)          request bodies read at once, together; more get 503
        --hash-memory-mib (64)          memory of each argon2id password hash, at least 19
        --hash-time-cost (2)            passes of each password hash, at least 2
        --hash-concurrency (1)          password hashes computed at once
        --hash-queue (8)                password checks waiting for one; more get 503
        --hash-queue-per-address (4)    of those, checks from one client address
        --hash-queue-per-account (2)    of those, checks of one account's password
        --credential-cache-minutes (5)  credentials proven by a hash known again without one
        --failed-checks-per-address (20)  failed password checks per address per window
        --failed-checks-per-account-address (10)  failed checks of one account's password from
                                        one address per window; that address then waits
        --failed-checks-per-account (100)  failed checks of one account's password per window;
                                        the addresses that failed on it then wait
        --failed-check-window-minutes (15)  the window the failed-check limits count in
        --logos-per-id (25)             logos one identifier may hold
        --logo-uploads-per-address (20) logos stored per address per hour
        --logo-mib-per-address (40)     MiB of logos stored per address per hour
        --min-free-mib (512)            free disk space below which logos are refused
        --registrations-per-address (10)  registrations per client address per hour
        --quotes-per-day (1000)         quotes one broker may store in 24 hours; more get 429
        --free-bytes-file (none)        tests only: the free disk space is read from this
                                        file (a number of bytes) at each use, not the disk
  brellow-server set-admin --data DIR --user NAME
      Reads the administrator's password as one line from standard input and stores the user
      with a hash of it. Settings uploads need these credentials.
  brellow-server publish-notice --data DIR --heading TEXT --body TEXT
      Publishes a new current notice and prints its number. The app splits a notice at commas,
      so heading and body cannot contain one; <br> breaks a line.
  brellow-server --help
)";

// "--name value" or "--name=value" pairs after the command; each option at most once.
struct Arguments
{
    // Keyed by the name without its dashes. An option given with empty text, as in "--data=", is
    // present here, so has() is true for it and get() returns the empty text, not the fallback.
    std::map<std::string, std::string> values;
    std::string error;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string get(const std::string& name, const std::string& fallback = {}) const
    {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
};

// Stops at the first problem and reports it in error; values then holds only what was read before
// it. The required names are checked last and only for presence, so each command must itself
// refuse an empty value where it matters.
Arguments parseArguments(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                         const std::set<std::string>& required)
{
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        if (!name.starts_with("--")) {
            parsed.error = "unexpected argument '" + name + "'";
            return parsed;
        }
        name = name.substr(2);
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, even when it starts with "--":
            // "--user --data" makes "--data" the user's name. The extra increment keeps the loop
            // from reading the value again as an option.
            value = args[++i];
        } else {
            parsed.error = "--" + name + " needs a value";
            return parsed;
        }
        if (!allowed.count(name)) {
            parsed.error = "unknown option --" + name;
            return parsed;
        }
        // emplace leaves an existing entry alone and returns false, which is how a repeated option
        // is found, also when both times carry the same value.
        if (!parsed.values.emplace(name, value).second) {
            parsed.error = "--" + name + " given twice";
            return parsed;
        }
    }
    for (const std::string& name : required)
        if (!parsed.has(name)) {
            parsed.error = "--" + name + " is required";
            return parsed;
        }
    return parsed;
}

// For failures while a command runs. The message goes to standard error, so that standard output
// holds only a command's result, and the returned 1 becomes the exit status.
int fail(const std::string& message)
{
    std::cerr << "brellow-server: " << message << "\n";
    return 1;
}

// For a command line that cannot be carried out as written. The 2 lets a calling script tell this
// from the 1 that fail() returns.
int usageError(const std::string& message)
{
    std::cerr << "brellow-server: " << message << "\n\n" << usage;
    return 2;
}

// Opens the data folder, creating its layout on first use and making it private every time.
struct Service
{
    // The empty name is refused before prepare() can create anything. The order of the rest
    // matters: the folder's layout has to exist before the database file in it is opened, and
    // makeDatabasePrivate() runs once Database has been given that file. Whatever throws here ends
    // in main's catch.
    explicit Service(const std::string& dir) : folder(dir)
    {
        if (dir.empty())
            throw std::runtime_error("--data needs a folder");
        folder.prepare();
        database = std::make_unique<Database>(folder.databaseFile());
        folder.makeDatabasePrivate();
    }
    // Declared before database, so the folder is constructed first and destroyed last.
    DataFolder folder;
    std::unique_ptr<Database> database;
};

// Reads one line without echoing it when standard input is a terminal.
std::string readPasswordLine()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    // Echo is switched off only for a terminal whose settings could be read, since they are what
    // is put back afterwards. With a pipe there is no prompt at all, so scripts can feed the
    // password in.
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards what was typed but not yet read, so keys pressed before the
        // prompt do not become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        // The prompt goes to standard error, which keeps it out of redirected output. It has no
        // line break, hence the explicit flush.
        std::cerr << "Password: " << std::flush;
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << "\n";
    }
    // getline removes only the '\n', so a line ending in CR LF would otherwise leave a '\r' in the
    // password and give a hash that the typed password does not match.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int setAdmin(const Arguments& args)
{
    const std::string user = args.get("user");
    if (user.empty())
        return usageError("--user needs a name");
    // Read and hashed before the Service is opened, so a missing password or a failed hash leaves
    // the data folder untouched. End of input gives an empty line, which is refused like an empty
    // password.
    std::string password = readPasswordLine();
    if (password.empty())
        return fail("no password on standard input");
    const auto hash = hashPassword(password);
    // Wiped before the hash is checked, so the failure path clears it as well. sodium_memzero is
    // used because a plain memset on a buffer that is not read again may be optimised away.
    sodium_memzero(password.data(), password.size());
    if (!hash)
        return fail("cannot hash the password");
    Service service(args.get("data"));
    service.database->setAdministrator({user, *hash});
    std::cout << "administrator " << user << " set\n";
    return 0;
}

int publishNotice(const Arguments& args)
{
    const std::string heading = args.get("heading");
    const std::string body = args.get("body");
    // The reply is "number,heading,body" and the app ends a field at the first comma.
    if (heading.find(',') != std::string::npos || body.find(',') != std::string::npos)
        return usageError("the heading and the body cannot contain a comma");
    // Opened only after the comma check, so a refused notice does not create a data folder. Empty
    // texts pass, because parseArguments requires the options to be present but not to be filled.
    Service service(args.get("data"));
    std::cout << service.database->publishNotice(heading, body) << "\n";
    return 0;
}

// The serve command's limits from its options; the error names the option that is wrong.
struct LimitOptions
{
    ServiceLimits limits;
    std::string error;
};

// parseArguments refuses a name that is missing here, and a name listed here but not read in
// limitOptions would be accepted without effect. A new limit therefore needs an entry here, a
// number() call there and a line in the usage text.
const std::set<std::string> limitOptionNames = {
    "threads",         "request-deadline-ms",       "body-memory-mib",       "hash-memory-mib", "hash-time-cost",
    "hash-concurrency", "hash-queue",               "failed-checks-per-address", "failed-checks-per-account",
    "hash-queue-per-address", "hash-queue-per-account", "credential-cache-minutes",
    "failed-checks-per-account-address", "failed-check-window-minutes", "logos-per-id",
    "logo-uploads-per-address", "logo-mib-per-address", "min-free-mib", "registrations-per-address",
    "connections-per-address", "quotes-per-day"};

// Starts from the defaults of ServiceLimits and overwrites only what was given. The conversions at
// the end run even after an error, so the caller must look at error before it uses limits.
LimitOptions limitOptions(const Arguments& args)
{
    LimitOptions parsed;
    ServiceLimits& limits = parsed.limits;
    // Shared by all the numeric limits: an option that is absent leaves target at its default, and
    // once one option has failed the later calls do nothing, so the first error is the one
    // reported.
    const auto number = [&](const char* name, std::uint64_t least, std::uint64_t most, auto& target) {
        if (!parsed.error.empty() || !args.has(name))
            return;
        const std::string text = args.get(name);
        std::uint64_t value = 0;
        // At most 18 digits, because the largest such number, 999999999999999999, is below 2^64
        // and stoull cannot throw. The digit check also refuses signs and spaces, which stoull
        // would accept: it would turn "-1" into a huge value.
        bool ok = !text.empty() && text.size() <= 18;
        for (const char c : text)
            ok = ok && c >= '0' && c <= '9';
        if (ok)
            value = std::stoull(text);
        if (!ok || value < least || value > most) {
            parsed.error = "--" + std::string(name) + " needs a number from " + std::to_string(least) + " to "
                           + std::to_string(most);
            return;
        }
        // The targets differ in type, so the value is cast to the type of the one passed in. The
        // largest upper bound used below is 1'000'000'000, which fits even a signed 32-bit
        // integer.
        target = static_cast<std::remove_reference_t<decltype(target)>>(value);
    };
    constexpr std::uint64_t mib = 1u << 20;
    // These copies hold the defaults in the units of the options and are converted back below,
    // whether or not an option was given. The division rounds down, so a default that is not a
    // whole number of MiB would lose its remainder on the way.
    std::uint64_t deadlineMs = static_cast<std::uint64_t>(limits.connections.requestDeadline.count());
    std::uint64_t bodyMib = limits.connections.bodyMemoryBytes / mib;
    std::uint64_t hashMib = limits.hashing.memoryBytes / mib;
    std::uint64_t logoMib = limits.logos.bytesPerAddress / mib;
    std::uint64_t freeMib = limits.logos.minFreeBytes / mib;
    number("threads", 1, 1024, limits.connections.workerThreads);
    number("connections-per-address", 1, 1'000'000'000, limits.connections.connectionsPerAddress);
    number("quotes-per-day", 0, 1'000'000'000, limits.quotesPerDay);
    number("request-deadline-ms", 1, 3'600'000, deadlineMs);
    // At least one largest body must fit, or large uploads could never be taken.
    number("body-memory-mib", (maxRequestBytes + mib - 1) / mib, 65536, bodyMib);
    number("hash-memory-mib", minHashMemoryBytes / mib, 4096, hashMib);
    number("hash-time-cost", minHashTimeCost, 64, limits.hashing.timeCost);
    number("hash-concurrency", 1, 64, limits.hashing.concurrent);
    number("hash-queue", 0, 1024, limits.hashing.waiting);
    number("failed-checks-per-address", 0, 1'000'000'000, limits.failedChecksPerAddress);
    number("hash-queue-per-address", 0, 1024, limits.hashing.waitingPerAddress);
    number("hash-queue-per-account", 0, 1024, limits.hashing.waitingPerAccount);
    number("failed-checks-per-account-address", 0, 1'000'000'000, limits.failedChecksPerAccountAddress);
    number("failed-checks-per-account", 0, 1'000'000'000, limits.failedChecksPerAccount);
    std::uint64_t cacheMinutes = static_cast<std::uint64_t>(limits.credentialCache.count());
    number("credential-cache-minutes", 0, 1440, cacheMinutes);
    limits.credentialCache = std::chrono::minutes(cacheMinutes);
    std::uint64_t windowMinutes = static_cast<std::uint64_t>(limits.failedCheckWindow.count());
    // At least 1, unlike the failed-check counts, which may be 0: a window of no length would have
    // nothing to count in. The upper bound is 365 days of 1440 minutes.
    number("failed-check-window-minutes", 1, 525'600, windowMinutes);
    limits.failedCheckWindow = std::chrono::minutes(windowMinutes);
    number("logos-per-id", 0, 1'000'000'000, limits.logos.perIdentifier);
    number("logo-uploads-per-address", 0, 1'000'000'000, limits.logos.uploadsPerAddress);
    number("logo-mib-per-address", 0, 1'000'000'000, logoMib);
    number("min-free-mib", 0, 1'000'000'000, freeMib);
    number("registrations-per-address", 0, 1'000'000'000, limits.registrationsPerAddress);
    limits.connections.requestDeadline = std::chrono::milliseconds(deadlineMs);
    // Not an option: it is the same maxRequestBytes that sets the least body memory above, and the
    // two have to stay tied for one largest body to fit.
    limits.connections.maxBodyBytes = maxRequestBytes;
    limits.connections.bodyMemoryBytes = static_cast<std::size_t>(bodyMib * mib);
    limits.hashing.memoryBytes = static_cast<std::size_t>(hashMib * mib);
    // The bounds keep these products in 64 bits: 1'000'000'000 MiB is about 1.05e15 bytes, far
    // below 2^64.
    limits.logos.bytesPerAddress = logoMib * mib;
    limits.logos.minFreeBytes = freeMib * mib;
    return parsed;
}

// The names mailOptions reads, under the same rule as limitOptionNames: one that is missing here
// is refused as unknown before mailOptions sees it.
const std::set<std::string> mailOptionNames = {
    "support-address", "estimating-address", "shop-sender", "messages-per-hour", "mail-mib-per-day", "smtp",
    "smtp-connect-timeout-ms", "smtp-stall-seconds", "smtp-timeout-seconds", "mail-retry-seconds",
    "mail-give-up-hours", "mail-keep-days", "public-url", "verification-hours"};

// A public address the verification links can be built on and put into HTML as they are: http or
// https, a host, no white space, quotes or angle brackets; "/" is added at its end when missing.
std::optional<std::string> publicUrl(std::string url)
{
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    const std::size_t host = url.find("://") + 3;
    if (!web || url.size() <= host || url.size() > 500 || url.find_first_of(" \t\r\n\"'<>\\`") != std::string::npos)
        return std::nullopt;
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
            return std::nullopt;
    // Link paths are appended to this address, and after a '?' or '#' they would become part of
    // the query or the fragment instead of the path.
    if (url.find_first_of("?#") != std::string::npos)
        return std::nullopt;
    if (url.back() != '/')
        url += '/';
    return url;
}

// The settings are meant for use only when error is empty; after a refused option they hold a mix
// of given values and defaults.
struct MailOptions
{
    MailSettings settings;
    std::string error;
};

MailOptions mailOptions(const Arguments& args)
{
    MailOptions parsed;
    MailSettings& mail = parsed.settings;
    const auto address = [&](const char* name, std::string& target) {
        if (!parsed.error.empty() || !args.has(name))
            return;
        // What is stored is the address parseMailbox found, not the text as typed, so the settings
        // hold the same form as the request addresses that mailrules.cpp compares with them.
        const auto found = parseMailbox(args.get(name)).address;
        if (!found)
            parsed.error = "--" + std::string(name) + " needs one e-mail address";
        else
            target = *found;
    };
    address("support-address", mail.supportAddress);
    address("estimating-address", mail.estimatingAddress);
    // shopSender must stay without a value when the option is absent, because setSender and
    // shopSenderAddress decide by whether it is set. If the address is refused it is set to an
    // empty string here, but the error ends serve before anything uses it.
    if (args.has("shop-sender")) {
        std::string sender;
        address("shop-sender", sender);
        mail.shopSender = sender;
    }
    if (parsed.error.empty() && args.has("messages-per-hour")) {
        const std::string text = args.get("messages-per-hour");
        // Nine digits at most, so the length check is also the upper bound named in the message. 0
        // is allowed, and with a limit of 0 MailQuota::take refuses every message.
        bool ok = !text.empty() && text.size() <= 9;
        for (const char c : text)
            ok = ok && c >= '0' && c <= '9';
        if (ok)
            mail.messagesPerHour = std::stoull(text);
        else
            parsed.error = "--messages-per-hour needs a number from 0 to 999999999";
    }
    // Like number in limitOptions, but each target is 64 bits wide and nine digits are enough for
    // the bounds used below, so stoull cannot overflow. Here too an absent option keeps its
    // default and the first error wins.
    const auto number = [&](const char* name, std::uint64_t least, std::uint64_t most, std::uint64_t& target) {
        if (!parsed.error.empty() || !args.has(name))
            return;
        const std::string text = args.get(name);
        bool ok = !text.empty() && text.size() <= 9;
        for (const char c : text)
            ok = ok && c >= '0' && c <= '9';
        if (ok && std::stoull(text) >= least && std::stoull(text) <= most)
            target = std::stoull(text);
        else
            parsed.error = "--" + std::string(name) + " needs a number from " + std::to_string(least) + " to "
                           + std::to_string(most);
    };
    // The defaults in the units of the options, converted back after the calls: 48 hours are kept
    // as 172800 seconds, and 172800 / 3600 = 48; seven days are 604800 seconds, and 604800 / 86400
    // = 7.
    std::uint64_t mibPerDay = mail.bytesPerDay >> 20;
    std::uint64_t connectMs = static_cast<std::uint64_t>(mail.relayTimeouts.connect.count());
    std::uint64_t stallSeconds = static_cast<std::uint64_t>(mail.relayTimeouts.stall.count());
    std::uint64_t totalSeconds = static_cast<std::uint64_t>(mail.relayTimeouts.total.count());
    std::uint64_t retrySeconds = static_cast<std::uint64_t>(mail.queue.firstRetry.count());
    std::uint64_t giveUpHours = static_cast<std::uint64_t>(mail.queue.giveUpAfter.count() / 3600);
    std::uint64_t keepDays = static_cast<std::uint64_t>(mail.queue.keepFor.count() / 86400);
    number("mail-mib-per-day", 0, 1'000'000, mibPerDay);
    number("smtp-connect-timeout-ms", 1, 600'000, connectMs);
    number("smtp-stall-seconds", 1, 3600, stallSeconds);
    number("smtp-timeout-seconds", 1, 86'400, totalSeconds);
    number("mail-retry-seconds", 1, 86'400, retrySeconds);
    number("mail-give-up-hours", 1, 8760, giveUpHours);
    number("mail-keep-days", 1, 3650, keepDays);
    mail.bytesPerDay = mibPerDay << 20;
    mail.relayTimeouts.connect = std::chrono::milliseconds(connectMs);
    mail.relayTimeouts.stall = std::chrono::seconds(stallSeconds);
    mail.relayTimeouts.total = std::chrono::seconds(totalSeconds);
    // Only the first retry can be chosen; longestRetry is not read from the options and keeps its
    // default of 3600 seconds.
    mail.queue.firstRetry = std::chrono::seconds(retrySeconds);
    mail.queue.giveUpAfter = std::chrono::hours(giveUpHours);
    mail.queue.keepFor = std::chrono::hours(24 * keepDays);
    if (parsed.error.empty() && args.has("verification-hours")) {
        const std::string text = args.get("verification-hours");
        bool ok = !text.empty() && text.size() <= 5;
        for (const char c : text)
            ok = ok && c >= '0' && c <= '9';
        // The five-digit limit above keeps stoul in range. 8760 hours are 365 days.
        if (ok && std::stoul(text) >= 1 && std::stoul(text) <= 8760)
            mail.verificationLifetime = std::chrono::hours(std::stoul(text));
        else
            parsed.error = "--verification-hours needs a number from 1 to 8760";
    }
    if (parsed.error.empty() && args.has("public-url")) {
        const auto url = publicUrl(args.get("public-url"));
        if (url)
            mail.publicUrl = *url;
        else
            parsed.error = "--public-url needs an http:// or https:// address without spaces, quotes or a query";
    }
    if (parsed.error.empty() && args.has("smtp")) {
        // Only the scheme is checked, in lower case. An empty value is refused too: leaving the
        // option out is the way to have no relay, since an empty smtpUrl means that messages stay
        // in the outbox.
        mail.smtpUrl = args.get("smtp");
        if (!mail.smtpUrl.starts_with("smtp://") && !mail.smtpUrl.starts_with("smtps://"))
            parsed.error = "--smtp needs a URL that starts with smtp:// or smtps://";
    }
    return parsed;
}

int serve(const Arguments& args)
{
    const std::string host = args.get("host", "127.0.0.1");
    int port = 8710;
    if (args.has("port")) {
        const std::string text = args.get("port");
        std::size_t used = 0;
        try {
            // used receives how many characters were read, so "80x" gives 2 of 3 and is refused
            // below. Text that is no number, or one too large for int, throws and leaves used at
            // 0; empty text needs its own check there because 0 would equal its size.
            port = std::stoi(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (text.empty() || used != text.size() || port < 0 || port > 65535)
            return usageError("--port needs a number from 0 to 65535");
    }
    // Both sets of options are converted before the data folder is opened, so a mistyped value
    // ends the command without creating or changing anything on disk.
    const LimitOptions options = limitOptions(args);
    if (!options.error.empty())
        return usageError(options.error);
    const MailOptions mail = mailOptions(args);
    if (!mail.error.empty())
        return usageError(mail.error);
    // Done before the server listens, so the chosen hash settings are in place for the first
    // request.
    configurePasswordHashing(options.limits.hashing);
    Service service(args.get("data"));
    if (args.has("free-bytes-file"))
        service.folder.readFreeBytesFrom(args.get("free-bytes-file"));
    // Only now, before the server writes anything: a killed server's half-written uploads.
    if (const std::size_t swept = service.folder.sweepIncompleteUploads())
        std::cerr << "removed " << swept << " incomplete upload file(s)\n";

    // A client that goes away while its reply is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread,
    // including the server's workers started later, has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the one that starts it, so this must come before
    // setUpService, the stopper and the listening loop. In a thread that left them unblocked, a
    // signal would take its default action and kill the process instead of reaching sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Created after service, so it is destroyed before the folder and the database.
    BoundedServer server(options.limits.connections);
    // Kept apart because port is overwritten with the result: the bound port, which is the picked
    // one when 0 was asked for, or a negative number on failure, when the message still needs the
    // wanted one.
    const int wanted = port;
    port = server.bindTo(host, wanted);
    if (port < 0)
        return fail(wanted == 0 ? "cannot listen on " + host : "cannot listen on " + host + ":" + std::to_string(wanted));
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    // Bound first, so that a picked port is known to the links that verify addresses.
    MailSettings mailSettings = mail.settings;
    if (!args.has("public-url"))
        mailSettings.publicUrl = "http://" + shownHost + ":" + std::to_string(port) + "/";
    setUpService(server, service.folder, *service.database, options.limits, mailSettings);
    std::printf("listening on http://%s:%d/\n", shownHost.c_str(), port);
    // Standard output is buffered in blocks when it is a pipe or a file, so without the flush a
    // program waiting for this line would not see it while the server runs.
    std::fflush(stdout);

    std::mutex mutex;
    std::condition_variable finished;
    // These two flags are the handshake between this thread and the stopper, and both are read and
    // written only under mutex. signalled says the stopper has got past sigwait, listenReturned
    // that it may end.
    bool listenReturned = false;
    bool signalled = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // A signal can come before the server loop runs; stop() only acts on a running server.
        std::unique_lock lock(mutex);
        signalled = true;
        while (!listenReturned) {
            server.stop();
            // The wait gives up the mutex, which lets this function set listenReturned after the
            // loop has ended. The 20 ms limit makes stop() be tried again if the earlier call came
            // too soon to have an effect.
            finished.wait_for(lock, std::chrono::milliseconds(20));
        }
    });

    const bool ok = server.listen_after_bind();
    bool wakeStopper = false;
    {
        std::lock_guard lock(mutex);
        listenReturned = true;
        // Read under the same lock that sets listenReturned. If a signal has arrived but the
        // stopper has not locked the mutex yet, this is true and a second SIGTERM is sent; being
        // blocked, it just stays pending while the stopper finds listenReturned set and ends.
        wakeStopper = !signalled;
    }
    finished.notify_all();
    // The server ended on its own: the stopper is still waiting for a signal.
    if (wakeStopper)
        pthread_kill(stopper.native_handle(), SIGTERM);
    // Must happen before this function returns: the stopper uses the mutex, the flags and the
    // server by reference, and destroying a std::thread that was not joined terminates the
    // process.
    stopper.join();
    return ok ? 0 : fail("the server stopped with an error");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usageError("a command is required");
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << usage;
        return 0;
    }
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        return fail("libsodium cannot be initialised");
    // Before any thread starts: curl's global set-up is not thread-safe.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return fail("libcurl cannot be initialised");

    // Exceptions from opening the folder, the database or a command become one line on standard
    // error and exit status 1. Each branch returns, so the code after the block is reached only by
    // a command that matched none of them.
    try {
        if (command == "serve") {
            std::set<std::string> allowed = {"data", "host", "port"};
            allowed.insert(limitOptionNames.begin(), limitOptionNames.end());
            allowed.insert(mailOptionNames.begin(), mailOptionNames.end());
            allowed.insert("free-bytes-file");
            const Arguments parsed = parseArguments(args, allowed, {"data"});
            return parsed.error.empty() ? serve(parsed) : usageError(parsed.error);
        }
        if (command == "set-admin") {
            // The first set holds the names that are allowed, the second those that are required.
            const Arguments parsed = parseArguments(args, {"data", "user"}, {"data", "user"});
            return parsed.error.empty() ? setAdmin(parsed) : usageError(parsed.error);
        }
        if (command == "publish-notice") {
            const Arguments parsed = parseArguments(args, {"data", "heading", "body"}, {"data", "heading", "body"});
            return parsed.error.empty() ? publishNotice(parsed) : usageError(parsed.error);
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return usageError("unknown command '" + command + "'");
}
