#pragma once
#include "service/transport.h"

#include <QByteArray>
#include <QSignalSpy>

namespace brellow::test {

// How a request on the real network ended.
struct Outcome
{
    bool completed = false;
    bool failed = false;
    // The status of a failure's answer; 0 when none came.
    int status = 0;
    // The Retry-After of a failure's answer, in seconds; 0 when it named none.
    int retryAfterSeconds = 0;
    QByteArray body;
};

// Waits on the reply's own signals, up to the deadline, for the request to end.
inline Outcome await(PendingReply* reply, int deadlineMs = 15'000)
{
    Outcome out;
    QObject::connect(reply, &PendingReply::completed, [&out](const QByteArray& b) {
        out.completed = true;
        out.body = b;
    });
    QObject::connect(reply, &PendingReply::failed, [&out, reply](const QString&) {
        out.failed = true;
        out.status = reply->status();
        out.retryAfterSeconds = reply->retryAfterSeconds();
    });
    QSignalSpy ended(reply, &QObject::destroyed);
    ended.wait(deadlineMs);
    return out;
}

}  // namespace brellow::test
