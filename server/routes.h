#pragma once
#include <httplib.h>

namespace brellow::server {

class DataFolder;
class Database;

// Every endpoint of the service, plus the request log on stderr, the short error replies, the
// body size limit and the handler that turns a failure inside a request into a 500.
// The folder and the database must outlive the server.
void setUpService(httplib::Server& server, const DataFolder& folder, Database& database);

}  // namespace brellow::server
