/*
 * Queues the quit, so the caller finishes first; without an application object nothing happens.
 */
#include "platform/exitrequest.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace brellow {

void ApplicationExit::requestExit()
{
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace brellow
