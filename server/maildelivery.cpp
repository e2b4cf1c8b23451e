/*
 * Sends one finished message through libcurl's SMTP client, blocking the calling thread until the
 * relay has answered or the transfer is given up. deliverBySmtp() sets every option before the
 * single curl_easy_perform() call, during which curl calls back into readMessage() for the next
 * bytes and into stopRequested() to learn whether to abort. Each call has its own handle and
 * shares just the stop flag.
 */
#include "maildelivery.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace brellow::server {

namespace {

struct Upload
{
    // Not owned: the message must stay unchanged until the transfer returns.
    const std::string* data;
    std::size_t sent = 0;
};

// Copies the next piece and moves sent forward. A 40,000-byte message read through a 16,384-byte
// buffer goes out as 16,384, 16,384 and 7,232 bytes; the 0 after that tells curl the data has
// ended.
std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t n = std::min(room, upload->data->size() - upload->sent);
    std::memcpy(buffer, upload->data->data() + upload->sent, n);
    upload->sent += n;
    return n;
}

int stopRequested(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Anything but 0 makes curl abort the transfer.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

std::string deliverBySmtp(const std::string& url, const std::string& sender, const std::vector<std::string>& recipients,
                          const std::string& message, const RelayTimeouts& timeouts, const std::atomic<bool>& stop)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return "cannot start a mail transfer";
    curl_slist* list = nullptr;
    for (const std::string& recipient : recipients)
        list = curl_slist_append(list, ("<" + recipient + ">").c_str());
    // curl keeps the pointer to the recipient list and makes no copy, so the list must live until
    // the transfer is over.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcpt(list, curl_slist_free_all);
    const std::string from = "<" + sender + ">";
    Upload upload{&message};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    // This option takes milliseconds while total is in seconds: 120 becomes 120000.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count() * 1000));
    // The total time-out alone leaves a silent relay holding the sender for all of it: curl waits
    // for the relay's answers (the one after DATA too) by the response time-out, and for the
    // transfer itself by the low-speed limit.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeouts.stall.count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stall.count()));
    // Without this curl never calls the progress function, and stop would go unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopRequested);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    // Worker threads must not get curl's timeout signals.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return {};
    // The buffer starts empty, so text in it is curl's own detail; otherwise the general text for
    // the code is returned, which keeps a failure from looking like the empty success result.
    return error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(result));
}

}  // namespace brellow::server
