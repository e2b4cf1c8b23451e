#include "routes.h"

#include "accounts.h"
#include "boundedserver.h"
#include "checklimits.h"
#include "database.h"
#include "datafolder.h"
#include "formbody.h"
#include "logoquota.h"
#include "maildelivery.h"
#include "mailmessage.h"
#include "mailqueue.h"
#include "mailrules.h"
#include "quotelisting.h"
#include "quoterecord.h"
#include "replycompression.h"
#include "artwork.h"
#include "passwordhash.h"
#include "servicelimits.h"
#include "uploadrules.h"
#include "verification.h"
#include "verifiedcredentials.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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

using Clock = CheckLimits::Clock;

// The answer to every wait for failed password checks: the address's, the address's on one
// account, the account's. The app tells it from the hourly mail limit (429 too) by its text.
constexpr const char* tooManyTries = "Too many tries; try again later";

// What the service keeps between requests to enforce its limits.
struct Limiters
{
    Limiters(const ServiceLimits& limits, const MailSettings& mail)
        : checks(limits.failedChecksPerAddress, limits.failedChecksPerAccountAddress, limits.failedChecksPerAccount,
                 limits.failedCheckWindow),
          verified(limits.credentialCache), logos(limits.logos), messages(mail.messagesPerHour),
          mailBytes(mail.bytesPerDay), registrationsPerAddress(limits.registrationsPerAddress),
          minFreeBytes(limits.logos.minFreeBytes), quotesPerDay(limits.quotesPerDay)
    {
    }
    CheckLimits checks;
    VerifiedCredentials verified;
    LogoQuota logos;
    MailQuota messages;
    MailBytesQuota mailBytes;
    std::uint64_t registrationsPerAddress;
    AddressCounter registrations{std::chrono::hours(1)};
    std::uint64_t minFreeBytes;  // the disk's floor, for the service's own messages too
    std::uint64_t quotesPerDay;
};

void mailVerification(const DataFolder& folder, MailQueue* queue, const Limiters& limiters,
                      const MailSettings& settings, const std::string& address, const std::string& token);

// A new link for an account's address, working until the verification lifetime has passed.
std::pair<VerificationToken, PendingVerification> newVerification(const MailSettings& settings)
{
    VerificationToken token = newVerificationToken();
    const auto until = std::chrono::system_clock::now() + settings.verificationLifetime;
    PendingVerification pending{token.hash, std::chrono::duration_cast<std::chrono::seconds>(
                                                until.time_since_epoch()).count()};
    return {std::move(token), std::move(pending)};
}

// The size of the reply's body as the handlers made it, for the log: httplib may compress the
// body before the logger sees it. One request is served wholly on one thread.
thread_local std::size_t replyBodyBytes = 0;

void noteReplyBody(const httplib::Response& res)
{
    replyBodyBytes = res.body.size();
}

// A reply body worth compressing is sent as gzip at its fastest level when the client takes gzip;
// through once, the same body is compressed only once.
void compressReply(httplib::Response& res, CompressedOnce* once = nullptr)
{
    if (res.body.size() < minCompressedBytes || res.has_header("Content-Encoding")
        || !compressibleType(res.get_header_value("Content-Type")) || !acceptsGzip(acceptedEncodings()))
        return;
    res.body = once ? *once->gzipOf(res.body) : gzipped(res.body);
    res.set_header("Content-Encoding", "gzip");
}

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
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "Error";
    }
}

void refuseForNow(httplib::Response& res, int status, const std::string& reason, long long retryAfter)
{
    res.status = status;
    if (retryAfter > 0)
        res.set_header("Retry-After", std::to_string(retryAfter));
    res.set_content(reason, textType);
}

bool isDiskFull(const std::error_code& error)
{
    return error == std::errc::no_space_on_device || error == std::errc::file_too_large
           || error.value() == EDQUOT;
}

void replyDiskFull(httplib::Response& res)
{
    res.status = 507;
    res.set_content("The service is short of disk space", textType);
    noteReplyBody(res);
}

// Every request that writes keeps the disk's floor (--min-free-mib, as for logos) with room for
// its body and the database's journal; below it the request is refused before anything is
// written.
bool diskHasRoom(const DataFolder& folder, std::uint64_t floor, const httplib::Request& req)
{
    constexpr std::uint64_t journalRoom = 1u << 20;
    const std::uint64_t length = std::max<std::uint64_t>(req.body.size(), req.get_header_value<std::uint64_t>("Content-Length"));
    const auto free = folder.freeBytes();
    return free && *free >= floor && *free - floor >= length + journalRoom;
}

// Checks from an address that failed too often lately are refused before any hash is computed.
bool refusedForFailedChecks(Limiters& limiters, const httplib::Request& req, httplib::Response& res)
{
    const auto wait = limiters.checks.addressWait(req.remote_addr, Clock::now());
    if (wait == Clock::duration::zero())
        return false;
    refuseForNow(res, 429, tooManyTries, retryAfterSeconds(wait));
    return true;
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

bool isSettingsUpload(const std::vector<FormPart>& parts)
{
    for (const FormPart& part : parts)
        if (part.name == "Directory" && part.content == "settings")
            return true;
    return false;
}

// The decoded fields of a URL-encoded form body; no value when the body is not one. Only the body
// is read: the query carries the app's cache-busting time and must not add fields.
std::optional<std::vector<FormField>> formFields(const httplib::Request& req, std::string_view body)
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
    return decodeFormBody(body);
}

std::optional<std::vector<FormField>> formFields(const httplib::Request& req)
{
    return formFields(req, req.body);
}

// A form body read by the handler itself, up to limit bytes (no value past it). httplib reads
// URL-encoded bodies only up to 8 KiB on its own, less than a quote document takes.
std::optional<std::string> readBody(const httplib::ContentReader& reader, std::size_t limit)
{
    std::string body;
    const bool whole = reader([&body, limit](const char* data, std::size_t length) {
        if (length > limit - body.size())
            return false;
        body.append(data, length);
        return true;
    });
    if (!whole)
        return std::nullopt;
    return body;
}

void refuseForm(httplib::Response& res)
{
    res.status = 400;
    res.set_content("A URL-encoded form is required", textType);
}

// The account a request acts for, or why there is none.
struct Checked
{
    std::optional<Account> account;
    // Past its failed checks: how long this address waits before it may try the holder's
    // password again. Said whatever the password was, so the answer never tells whether it was right.
    Clock::duration wait = Clock::duration::zero();
};

// emailToCheck names the account and passToCheck must be its password; the failure is counted
// otherwise. An unknown address is checked against a hash nobody can match, so that the time
// taken does not tell which addresses have accounts; a holder past its failed checks from this
// address (a known address or not) is refused without its password being looked at. Credentials
// proven lately are known again from memory without a hash, and so never wait for one.
Checked authenticate(Database& database, Limiters& limiters, const std::string& unmatchable,
                     const std::vector<FormField>& fields, const httplib::Request& req)
{
    const auto email = findField(fields, "emailToCheck").value.value_or(std::string());
    const auto password = findField(fields, "passToCheck").value.value_or(std::string());
    const auto account = database.account(email);
    const std::string holder = account ? accountHolder(account->id) : unknownHolder(accountKey(email));
    const auto now = Clock::now();
    if (const auto wait = limiters.checks.holderWait(req.remote_addr, holder, now); wait != Clock::duration::zero())
        return {std::nullopt, wait};
    if (account && limiters.verified.holds(email, password, account->id, account->passwordHash, now))
        return {account};
    const HashClaimant claimant{req.remote_addr, holder};
    if (account && passwordMatches(password, account->passwordHash, claimant)) {
        limiters.verified.remember(email, password, account->id, account->passwordHash, Clock::now());
        return {account};
    }
    if (!account)
        passwordMatches(password, unmatchable, claimant);
    // Once the account's own limit fills, what was proven of it is proven again.
    if (limiters.checks.failed(req.remote_addr, holder, Clock::now()) && account)
        limiters.verified.forget(account->id);
    return {};
}

// The answer to credentials that did not sign in: 429 with Retry-After while the address waits
// out its failed checks of the holder, else 401 "Error".
void refuseCredentials(httplib::Response& res, const Checked& checked)
{
    if (checked.wait > Clock::duration::zero())
        return refuseForNow(res, 429, tooManyTries, retryAfterSeconds(checked.wait));
    res.status = 401;
    res.set_content("Error", textType);
}

// Requests that act for an account answer "Success", or an error status with a short text:
// "Error" (401) when the credentials do not sign in, "Error" (403) when the request names
// another account than the one signed in, "Invalid" (400) for a value the account cannot hold,
// "Exists" (409) for an address another account has.
void reply(httplib::Response& res, int status, const char* text)
{
    res.status = status;
    res.set_content(text, textType);
}

void replyTo(httplib::Response& res, AccountUpdate update)
{
    switch (update) {
    case AccountUpdate::Done: reply(res, 200, "Success"); break;
    case AccountUpdate::CredentialsChanged: reply(res, 401, "Error"); break;
    case AccountUpdate::AddressTaken: reply(res, 409, "Exists"); break;
    }
}

void receiveUpload(const DataFolder& folder, Database& database, Limiters& limiters, const std::string& unmatchable,
                   UploadArea area, const httplib::Request& req, httplib::Response& res)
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

    const bool settingsUpload = isSettingsUpload(parts);
    if (settingsUpload && refusedForFailedChecks(limiters, req, res))
        return;
    // Past its failed checks of the administrator's password, the address waits before that
    // password is looked at again; other addresses go on.
    if (settingsUpload) {
        const auto wait = limiters.checks.holderWait(req.remote_addr, administratorHolder, Clock::now());
        if (wait != Clock::duration::zero())
            return refuseForNow(res, 429, tooManyTries, retryAfterSeconds(wait));
    }
    const UploadVerdict verdict =
        judgeUpload(parts, database.administrator(), HashClaimant{req.remote_addr, administratorHolder});
    if (settingsUpload && verdict.status == 401)
        limiters.checks.failed(req.remote_addr, administratorHolder, Clock::now());
    if (!verdict.allowed()) {
        res.status = verdict.status;
        res.set_content(verdict.reason, textType);
        return;
    }
    const std::string& content = req.get_file_value("Filedata").content;
    // A logo is an account request: the identifier is public (every quote e-mail shows it), so only
    // the account that first uploaded into its folder adds to it.
    std::optional<Account> uploader;
    if (verdict.kind == UploadKind::Logo) {
        std::vector<FormField> credentials;
        for (const FormPart& part : parts)
            if (part.fileName.empty() && (part.name == "emailToCheck" || part.name == "passToCheck"))
                credentials.emplace_back(part.name, std::string(part.content));
        if (!findField(credentials, "emailToCheck").value)
            return reply(res, 401, "Error");
        if (refusedForFailedChecks(limiters, req, res))
            return;
        const Checked checked = authenticate(database, limiters, unmatchable, credentials, req);
        if (!checked.account)
            return refuseCredentials(res, checked);
        uploader = checked.account;
    }
    // A logo is checked against its owner and its limits and stored under one lock, so that
    // uploads at the same time cannot pass a limit or take a folder together.
    std::unique_lock<std::mutex> logoLock;
    if (verdict.kind == UploadKind::Logo) {
        logoLock = limiters.logos.lock();
        const auto owner = database.logoFolderOwner(verdict.folder);
        if (owner && *owner != uploader->id)
            return reply(res, 403, "Error");
        const auto refusal = limiters.logos.judge(req.remote_addr, content.size(),
                                                  folder.logoCount(area, verdict.folder), folder.freeBytes(),
                                                  Clock::now());
        if (refusal) {
            refuseForNow(res, refusal->status, refusal->reason, refusal->retryAfterSeconds);
            return;
        }
    }
    if (folder.store(area, verdict, content) == DataFolder::StoreResult::AlreadyExists) {
        res.status = 409;
        res.set_content("A logo of that name is stored already", textType);
        return;
    }
    if (verdict.kind == UploadKind::Logo) {
        database.claimLogoFolder(verdict.folder, uploader->id);
        limiters.logos.charge(req.remote_addr, content.size(), Clock::now());
    }
    res.set_content("Success", textType);
}

// The values of the named detail fields the form has; a field it lacks keeps the stored value.
// valid turns false for a repeated field or a value the record cannot hold.
DetailChanges detailChanges(const std::vector<FormField>& fields, bool withName, bool& valid)
{
    const auto value = [&](const char* name) -> std::optional<std::string> {
        const FieldLookup found = findField(fields, name);
        if (found.repeated || (found.value && !isRecordValue(*found.value)))
            valid = false;
        return found.value;
    };
    DetailChanges changes;
    if (withName)
        changes.name = value("Name");
    changes.company = value("Company");
    changes.address = value("Address");
    changes.city = value("City");
    changes.state = value("State");
    changes.zip = value("Zip");
    changes.phone = value("Phone");
    changes.country = value("Country");
    return changes;
}

// The company details of the signed-in account (writeCompany.php without a password, sent before
// a quote e-mail) or all its details but the address (changeUserDetails.php). The form's Email is
// not read: it never moves the account, and before a quote e-mail it is not the account's.
void changeDetails(Database& database, Limiters& limiters, const std::string& unmatchable, bool withName,
                   const std::vector<FormField>& fields, const httplib::Request& req, httplib::Response& res)
{
    if (refusedForFailedChecks(limiters, req, res))
        return;
    bool valid = true;
    const DetailChanges changes = detailChanges(fields, withName, valid);
    if (!valid)
        return reply(res, 400, "Invalid");
    const Checked checked = authenticate(database, limiters, unmatchable, fields, req);
    if (!checked.account)
        return refuseCredentials(res, checked);
    const auto& account = checked.account;
    replyTo(res, database.changeDetails(account->id, account->passwordHash, changes));
}

// True when the form's field names the signed-in account's address (in any case or padding).
bool namesAccount(const std::vector<FormField>& fields, const char* name, const Account& account)
{
    const auto value = findField(fields, name).value;
    return value && accountKey(*value) == accountKey(account.email);
}

// The account's new address, unverified until the link mailed to it is opened. Moving to the
// address the account has is how a broker asks for a new link; a verified one stays as it is.
void changeAddress(const DataFolder& folder, MailQueue* queue, Database& database, Limiters& limiters,
                   const MailSettings& settings, const std::string& unmatchable, const httplib::Request& req,
                   httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields)
        return refuseForm(res);
    if (refusedForFailedChecks(limiters, req, res))
        return;
    const FieldLookup next = findField(*fields, "New");
    const auto address = next.value ? parseMailbox(*next.value).address : std::nullopt;
    if (next.repeated || !address || !isRecordValue(*address) || isServiceAddress(*address, settings))
        return reply(res, 400, "Invalid");
    const Checked checked = authenticate(database, limiters, unmatchable, *fields, req);
    if (!checked.account)
        return refuseCredentials(res, checked);
    const auto& account = checked.account;
    if (!namesAccount(*fields, "Old", *account))
        return reply(res, 403, "Error");
    if (account->verified && accountKey(*address) == accountKey(account->email))
        return reply(res, 200, "Success");
    // The link is a message the broker asked for: it counts against the hourly limit.
    if (const auto wait = limiters.messages.take(account->id, Clock::now()))
        return refuseForNow(res, 429, "Too many messages this hour; try again later", retryAfterSeconds(*wait));
    const auto [token, pending] = newVerification(settings);
    const AccountUpdate update = database.changeAddress(account->id, account->passwordHash, *address, pending);
    if (update == AccountUpdate::Done) {
        // What was proven for the old address proves nothing for the new one.
        limiters.verified.forget(account->id);
        mailVerification(folder, queue, limiters, settings, *address, token.token);
    } else {
        limiters.messages.giveBack(account->id);
    }
    replyTo(res, update);
}

void changePassword(Database& database, Limiters& limiters, const std::string& unmatchable,
                    const httplib::Request& req, httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields)
        return refuseForm(res);
    if (refusedForFailedChecks(limiters, req, res))
        return;
    const FieldLookup next = findField(*fields, "New");
    if (next.repeated || !next.value || !isAcceptablePassword(*next.value))
        return reply(res, 400, "Invalid");
    const Checked checked = authenticate(database, limiters, unmatchable, *fields, req);
    if (!checked.account)
        return refuseCredentials(res, checked);
    const auto& account = checked.account;
    if (!namesAccount(*fields, "User", *account))
        return reply(res, 403, "Error");
    const auto hash = hashPassword(*next.value, HashClaimant{req.remote_addr, accountHolder(account->id)});
    if (!hash)
        throw std::runtime_error("cannot hash a password");
    const AccountUpdate update = database.changePasswordHash(account->id, account->passwordHash, *hash);
    if (update == AccountUpdate::Done)
        limiters.verified.forget(account->id);
    replyTo(res, update);
}

// Registration. Refusals keep status 200: the app tells success from refusal by the text alone
// ("Invalid"; "NoMailbox" for an address the mailer refuses; "Exists") and shows its refusal only
// for a reply that arrived.
void registerAccount(const DataFolder& folder, MailQueue* queue, Database& database, Limiters& limiters,
                     const MailSettings& settings, const std::string& unmatchable, const httplib::Request& req,
                     httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields) {
        refuseForm(res);
        return;
    }
    // Without a password the app is sending the company details that go before a quote e-mail:
    // they change the signed-in account and never make one.
    const FieldLookup password = findField(*fields, "Password");
    if (!password.value && !password.repeated)
        return changeDetails(database, limiters, unmatchable, false, *fields, req, res);

    // Every registration counts, refused or not, so the answers cannot be used to find out in
    // bulk which addresses have accounts.
    const auto now = Clock::now();
    const auto wait = limiters.registrations.waitBefore(req.remote_addr, 1, limiters.registrationsPerAddress, now);
    if (wait > Clock::duration::zero())
        return refuseForNow(res, 429, "Too many registrations from this address; try again later",
                            retryAfterSeconds(wait));
    limiters.registrations.add(req.remote_addr, 1, now);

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
    // An account whose address the mailer refuses could never send a quote.
    const auto address = parseMailbox(account.email).address;
    if (!address) {
        res.set_content("NoMailbox", textType);
        return;
    }
    // The shop's own addresses are nobody's account.
    if (isServiceAddress(*address, settings)) {
        res.set_content("Invalid", textType);
        return;
    }
    account.email = *address;
    // Cheap check first, so a known address does not cost a hash.
    if (database.account(account.email)) {
        res.set_content("Exists", textType);
        return;
    }
    const auto hash = hashPassword(*password.value, HashClaimant{req.remote_addr, unknownHolder(accountKey(account.email))});
    if (!hash)
        throw std::runtime_error("cannot hash a password");
    account.passwordHash = *hash;
    const auto [token, pending] = newVerification(settings);
    if (!database.addAccount(account, pending)) {
        res.set_content("Exists", textType);
        return;
    }
    mailVerification(folder, queue, limiters, settings, account.email, token.token);
    res.set_content("Success", textType);
}

// Sign-in: the account's record, or "Error", with status 200 (the app reads the text); 429 with
// Retry-After while the address waits out its failed checks, whatever password came.
void signIn(Database& database, Limiters& limiters, const std::string& unmatchable, const httplib::Request& req,
            httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields) {
        refuseForm(res);
        return;
    }
    if (refusedForFailedChecks(limiters, req, res))
        return;
    const Checked checked = authenticate(database, limiters, unmatchable, *fields, req);
    if (!checked.account && checked.wait > Clock::duration::zero())
        return refuseCredentials(res, checked);
    res.set_content(signInReply(checked.account ? &*checked.account : nullptr), jsonType);
}

// A quote request id: 1 to 64 letters, digits and hyphens (the app sends an identifier).
bool isRequestId(std::string_view id)
{
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
    });
}

// A quote record from the signed-in broker, stored under the account's number; the reply is the
// new quote number as plain text, which the app reads by removing quotes and backslashes. A field
// the form lacks is stored empty; a repeated one, or a value that is no text or too long, is refused.
void writeQuote(Database& database, Limiters& limiters, const std::string& unmatchable, const httplib::Request& req,
                std::string_view body, httplib::Response& res)
{
    const auto fields = formFields(req, body);
    if (!fields)
        return refuseForm(res);
    if (refusedForFailedChecks(limiters, req, res))
        return;
    QuoteRecord record;
    for (std::size_t i = 0; i < quoteFieldNames.size(); ++i) {
        const FieldLookup found = findField(*fields, quoteFieldNames[i]);
        record[i] = found.value.value_or(std::string());
        if (found.repeated || !isRecordValue(record[i]))
            return reply(res, 400, "Invalid");
    }
    // The app's id for one send, the same when it asks again: one quote however often it asks.
    const FieldLookup requestId = findField(*fields, "requestID");
    if (requestId.repeated || (requestId.value && !isRequestId(*requestId.value)))
        return reply(res, 400, "Invalid");
    const Checked checked = authenticate(database, limiters, unmatchable, *fields, req);
    if (!checked.account)
        return refuseCredentials(res, checked);
    const auto& account = checked.account;
    if (static_cast<std::uint64_t>(database.quotesOfLastDay(account->id)) >= limiters.quotesPerDay)
        return refuseForNow(res, 429, "Too many quotes today; try again later", 3600);
    const auto number = database.addQuote(account->id, account->passwordHash, record, requestId.value.value_or(""));
    if (!number)
        return reply(res, 401, "Error");
    res.set_content(std::to_string(*number), textType);
}

// The signed-in broker's quotes, oldest first (returnCustomersQuoteDatabase.php): the listing of
// quoteListing as JSON, written to the connection a page of quotes at a time as it is read (and
// compressed as it goes when the client takes gzip), so that no listing is held whole. 401 "Error"
// when the credentials do not sign in: a listing is never given for an address alone.
void listQuotes(Database& database, Limiters& limiters, const std::string& unmatchable, const httplib::Request& req,
                httplib::Response& res)
{
    const auto fields = formFields(req);
    if (!fields)
        return refuseForm(res);
    if (refusedForFailedChecks(limiters, req, res))
        return;
    const Checked checked = authenticate(database, limiters, unmatchable, *fields, req);
    if (!checked.account)
        return refuseCredentials(res, checked);
    const auto& account = checked.account;
    struct Streamed
    {
        ListingStream listing;
        std::unique_ptr<GzipWriter> gzip;
    };
    const long long accountId = account->id;
    auto streamed = std::make_shared<Streamed>(Streamed{ListingStream([&database, accountId](long long after) {
        return database.quotesAfter(accountId, after, static_cast<long long>(listingPageQuotes));
    }), nullptr});
    if (acceptsGzip(acceptedEncodings())) {
        streamed->gzip = std::make_unique<GzipWriter>();
        res.set_header("Content-Encoding", "gzip");
    }
    res.set_chunked_content_provider(jsonType, [streamed](std::size_t, httplib::DataSink& sink) {
        try {
            const auto piece = streamed->listing.next();
            replyBodyBytes += piece ? piece->size() : 0;
            const std::string out =
                streamed->gzip ? streamed->gzip->add(piece.value_or(std::string()), !piece) : piece.value_or(std::string());
            // An empty chunk would end the reply.
            if (!out.empty() && !sink.write(out.data(), out.size()))
                return false;
            if (!piece)
                sink.done();
            return true;
        } catch (const std::exception& e) {
            logLine(std::string("listing cut off: ") + e.what());
            return false;
        }
    });
}

std::string newMessageId(const std::string& sender)
{
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return std::string(hex) + sender.substr(sender.find('@'));
}

// Puts the message into the outbox and, with a relay set, hands it to the relay and takes it out
// of the outbox again. False when the relay did not take it: it stays in the outbox, logged.
// Throws when the outbox cannot keep it.
void sendMessage(const DataFolder& folder, MailQueue* queue, const std::string& composed)
{
    if (queue)
        queue->enqueue(composed);
    else
        folder.storeMessage(composed);
}

// The three mail requests of the signed-in broker: a quote e-mail (emailer/newemailer.php), a
// stored quote sent again (emailer/newemailer2.php) and an order (emailer/orderEmailer.php).
enum class MailKind { Quote, Resend, Order };

// The recipient of a re-send when one of the account's quotes went to it, as stored (the app reads
// the listing's values back exactly); one index look-up, never the account's whole listing.
std::vector<std::string> customerAddresses(Database& database, long long accountId, const std::string& to)
{
    const auto address = parseMailbox(to).address;
    if (address && database.hasQuoteFor(accountId, *address))
        return {*address};
    return {};
}

// A mail request of the signed-in broker: composed by the envelope rules and put in the outbox;
// with a relay, into the mail queue's pending folder, from which the sender delivers it. All three
// count against the broker's hourly and daily limits. "Success" (200, or 202 when it is queued for
// the relay); 400 "Invalid", 401 "Error", 403 "Error" as for the account requests; 413 for a
// document past maxMailTextBytes; 429 past the hourly or daily limit; 507 when the disk is at the
// floor kept free (--min-free-mib).
void mailFor(MailKind kind, const DataFolder& folder, MailQueue* queue, Database& database, Limiters& limiters,
             const MailSettings& settings, std::uint64_t minFreeBytes, const std::string& unmatchable,
             const httplib::Request& req, std::string_view body, httplib::Response& res)
{
    const auto fields = formFields(req, body);
    if (!fields)
        return refuseForm(res);
    if (refusedForFailedChecks(limiters, req, res))
        return;
    MailRequest request;
    bool valid = true;
    const auto value = [&](const char* name) {
        const FieldLookup found = findField(*fields, name);
        valid = valid && !found.repeated;
        return found.value.value_or(std::string());
    };
    request.text = value("myText");
    request.to = value("myEmail");
    request.from = value("myFromEmail");
    // A re-send has no copy to anyone; an order's copy goes to the broker only.
    if (kind != MailKind::Resend)
        request.cc = value("myCCEmail");
    if (!valid)
        return reply(res, 400, "Invalid");
    if (request.text.size() > maxMailTextBytes)
        return reply(res, 413, "Too large");
    const Checked checked = authenticate(database, limiters, unmatchable, *fields, req);
    if (!checked.account)
        return refuseCredentials(res, checked);
    const auto& account = checked.account;
    MailEnvelope envelope;
    const char* subject = quoteSubject;
    switch (kind) {
    case MailKind::Quote: envelope = mailEnvelope(request, *account, settings); break;
    case MailKind::Resend:
        envelope = resendEnvelope(request, *account, settings, customerAddresses(database, account->id, request.to));
        subject = resendSubject;
        break;
    case MailKind::Order:
        envelope = orderEnvelope(request, *account, settings);
        subject = orderSubject;
        break;
    }
    if (!envelope.allowed())
        return reply(res, envelope.status, envelope.refusal.c_str());
    if (const auto wait = limiters.messages.take(account->id, Clock::now()))
        return refuseForNow(res, 429, "Too many messages this hour; try again later", retryAfterSeconds(*wait));

    // The disk's floor for logos holds for the outbox too.
    const auto free = folder.freeBytes();
    if (!free || *free < minFreeBytes || *free - minFreeBytes < maxMailTextBytes * 3) {
        limiters.messages.giveBack(account->id);
        return reply(res, 507, "Insufficient Storage");
    }
    MailMessage message;
    message.from = envelope.from;
    message.to = envelope.to;
    message.cc = envelope.cc;
    message.replyTo = envelope.replyTo;
    message.subject = subject;
    message.html = request.text;
    message.date = std::chrono::system_clock::now();
    message.messageId = newMessageId(envelope.from);
    const std::string composed = composeMessage(message);
    if (const auto wait = limiters.mailBytes.take(account->id, composed.size(), Clock::now())) {
        limiters.messages.giveBack(account->id);
        return refuseForNow(res, 429, "Too many message bytes today; try again later", retryAfterSeconds(*wait));
    }
    try {
        sendMessage(folder, queue, composed);
    } catch (...) {
        limiters.messages.giveBack(account->id);
        limiters.mailBytes.giveBack(account->id);
        throw;
    }
    // The app takes any reply that arrives as sent; 202 tells others it is queued, not yet relayed.
    reply(res, queue ? 202 : 200, "Success");
}

// Mails the link that verifies the account's address to that address, From the shop. A message
// that cannot be stored is logged, not answered: the account is made (or moved) and stays
// unverified, and the broker gets a new link by moving the account to its address again.
void mailVerification(const DataFolder& folder, MailQueue* queue, const Limiters& limiters,
                      const MailSettings& settings, const std::string& address, const std::string& token)
{
    const auto free = folder.freeBytes();
    if (!free || *free < limiters.minFreeBytes || *free - limiters.minFreeBytes < maxMailTextBytes) {
        logLine("a verification message was not kept: the disk is at its floor");
        return;
    }
    MailMessage message;
    message.from = shopSenderAddress(settings);
    message.to = address;
    message.subject = verificationSubject;
    message.html = verificationDocument(verificationLink(settings.publicUrl, token));
    message.date = std::chrono::system_clock::now();
    message.messageId = newMessageId(message.from);
    try {
        sendMessage(folder, queue, composeMessage(message));
    } catch (const std::exception& e) {
        logLine(std::string("a verification message could not be kept: ") + e.what());
    }
}

// The page of the link that verifies an address: 200 once it is verified; 410 for a link past its
// time, 404 for one not known (used already, or made for an address the account has left).
void verifyAddress(Database& database, const httplib::Request& req, httplib::Response& res)
{
    res.set_header("Referrer-Policy", "no-referrer");
    const std::string token = req.get_param_value("token");
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const VerifyOutcome outcome =
        isTokenForm(token) ? database.verifyAddress(tokenHash(token), now) : VerifyOutcome::Unknown;
    switch (outcome) {
    case VerifyOutcome::Verified:
        return reply(res, 200, "Your e-mail address is confirmed. Quotes you e-mail through the shop now come from it.");
    case VerifyOutcome::Expired:
        return reply(res, 410, "This link has expired. To get a new one, change your e-mail address in the app "
                               "(to the same address again if it is right).");
    case VerifyOutcome::Unknown: break;
    }
    reply(res, 404, "This link is not known: it was used already or belongs to an earlier address. If your "
                    "address is not confirmed yet, change it in the app (to the same address) for a new link.");
}

}  // namespace

void setUpService(httplib::Server& server, const DataFolder& folder, Database& database, const ServiceLimits& limits,
                  const MailSettings& mail)
{
    server.set_payload_max_length(maxRequestBytes);
    // Every reply is current state; nothing should be answered from a cache.
    server.set_default_headers({{"Cache-Control", "no-cache"}});

    // The size logged is the body's as made, before any compression.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        logLine(req.method + " " + req.path + " " + std::to_string(res.status) + " " + std::to_string(replyBodyBytes));
        replyBodyBytes = 0;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A request cut off while it was read comes here as httplib's 400; say what happened.
        if (res.status == 400 && requestDeadlinePassed()) {
            res.status = 408;
            res.body.clear();
        } else if (res.status == 400 && requestTooLarge()) {
            res.status = 413;
            res.body.clear();
        }
        if (res.body.empty())
            res.set_content(statusText(res.status), textType);
        noteReplyBody(res);
    });
    server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const HashingBusy&) {
            refuseForNow(res, 503, "The service is busy; try again shortly", 1);
            noteReplyBody(res);
            return;
        } catch (const DatabaseError& e) {
            what = e.what();
            if (e.diskFull())
                return replyDiskFull(res);
        } catch (const std::filesystem::filesystem_error& e) {
            what = e.what();
            if (isDiskFull(e.code()))
                return replyDiskFull(res);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        logLine("error in " + req.method + " " + req.path + ": " + what);
        res.status = 500;
        res.set_content(statusText(500), textType);
        noteReplyBody(res);
    });
    const auto limiters = std::make_shared<Limiters>(limits, mail);
    // Each handler notes its reply's size for the log; then the reply is compressed where it is
    // worth it, through once when given.
    const auto noted = [](auto handler, std::shared_ptr<CompressedOnce> once = nullptr) {
        return [handler, once](const httplib::Request& req, httplib::Response& res) {
            handler(req, res);
            noteReplyBody(res);
            compressReply(res, once.get());
        };
    };
    // Handlers that write: 507 below the disk's floor, before anything is read or written.
    const auto writing = [&folder, floor = limits.logos.minFreeBytes](auto handler) {
        return [&folder, floor, handler](const httplib::Request& req, httplib::Response& res) {
            if (!diskHasRoom(folder, floor, req))
                return replyDiskFull(res);
            handler(req, res);
            noteReplyBody(res);
        };
    };
    // The settings file is downloaded by every installation at every start and changes rarely.
    const auto primarySettings = std::make_shared<CompressedOnce>();
    const auto mirrorSettings = std::make_shared<CompressedOnce>();

    const std::string id = "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

    server.Get(R"(/settings/settings\.xml)", noted([&folder](const httplib::Request&, httplib::Response& res) {
        serveSettings(folder, UploadArea::Primary, res);
    }, primarySettings));
    server.Get(R"(/mirror/settings/settings\.xml)", noted([&folder](const httplib::Request&, httplib::Response& res) {
        serveSettings(folder, UploadArea::Mirror, res);
    }, mirrorSettings));
    server.Get("/(" + id + ")/(LOGO-" + id + R"(\.jpg))",
               noted([&folder](const httplib::Request& req, httplib::Response& res) { serveLogo(folder, req, res); }));

    // Made once here rather than at the first unknown address, which would take longer than the
    // ones after it.
    const auto unmatchable = std::make_shared<const std::string>(unmatchableHash().value_or(""));
    const auto mailSettings = std::make_shared<const MailSettings>(mail);
    // With a relay, one sender thread delivers from the outbox: a slow or silent relay holds it,
    // never a request. It stops when the server (holding these handlers) goes.
    std::shared_ptr<MailQueue> queue;
    if (!mail.smtpUrl.empty()) {
        queue = std::make_shared<MailQueue>(
            folder, mail.queue,
            [mailSettings](const MessageEnvelope& envelope, const std::string& message, const std::atomic<bool>& stop) {
                return deliverBySmtp(mailSettings->smtpUrl, envelope.sender, envelope.recipients, message,
                                     mailSettings->relayTimeouts, stop);
            },
            logLine);
        queue->start();
    }
    server.Post(R"(/upload\.php)",
                writing([&folder, &database, limiters, unmatchable](const httplib::Request& req, httplib::Response& res) {
                    receiveUpload(folder, database, *limiters, *unmatchable, UploadArea::Primary, req, res);
                }));
    server.Post(R"(/mirror/upload\.php)",
                writing([&folder, &database, limiters, unmatchable](const httplib::Request& req, httplib::Response& res) {
                    receiveUpload(folder, database, *limiters, *unmatchable, UploadArea::Mirror, req, res);
                }));
    server.Post(R"(/writeCompany\.php)",
                writing([&folder, queue, &database, limiters, mailSettings, unmatchable](const httplib::Request& req,
                                                                                         httplib::Response& res) {
                    registerAccount(folder, queue.get(), database, *limiters, *mailSettings, *unmatchable, req, res);
                }));
    server.Post(R"(/changeUserDetails\.php)",
                writing([&database, limiters, unmatchable](const httplib::Request& req, httplib::Response& res) {
                    const auto fields = formFields(req);
                    if (!fields)
                        return refuseForm(res);
                    changeDetails(database, *limiters, *unmatchable, true, *fields, req, res);
                }));
    server.Post(R"(/changeUser\.php)",
                writing([&folder, queue, &database, limiters, mailSettings, unmatchable](const httplib::Request& req,
                                                                                         httplib::Response& res) {
                    changeAddress(folder, queue.get(), database, *limiters, *mailSettings, *unmatchable, req, res);
                }));
    // The link mailed to a new address, opened in the broker's browser.
    server.Get(R"(/verify)", noted([&database](const httplib::Request& req, httplib::Response& res) {
        verifyAddress(database, req, res);
    }));
    server.Post(R"(/changePass\.php)",
                writing([&database, limiters, unmatchable](const httplib::Request& req, httplib::Response& res) {
                    changePassword(database, *limiters, *unmatchable, req, res);
                }));
    server.Post(R"(/customerAuth\.php)",
                noted([&database, limiters, unmatchable](const httplib::Request& req, httplib::Response& res) {
                    signIn(database, *limiters, *unmatchable, req, res);
                }));

    // These two read their own bodies (see readBody); the limits leave room for the
    // credentials and the encoding of every byte as %XX.
    server.Post(R"(/writeQuote\.php)", [&folder, &database, limiters, unmatchable,
                                       floor = limits.logos.minFreeBytes](const httplib::Request& req,
                                                                          httplib::Response& res,
                                                                          const httplib::ContentReader& reader) {
        if (!diskHasRoom(folder, floor, req))
            return replyDiskFull(res);
        const auto body = readBody(reader, 3 * quoteFieldNames.size() * maxAccountValueBytes + 16 * 1024);
        if (!body)
            reply(res, 413, "Too large");
        else
            writeQuote(database, *limiters, *unmatchable, req, *body, res);
        noteReplyBody(res);
    });
    const auto mailRoute = [&server, &folder, &database, limiters, unmatchable, mailSettings, queue,
                            minFree = limits.logos.minFreeBytes](const char* pattern, MailKind kind) {
        server.Post(pattern, [&folder, &database, limiters, unmatchable, mailSettings, queue, minFree,
                              kind](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
            const auto body = readBody(reader, 3 * maxMailTextBytes + 16 * 1024);
            if (!body)
                reply(res, 413, "Too large");
            else
                mailFor(kind, folder, queue.get(), database, *limiters, *mailSettings, minFree, *unmatchable, req,
                        *body, res);
            noteReplyBody(res);
        });
    };
    mailRoute(R"(/emailer/newemailer\.php)", MailKind::Quote);
    mailRoute(R"(/emailer/newemailer2\.php)", MailKind::Resend);
    mailRoute(R"(/emailer/orderEmailer\.php)", MailKind::Order);
    server.Post(R"(/returnCustomersQuoteDatabase\.php)",
                noted([&database, limiters, unmatchable](const httplib::Request& req, httplib::Response& res) {
                    listQuotes(database, *limiters, *unmatchable, req, res);
                }));
    // The artwork the quote e-mails show.
    server.Get(R"(/logo/brellow\.png)", noted([](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(brandLogoPng()), "image/png");
    }));
    server.Get(R"(/images/divider\.gif)", noted([](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(dividerGif()), "image/gif");
    }));

    server.Get(R"(/writeInstallLog\.php)", writing([&database](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::to_string(database.logInstall()), textType);
    }));
    server.Get(R"(/readNotification\.php)", noted([&database](const httplib::Request&, httplib::Response& res) {
        const auto notice = database.currentNotice();
        res.set_content(notice ? std::to_string(notice->number) + "," + notice->heading + "," + notice->body
                               : std::string("0,,"),
                        textType);
    }));
}

}  // namespace brellow::server
