#pragma once
#include "service/transport.h"

#include <QPointer>
#include <vector>

namespace brellow {

// Test double: records every request; the test completes or fails each one when it likes.
class RecordingTransport final : public Transport
{
public:
    struct Sent
    {
        Request request;
        QPointer<PendingReply> reply;
    };

    // A reply the test never completed or failed would never delete itself.
    ~RecordingTransport() override
    {
        for (const QPointer<PendingReply>& reply : m_issued)
            delete reply.data();
    }

    PendingReply* send(const Request& request) override
    {
        auto* reply = new PendingReply;
        m_sent.push_back({request, reply});
        m_issued.emplace_back(reply);
        return reply;
    }

    const std::vector<Sent>& sent() const { return m_sent; }
    std::size_t count() const { return m_sent.size(); }
    const Request& request(std::size_t i) const { return m_sent.at(i).request; }
    void complete(std::size_t i, const QByteArray& body = {})
    {
        if (auto r = m_sent.at(i).reply)
            r->complete(body);
    }
    // A network failure by default; with a status, the service's refusal (and its Retry-After).
    void fail(std::size_t i, const QString& reason = QStringLiteral("network error"), int status = 0,
              int retryAfterSeconds = 0, const QByteArray& body = {})
    {
        if (auto r = m_sent.at(i).reply)
            r->fail(reason, status, retryAfterSeconds, body);
    }
    void clear() { m_sent.clear(); }

private:
    std::vector<Sent> m_sent;
    std::vector<QPointer<PendingReply>> m_issued;  // kept through clear()
};

}  // namespace brellow
