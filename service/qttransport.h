#pragma once
#include "service/transport.h"

#include <QNetworkAccessManager>

namespace brellow {

// The app's transport: HTTP through QNetworkAccessManager. A reply completes with its whole body
// when it finished without a network error and with a status below 400, and fails otherwise.
// Peers are verified by Qt's default TLS configuration, which is never relaxed; redirects are
// followed only when they are not less safe (https never falls back to http). No time-outs and no
// retries: the caller decides what a failure means.
class QtTransport final : public Transport
{
public:
    QtTransport();
    PendingReply* send(const Request& request) override;

private:
    QNetworkAccessManager m_manager;
};

}  // namespace brellow
