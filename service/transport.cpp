/*
 * Ends a reply once: the first complete or fail emits its signal and schedules deletion.
 */
#include "service/transport.h"

namespace brellow {

void PendingReply::complete(const QByteArray& body)
{
    if (m_finished)
        return;
    m_finished = true;
    emit completed(body);
    deleteLater();
}

void PendingReply::fail(const QString& reason, int status, int retryAfterSeconds, const QByteArray& body)
{
    if (m_finished)
        return;
    // Everything is stored before the signal, so a directly connected slot can read the status and
    // body.
    m_finished = true;
    m_status = status;
    m_retryAfter = retryAfterSeconds > 0 ? retryAfterSeconds : 0;
    m_failedBody = body;
    emit failed(reason);
    deleteLater();
}

}  // namespace brellow
