#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace brellow::server {

// How the service reads its connections.
struct ConnectionLimits
{
    // Workers serving connections; a connection holds one from its first byte to its close.
    std::size_t workerThreads = 64;
    // From the moment a connection is ready for its next request, the request's line, headers
    // and body must have arrived within this time, however steadily they trickle in; the reply
    // must then be taken by the client within the same time again.
    std::chrono::milliseconds requestDeadline{30000};
    // The most a request's body may hold; the request line and headers get a fixed allowance on
    // top. Nothing past it is read, whatever the framing.
    std::size_t maxBodyBytes = 0;
    // The bodies being read at once, by their announced lengths, may hold this much together; a
    // request whose body would pass it is answered 503 (Retry-After) before its body is read.
    // Bodies up to smallBodyBytes always fit.
    std::size_t bodyMemoryBytes = 64u << 20;
    // Connections one client address may hold open at once; below workerThreads, one address
    // cannot hold every worker. A connection past it is answered 503 (Retry-After) and closed
    // before anything of it is read.
    std::size_t connectionsPerAddress = 16;
};

inline constexpr std::size_t smallBodyBytes = 64u * 1024u;

// An httplib::Server that reads every connection itself, through a stream that enforces the
// whole-request deadline and the size cap, so that no client can hold a worker or memory for
// longer or more than the limits, and that keeps its pre-routing handler for refusing bodies of
// unknown length before anything of them is read:
//  - a Transfer-Encoding header (chunked bodies are read whole before any limit applies) or a
//    body-carrying method without Content-Length: 411;
//  - a Content-Encoding other than identity (a small compressed body can unpack to any size): 415;
//  - a body that does not fit into what is left of the body memory: 503.
// Those refusals, and requests cut off by the deadline or the cap, end the connection after the
// reply. Call set_pre_routing_handler on it no further.
// Accepted connections send at once (TCP_NODELAY): a reply's headers and body are written
// separately, and the body would otherwise wait for the client's delayed acknowledgement.
// httplib never compresses a reply: it would do so by the request's Accept-Encoding alone, at
// brotli's slowest quality and whatever the size. The header is taken from the request before
// routing and kept as acceptedEncodings(), for the service to compress as it sees fit.
class BoundedServer : public httplib::Server
{
public:
    explicit BoundedServer(const ConnectionLimits& limits);

    // Binds to the host and port (0: a free one) and returns the port, or -1. The kernel may
    // then queue many connections before they are accepted: httplib asks for 5, and a burst past
    // that loses connections, which wait a second for the client to try again.
    int bindTo(const std::string& host, int port);

private:
    bool process_and_close_socket(socket_t sock) override;
    // For the request being served on this thread, until releaseBody.
    bool reserveBody(std::uint64_t bytes);
    void releaseBody();

    // Counts the connection against its address; false when the address holds its limit.
    bool admitConnection(const std::string& address);
    void releaseConnection(const std::string& address);

    ConnectionLimits m_limits;
    std::mutex m_connectionMutex;
    std::map<std::string, std::size_t> m_openConnections;  // by client address
    std::mutex m_bodyMutex;
    std::size_t m_bodyBytes = 0;  // reserved by the bodies being read now
};

// What the request being handled on the calling thread met, for the error handler; false on a
// thread that is not serving a BoundedServer connection.
bool requestDeadlinePassed();
bool requestTooLarge();
// The Accept-Encoding the request being handled on the calling thread came with; empty elsewhere.
std::string acceptedEncodings();
// The socket of the connection the calling thread serves; -1 on another thread.
int connectionSocket();

}  // namespace brellow::server
