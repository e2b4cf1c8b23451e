#include "app/notices/updatenotices.h"

#include "app/notices/noticecleaning.h"
#include "platform/timer.h"
#include "service/replycleaning.h"
#include "service/serviceclient.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

UpdateNotices::UpdateNotices(AppContext& context, Timer& poll, QObject* parent)
    : QObject(parent), m_context(context), m_poll(poll)
{
}

UpdateNotices::~UpdateNotices() = default;

void UpdateNotices::check()
{
    if (m_checking || m_window)
        return;
    // No second check may start while this one runs.
    m_poll.stop();
    m_checking = true;
    PendingReply* reply = m_context.service().plainPoll(requestPath);
    connect(reply, &PendingReply::completed, this, &UpdateNotices::replied);
    connect(reply, &PendingReply::failed, this, &UpdateNotices::failed);
}

void UpdateNotices::failed()
{
    // Silently: the next check simply follows 30 s later.
    m_checking = false;
    m_poll.start();
}

void UpdateNotices::replied(const QByteArray& body)
{
    m_checking = false;
    const QStringList fields = noticeFields(replyText(body));
    const QString number = noticeField(fields, 0);
    // An error page answered as a reply is no notice: shown, or kept as the last number seen, it
    // would hide every real notice after it.
    if (!isWholeNumber(number)) {
        m_poll.start();
        return;
    }
    Store settings = m_context.stores().open(firstRunStore);
    const StoredValue* lastSeen = settings.find(lastSeenKey);
    if (!lastSeen) {
        // The notice current when the installation first asks is taken as already seen.
        settings.set(lastSeenKey, number);
        settings.commit();
        m_poll.start();
        return;
    }
    if (noticeIsNewer(toText(*lastSeen), number)) {
        showNotice(noticeField(fields, 1), noticeField(fields, 2));
        settings.set(lastSeenKey, number);
        settings.commit();
        return;  // the poll waits for the window to close
    }
    m_poll.start();
}

void UpdateNotices::showNotice(const QString& heading, const QString& body)
{
    auto window = std::make_unique<notificationWindow>(m_context, heading, body);
    m_window = window.get();
    connect(m_window, &Screen::closeRequested, this, &UpdateNotices::closeNotice);
    m_context.screens().addOverlay(std::move(window));
}

void UpdateNotices::closeNotice()
{
    if (!m_window)
        return;
    m_context.screens().removeOverlay(m_window);
    m_window = nullptr;
    m_poll.start();
}

}  // namespace brellow
