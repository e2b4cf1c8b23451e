// The service's upload handling on any multipart form: the input's first line is the request's
// Content-Type (the boundary), the rest its body. The request goes through the service's own
// request handling (cpp-httplib's request and multipart parsing, the upload rules, the data
// folder) in process, on an in-memory stream instead of a socket.
#include "fuzzsupport.h"

#include "database.h"
#include "datafolder.h"
#include "routes.h"
#include "servicelimits.h"

#include <httplib.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace brellow::server;
namespace fs = std::filesystem;

namespace {

// One request in, the reply thrown away.
class MemoryStream final : public httplib::Stream
{
public:
    explicit MemoryStream(std::string_view request) : m_rest(request) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, std::size_t size) override
    {
        const std::size_t n = std::min(size, m_rest.size());
        std::copy_n(m_rest.data(), n, ptr);
        m_rest.remove_prefix(n);
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char*, std::size_t size) override { return static_cast<ssize_t>(size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 8710;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string_view m_rest;
};

// The server's request handling, reachable without a socket.
class InProcessServer final : public httplib::Server
{
public:
    void handle(std::string_view request)
    {
        MemoryStream stream(request);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
};

struct Service
{
    fs::path root;
    std::unique_ptr<DataFolder> folder;
    std::unique_ptr<Database> database;
    InProcessServer server;
    int lastStatus = 0;

    Service()
    {
        root = fs::temp_directory_path() / ("brellow-fuzz-multipart-" + std::to_string(getpid()));
        fs::remove_all(root);
        folder = std::make_unique<DataFolder>(root);
        folder->prepare();
        database = std::make_unique<Database>(folder->databaseFile());
        // The administrator is admin / fuzz. Its hash is made at libsodium's lowest cost, which the
        // hash text records, so an input that carries the right credentials costs no 64 MiB check.
        BRELLOW_FUZZ_CHECK(sodium_init() >= 0);
        char hash[crypto_pwhash_STRBYTES];
        BRELLOW_FUZZ_CHECK(crypto_pwhash_str_alg(hash, "fuzz", 4, crypto_pwhash_OPSLIMIT_MIN,
                                                 crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13)
                           == 0);
        database->setAdministrator({"admin", hash});
        // Limits that a stream of inputs from one address would soon reach are lifted, so the
        // inputs keep reaching the upload handling itself.
        ServiceLimits limits;
        limits.failedChecksPerAddress = UINT64_MAX;
        limits.failedChecksPerAccount = UINT64_MAX;
        limits.logos.uploadsPerAddress = UINT64_MAX;
        limits.logos.bytesPerAddress = UINT64_MAX;
        limits.logos.minFreeBytes = 0;
        setUpService(server, *folder, *database, limits);
        // No request log: one line per input would bury the fuzzer's own output.
        server.set_logger([this](const httplib::Request&, const httplib::Response& res) { lastStatus = res.status; });
    }
    ~Service()
    {
        database.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Service& service()
{
    static Service kept;
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view contentType = input.substr(0, std::min(lineEnd, std::size_t{200}));
    const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    std::string request = "POST /upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: ";
    request += contentType;
    request += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;

    Service& s = service();
    s.lastStatus = 0;
    s.server.handle(request);
    // A failure inside the handler (an exception) is a fault; a refusal is a 4xx.
    BRELLOW_FUZZ_CHECK(s.lastStatus != 500);

    // Stored logos are removed again, so a long run does not fill the disk; each was written whole.
    const fs::path files = s.root / "files";
    for (const auto& entry : fs::directory_iterator(files)) {
        if (!entry.is_directory() || entry.path().filename() == "settings")
            continue;
        for (const auto& logo : fs::directory_iterator(entry.path()))
            BRELLOW_FUZZ_CHECK(fs::file_size(logo.path()) > 0);
        fs::remove_all(entry.path());
    }
    return 0;
}
