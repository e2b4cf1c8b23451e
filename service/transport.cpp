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

void PendingReply::fail(const QString& reason, int status)
{
    if (m_finished)
        return;
    m_finished = true;
    m_status = status;
    emit failed(reason);
    deleteLater();
}

}  // namespace brellow
