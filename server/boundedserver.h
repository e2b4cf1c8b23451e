#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace brellow::server {

// How the service reads its connections.
struct ConnectionLimits
{
    // Workers serving connections; a connection holds one from its first byte to its close.
    std::size_t workerThreads = 32;
    // From the moment a connection is ready for its next request, the request's line, headers
    // and body must have arrived within this time, however steadily they trickle in; the reply
    // must then be taken by the client within the same time again.
    std::chrono::milliseconds requestDeadline{30000};
    // The most a request's body may hold; the request line and headers get a fixed allowance on
    // top. Nothing past it is read, whatever the framing.
    std::size_t maxBodyBytes = 0;
};

// An httplib::Server that reads every connection itself, through a stream that enforces the
// whole-request deadline and the size cap, so that no client can hold a worker or memory for
// longer or more than the limits, and that keeps its pre-routing handler for refusing bodies of
// unknown length before anything of them is read:
//  - a Transfer-Encoding header (chunked bodies are read whole before any limit applies) or a
//    body-carrying method without Content-Length: 411;
//  - a Content-Encoding other than identity (a small compressed body can unpack to any size): 415.
// Those refusals, and requests cut off by the deadline or the cap, end the connection after the
// reply. Call set_pre_routing_handler on it no further.
class BoundedServer : public httplib::Server
{
public:
    explicit BoundedServer(const ConnectionLimits& limits);

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits m_limits;
};

// What the request being handled on the calling thread met, for the error handler; false on a
// thread that is not serving a BoundedServer connection.
bool requestDeadlinePassed();
bool requestTooLarge();

}  // namespace brellow::server
