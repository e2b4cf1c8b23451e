#include "routes.h"

#include "database.h"
#include "datafolder.h"
#include "uploadrules.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace brellow::server {

namespace {

constexpr const char *textType = "text/plain; charset=utf-8";

// Requests are logged by method, path, status and size only: bodies and form values can hold
// passwords. Control characters are replaced so that a path cannot forge log lines.
void logLine(const std::string &line)
{
    static std::mutex mutex;
    std::string clean = line.substr(0, 300);
    for (char &c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s\n", clean.c_str());
    std::fflush(stderr);
}

const char *statusText(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    default: return "Error";
    }
}

void serveSettings(const DataFolder &folder, UploadArea area, httplib::Response &res)
{
    const auto content = folder.readSettings(area);
    if (!content) {
        res.status = 404;
        return;
    }
    res.set_content(*content, "application/xml");
}

void serveLogo(const DataFolder &folder, const httplib::Request &req, httplib::Response &res)
{
    const auto content = folder.readLogo(UploadArea::Primary, req.matches[1].str(),
                                         req.matches[2].str());
    if (!content) {
        res.status = 404;
        return;
    }
    res.set_content(*content, imageContentType(imageKind(*content)));
}

void receiveUpload(const DataFolder &folder, Database &database, UploadArea area,
                   const httplib::Request &req, httplib::Response &res)
{
    if (!req.is_multipart_form_data()) {
        res.status = 400;
        res.set_content("A multipart form is required", textType);
        return;
    }
    std::vector<FormPart> parts;
    parts.reserve(req.files.size());
    for (const auto &[name, part] : req.files)
        parts.push_back({name, part.filename, part.content});

    const UploadVerdict verdict = judgeUpload(parts, database.administrator());
    if (!verdict.allowed()) {
        res.status = verdict.status;
        res.set_content(verdict.reason, textType);
        return;
    }
    const std::string &content = req.get_file_value("Filedata").content;
    if (folder.store(area, verdict, content) == DataFolder::StoreResult::AlreadyExists) {
        res.status = 409;
        res.set_content("A logo of that name is stored already", textType);
        return;
    }
    res.set_content("Success", textType);
}

}  // namespace

void setUpService(httplib::Server &server, const DataFolder &folder, Database &database)
{
    server.set_payload_max_length(maxRequestBytes);
    // Every reply is current state; nothing should be answered from a cache.
    server.set_default_headers({{"Cache-Control", "no-cache"}});

    server.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        logLine(req.method + " " + req.path + " " + std::to_string(res.status) + " "
                + std::to_string(res.body.size()));
    });
    server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            res.set_content(statusText(res.status), textType);
    });
    server.set_exception_handler(
        [](const httplib::Request &req, httplib::Response &res, std::exception_ptr error) {
            std::string what = "unknown error";
            try {
                if (error)
                    std::rethrow_exception(error);
            } catch (const std::exception &e) {
                what = e.what();
            } catch (...) {
            }
            logLine("error in " + req.method + " " + req.path + ": " + what);
            res.status = 500;
            res.set_content(statusText(500), textType);
        });

    const std::string id = "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

    server.Get(R"(/settings/settings\.xml)",
               [&folder](const httplib::Request &, httplib::Response &res) {
                   serveSettings(folder, UploadArea::Primary, res);
               });
    server.Get(R"(/mirror/settings/settings\.xml)",
               [&folder](const httplib::Request &, httplib::Response &res) {
                   serveSettings(folder, UploadArea::Mirror, res);
               });
    server.Get("/(" + id + ")/(LOGO-" + id + R"(\.jpg))",
               [&folder](const httplib::Request &req, httplib::Response &res) {
                   serveLogo(folder, req, res);
               });

    server.Post(R"(/upload\.php)",
                [&folder, &database](const httplib::Request &req, httplib::Response &res) {
                    receiveUpload(folder, database, UploadArea::Primary, req, res);
                });
    server.Post(R"(/mirror/upload\.php)",
                [&folder, &database](const httplib::Request &req, httplib::Response &res) {
                    receiveUpload(folder, database, UploadArea::Mirror, req, res);
                });

    server.Get(R"(/writeInstallLog\.php)",
               [&database](const httplib::Request &, httplib::Response &res) {
                   res.set_content(std::to_string(database.logInstall()), textType);
               });
    server.Get(R"(/readNotification\.php)",
               [&database](const httplib::Request &, httplib::Response &res) {
                   const auto notice = database.currentNotice();
                   res.set_content(notice ? std::to_string(notice->number) + "," + notice->heading
                                                + "," + notice->body
                                          : std::string("0,,"),
                                   textType);
               });
}

}  // namespace brellow::server
