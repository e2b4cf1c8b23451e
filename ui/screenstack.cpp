/*
 * Keeps two ordered lists of objects it owns, screens and overlays, and deletes what they still
 * hold when it goes. Adding an object clears its parent and signals the change. Removal takes the
 * pointer out of its list, signals, and only then schedules the deletion, so a second removal of
 * the same object finds nothing and returns.
 */
#include "ui/screenstack.h"

#include "service/messagepanel.h"
#include "ui/screen.h"

#include <QPointer>

namespace brellow {

ScreenStack::ScreenStack(QObject* parent) : QObject(parent) {}

ScreenStack::~ScreenStack()
{
    // Taken out first: a panel reports its removal while it is destroyed.
    const auto overlays = std::move(m_overlays);
    m_overlays.clear();
    for (QObject* o : overlays) {
        disconnect(o, nullptr, this, nullptr);
        delete o;
    }
    const auto screens = std::move(m_screens);
    m_screens.clear();
    // Top first, so a screen goes before the one it was placed on.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        delete *it;
}

Screen* ScreenStack::push(std::unique_ptr<Screen> screen)
{
    Screen* raw = screen.release();
    // A parent would delete the screen too; the stack must be its one owner.
    raw->setParent(nullptr);
    m_screens.push_back(raw);
    emit screensChanged();
    return raw;
}

void ScreenStack::remove(Screen* screen)
{
    auto it = std::find(m_screens.begin(), m_screens.end(), screen);
    if (it == m_screens.end())
        return;
    m_screens.erase(it);
    emit screensChanged();
    screen->deleteLater();
}

bool ScreenStack::contains(const Screen* screen) const
{
    return std::find(m_screens.begin(), m_screens.end(), screen) != m_screens.end();
}

Screen* ScreenStack::top() const
{
    return m_screens.empty() ? nullptr : m_screens.back();
}

void ScreenStack::showPanel(MessagePanel* panel, Screen* owner)
{
    panel->setParent(nullptr);
    m_overlays.push_back(panel);
    emit overlaysChanged();
    QPointer<MessagePanel> guard(panel);
    connect(panel, &MessagePanel::removed, this, [this, guard] {
        if (guard)
            removeOverlay(guard);
    });
    if (owner) {
        // A panel whose screen goes first goes with it.
        connect(owner, &QObject::destroyed, panel, [guard] {
            if (guard)
                guard->close();
        });
    }
    // Shown last, so a removal reported from within show() already finds the panel listed and
    // connected.
    panel->show();
}

Screen* ScreenStack::addOverlay(std::unique_ptr<Screen> overlay)
{
    Screen* raw = overlay.release();
    raw->setParent(nullptr);
    // Nothing is connected here, unlike in showPanel(): the overlay stays until removeOverlay() is
    // called for it or the stack is destroyed.
    m_overlays.push_back(raw);
    emit overlaysChanged();
    return raw;
}

void ScreenStack::removeOverlay(QObject* overlay)
{
    auto it = std::find(m_overlays.begin(), m_overlays.end(), overlay);
    if (it == m_overlays.end())
        return;
    m_overlays.erase(it);
    emit overlaysChanged();
    overlay->deleteLater();
}

QList<QObject*> ScreenStack::screenObjects() const
{
    return QList<QObject*>(m_screens.begin(), m_screens.end());
}

QList<QObject*> ScreenStack::overlayObjects() const
{
    return QList<QObject*>(m_overlays.begin(), m_overlays.end());
}

}  // namespace brellow
