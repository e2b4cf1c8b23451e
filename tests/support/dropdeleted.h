#pragma once
#include <QCoreApplication>
#include <QEvent>

namespace brellow::test {

// Deletes what deleteLater() left pending, as the event loop's next turn would: closed screens and
// pop-ups go without running the loop.
inline void dropDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace brellow::test
