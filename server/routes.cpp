#include "routes.h"

#include "accounts.h"
#include "database.h"
#include "datafolder.h"
#include "formbody.h"
#include "passwordhash.h"
#include "uploadrules.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brellow::server {

namespace {

constexpr const char* textType = "text/plain; charset=utf-8";
constexpr const char* jsonType = "application/json";

// Requests are logged by method, path, status and size only: bodies and form values can hold
// passwords. Control characters are replaced so that a path cannot forge log lines.
void logLine(const std::string& line)
{
    static std::mutex mutex;
    std::string clean = line.substr(0, 300);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s\n", clean.c_str());
    std::fflush(stderr);
}

const char* statusText(int status)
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

void serveSettings(const DataFolder& folder, UploadArea area, httplib::Response& res)
{
    const auto content = folder.readSettings(area);
    if (!content) {
        res.status = 404;
        return;
    }
    res.set_content(*content, "application/xml");
}

void serveLogo(const DataFolder& folder, const httplib::Request& req, httplib::Response& res)
{
    const auto content = folder.readLogo(UploadArea::Primary, req.matches[1].str(), req.matches[2].str());
    if (!content) {
        res.status = 404;
        return;
    }
    res.set_content(*content, imageContentType(imageKind(*content)));
}

void receiveUpload(const DataFolder& folder, Database& database, UploadArea area, const httplib::Request& req,
                   httplib::Response& res)
{
    if (!req.is_multipart_form_data()) {
        res.status = 400;
        res.set_content("A multipart form is required", textType);
        return;
    }
    std::vector<FormPart> parts;
    parts.reserve(req.files.size());
    for (const auto& [name, part] : req.files)
        parts.push_back({name, part.filename, part.content});

    const UploadVerdict verdict = judgeUpload(parts, database.administrator());
    if (!verdict.allowed()) {
        res.status = verdict.status;
        res.set_content(verdict.reason, textType);
        return;
    }
    const std::string& content = req.get_file_value("Filedata").content;
    if (folder.store(area, verdict, content) == DataFolder::StoreResult::AlreadyExists) {
        res.status = 409;
        res.set_content("A logo of that name is stored already", textType);
        return;
    }
    res.set_content("Success", textType);
}

// The decoded fields of a URL-encoded form body; no value when the body is not one. Only the body
// is read: the query carries the app's cache-busting time and must not add fields.
std::optional<std::vector<FormField>> formFields(const httplib::Request& req)
{
    std::string type = req.get_header_value("Content-Type");
    type = type.substr(0, type.find(';'));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    for (char& c : type)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (type != "application/x-www-form-urlencoded")
        return std::nullopt;
    return decodeFormBody(req.body);
}

void refuseForm(httplib::Response& res)
{
    res.status = 400;
    res.set_content("A URL-encoded form is required", textType);
}

// Registration. Refusals keep status 200: the app tells success from refusal by the text alone and
// shows its refusal panel only for a reply that arrived.
void registerAccount(Database& database, const httplib::Request& req, httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields) {
        refuseForm(res);
        return;
    }
    // Without a password the app is sending the company details that go before a quote e-mail;
    // those are not taken yet.
    const FieldLookup password = findField(*fields, "Password");
    if (!password.value && !password.repeated) {
        res.status = 400;
        res.set_content("Only registrations are taken", textType);
        return;
    }

    // A field the form lacks is empty; one it repeats makes the registration invalid, since it is
    // unclear which value was meant.
    bool valid = password.value && isAcceptablePassword(*password.value);
    const auto value = [&](const char* name) {
        const FieldLookup found = findField(*fields, name);
        if (found.repeated || !isRecordValue(found.value.value_or(std::string())))
            valid = false;
        return found.value.value_or(std::string());
    };
    Account account;
    account.email = value("Email");
    account.name = value("Name");
    account.company = value("Company");
    account.address = value("Address");
    account.city = value("City");
    account.state = value("State");
    account.zip = value("Zip");
    account.phone = value("Phone");
    account.country = value("Country");
    if (!valid || accountKey(account.email).empty()) {
        res.set_content("Invalid", textType);
        return;
    }
    // Cheap check first, so a known address does not cost a hash.
    if (database.account(account.email)) {
        res.set_content("Exists", textType);
        return;
    }
    const auto hash = hashPassword(*password.value);
    if (!hash)
        throw std::runtime_error("cannot hash a password");
    account.passwordHash = *hash;
    res.set_content(database.addAccount(account) ? "Success" : "Exists", textType);
}

// Sign-in. An unknown address is checked against a hash nobody can match, so that the time taken
// does not tell which addresses have accounts.
void signIn(Database& database, const std::string& unmatchable, const httplib::Request& req, httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields) {
        refuseForm(res);
        return;
    }
    const auto email = findField(*fields, "emailToCheck").value;
    const auto password = findField(*fields, "passToCheck").value.value_or(std::string());
    const auto account = email ? database.account(*email) : std::nullopt;
    const bool matches = passwordMatches(password, account ? account->passwordHash : unmatchable);
    res.set_content(jsonStringArray(account && matches ? accountRecord(*account) : "Error"), jsonType);
}

}  // namespace

void setUpService(httplib::Server& server, const DataFolder& folder, Database& database)
{
    server.set_payload_max_length(maxRequestBytes);
    // Every reply is current state; nothing should be answered from a cache.
    server.set_default_headers({{"Cache-Control", "no-cache"}});

    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        logLine(req.method + " " + req.path + " " + std::to_string(res.status) + " " + std::to_string(res.body.size()));
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content(statusText(res.status), textType);
    });
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        logLine("error in " + req.method + " " + req.path + ": " + what);
        res.status = 500;
        res.set_content(statusText(500), textType);
    });

    const std::string id = "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

    server.Get(R"(/settings/settings\.xml)", [&folder](const httplib::Request&, httplib::Response& res) {
        serveSettings(folder, UploadArea::Primary, res);
    });
    server.Get(R"(/mirror/settings/settings\.xml)", [&folder](const httplib::Request&, httplib::Response& res) {
        serveSettings(folder, UploadArea::Mirror, res);
    });
    server.Get("/(" + id + ")/(LOGO-" + id + R"(\.jpg))",
               [&folder](const httplib::Request& req, httplib::Response& res) { serveLogo(folder, req, res); });

    server.Post(R"(/upload\.php)", [&folder, &database](const httplib::Request& req, httplib::Response& res) {
        receiveUpload(folder, database, UploadArea::Primary, req, res);
    });
    server.Post(R"(/mirror/upload\.php)", [&folder, &database](const httplib::Request& req, httplib::Response& res) {
        receiveUpload(folder, database, UploadArea::Mirror, req, res);
    });

    // Made once here rather than at the first unknown address, which would take longer than the
    // ones after it.
    const auto unmatchable = std::make_shared<const std::string>(unmatchableHash().value_or(""));
    server.Post(R"(/writeCompany\.php)", [&database](const httplib::Request& req, httplib::Response& res) {
        registerAccount(database, req, res);
    });
    server.Post(R"(/customerAuth\.php)", [&database, unmatchable](const httplib::Request& req, httplib::Response& res) {
        signIn(database, *unmatchable, req, res);
    });

    server.Get(R"(/writeInstallLog\.php)", [&database](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::to_string(database.logInstall()), textType);
    });
    server.Get(R"(/readNotification\.php)", [&database](const httplib::Request&, httplib::Response& res) {
        const auto notice = database.currentNotice();
        res.set_content(notice ? std::to_string(notice->number) + "," + notice->heading + "," + notice->body
                               : std::string("0,,"),
                        textType);
    });
}

}  // namespace brellow::server
