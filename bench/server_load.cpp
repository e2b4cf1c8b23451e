// bench_server_load: the stand-in service under load, and the attacks it must refuse. Starts its
// own brellow-server on a throw-away data folder and prints figures; not a test.
//
//   bench_server_load BUILD/server/brellow-server [--seconds 60] [--clients 50] [--slow 20]
//
//  1. --clients parallel clients mixing every request the app makes for --seconds: the server's
//     peak resident memory and the reply times.
//  2. --slow clients sending one header line every 2 s (and reconnecting when cut off), while one
//     probe asks for the settings file every 100 ms: the probe's slowest reply.
//  3. The reproductions: a 1 GB chunked POST, 200 password checks at once, 100 logo uploads of
//     8 MB, half-written uploads left by a killed server, an opened-up data folder.
// All clients come from 127.0.0.1, so the per-address limits are raised except where measured.
#include <httplib.h>

#include <algorithm>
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
#include <random>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string adminPassword = "bench-admin-password";
const std::string jpegHead = std::string("\xFF\xD8\xFF\xE0", 4);

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
    explicit MemoryWatch(pid_t pid) : m_pid(pid), m_thread([this] { run(); }) {}
    ~MemoryWatch() { stop(); }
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
            m_peak = std::max(m_peak.load(), residentKiB(m_pid));
            std::this_thread::sleep_for(50ms);
        }
    }
    pid_t m_pid;
    std::atomic<bool> m_done = false;
    std::atomic<long> m_peak = 0;
    std::thread m_thread;
};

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

struct Server
{
    std::string program;
    fs::path data;
    pid_t pid = 0;
    int port = 0;

    void setAdmin() const
    {
        const std::string command = "printf '%s\\n' '" + adminPassword + "' | '" + program + "' set-admin --data '"
                                    + data.string() + "' --user admin > /dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("set-admin failed");
    }

    void start(std::vector<std::string> options)
    {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> args = {program, "serve", "--data", data.string(), "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (data.parent_path() / "server.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("the server did not start: " + line);
        port = std::atoi(line.c_str() + colon + 1);
    }

    void stop(int signal = SIGTERM)
    {
        if (pid <= 0)
            return;
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }

    std::unique_ptr<httplib::Client> client() const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        c->set_connection_timeout(10);
        c->set_read_timeout(60);
        c->set_write_timeout(60);
        return c;
    }
};

const std::vector<std::string> raisedLimits = {"--failed-checks-per-address",
                                               "1000000000",
                                               "--logo-uploads-per-address",
                                               "1000000000",
                                               "--logo-mib-per-address",
                                               "1000000000",
                                               "--min-free-mib",
                                               "0"};

int connectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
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

struct Timings
{
    std::mutex mutex;
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, std::map<int, long>> statuses;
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

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void mixedLoad(const Server& server, int clients, int seconds)
{
    // Something to fetch: one logo and one account.
    auto setup = server.client();
    const std::string logoFolder = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
    const std::string logoPath = "/" + logoFolder + "/LOGO-" + logoFolder + ".jpg";
    setup->Post("/upload.php",
                httplib::MultipartFormDataItems{{"Directory", logoFolder, "", ""},
                                                {"Filedata", jpegHead + std::string(200 << 10, 'x'),
                                                 "LOGO-" + logoFolder + ".jpg", "application/octet-stream"}});
    const httplib::Params account = {{"Name", "Ann"},
                                     {"Password", "bench password"},
                                     {"Company", "Co"},
                                     {"Address", "1 St"},
                                     {"City", "C"},
                                     {"State", "S"},
                                     {"Zip", "1"},
                                     {"Phone", "1"},
                                     {"Email", "ann@bench.example"},
                                     {"Country", "X"}};
    setup->Post("/writeCompany.php", account);

    Timings timings;
    std::atomic<long> registrations = 0;
    MemoryWatch memory(server.pid);
    const long before = residentKiB(server.pid);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int n = 0; n < clients; ++n) {
        threads.emplace_back([&, n] {
            std::mt19937_64 random(static_cast<unsigned long>(n) * 7919u + 1u);
            auto client = server.client();
            while (Clock::now() < end) {
                const int pick = static_cast<int>(random() % 100);
                const auto start = Clock::now();
                std::string kind;
                const auto request = [&]() -> httplib::Result {
                    if (pick < 30) {
                        kind = "settings GET";
                        return client->Get("/settings/settings.xml", {{"Accept-Encoding", "gzip"}});
                    } else if (pick < 45) {
                        kind = "logo GET";
                        return client->Get(logoPath);
                    } else if (pick < 55) {
                        kind = "install log";
                        return client->Get("/writeInstallLog.php");
                    } else if (pick < 62) {
                        kind = "notice";
                        return client->Get("/readNotification.php");
                    } else if (pick < 77) {
                        kind = "sign-in";
                        const bool right = random() % 3 != 0;
                        return client->Post("/customerAuth.php",
                                            httplib::Params{{"emailToCheck", "ann@bench.example"},
                                                            {"passToCheck", right ? "bench password" : "wrong"}});
                    } else if (pick < 87) {
                        kind = "logo upload";
                        const std::string id = identifier(random);
                        return client->Post("/upload.php", httplib::MultipartFormDataItems{
                                                               {"Directory", id, "", ""},
                                                               {"Filedata", jpegHead + std::string(200 << 10, 'y'),
                                                                "LOGO-" + id + ".jpg", "application/octet-stream"}});
                    } else if (pick < 92) {
                        kind = "registration";
                        httplib::Params form = account;
                        form.erase("Email");
                        form.emplace("Email", "b" + std::to_string(n) + "-" + std::to_string(registrations++)
                                                  + "@bench.example");
                        return client->Post("/writeCompany.php", form);
                    } else {
                        kind = "settings upload";
                        return client->Post(
                            "/upload.php",
                            httplib::MultipartFormDataItems{{"Directory", "settings", "", ""},
                                                            {"Filedata", "<settings/>\n", "settings.xml", "text/xml"},
                                                            {"adminUser", "admin", "", ""},
                                                            {"adminPass", adminPassword, "", ""}});
                    }
                };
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
    long total = 0;
    for (const auto& [kind, values] : timings.ms)
        total += static_cast<long>(values.size());
    std::printf("mixed load: %d clients for %d s: %ld replies (%.0f/s), %ld failed connections\n", clients, seconds,
                total, static_cast<double>(total) / seconds, timings.failures);
    std::printf("  server RSS: %.1f MB before, %.1f MB peak (goal: under 150 MB)\n", before / 1024.0, peak / 1024.0);
    for (const auto& [kind, values] : timings.ms) {
        std::printf("  %-16s %7zu replies, p50 %7.1f ms, p99 %7.1f ms, statuses", kind.c_str(), values.size(),
                    percentile(values, 0.5), percentile(values, 0.99));
        for (const auto& [status, count] : timings.statuses[kind])
            std::printf(" %d x%ld", status, count);
        std::printf("\n");
    }
}

void slowClients(const Server& server, int count, int seconds)
{
    std::atomic<bool> done = false;
    std::atomic<long> cutOff = 0;
    std::vector<std::thread> slow;
    for (int n = 0; n < count; ++n) {
        slow.emplace_back([&] {
            while (!done) {
                const int fd = connectTo(server.port);
                if (fd < 0)
                    return;
                const std::string start = "GET /settings/settings.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n";
                bool open = send(fd, start.data(), start.size(), MSG_NOSIGNAL) > 0;
                while (open && !done) {
                    for (int i = 0; i < 20 && !done; ++i)
                        std::this_thread::sleep_for(100ms);
                    open = send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL) > 0;
                    char buffer[256];
                    if (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) == 0)
                        open = false;
                }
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
    std::printf("slow clients: %d sending a header line every 2 s for %d s (cut off and reconnected %ld times)\n",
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
    const std::string chunk = "100000\r\n" + std::string(1 << 20, '\0') + "\r\n";
    long long sent = 0;
    std::string reply;
    double replyMs = -1;
    while (sent < 1'000'000'000LL) {
        if (send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0)
            break;
        sent += 1 << 20;
        char buffer[512];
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
    for (int n = 0; n < 200; ++n)
        checks.emplace_back([&] {
            auto client = server.client();
            const auto res = client->Post("/customerAuth.php", httplib::Params{{"emailToCheck", "nobody@bench.example"},
                                                                               {"passToCheck", "guess"}});
            std::lock_guard lock(mutex);
            ++statuses[res ? res->status : 0];
        });
    for (auto& thread : checks)
        thread.join();
    done = true;
    prober.join();
    const long peak = memory.stop();
    std::printf("200 password checks at once: statuses");
    for (const auto& [status, count] : statuses)
        std::printf(" %d x%d", status, count);
    std::printf("; server RSS %.1f -> peak %.1f MB; cheap requests meanwhile p50 %.1f ms\n", before / 1024.0,
                peak / 1024.0, percentile(cheap, 0.5));
}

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
    const auto before = folderBytes(server.data / "files");
    std::mt19937_64 random(42);
    std::map<int, int> statuses;
    const std::string content = jpegHead + std::string(8'000'000, 'z');
    auto client = server.client();
    const auto start = Clock::now();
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_server_load path/to/brellow-server [--seconds 60] [--clients 50] [--slow 20]\n";
        return 2;
    }
    int seconds = 60;
    int clients = 50;
    int slow = 20;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--seconds")
            seconds = value;
        else if (name == "--clients")
            clients = value;
        else if (name == "--slow")
            slow = value;
    }
    std::signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/brellow-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    Server server{fs::absolute(argv[1]).string(), root / "data"};
    try {
        server.setAdmin();

        server.start(raisedLimits);
        mixedLoad(server, clients, seconds);
        server.stop();

        server.start(raisedLimits);
        slowClients(server, slow, std::max(seconds / 2, 35));
        chunkedGigabyte(server);
        passwordChecksAtOnce(server);
        server.stop();

        // The logo flood with the default per-address limits, as a client would meet them.
        server.start({"--min-free-mib", "0"});
        logoFlood(server);

        // A server killed while it writes uploads leaves temporary files; the next start sweeps them.
        server.stop(SIGKILL);
        for (int n = 0; n < 17; ++n)
            std::ofstream(server.data / "files" / "settings" / (".incoming-bench" + std::to_string(n))) << "half";
        fs::permissions(server.data, fs::perms(0755), fs::perm_options::replace);
        fs::permissions(server.data / "brellow.sqlite", fs::perms(0644), fs::perm_options::replace);
        server.start(raisedLimits);
        long left = 0;
        for (const auto& entry : fs::directory_iterator(server.data / "files" / "settings"))
            left += entry.path().filename().string().rfind(".incoming-", 0) == 0;
        struct stat folder
        {};
        struct stat database
        {};
        stat(server.data.c_str(), &folder);
        stat((server.data / "brellow.sqlite").c_str(), &database);
        std::printf("restart after a kill with 17 temporary upload files and the folder opened up: %ld left; "
                    "folder %o, database %o\n",
                    left, folder.st_mode & 0777, database.st_mode & 0777);
        server.stop();
    } catch (const std::exception& e) {
        server.stop();
        std::cerr << "bench_server_load: " << e.what() << "\n";
        fs::remove_all(root);
        return 1;
    }
    fs::remove_all(root);
    return 0;
}
