#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace brellow::server {

// How long a transfer to the relay may take; each a `serve` option.
struct RelayTimeouts
{
    std::chrono::milliseconds connect{5000};
    // A relay that moves less than one byte a second for this long (silent after DATA, say) is
    // given up on.
    std::chrono::seconds stall{20};
    std::chrono::seconds total{120};
};

// Hands one message to an SMTP relay (smtp://host:port, or smtps:// for TLS from the start; a
// user and password may be in the URL) with libcurl, STARTTLS when the relay offers it. Empty on
// success, otherwise curl's account of what failed (never the URL, which may hold a password).
// Blocks for at most the total time-out, and gives up soon after stop turns true.
// curl_global_init must have run.
std::string deliverBySmtp(const std::string& url, const std::string& sender, const std::vector<std::string>& recipients,
                          const std::string& message, const RelayTimeouts& timeouts, const std::atomic<bool>& stop);

}  // namespace brellow::server
