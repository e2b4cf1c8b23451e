#include "boundedserver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brellow::server {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Room for a request's line and headers on top of its body.
constexpr std::size_t headerAllowanceBytes = 64u * 1024u;
// How long a connection that is closed with part of a request unread keeps taking (and dropping)
// what the client still sends, so that the client reads the refusal instead of a reset.
constexpr auto lingerTime = 1s;
constexpr std::size_t lingerMaxBytes = 64u * 1024u * 1024u;
// Waits are cut into slices this long so that a stopping server is noticed.
constexpr auto waitSlice = 200ms;

// What happened to the request being served on this thread.
struct RequestState
{
    bool deadlinePassed = false;
    bool tooLarge = false;
    bool closeAfterReply = false;
    std::size_t reservedBodyBytes = 0;
    std::string acceptEncoding;
    int socket = -1;
};

thread_local RequestState* currentRequest = nullptr;

Clock::duration fromSeconds(time_t sec, time_t usec)
{
    return std::chrono::seconds(sec) + std::chrono::microseconds(usec);
}

bool isDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 19
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowerTrimmed(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void addressOf(int fd, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                        : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (rc != 0)
        return;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host.data(), host.size(), service.data(),
                      service.size(), NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return;
    ip = host.data();
    port = std::atoi(service.data());
}

// One connection's socket as httplib reads and writes it. Reads count against the current
// request's deadline and size cap; a reply's writes against a deadline that starts with its first
// write. Each single wait is also bounded by the server's read or write timeout.
class BoundedStream final : public httplib::Stream
{
public:
    BoundedStream(int fd, const std::atomic<socket_t>& serverSocket, const ConnectionLimits& limits,
                  Clock::duration readTimeout, Clock::duration writeTimeout, RequestState& state)
        : m_fd(fd),
          m_serverSocket(serverSocket),
          m_deadline(limits.requestDeadline),
          m_maxBytes(limits.maxBodyBytes + headerAllowanceBytes),
          m_readTimeout(readTimeout),
          m_writeTimeout(writeTimeout),
          m_state(state)
    {
    }

    // The connection is ready for its next request: its time starts now.
    void startRequest()
    {
        m_readDeadline = Clock::now() + m_deadline;
        m_delivered = 0;
        m_writing = false;
        m_state.deadlinePassed = m_state.tooLarge = m_state.closeAfterReply = false;
        m_state.acceptEncoding.clear();
    }

    // Waits for the next request's first byte, at most idle and never past the request deadline.
    bool waitForRequest(Clock::duration idle)
    {
        return m_next < m_end || waitFor(POLLIN, std::min(m_readDeadline, Clock::now() + idle));
    }

    bool is_readable() const override
    {
        return m_next < m_end || waitFor(POLLIN, std::min(m_readDeadline, Clock::now() + m_readTimeout));
    }

    bool is_writable() const override { return waitFor(POLLOUT, Clock::now() + m_writeTimeout); }

    ssize_t read(char* ptr, std::size_t size) override
    {
        m_writing = false;
        if (m_next == m_end) {
            const ssize_t filled = fill();
            if (filled <= 0)
                return filled;
        }
        if (m_delivered >= m_maxBytes) {
            m_state.tooLarge = true;
            return -1;
        }
        const std::size_t count = std::min({size, m_end - m_next, m_maxBytes - m_delivered});
        std::memcpy(ptr, m_buffer.data() + m_next, count);
        m_next += count;
        m_delivered += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, std::size_t size) override
    {
        if (!m_writing) {
            m_writing = true;
            m_writeDeadline = Clock::now() + m_deadline;
        }
        for (;;) {
            if (!waitFor(POLLOUT, std::min(m_writeDeadline, Clock::now() + m_writeTimeout)))
                return -1;
            const ssize_t sent = ::send(m_fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent >= 0)
                return sent;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_fd, false, ip, port); }
    socket_t socket() const override { return m_fd; }

    // Takes and drops what the client still sends, for a short time, after the reply went out.
    void linger()
    {
        ::shutdown(m_fd, SHUT_WR);
        const auto until = Clock::now() + lingerTime;
        std::size_t dropped = 0;
        while (dropped < lingerMaxBytes && waitFor(POLLIN, until)) {
            const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return;
            if (n > 0)
                dropped += static_cast<std::size_t>(n);
        }
    }

private:
    ssize_t fill()
    {
        m_next = m_end = 0;
        for (;;) {
            const auto now = Clock::now();
            if (now >= m_readDeadline) {
                m_state.deadlinePassed = true;
                return -1;
            }
            if (!waitFor(POLLIN, std::min(m_readDeadline, now + m_readTimeout))) {
                if (Clock::now() >= m_readDeadline)
                    m_state.deadlinePassed = true;
                return -1;
            }
            const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT);
            if (n > 0) {
                m_end = static_cast<std::size_t>(n);
                return n;
            }
            if (n == 0)
                return 0;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return -1;
        }
    }

    // True once the socket is ready; false when the time runs out or the server stops.
    bool waitFor(short events, Clock::time_point until) const
    {
        for (;;) {
            const auto now = Clock::now();
            if (now >= until || m_serverSocket == INVALID_SOCKET)
                return false;
            const auto slice = std::min<Clock::duration>(until - now, waitSlice);
            const int ms = std::max(1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
            pollfd entry{m_fd, events, 0};
            const int rc = ::poll(&entry, 1, ms);
            if (rc > 0)
                return true;  // an error or a hang-up is reported by the recv or send that follows
            if (rc < 0 && errno != EINTR)
                return false;
        }
    }

    int m_fd;
    const std::atomic<socket_t>& m_serverSocket;
    Clock::duration m_deadline;
    std::size_t m_maxBytes;
    Clock::duration m_readTimeout;
    Clock::duration m_writeTimeout;
    RequestState& m_state;

    Clock::time_point m_readDeadline{};
    Clock::time_point m_writeDeadline{};
    bool m_writing = false;
    std::size_t m_delivered = 0;
    std::array<char, 16384> m_buffer{};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

// The answer to a connection past its address's limit, written without reading anything of it.
void refuseConnection(int fd)
{
    static const std::string body = "Too many connections from this address; try again shortly";
    static const std::string reply = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\n"
                                     "Content-Type: text/plain; charset=utf-8\r\nContent-Length: "
                                     + std::to_string(body.size()) + "\r\n\r\n" + body;
    (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

bool carriesBody(const std::string& method)
{
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

httplib::Server::HandlerResponse refuseBody(httplib::Response& res, int status)
{
    res.status = status;
    if (status == 503)
        res.set_header("Retry-After", "1");
    res.set_header("Connection", "close");
    if (currentRequest)
        currentRequest->closeAfterReply = true;
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

BoundedServer::BoundedServer(const ConnectionLimits& limits) : m_limits(limits)
{
    // httplib's default also sets SO_REUSEPORT, which lets a second process bind the same port and
    // take a share of the brokers' connections: the port is this service's alone.
    set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const std::size_t threads = std::max<std::size_t>(1, limits.workerThreads);
    new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    set_payload_max_length(limits.maxBodyBytes);

    set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (currentRequest) {
            currentRequest->acceptEncoding = req.get_header_value("Accept-Encoding");
            // The request is httplib's own, lent to this handler as const; without the header
            // httplib leaves the reply as the handlers made it.
            const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
        }
        if (req.has_header("Transfer-Encoding"))
            return refuseBody(res, 411);
        const std::size_t lengths = req.get_header_value_count("Content-Length");
        if (lengths > 1 || (lengths == 1 && !isDigits(req.get_header_value("Content-Length"))))
            return refuseBody(res, 400);
        if (lengths == 0 && carriesBody(req.method))
            return refuseBody(res, 411);
        if (req.has_header("Content-Encoding")) {
            const std::string encoding = lowerTrimmed(req.get_header_value("Content-Encoding"));
            if (req.get_header_value_count("Content-Encoding") > 1 || (!encoding.empty() && encoding != "identity"))
                return refuseBody(res, 415);
        }
        if (lengths == 1 && !reserveBody(std::stoull(req.get_header_value("Content-Length"))))
            return refuseBody(res, 503);
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

bool BoundedServer::reserveBody(std::uint64_t bytes)
{
    // Over the body limit it is refused 413 anyway, with nothing of it kept.
    if (bytes <= smallBodyBytes || bytes > m_limits.maxBodyBytes || !currentRequest)
        return true;
    std::lock_guard lock(m_bodyMutex);
    if (m_bodyBytes + bytes > m_limits.bodyMemoryBytes)
        return false;
    m_bodyBytes += bytes;
    currentRequest->reservedBodyBytes = static_cast<std::size_t>(bytes);
    return true;
}

void BoundedServer::releaseBody()
{
    if (!currentRequest || currentRequest->reservedBodyBytes == 0)
        return;
    std::lock_guard lock(m_bodyMutex);
    m_bodyBytes -= currentRequest->reservedBodyBytes;
    currentRequest->reservedBodyBytes = 0;
}

int BoundedServer::bindTo(const std::string& host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound >= 0)
        ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

bool BoundedServer::admitConnection(const std::string& address)
{
    std::lock_guard lock(m_connectionMutex);
    std::size_t& open = m_openConnections[address];
    if (open >= std::max<std::size_t>(1, m_limits.connectionsPerAddress))
        return false;
    ++open;
    return true;
}

void BoundedServer::releaseConnection(const std::string& address)
{
    std::lock_guard lock(m_connectionMutex);
    const auto it = m_openConnections.find(address);
    if (it != m_openConnections.end() && --it->second == 0)
        m_openConnections.erase(it);
}

bool BoundedServer::process_and_close_socket(socket_t sock)
{
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::string address;
    int port = 0;
    addressOf(sock, true, address, port);
    if (!admitConnection(address)) {
        refuseConnection(sock);
        return false;
    }
    RequestState state;
    state.socket = sock;
    currentRequest = &state;
    BoundedStream stream(sock, svr_sock_, m_limits, fromSeconds(read_timeout_sec_, read_timeout_usec_),
                         fromSeconds(write_timeout_sec_, write_timeout_usec_), state);
    bool ok = false;
    bool linger = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        stream.startRequest();
        if (!stream.waitForRequest(std::chrono::seconds(keep_alive_timeout_sec_)))
            break;
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        releaseBody();
        linger = state.closeAfterReply || state.tooLarge;
        if (!ok || closed || linger || state.deadlinePassed)
            break;
    }
    if (linger)
        stream.linger();
    currentRequest = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    releaseConnection(address);
    return ok;
}

bool requestDeadlinePassed()
{
    return currentRequest && currentRequest->deadlinePassed;
}

bool requestTooLarge()
{
    return currentRequest && currentRequest->tooLarge;
}

std::string acceptedEncodings()
{
    return currentRequest ? currentRequest->acceptEncoding : std::string();
}

int connectionSocket()
{
    return currentRequest ? currentRequest->socket : -1;
}

}  // namespace brellow::server
