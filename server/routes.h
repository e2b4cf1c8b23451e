#pragma once
#include "mailrules.h"

#include <httplib.h>

namespace brellow::server {

class DataFolder;
class Database;
struct ServiceLimits;

// Every endpoint of the service, plus the request log on stderr, the short error replies, the
// limits on password checks and logo uploads, and the handler that turns a failure inside a
// request into a 500 (or a 503 when every password hashing place is taken).
// The folder and the database must outlive the server. The quote e-mails go by the mail settings.
void setUpService(httplib::Server& server, const DataFolder& folder, Database& database, const ServiceLimits& limits,
                  const MailSettings& mail = {});

}  // namespace brellow::server
