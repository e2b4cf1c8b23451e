// bench_server_load: the stand-in service under load, and the attacks it must refuse. Starts its
// own brellow-server on a throw-away data folder and prints figures; not a test.
//
//   bench_server_load BUILD/server/brellow-server [--seconds 60] [--clients 50] [--slow 70] ...
//
//  mixed       --clients parallel clients sending every request the app makes, as it sends them
//              (its headers, kept-alive connections, right passwords, valid uploads), for
//              --seconds: the server's peak resident memory and each endpoint's reply times.
//  brokers     10, then 50 brokers e-mailing quotes as the app does (company details, record, the
//              two copies, each signed in) for --broker-seconds: failed requests, p99, peak RSS.
//  contention  16 clients signing in to one account, then 9 clients registering fresh addresses,
//              for --contention-seconds while a second broker e-mails quotes: its figures.
//  cheap       the settings download and a notice on one kept-alive connection: p50, and the
//              server's CPU time per settings download.
//  listing     --listing maximum-size quotes listed: peak RSS growth; as many ordinary quotes
//              listed as the app asks: time to the last byte.
//  relay       the relay silent for --relay-silence s with 70 mails queued: the settings download
//              and sign-in meanwhile; each message stored once after the relay recovers.
//  slow        --slow clients from one address sending one header line every 2 s (and
//              reconnecting when cut off), while one probe from another asks for the settings
//              file every 100 ms: the probe's slowest reply.
//  attacks     a 1 GB chunked POST, 200 password checks at once, 100 logo uploads of 8 MB,
//              half-written uploads left by a killed server, an opened-up data folder.
// --only a,b runs those scenarios; each starts its own server on a fresh data folder. All clients
// come from 127.0.0.1, so the per-address, per-account and per-hour limits are raised except
// where measured. Durations are parameters so that a short run is possible.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sqlite3.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The environment of this process, handed to posix_spawn so that the server runs with the same
// variables as the bench.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Spliced between single quotes into the shell command of setAdmin, so it must not contain a
// single quote. mixedLoad sends the same text with its settings uploads.
const std::string adminPassword = "bench-admin-password";
// The length is given so the string holds exactly these four bytes. The uploads put them in front
// of filler: the body opens like a JPEG but is not a picture that could be decoded.
const std::string jpegHead = std::string("\xFF\xD8\xFF\xE0", 4);

double msSince(Clock::time_point start)
{
    // The double keeps fractions of a millisecond, and the steady clock keeps a change of the wall
    // clock during a run out of the figures.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads one field of the kernel's status text for the process. A line such as "VmRSS:   51200 kB"
// gives 51200, since atol skips the blanks and stops at the unit. The result is -1 once the
// process is gone or when the field is not listed.
long residentKiB(pid_t pid, const char* field = "VmRSS:")
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// The server's peak resident memory while sampled, every 50 ms.
class MemoryWatch
{
public:
    // Sampling begins on construction and runs on a thread of its own, so the watched work needs
    // no calls in between. A peak shorter than the sampling interval can fall between two samples.
    explicit MemoryWatch(pid_t pid) : m_pid(pid), m_thread([this] { run(); }) {}
    ~MemoryWatch() { stop(); }
    // Ends the sampling and gives the peak in KiB. It may be called more than once: the join
    // happens the first time, and the destructor's later call finds nothing to join.
    long stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }

private:
    void run()
    {
        while (!m_done) {
            // The peak starts at 0, so the -1 of a process that has gone never lowers or replaces
            // it. Only this thread writes the value; the atomic is for the reader in stop().
            m_peak = std::max(m_peak.load(), residentKiB(m_pid));
            std::this_thread::sleep_for(50ms);
        }
    }
    pid_t m_pid;
    std::atomic<bool> m_done = false;
    std::atomic<long> m_peak = 0;
    // Must stay the last member. Members are initialised in the order of declaration, and the
    // thread reads the pid, the flag and the peak as soon as it starts.
    std::thread m_thread;
};

// Builds 32 random hex digits with dashes before digits 8, 12, 16 and 20, which gives groups of
// 8-4-4-4-12 and 36 characters in all. The caller's generator decides the value, so a fixed seed
// gives the same identifiers in every run.
std::string identifier(std::mt19937_64& random)
{
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            id += '-';
        id += hex[random() % 16];
    }
    return id;
}

// One brellow-server process and the data folder it works on. Nothing here ends the process on
// destruction: whoever calls start() must call stop(), as main does on both of its ways out. main
// fills the struct by position, so the order of the members matters.
struct Server
{
    std::string program;
    fs::path data;
    // 0 while no server runs; stop() relies on that.
    pid_t pid = 0;
    // Chosen anew at every start. A client made before a restart keeps the old port and has to be
    // made again.
    int port = 0;
    std::vector<std::string> options;  // of the last start

    void setAdmin() const
    {
        // The password goes in through standard input. It and both paths stand in single quotes
        // for the shell, so none of them may contain one.
        const std::string command = "printf '%s\\n' '" + adminPassword + "' | '" + program + "' set-admin --data '"
                                    + data.string() + "' --user admin > /dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("set-admin failed");
    }

    // Starts the server on a free port and returns once it has announced that port, so a caller
    // can connect at once. The options are kept for a later restart with the same ones.
    void start(std::vector<std::string> startOptions)
    {
        options = startOptions;
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        // Port 0 lets the system pick a free port, which is then read from the server's first line
        // of output.
        std::vector<std::string> args = {program, "serve", "--data", data.string(), "--port", "0"};
        args.insert(args.end(), startOptions.begin(), startOptions.end());
        // These pointers lead into the strings of args, which must neither grow nor go away before
        // posix_spawn has been called.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        // The argument array ends with a null pointer; posix_spawn finds its length by it.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The log lies beside the data folder, not in it. The scenarios' data folders share one
        // parent, so their servers append to one log, which outlives a change of folder.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (data.parent_path() / "server.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its copy of the write end. Otherwise a server that dies before
        // printing its line would leave the read below waiting for ever instead of meeting the end
        // of the pipe.
        close(out[1]);
        std::string line;
        char c;
        // Read byte by byte up to the first line break. If the server exits early, the loop ends
        // with whatever it printed, and the check below rejects that text and puts it in the
        // error.
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("the server did not start: " + line);
        port = std::atoi(line.c_str() + colon + 1);
    }

    // Signals the server and waits until it has exited, so afterwards its database and files can
    // be changed without it running. A second call does nothing because pid is back at 0.
    void stop(int signal = SIGTERM)
    {
        if (pid <= 0)
            return;
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }

    // A new client with a connection of its own, for the port of the current start. The generous
    // time-outs let a slow answer be measured as slow before it counts as no answer.
    std::unique_ptr<httplib::Client> client() const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        c->set_connection_timeout(10);
        c->set_read_timeout(60);
        c->set_write_timeout(60);
        return c;
    }
};

// A connection to the server on loopback, from the address given (another loopback address stands
// for another client).
int connectTo(int port, const char* from = nullptr)
{
    // The caller owns the returned descriptor and closes it; -1 means no connection, with nothing
    // left to close.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
        // The port stays 0 from the initialisation, so the system picks a free source port and
        // many connections can come from one address.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reply times and status counts by endpoint, shared by the client threads of a scenario. add() and
// fail() take the lock; the functions that print and total do not, so they may run only after
// those threads have been joined.
struct Timings
{
    std::mutex mutex;
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, std::map<int, long>> statuses;
    // Requests that got no reply at all. They have neither a time nor a status, so they appear in
    // neither map.
    long failures = 0;

    void add(const std::string& kind, double value, int status)
    {
        std::lock_guard lock(mutex);
        ms[kind].push_back(value);
        ++statuses[kind][status];
    }
    void fail()
    {
        std::lock_guard lock(mutex);
        ++failures;
    }
};

// Works on its own copy, so the caller's order stays. The index is p times the count, cut to a
// whole number: 3 values at 0.5 give index 1, the median, and 50 values at 0.99 give 49, the
// largest. No values give 0, and the upper bound keeps p = 1 inside the list.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// The headers the app's network stack sends with every request; its connections are kept alive.
const httplib::Headers appHeaders = {
    {"Accept-Encoding", "gzip, deflate, br"}, {"Accept-Language", "en-US,*"}, {"User-Agent", "Mozilla/5.0"}};

// Each client thread makes its own, which gives it its own kept-alive connection. Without
// TCP_NODELAY, small requests could be held back by the network stack and the wait would show up
// as server time.
std::unique_ptr<httplib::Client> appClient(const Server& server)
{
    auto client = server.client();
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_default_headers(appHeaders);
    return client;
}

// The app's cache-busting query: the time the request is made.
std::string busted(const std::string& path)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return path + "?" + std::to_string(ms);
}

// Shared by the accounts registered here. largeListings also spells it out by hand in form
// encoding, so a change has to be made in both places.
const std::string benchPassword = "bench password";

// Only the address differs between registrations; the other fields are short filler. brokerUnder's
// pressure and the mixed load use the same form.
httplib::Params registrationForm(const std::string& email)
{
    return {{"Name", "Ann"},  {"Password", benchPassword}, {"Company", "Co"}, {"Address", "1 St"},
            {"City", "C"},    {"State", "S"},              {"Zip", "1"},      {"Phone", "1"},
            {"Email", email}, {"Country", "X"}};
}

// Registers the address, again after a busy answer; true once it has an account.
bool registerBroker(const Server& server, const std::string& email)
{
    auto client = appClient(server);
    // Up to 60 tries with a pause of 1 s after a 503 and 200 ms after anything else, so giving up
    // takes at least 12 s. "Exists" counts as success, which covers an account created by an
    // earlier try whose answer was lost.
    for (int attempt = 0; attempt < 60; ++attempt) {
        const auto res = client->Post(busted("/writeCompany.php"), registrationForm(email));
        if (res && res->status == 200 && (res->body == "Success" || res->body == "Exists"))
            return true;
        std::this_thread::sleep_for(res && res->status == 503 ? 1s : 200ms);
    }
    return false;
}

const std::vector<std::string> quoteFields = {
    "ProjectType", "Colors",      "PaperStock", "FinishedSize", "TrimAndBleedNeeded", "AdditionalOperations",
    "Coating",     "ApplyToAll",  "Quantity",   "Pages",        "NumberUp",           "NumberOfSheets",
    "QuotedPrice", "PriceToBill", "MarkUp",     "BrokerEmail",  "BrokersCustomerEmail"};

// Takes the form by value, so the caller's form stays without credentials and can be sent again.
// The parameters are a multimap: emplace adds a field and does not replace one of the same name.
httplib::Params withCredentials(httplib::Params form, const std::string& email)
{
    form.emplace("emailToCheck", email);
    form.emplace("passToCheck", benchPassword);
    return form;
}

// A quote document about the size the app makes.
const std::string quoteHtml = [] {
    // Whole rows are added until the text has reached 8000 bytes, so the document ends slightly
    // above that size.
    std::string html = "<html><body><div>Quote # 1000<br>";
    while (html.size() < 8000)
        html += "<tr><td>Flat sheet, 4/4, 170 g gloss, A4</td><td>$217.00</td></tr>";
    return html + "</div></body></html>";
}();

// One quote e-mailed as the app does it: the company details, the record, then the customer's and
// the broker's copies, each request signed in, a busy answer tried once more. Each request's time and status goes to timings
// under its endpoint; false when one failed.
bool emailQuote(httplib::Client& client, const std::string& email, Timings& timings)
{
    // A failed request makes the result false but does not end the sequence, with one exception:
    // without a quote number the two copies are not sent.
    bool ok = true;
    const auto timed = [&](const std::string& kind, const std::string& path, const httplib::Params& form) {
        // Taken once, before the first try, so that the wait for a busy server counts in the time
        // recorded.
        const auto start = Clock::now();
        auto res = client.Post(busted(path), withCredentials(form, email));
        // The app tries a busy answer once more after its Retry-After; the time counts from the first.
        if (res && res->status == 503 && res->has_header("Retry-After")) {
            // Retry-After is read as seconds and held between 0 and 5. "120" waits 5 s, and a
            // value that is not a number reads as 0 and is tried again at once.
            std::this_thread::sleep_for(std::chrono::seconds(std::clamp(std::atoi(res->get_header_value("Retry-After").c_str()), 0, 5)));
            res = client.Post(busted(path), withCredentials(form, email));
        }
        if (!res) {
            timings.fail();
            ok = false;
            return std::string();
        }
        // One entry per request, with the status of the last try: a 503 followed by a 200 is
        // recorded as a 200 with a long time.
        timings.add(kind, msSince(start), res->status);
        ok = ok && res->status / 100 == 2;
        // The body is handed back only for a 2xx answer (204 / 100 is 2, 404 / 100 is 4). An empty
        // string therefore stands for a failure as well as for an empty reply.
        return res->status / 100 == 2 ? res->body : std::string();
    };
    timed("company details", "/writeCompany.php",
          {{"Company", "Co"}, {"Address", "1 St"}, {"City", "C"}, {"State", "S"}, {"Zip", "1"}, {"Phone", "1"},
           {"Email", email}, {"Country", "X"}});
    httplib::Params record;
    // Every field must be present, so those without a meaning here get "1". The two addresses are
    // set apart because the record belongs to a broker and a customer.
    for (const std::string& name : quoteFields)
        record.emplace(name, name == "BrokerEmail" ? email : name == "BrokersCustomerEmail" ? "cust@bench.example" : "1");
    const std::string number = timed("quote record", "/writeQuote.php", record);
    // Reached after a refused or unanswered record, and also after a 2xx answer with an empty
    // body.
    if (number.empty())
        return false;
    timed("customer's copy", "/emailer/newemailer.php",
          {{"myText", quoteHtml}, {"myEmail", "cust@bench.example"}, {"myFromEmail", email}, {"myCCEmail", email}});
    timed("broker's copy", "/emailer/newemailer.php",
          {{"myText", quoteHtml}, {"myEmail", email}, {"myFromEmail", "support@shop.invalid"}, {"myCCEmail", ""}});
    return ok;
}

// Goes by the endpoints that have at least one time. Requests without a reply are not shown here;
// they are part of the callers' summary lines.
void printEndpoints(Timings& timings)
{
    for (const auto& [kind, values] : timings.ms) {
        long failed = 0;
        for (const auto& [status, count] : timings.statuses[kind])
            failed += status / 100 == 2 ? 0 : count;
        std::printf("  %-16s %7zu replies, %ld not 2xx, p50 %7.1f ms, p99 %7.1f ms, statuses", kind.c_str(),
                    values.size(), failed, percentile(values, 0.5), percentile(values, 0.99));
        for (const auto& [status, count] : timings.statuses[kind])
            std::printf(" %d x%ld", status, count);
        std::printf("\n");
    }
}

// A run's figures over its endpoints together. failed can exceed replies, since it also counts
// requests that got none.
struct Totals
{
    long replies = 0;
    long failed = 0;  // no reply, or not 2xx
    double p99 = 0;
};

Totals totals(Timings& timings)
{
    Totals t;
    std::vector<double> all;
    for (const auto& [kind, values] : timings.ms) {
        // The times are pooled before the percentile is taken. An average of the endpoints' own
        // p99 values would give a rare endpoint the weight of a frequent one.
        all.insert(all.end(), values.begin(), values.end());
        for (const auto& [status, count] : timings.statuses[kind])
            t.failed += status / 100 == 2 ? 0 : count;
    }
    t.replies = static_cast<long>(all.size());
    t.failed += timings.failures;
    t.p99 = percentile(all, 0.99);
    return t;
}

// Brokers e-mailing quotes back to back, each on its own kept-alive connection.
void brokersEmailing(const Server& server, int brokers, int seconds)
{
    // Registration is done before the clock and the memory watch start, so the run holds e-mailing
    // alone and the "before" figure already includes what registering took.
    for (int n = 0; n < brokers; ++n)
        if (!registerBroker(server, "broker" + std::to_string(n) + "@bench.example"))
            throw std::runtime_error("cannot register the brokers");
    Timings timings;
    std::atomic<long> quotes = 0;
    MemoryWatch memory(server.pid);
    const long before = residentKiB(server.pid);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int n = 0; n < brokers; ++n)
        threads.emplace_back([&, n] {
            auto client = appClient(server);
            const std::string email = "broker" + std::to_string(n) + "@bench.example";
            // The time is checked between quotes, so a quote begun just before the end is still
            // finished and counted.
            while (Clock::now() < end)
                quotes += emailQuote(*client, email, timings) ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();
    const long peak = memory.stop();
    const Totals t = totals(timings);
    std::printf("%d brokers e-mailing quotes for %d s: %ld quotes with both copies, %ld requests, %ld failed (goal 0), "
                "p99 %.1f ms (goal under 100 ms); server RSS %.1f MB before, %.1f MB peak (goal under 150 MB)\n",
                brokers, seconds, quotes.load(), t.replies, t.failed, t.p99, before / 1024.0, peak / 1024.0);
    printEndpoints(timings);
}

// One broker e-mailing quotes while others keep the service busy; its figures.
template <typename Pressure>
void brokerUnder(const Server& server, const char* what, int clients, int seconds, Pressure pressure)
{
    // The measured broker is registered before the pressure begins, while the server is still
    // quiet.
    if (!registerBroker(server, "second@bench.example"))
        throw std::runtime_error("cannot register the second broker");
    std::atomic<bool> done = false;
    std::atomic<long> pressed = 0;
    std::vector<std::thread> threads;
    // The pressure callable is shared by these threads and called from them at the same time, so
    // it must not change state without protection. It gets the thread's own client, the thread's
    // number and a running count.
    for (int n = 0; n < clients; ++n)
        threads.emplace_back([&, n] {
            auto client = appClient(server);
            for (long k = 0; !done; ++k) {
                // The answer is not looked at: refusals are allowed for the pressing clients, and
                // the printed count is of requests sent, not of successes.
                pressure(*client, n, k);
                ++pressed;
            }
        });
    // Holds the second broker's requests alone; the pressing clients do not write to it.
    Timings timings;
    long quotes = 0;
    auto client = appClient(server);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end)
        quotes += emailQuote(*client, "second@bench.example", timings) ? 1 : 0;
    // The flag is set only after the measuring has ended, so the pressure lasts through the last
    // quote. Each pressing client finishes the request it is in before it leaves.
    done = true;
    for (auto& thread : threads)
        thread.join();
    const Totals t = totals(timings);
    std::printf("%d clients %s (%ld requests) for %d s, a second broker e-mailing quotes: %ld quotes, %ld requests, "
                "%ld not answered 2xx (goal 0), p99 %.1f ms (goal under 100 ms)\n",
                clients, what, pressed.load(), seconds, quotes, t.replies, t.failed, t.p99);
    printEndpoints(timings);
}

void oneAccountHammered(const Server& server, int seconds)
{
    if (!registerBroker(server, "hammered@bench.example"))
        throw std::runtime_error("cannot register the hammered account");
    // The 16 clients send the right password of one account, so what they compete for is
    // successful sign-ins and not the handling of wrong ones.
    brokerUnder(server, "signing in to one account", 16, seconds, [](httplib::Client& client, int, long) {
        client.Post(busted("/customerAuth.php"),
                    withCredentials({}, "hammered@bench.example"));
    });
}

void freshRegistrations(const Server& server, int seconds)
{
    brokerUnder(server, "registering fresh addresses", 9, seconds, [](httplib::Client& client, int n, long k) {
        client.Post(busted("/writeCompany.php"),
                    registrationForm("fresh" + std::to_string(n) + "-" + std::to_string(k) + "@bench.example"));
    });
}

// An SMTP relay on loopback that takes every message and, while silent, answers nothing after
// the message's end until the silence is over. Counts the copies it stored of each Message-ID.
class SilentRelay
{
public:
    SilentRelay()
    {
        // The address is bound with port 0, so the system picks one; getsockname reads it back.
        // The port is set before the accepting thread starts, and the caller can use it as soon as
        // construction is done.
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listener, 256) != 0)
            throw std::runtime_error("the relay cannot listen");
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~SilentRelay()
    {
        // The order matters. shutdown wakes the accept that may be waiting, and the accepting
        // thread is joined before the sessions are walked, because it is the one that adds to
        // their list. Sessions notice the flag within their poll or their silent wait.
        m_done = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_acceptor.join();
        for (auto& thread : m_sessions)
            thread.join();
    }
    // Sets the end of the silence, counted from now. A second call replaces the first and does not
    // add to it.
    void silentFor(std::chrono::seconds time) { m_silentUntil = Clock::now() + time; }
    // Distinct messages stored, and every copy stored.
    std::pair<long, long> stored()
    {
        // Sessions may be storing while this is read, hence the lock. More copies than distinct
        // messages means that some message was delivered more than once.
        std::lock_guard lock(m_mutex);
        long copies = 0;
        for (const auto& [id, count] : m_copies)
            copies += count;
        return {static_cast<long>(m_copies.size()), copies};
    }
    int port = 0;

private:
    void acceptLoop()
    {
        while (!m_done) {
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            // The lock guards the list of threads as well as the counts. The handles stay in the
            // list until destruction, where they are joined.
            std::lock_guard lock(m_mutex);
            m_sessions.emplace_back([this, fd] { session(fd); });
        }
    }
    void session(int fd)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, so a sender that
        // has hung up does not end the bench by a signal.
        const auto say = [fd](const std::string& line) { send(fd, line.data(), line.size(), MSG_NOSIGNAL); };
        say("220 bench relay\r\n");
        // Carries text over from one read to the next. A command or a message may arrive in
        // pieces, and one read may hold several, so the inner loop takes out whole items and
        // leaves the rest.
        std::string buffer;
        bool inData = false;
        char chunk[65536];
        while (!m_done) {
            pollfd entry{fd, POLLIN, 0};
            // The short wait lets an idle session see m_done; a plain blocking read would keep the
            // destructor waiting for the other side.
            if (poll(&entry, 1, 200) <= 0)
                continue;
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            for (;;) {
                if (inData) {
                    // A message ends with a line holding a single dot. The five characters of that
                    // mark are removed with the message, so the next command starts at the front
                    // of the buffer.
                    const auto end = buffer.find("\r\n.\r\n");
                    if (end == std::string::npos)
                        break;
                    const std::string message = buffer.substr(0, end);
                    buffer.erase(0, end + 5);
                    inData = false;
                    std::string id;
                    // The header name with its colon and blank is 12 characters, so "Message-ID:
                    // <a@b>" gives "<a@b>". Messages without the header share the empty key and
                    // count as copies of one message.
                    if (const auto at = message.find("Message-ID: "); at != std::string::npos)
                        id = message.substr(at + 12, message.find("\r\n", at) - at - 12);
                    {
                        std::lock_guard lock(m_mutex);
                        // Counted before the answer is held back. A sender that gives up during
                        // the silence and sends the message again therefore shows up as a second
                        // copy.
                        ++m_copies[id];
                    }
                    // Waits in steps of 100 ms so that destruction during a long silence is not
                    // held up until its end.
                    while (!m_done && Clock::now() < m_silentUntil.load())
                        std::this_thread::sleep_for(100ms);
                    say("250 stored\r\n");
                    continue;
                }
                const auto end = buffer.find("\r\n");
                if (end == std::string::npos)
                    break;
                // The first four letters are enough to tell commands apart, and raising them to
                // capitals accepts "data" as well as "DATA". A line shorter than four characters
                // is taken as it is.
                std::string verb = buffer.substr(0, std::min<std::size_t>(4, end));
                for (char& c : verb)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                buffer.erase(0, end + 2);
                if (verb == "DATA") {
                    inData = true;
                    say("354 go on\r\n");
                } else if (verb == "QUIT") {
                    say("221 bye\r\n");
                    close(fd);
                    return;
                } else {
                    // Everything but DATA and QUIT is agreed to, including sender and recipient
                    // lines, so no message is refused for what it says.
                    say("250 ok\r\n");
                }
            }
        }
        close(fd);
    }
    int m_listener = -1;
    std::atomic<bool> m_done = false;
    // Written by the scenario's thread and read by the sessions, so it is atomic. The initial
    // value is the clock's epoch, which lies in the past: the relay answers at once until
    // silentFor is called.
    std::atomic<Clock::time_point> m_silentUntil{Clock::time_point{}};
    std::mutex m_mutex;
    std::map<std::string, long> m_copies;
    std::thread m_acceptor;
    std::vector<std::thread> m_sessions;
};

// The relay silent for silence seconds with mails queued: the settings download and a sign-in
// keep being probed; afterwards, how many of the messages the relay stored and how often. Needs
// a server that queues its mail (a delivery thread with its own time-outs): one that hands each
// message to the relay within the request holds a worker per message instead.
void stalledRelay(Server& server, int silence, int mails)
{
    // Created before the server is restarted, because its port goes into the server's options.
    SilentRelay relay;
    server.stop();
    std::vector<std::string> options = server.options;
    options.insert(options.end(), {"--smtp", "smtp://127.0.0.1:" + std::to_string(relay.port)});
    server.start(options);
    if (!registerBroker(server, "relay@bench.example"))
        throw std::runtime_error("cannot register the relay broker");
    // Starts after registration, so the account is set up while the relay still answers.
    relay.silentFor(std::chrono::seconds(silence));
    const auto silenceEnd = Clock::now() + std::chrono::seconds(silence);
    std::atomic<long> accepted = 0;
    std::atomic<long> refused = 0;
    std::vector<std::thread> senders;
    for (int n = 0; n < mails; ++n)
        senders.emplace_back([&, n] {
            auto client = appClient(server);
            // Longer than the silence. A server that answers only after the relay does is then
            // seen as slow in accepting, not as having refused.
            client->set_read_timeout(silence + 60);
            // A busy answer is tried again after a second, up to 30 times; a mail still turned
            // away then counts as refused. Any other answer, or none, settles the mail at once.
            for (int attempt = 0; attempt < 30; ++attempt) {
                const auto res = client->Post(busted("/emailer/newemailer.php"),
                                              withCredentials({{"myText", quoteHtml + std::to_string(n)},
                                                               {"myEmail", "cust@bench.example"},
                                                               {"myFromEmail", "relay@bench.example"},
                                                               {"myCCEmail", ""}},
                                                              "relay@bench.example"));
                if (res && res->status == 503) {
                    std::this_thread::sleep_for(1s);
                    continue;
                }
                // 202: queued for the relay.
                (res && res->status / 100 == 2 ? accepted : refused)++;
                // Each sender adds exactly one to either count, so the two sum to the number of
                // mails once the threads are joined.
                return;
            }
            ++refused;
        });
    std::vector<double> settings;
    std::vector<double> signIns;
    long unanswered = 0;
    // Probing goes on for 10 s past the silence, so the moment when the held mail starts to move
    // is covered too.
    while (Clock::now() < silenceEnd + 10s) {
        // A new client in every round has to open a connection, so the probe also notices when the
        // server no longer takes new ones.
        auto client = appClient(server);
        client->set_read_timeout(5);
        auto start = Clock::now();
        const auto got = client->Get(busted("/settings/settings.xml"));
        if (got && got->status == 200)
            settings.push_back(msSince(start));
        else
            ++unanswered;
        start = Clock::now();
        const auto signedIn = client->Post(busted("/customerAuth.php"), withCredentials({}, "relay@bench.example"));
        if (signedIn && signedIn->status == 200)
            signIns.push_back(msSince(start));
        else
            ++unanswered;
        std::this_thread::sleep_for(250ms);
    }
    for (auto& thread : senders)
        thread.join();
    // Delivery after the relay is back: wait until every accepted message is there, at most a minute.
    const auto wait = Clock::now() + 60s;
    while (Clock::now() < wait && relay.stored().first < accepted)
        std::this_thread::sleep_for(250ms);
    // Gives late repeats time to arrive. The wait above ends as soon as enough distinct messages
    // are there, which says nothing yet about second copies.
    std::this_thread::sleep_for(2s);
    const auto [distinct, copies] = relay.stored();
    const auto slowest = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("relay silent for %d s with %d mails sent: %ld accepted, %ld refused; probes %zu settings downloads "
                "(slowest %.0f ms), %zu sign-ins (slowest %.0f ms), %ld not answered in 5 s (goal: all within 1 s); "
                "the relay stored %ld distinct messages in %ld copies (goal: each accepted one exactly once)\n",
                silence, mails, accepted.load(), refused.load(), settings.size(), slowest(settings), signIns.size(),
                slowest(signIns), unanswered, distinct, copies);
    server.stop();
    server.start(server.options);
}

// Fills the account's quotes straight into the stopped server's database: count copies of one
// record whose every text field holds value.
void fillQuotes(const Server& server, const std::string& email, int count, const std::string& value)
{
    // The server must be stopped and the account registered. Each row goes in directly, without a
    // request for each quote, which is what makes listings of ten thousand quotes quick to
    // prepare.
    sqlite3* db = nullptr;
    if (sqlite3_open((server.data / "brellow.sqlite").c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the database");
    // Prepares a statement and calls each for every row of its result. The statement is finalised
    // before the outcome is checked, so an error while stepping does not leave it open.
    const auto query = [db](const std::string& sql, auto each) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            each(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    };
    // Stays -1 when no account has the address; the check before the insert turns that into an
    // error.
    long long account = -1;
    query("SELECT id FROM accounts WHERE email = '" + email + "'",
          [&](sqlite3_stmt* s) { account = sqlite3_column_int64(s, 0); });
    long long next = 1000;
    // Numbers continue after the highest one present, so a second fill does not collide with the
    // first. On an empty table max gives NULL and coalesce 1000: filling 10000 quotes takes 1000
    // to 10999, and the next fill starts at 11000.
    query("SELECT coalesce(max(number) + 1, 1000) FROM quotes", [&](sqlite3_stmt* s) { next = sqlite3_column_int64(s, 0); });
    std::string columns = "number, account_id";
    std::string values = "?1 + i, ?2";
    query("PRAGMA table_info(quotes)", [&](sqlite3_stmt* s) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        // In table_info, column 3 is the NOT NULL mark and column 4 the default. Only text columns
        // that must have a value and have no default are filled; the others are left to the table.
        // Reading the columns here saves keeping a list of them in step with the schema.
        const bool required = sqlite3_column_int(s, 3) != 0 && sqlite3_column_type(s, 4) == SQLITE_NULL;
        if (name != "number" && name != "account_id" && type == "TEXT" && required) {
            columns += ", " + name;
            values += ", ?3";
        }
    });
    sqlite3_stmt* insert = nullptr;
    // The recursive part yields i from 0 to count - 1, and each i becomes one row numbered next +
    // i. The first row comes from the starting SELECT, so a count of 0 would still insert one
    // quote.
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?4) "
                            "INSERT INTO quotes (" + columns + ") SELECT " + values + " FROM n";
    if (account < 0 || sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot fill quotes: ") + sqlite3_errmsg(db));
    sqlite3_bind_int64(insert, 1, next);
    sqlite3_bind_int64(insert, 2, account);
    // SQLITE_TRANSIENT has SQLite take its own copy of the text. One bound value serves all the
    // columns that name ?3.
    sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, count);
    // A single statement is a single transaction: either all the rows are there afterwards or
    // none, and the disk is not synchronised for each row.
    const int rc = sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("cannot fill quotes");
}

// The listing of count maximum-size quotes read without compression, its peak memory; and the
// listing of count ordinary quotes as the app asks for it, its time to the last byte.
void largeListings(Server& server, int count)
{
    registerBroker(server, "large@bench.example");
    registerBroker(server, "ordinary@bench.example");
    // fillQuotes writes to the database file itself, so the server is stopped first and started
    // again with the same options.
    server.stop();
    // Two characters at a time up to 1000, so 500 pairs in each filled field.
    std::string awkward;
    while (awkward.size() < 1000)
        awkward += "-~";
    fillQuotes(server, "large@bench.example", count, awkward);
    fillQuotes(server, "ordinary@bench.example", count, "A4 170 g");
    server.start(server.options);

    // Already form-encoded, since this request is written by hand: %40 is the at sign and + the
    // blank. It has to match the address registered above and benchPassword.
    const std::string form = "emailToCheck=large%40bench.example&passToCheck=bench+password";
    // "Connection: close" lets the reading loop end when the server closes. No Accept-Encoding is
    // sent, which asks for the listing uncompressed.
    const std::string request = "POST " + busted("/returnCustomersQuoteDatabase.php") +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(form.size()) + "\r\n\r\n" + form;
    // A sign-in first: the growth a password check takes on its own (its hash's memory), which the
    // listing's request takes again unless the credentials are known already.
    const long idle = residentKiB(server.pid);
    long signInPeak = 0;
    {
        MemoryWatch memory(server.pid);
        appClient(server)->Post(busted("/customerAuth.php"), withCredentials({}, "large@bench.example"));
        // Leaves the watch time for a few more samples after the reply.
        std::this_thread::sleep_for(200ms);
        signInPeak = memory.stop();
    }
    // A pause before the new baseline, so the sign-in's short-lived memory has a chance to be
    // given back and does not hide part of the listing's growth.
    std::this_thread::sleep_for(1s);
    const long before = residentKiB(server.pid);
    MemoryWatch memory(server.pid);
    const auto start = Clock::now();
    const int fd = connectTo(server.port);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    long long bytes = 0;
    // The reply is read piece by piece and thrown away, so its size does not load the bench. The
    // count includes the reply's headers.
    char buffer[1 << 16];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        bytes += n;
    close(fd);
    const double took = msSince(start);
    const long peak = memory.stop();
    std::printf("listing %d maximum-size quotes (no compression): %.1f MB in %.0f ms; server RSS %.1f MB before, "
                "peak growth %.1f MB (goal under 32 MB; a sign-in alone grows it by %.1f MB)\n",
                count, static_cast<double>(bytes) / 1e6, took, before / 1024.0, (peak - before) / 1024.0,
                (signInPeak - idle) / 1024.0);

    std::vector<double> times;
    std::string encoding;
    std::size_t size = 0;
    // A new client, and so a new connection, for every round; the printed figure is the middle one
    // of the three.
    for (int round = 0; round < 3; ++round) {
        auto client = appClient(server);
        const auto begin = Clock::now();
        const auto res = client->Post(busted("/returnCustomersQuoteDatabase.php"), withCredentials({}, "ordinary@bench.example"));
        times.push_back(msSince(begin));
        if (res) {
            encoding = res->get_header_value("Content-Encoding");
            size = res->body.size();
        }
    }
    std::printf("listing %d ordinary quotes as the app asks (Content-Encoding \"%s\"): %.1f MB, %.0f ms to the last "
                "byte (median of 3; the app's tap-to-list goal is under 400 ms)\n",
                count, encoding.c_str(), static_cast<double>(size) / 1e6, percentile(times, 0.5));
}

// The server's CPU time so far, summed over its threads, in ms.
double serverCpuMs(pid_t pid)
{
    double ns = 0;
    // Every thread has a folder here, and the first number of its schedstat is the time spent on a
    // CPU in nanoseconds. Threads that have ended are no longer listed, so the difference of two
    // calls is meaningful while the same threads live on.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream stat(task.path() / "schedstat");
        double onCpu = 0;
        if (stat >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

// Cheap requests on one kept-alive connection as the app sends them, and the server's CPU per
// settings download.
void cheapRequests(const Server& server)
{
    auto client = appClient(server);
    std::vector<double> settings;
    std::vector<double> notices;
    std::string encoding;
    // Timed one by one for the median. The two kinds alternate on the same connection, so after
    // the first request no connection set-up is in the times.
    for (int n = 0; n < 300; ++n) {
        auto start = Clock::now();
        const auto got = client->Get("/settings/settings.xml", {{"Accept-Encoding", "gzip, deflate, br"}});
        if (got && got->status == 200) {
            settings.push_back(msSince(start));
            encoding = got->get_header_value("Content-Encoding");
        }
        start = Clock::now();
        if (const auto notice = client->Get(busted("/readNotification.php")); notice && notice->status == 200)
            notices.push_back(msSince(start));
    }
    // One download uses too little CPU to measure by itself, so the difference over 2000 is
    // divided: 600 ms in total would be 0.3 ms each. Work that other server threads do meanwhile
    // is included.
    const int downloads = 2000;
    const double cpuBefore = serverCpuMs(server.pid);
    for (int n = 0; n < downloads; ++n)
        client->Get("/settings/settings.xml");
    const double cpu = (serverCpuMs(server.pid) - cpuBefore) / downloads;
    std::printf("cheap requests on one kept-alive connection: settings download p50 %.2f ms (Content-Encoding \"%s\"), "
                "notice p50 %.2f ms (goal under 2 ms); server CPU per settings download %.3f ms (goal under 0.5 ms)\n",
                percentile(settings, 0.5), encoding.c_str(), percentile(notices, 0.5), cpu);
}

// Every request the app makes, mixed, as it makes them: its headers on kept-alive connections,
// right passwords, logos with the broker's credentials and a valid settings file (the one the
// service serves).
void mixedLoad(const Server& server, int clients, int seconds)
{
    auto setup = appClient(server);
    const std::string logoFolder = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
    // The identifier is both the folder and part of the file name, the same pattern logoUpload
    // sends, so the logo stored during set-up is the one the clients download.
    const std::string logoPath = "/" + logoFolder + "/LOGO-" + logoFolder + ".jpg";
    const std::string email = "ann@bench.example";
    registerBroker(server, email);
    // A body of 200 KiB of one repeated character after the JPEG opening, with the broker's
    // credentials as form fields. The fill character tells the set-up's logo from those of the
    // load.
    const auto logoUpload = [&](httplib::Client& client, const std::string& id, char fill) {
        return client.Post("/upload.php", httplib::MultipartFormDataItems{
                                              {"Directory", id, "", ""},
                                              {"emailToCheck", email, "", ""},
                                              {"passToCheck", benchPassword, "", ""},
                                              {"Filedata", jpegHead + std::string(200 << 10, fill),
                                               "LOGO-" + id + ".jpg", "application/octet-stream"}});
    };
    logoUpload(*setup, logoFolder, 'x');
    const auto served = setup->Get("/settings/settings.xml");
    if (!served || served->status != 200)
        throw std::runtime_error("no settings file to upload");
    const std::string settingsFile = served->body;

    Timings timings;
    // Shared by the clients, so no two registrations get the same number.
    std::atomic<long> registrations = 0;
    MemoryWatch memory(server.pid);
    const long before = residentKiB(server.pid);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int n = 0; n < clients; ++n) {
        threads.emplace_back([&, n] {
            // Seeded by the client's number: client 0 gets 1 and client 1 gets 7920. The clients
            // differ from one another, yet each makes the same sequence of choices in every run.
            std::mt19937_64 random(static_cast<unsigned long>(n) * 7919u + 1u);
            auto client = appClient(server);
            while (Clock::now() < end) {
                // The limits below are running sums of percentages: 30 settings downloads, 15 logo
                // downloads, 10 install logs, 7 notices, 15 sign-ins, 10 logo uploads, 5
                // registrations and 8 settings uploads. Moving one limit changes the shares on
                // both sides of it.
                const int pick = static_cast<int>(random() % 100);
                const auto start = Clock::now();
                std::string kind;
                const auto request = [&]() -> httplib::Result {
                    if (pick < 30) {
                        kind = "settings GET";
                        return client->Get("/settings/settings.xml");
                    } else if (pick < 45) {
                        kind = "logo GET";
                        return client->Get(logoPath);
                    } else if (pick < 55) {
                        kind = "install log";
                        return client->Get(busted("/writeInstallLog.php"));
                    } else if (pick < 62) {
                        kind = "notice";
                        return client->Get(busted("/readNotification.php"));
                    } else if (pick < 77) {
                        kind = "sign-in";
                        return client->Post(busted("/customerAuth.php"), withCredentials({}, email));
                    } else if (pick < 87) {
                        kind = "logo upload";
                        return logoUpload(*client, identifier(random), 'y');
                    } else if (pick < 92) {
                        kind = "registration";
                        return client->Post(busted("/writeCompany.php"),
                                            registrationForm("b" + std::to_string(n) + "-"
                                                             + std::to_string(registrations++) + "@bench.example"));
                    } else {
                        kind = "settings upload";
                        return client->Post(
                            "/upload.php",
                            httplib::MultipartFormDataItems{{"Directory", "settings", "", ""},
                                                            {"Filedata", settingsFile, "settings.xml", "text/xml"},
                                                            {"adminUser", "admin", "", ""},
                                                            {"adminPass", adminPassword, "", ""}});
                    }
                };
                // The call also sets kind, so it has to come before the time is recorded under
                // that name.
                const auto res = request();
                if (res)
                    timings.add(kind, msSince(start), res->status);
                else
                    timings.fail();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const long peak = memory.stop();
    const Totals t = totals(timings);
    std::printf("mixed load: %d clients for %d s: %ld replies (%.0f/s), %ld failed connections\n", clients, seconds,
                t.replies, static_cast<double>(t.replies) / seconds, timings.failures);
    std::printf("  server RSS: %.1f MB before, %.1f MB peak (goal: under 150 MB)\n", before / 1024.0, peak / 1024.0);
    printEndpoints(timings);
}

void slowClients(const Server& server, int count, int seconds)
{
    // Tells the slow clients to leave; they look at it at least every 100 ms between header lines.
    std::atomic<bool> done = false;
    std::atomic<long> cutOff = 0;
    std::vector<std::thread> slow;
    for (int n = 0; n < count; ++n) {
        slow.emplace_back([&] {
            while (!done) {
                // Another loopback address than the probe's, so a limit per address meets the slow
                // clients and leaves the probe alone.
                const int fd = connectTo(server.port, "127.0.0.3");
                if (fd < 0)
                    return;
                // There is no blank line at the end, so the request stays unfinished and the
                // server has to go on waiting for headers.
                const std::string start = "GET /settings/settings.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n";
                bool open = send(fd, start.data(), start.size(), MSG_NOSIGNAL) > 0;
                while (open && !done) {
                    for (int i = 0; i < 20 && !done; ++i)
                        std::this_thread::sleep_for(100ms);
                    open = send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL) > 0;
                    char buffer[256];
                    // Looks without waiting: 0 means the server has closed the connection, a
                    // negative value that nothing has arrived, and a positive one that part of a
                    // reply was read, after which the loop goes on.
                    if (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) == 0)
                        open = false;
                }
                // A connection that ends because the run is over is not counted as cut off.
                if (!done)
                    ++cutOff;
                close(fd);
            }
        });
    }
    std::this_thread::sleep_for(500ms);  // let them take their workers
    std::vector<double> probe;
    long failed = 0;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        // A new connection for each probe, since the question is whether a newcomer is still
        // served; a kept-alive connection might already have its worker.
        auto client = server.client();
        const auto start = Clock::now();
        const auto res = client->Get("/settings/settings.xml");
        if (res && res->status == 200)
            probe.push_back(msSince(start));
        else
            ++failed;
        std::this_thread::sleep_for(100ms);
    }
    done = true;
    for (auto& thread : slow)
        thread.join();
    std::printf("slow clients: %d from one address sending a header line every 2 s for %d s (cut off or refused and "
                "reconnected %ld times), a probe from another\n",
                count, seconds, cutOff.load());
    std::printf("  probe: %zu answered, %ld not; p50 %.1f ms, slowest %.1f ms (goal: within 1 s)\n", probe.size(),
                failed, percentile(probe, 0.5), probe.empty() ? 0.0 : *std::max_element(probe.begin(), probe.end()));
}

void chunkedGigabyte(const Server& server)
{
    const long before = residentKiB(server.pid);
    MemoryWatch memory(server.pid);
    const int fd = connectTo(server.port);
    const std::string head = "POST /writeCompany.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n\r\n";
    const auto start = Clock::now();
    send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // The chunk size is hexadecimal: 100000 is 1048576, the 1 MiB that follows. No closing chunk
    // is ever sent, so the server can answer only by cutting the body short.
    const std::string chunk = "100000\r\n" + std::string(1 << 20, '\0') + "\r\n";
    long long sent = 0;
    std::string reply;
    double replyMs = -1;
    // 954 chunks pass the limit if nothing stops them. The loop ends sooner when the server closes
    // the connection or a reply has come.
    while (sent < 1'000'000'000LL) {
        if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0)
            break;
        sent += 1 << 20;
        char buffer[512];
        // Looks for an early answer after each chunk without waiting for one. replyMs stays -1
        // when the connection ends before a reply was read.
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            reply.append(buffer, static_cast<std::size_t>(n));
            if (replyMs < 0)
                replyMs = msSince(start);
            break;
        }
    }
    close(fd);
    const long peak = memory.stop();
    std::printf(
        "1 GB chunked POST: reply \"%s\" after %.0f ms, %lld MB sent before it; server RSS %.1f -> peak %.1f MB\n",
        reply.substr(0, reply.find('\r')).c_str(), replyMs, sent >> 20, before / 1024.0, peak / 1024.0);
}

void passwordChecksAtOnce(const Server& server)
{
    const long before = residentKiB(server.pid);
    MemoryWatch memory(server.pid);
    std::mutex mutex;
    std::map<int, int> statuses;
    std::vector<double> cheap;
    std::atomic<bool> done = false;
    // Measures whether requests that need no password check still get through while the checks are
    // piled up. Any reply counts, whatever its status.
    std::thread prober([&] {
        while (!done) {
            auto client = server.client();
            const auto start = Clock::now();
            if (client->Get("/readNotification.php")) {
                std::lock_guard lock(mutex);
                cheap.push_back(msSince(start));
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    std::vector<std::thread> checks;
    // One thread and one connection for each check, all naming an address that no scenario
    // registers.
    for (int n = 0; n < 200; ++n)
        checks.emplace_back([&] {
            auto client = server.client();
            const auto res = client->Post("/customerAuth.php", httplib::Params{{"emailToCheck", "nobody@bench.example"},
                                                                               {"passToCheck", "guess"}});
            std::lock_guard lock(mutex);
            // 0 stands for no reply, so the printed counts add up to 200.
            ++statuses[res ? res->status : 0];
        });
    for (auto& thread : checks)
        thread.join();
    // Set after the checks have been joined, so the probes span the whole burst. The prober is
    // joined before its times are read without the lock.
    done = true;
    prober.join();
    const long peak = memory.stop();
    std::printf("200 password checks at once: statuses");
    for (const auto& [status, count] : statuses)
        std::printf(" %d x%d", status, count);
    std::printf("; server RSS %.1f -> peak %.1f MB; cheap requests meanwhile p50 %.1f ms\n", before / 1024.0,
                peak / 1024.0, percentile(cheap, 0.5));
}

// Adds up the lengths of the regular files in the folder and below it, not the disk blocks they
// take.
std::uintmax_t folderBytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return bytes;
}

void logoFlood(const Server& server)
{
    // Compared with the size after the uploads, this shows what the server really stored, whatever
    // statuses it answered.
    const auto before = folderBytes(server.data / "files");
    std::mt19937_64 random(42);
    std::map<int, int> statuses;
    const std::string content = jpegHead + std::string(8'000'000, 'z');
    auto client = server.client();
    const auto start = Clock::now();
    // One after the other on one client and without credentials, unlike the uploads of the mixed
    // load. Every upload names a new folder.
    for (int n = 0; n < 100; ++n) {
        const std::string id = identifier(random);
        const auto res = client->Post(
            "/upload.php", httplib::MultipartFormDataItems{{"Directory", id, "", ""},
                                                           {"Filedata", content, "LOGO-" + id + ".jpg", "image/jpeg"}});
        ++statuses[res ? res->status : 0];
    }
    std::printf("100 logo uploads of 8 MB in %.1f s: statuses", msSince(start) / 1000);
    for (const auto& [status, count] : statuses)
        std::printf(" %d x%d", status, count);
    std::printf("; %.1f MB written\n", static_cast<double>(folderBytes(server.data / "files") - before) / 1e6);
}

// Every limit the server lists that counts per client address, account, hour or day, raised: all
// clients here come from 127.0.0.1 and sign in to few accounts.
std::vector<std::string> raisedLimits(const std::string& program)
{
    // The list alternates option and value, and main walks it in pairs; whatever is added must
    // keep to that. If the help text cannot be read, this pair is all that is returned.
    std::vector<std::string> options = {"--min-free-mib", "0"};
    const std::string command = "'" + program + "' --help";
    FILE* help = popen(command.c_str(), "r");
    if (!help)
        return options;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, help)) > 0;)
        text.append(buffer, n);
    pclose(help);
    std::set<std::string> names;
    // An option name is taken as "--" and the lower-case letters and dashes after it, so
    // "--connections-per-address N" gives "--connections-per-address". The endings then decide
    // which names are limits. The set drops names that the help text mentions twice.
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-'))
            ++end;
        const std::string name = text.substr(at, end - at);
        for (const char* unit : {"-per-address", "-per-account", "-per-hour", "-per-day"})
            if (name.size() > std::strlen(unit) && name.ends_with(unit))
                names.insert(name);
    }
    // The hashing queue's shares cannot be larger than the queue (1024 at most).
    for (const std::string& name : names)
        options.insert(options.end(), {name, name.starts_with("--hash-queue-") ? "1024" : "1000000"});
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_server_load path/to/brellow-server [--seconds 60] [--clients 50] [--slow 70]\n"
                     "         [--broker-seconds 60] [--contention-seconds 30] [--relay-silence 150]\n"
                     "         [--listing 10000] [--only mixed,slow,attacks,brokers,contention,relay,listing,cheap]\n";
        return 2;
    }
    int seconds = 60;
    int clients = 50;
    int slow = 70;
    int brokerSeconds = 60;
    int contentionSeconds = 30;
    int relaySilence = 150;
    int listing = 10000;
    std::string only = "mixed,slow,attacks,brokers,contention,relay,listing,cheap";
    // Options come as pairs of name and value. An unknown name is passed over together with its
    // value, and a last name without a value is ignored. A value that is not a number reads as 0.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--seconds")
            seconds = value;
        else if (name == "--clients")
            clients = value;
        else if (name == "--slow")
            slow = value;
        else if (name == "--broker-seconds")
            brokerSeconds = value;
        else if (name == "--contention-seconds")
            contentionSeconds = value;
        else if (name == "--relay-silence")
            relaySilence = value;
        else if (name == "--listing")
            listing = value;
        else if (name == "--only")
            only = argv[i + 1];
    }
    // The commas around both texts make the match a whole name: "relay,slow" becomes
    // ",relay,slow,", in which ",slow," is found but ",low," is not.
    const auto wanted = [&only](const std::string& name) { return ("," + only + ",").find("," + name + ",") != std::string::npos; };
    // A connection closed by the server then gives an error on writing and does not end the bench.
    // Servers started later inherit the setting.
    std::signal(SIGPIPE, SIG_IGN);
    // A writable array, because mkdtemp puts the chosen name in place of the X characters.
    char pattern[] = "/tmp/brellow-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    // The path is made absolute because the shell commands for set-admin and --help would look up
    // a bare file name in PATH.
    Server server{fs::absolute(argv[1]).string(), root / "data", 0, 0, {}};
    const std::vector<std::string> raised = raisedLimits(server.program);
    // Each scenario on a fresh data folder and server.
    int round = 0;
    // The administrator is set while no server runs on the new folder, then the server starts
    // there. Folders are numbered data1, data2 and so on, so no scenario sees another's accounts,
    // files or limits already used up.
    const auto fresh = [&](std::vector<std::string> options) {
        server.stop();
        server.data = root / ("data" + std::to_string(++round));
        server.setAdmin();
        server.start(options);
    };
    try {
        if (wanted("mixed")) {
            fresh(raised);
            mixedLoad(server, clients, seconds);
        }
        if (wanted("brokers"))
            for (const int brokers : {10, 50}) {
                // Restarted for each number of brokers, so the memory peak of 50 does not build on
                // what the run with 10 left behind.
                fresh(raised);
                brokersEmailing(server, brokers, brokerSeconds);
            }
        if (wanted("contention")) {
            fresh(raised);
            oneAccountHammered(server, contentionSeconds);
            fresh(raised);
            freshRegistrations(server, contentionSeconds);
        }
        if (wanted("cheap")) {
            fresh(raised);
            cheapRequests(server);
        }
        if (wanted("listing")) {
            fresh(raised);
            largeListings(server, listing);
        }
        if (wanted("relay")) {
            fresh(raised);
            stalledRelay(server, relaySilence, 70);
        }
        if (wanted("slow")) {
            // The connections per address stay as they are: that is the limit measured.
            std::vector<std::string> options;
            // Copies the pairs and leaves out this one limit, which then has the server's own
            // default.
            for (std::size_t i = 0; i + 1 < raised.size(); i += 2)
                if (raised[i] != "--connections-per-address")
                    options.insert(options.end(), {raised[i], raised[i + 1]});
            fresh(options);
            // Half the load's duration but at least 35 s: 60 gives 35, 120 gives 60.
            slowClients(server, slow, std::max(seconds / 2, 35));
        }
        if (wanted("attacks")) {
            fresh(raised);
            chunkedGigabyte(server);
            passwordChecksAtOnce(server);

            // The logo flood with the default per-address limits, as a client would meet them.
            fresh({"--min-free-mib", "0"});
            logoFlood(server);

            // A server killed while it writes uploads leaves temporary files; the next start sweeps them.
            server.stop(SIGKILL);
            // Written by hand into the stopped server's folder, so the number to be swept is known
            // exactly and does not depend on the moment of the kill.
            for (int n = 0; n < 17; ++n)
                std::ofstream(server.data / "files" / "settings" / (".incoming-bench" + std::to_string(n))) << "half";
            // Folder and database are made readable for others while the server is down; the modes
            // printed below show what the restart made of them.
            fs::permissions(server.data, fs::perms(0755), fs::perm_options::replace);
            fs::permissions(server.data / "brellow.sqlite", fs::perms(0644), fs::perm_options::replace);
            // Not through fresh(), which would switch to a new folder: the restart has to meet the
            // files and modes just prepared.
            server.start(raised);
            long left = 0;
            for (const auto& entry : fs::directory_iterator(server.data / "files" / "settings"))
                left += entry.path().filename().string().rfind(".incoming-", 0) == 0;
            // The word struct is needed here, because the function stat has the same name as the
            // type.
            struct stat folder
            {};
            struct stat database
            {};
            stat(server.data.c_str(), &folder);
            stat((server.data / "brellow.sqlite").c_str(), &database);
            // The mask keeps the permission bits and drops the file type; %o prints them in octal,
            // as chmod writes them.
            std::printf("restart after a kill with 17 temporary upload files and the folder opened up: %ld left; "
                        "folder %o, database %o\n",
                        left, folder.st_mode & 0777, database.st_mode & 0777);
        }
        server.stop();
    } catch (const std::exception& e) {
        // An error can leave a server running, even one whose start was rejected. It is ended
        // before the folder it works in is removed.
        server.stop();
        std::cerr << "bench_server_load: " << e.what() << "\n";
        fs::remove_all(root);
        return 1;
    }
    // Takes the data folders and the servers' shared log with it, so the printed figures are all
    // that remains of a run.
    fs::remove_all(root);
    return 0;
}
