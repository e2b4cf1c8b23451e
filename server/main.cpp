// brellow-server: the stand-in shop service. Serves the settings file, takes the uploads the app
// makes, keeps the brokers' accounts, counts installs and publishes notices, all from one data
// folder.
#include "database.h"
#include "datafolder.h"
#include "passwordhash.h"
#include "routes.h"

#include <httplib.h>
#include <sodium.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace brellow::server;

namespace {

constexpr const char* usage = R"(Usage:
  brellow-server serve --data DIR [--host 127.0.0.1] [--port 8710]
      Serves the shop service from the data folder DIR (created when missing). Port 0 picks a
      free port. Prints "listening on http://HOST:PORT/" once it accepts requests.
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
    std::map<std::string, std::string> values;
    std::string error;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string get(const std::string& name, const std::string& fallback = {}) const
    {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
};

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
            value = args[++i];
        } else {
            parsed.error = "--" + name + " needs a value";
            return parsed;
        }
        if (!allowed.count(name)) {
            parsed.error = "unknown option --" + name;
            return parsed;
        }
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

int fail(const std::string& message)
{
    std::cerr << "brellow-server: " << message << "\n";
    return 1;
}

int usageError(const std::string& message)
{
    std::cerr << "brellow-server: " << message << "\n\n" << usage;
    return 2;
}

// Opens the data folder, creating its layout on first use.
struct Service
{
    explicit Service(const std::string& dir) : folder(dir)
    {
        if (dir.empty())
            throw std::runtime_error("--data needs a folder");
        folder.prepare();
        database = std::make_unique<Database>(folder.databaseFile());
    }
    DataFolder folder;
    std::unique_ptr<Database> database;
};

// Reads one line without echoing it when standard input is a terminal.
std::string readPasswordLine()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::cerr << "Password: " << std::flush;
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << "\n";
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int setAdmin(const Arguments& args)
{
    const std::string user = args.get("user");
    if (user.empty())
        return usageError("--user needs a name");
    std::string password = readPasswordLine();
    if (password.empty())
        return fail("no password on standard input");
    const auto hash = hashPassword(password);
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
    Service service(args.get("data"));
    std::cout << service.database->publishNotice(heading, body) << "\n";
    return 0;
}

int serve(const Arguments& args)
{
    const std::string host = args.get("host", "127.0.0.1");
    int port = 8710;
    if (args.has("port")) {
        const std::string text = args.get("port");
        std::size_t used = 0;
        try {
            port = std::stoi(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (text.empty() || used != text.size() || port < 0 || port > 65535)
            return usageError("--port needs a number from 0 to 65535");
    }
    Service service(args.get("data"));

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread,
    // including the server's workers started later, has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    setUpService(server, service.folder, *service.database);

    if (port == 0) {
        port = server.bind_to_any_port(host);
        if (port < 0)
            return fail("cannot listen on " + host);
    } else if (!server.bind_to_port(host, port)) {
        return fail("cannot listen on " + host + ":" + std::to_string(port));
    }
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::printf("listening on http://%s:%d/\n", shownHost.c_str(), port);
    std::fflush(stdout);

    std::mutex mutex;
    std::condition_variable finished;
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
            finished.wait_for(lock, std::chrono::milliseconds(20));
        }
    });

    const bool ok = server.listen_after_bind();
    bool wakeStopper = false;
    {
        std::lock_guard lock(mutex);
        listenReturned = true;
        wakeStopper = !signalled;
    }
    finished.notify_all();
    // The server ended on its own: the stopper is still waiting for a signal.
    if (wakeStopper)
        pthread_kill(stopper.native_handle(), SIGTERM);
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
    if (sodium_init() < 0)
        return fail("libsodium cannot be initialised");

    try {
        if (command == "serve") {
            const Arguments parsed = parseArguments(args, {"data", "host", "port"}, {"data"});
            return parsed.error.empty() ? serve(parsed) : usageError(parsed.error);
        }
        if (command == "set-admin") {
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
