#pragma once
#include <string>
#include <vector>

namespace brellow::server {

// Hands one message to an SMTP relay (smtp://host:port, or smtps:// for TLS from the start; a
// user and password may be in the URL) with libcurl, STARTTLS when the relay offers it. Empty on
// success, otherwise curl's account of what failed (never the URL, which may hold a password).
// Blocks for at most about a minute. curl_global_init must have run.
std::string deliverBySmtp(const std::string& url, const std::string& sender, const std::vector<std::string>& recipients,
                          const std::string& message);

}  // namespace brellow::server
