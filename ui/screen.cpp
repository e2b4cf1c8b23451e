/*
 * Owns a screen's named controls and routes input to handlers kept in maps keyed by control name.
 * Presses, releases, clicks and key releases run through deliver(), while moves have their own map
 * because their handler takes a point. A handler may delete the screen it belongs to, so input
 * made of several events checks for that between them. Pop-ups are screens too, and ending text
 * entry reaches into them.
 */
#include "ui/screen.h"

#include "ui/logobadge.h"

#include <QPointer>

namespace brellow {

Screen::Screen(AppContext& context, const QString& className, const QUrl& view, QObject* parent)
    : QObject(parent), m_context(context), m_className(className), m_view(view)
{
    setObjectName(className);
}

// The pop-ups have no QObject parent, so nothing but this loop deletes those still in m_popups.
Screen::~Screen()
{
    // Pop-ups go with their screen.
    for (Screen* p : m_popups)
        delete p;
}

Control* Screen::find(const QString& name) const
{
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
}

Control* Screen::known(const QString& name) const
{
    Control* c = find(name);
    if (!c)
        qWarning("%s has no control %s", qPrintable(m_className), qPrintable(name));
    return c;
}

Control* Screen::control(const QString& name) const
{
    return known(name);
}

Control& Screen::at(const QString& name) const
{
    // A misspelt name in the screen's own code: stop here, in every build, rather than later on
    // a null control.
    Control* c = find(name);
    if (!c)
        qFatal("%s has no control %s", qPrintable(m_className), qPrintable(name));
    return *c;
}

QStringList Screen::controlNames() const
{
    QStringList names;
    for (const auto& [name, c] : m_controls)
        names << name;
    return names;
}

// Creates the control only when the name is new; a repeated name gives back the existing control
// with its state. The screen becomes its QObject parent and so deletes it.
Control& Screen::addControl(const QString& name)
{
    auto [it, inserted] = m_controls.emplace(name, nullptr);
    if (inserted)
        it->second = new Control(this, name);
    return *it->second;
}

void Screen::addControls(const QStringList& names)
{
    for (const QString& n : names)
        addControl(n);
}

// An empty name stands for the whole screen and skips the control checks. The result is true once
// a handler has run, whatever it did.
bool Screen::deliver(const QString& name, Event event)
{
    if (!name.isEmpty()) {
        Control* c = known(name);
        if (!c || !c->takesTouches())
            return false;
    }
    auto it = m_handlers.find({name, event});
    if (it == m_handlers.end())
        return false;
    // A copy: the handler may detach itself or replace its own handler.
    Handler handler = it->second;
    handler();
    return true;
}

bool Screen::press(const QString& name) { return deliver(name, Event::Press); }
bool Screen::release(const QString& name) { return deliver(name, Event::Release); }
bool Screen::click(const QString& name) { return deliver(name, Event::Click); }

// The field's handler runs first, then the screen-wide one, even if the first was found. The guard
// turns null if the field's handler deleted this screen, and the second delivery is then skipped.
bool Screen::keyRelease(const QString& name)
{
    if (!name.isEmpty() && !known(name))
        return false;
    QPointer<Screen> self(this);
    const bool onField = deliver(name, Event::KeyRelease);
    const bool onScreen = self && deliver(QString(), Event::KeyRelease);
    return onField || onScreen;
}

bool Screen::move(const QString& name, QPointF to)
{
    Control* c = known(name);
    if (!c || !c->takesTouches())
        return false;
    auto it = m_moveHandlers.find(name);
    if (it == m_moveHandlers.end())
        return false;
    MoveHandler handler = it->second;
    handler(to);
    return true;
}

bool Screen::tap(const QString& name)
{
    if (!name.isEmpty() && !known(name))
        return false;
    // The screen may be gone after any of the three (a back control removes its screen).
    QPointer<Screen> self(this);
    // In the steps below the call stands left of "|| any", so short-circuiting cannot skip it: a
    // handled press is still followed by its release and click.
    bool any = press(name);
    if (self)
        any = release(name) || any;
    if (self)
        any = click(name) || any;
    return any;
}

bool Screen::typeText(const QString& name, const QString& text)
{
    Control* c = known(name);
    if (!c || !c->takesTouches())
        return false;
    // One pass gives this field the focus and takes it from the screen's other controls, before
    // the text changes.
    for (const auto& [n, other] : m_controls)
        other->setFocused(other == c);
    // The filtered text replaces the field's content rather than adding to it, so the caller
    // passes the whole text. It is stored before the key release, so key handlers read the new
    // value.
    c->setText(c->filtered(text));
    keyRelease(name);
    return true;
}

void Screen::on(const QString& name, Event event, Handler handler)
{
    m_handlers.insert_or_assign({name, event}, std::move(handler));
}

void Screen::onMove(const QString& name, MoveHandler handler)
{
    m_moveHandlers.insert_or_assign(name, std::move(handler));
}

void Screen::off(const QString& name, Event event)
{
    // Move handlers live in the map that onMove() fills, so they are removed there.
    if (event == Event::Move)
        m_moveHandlers.erase(name);
    else
        m_handlers.erase({name, event});
}

void Screen::offAll()
{
    m_handlers.clear();
    m_moveHandlers.clear();
}

bool Screen::hasHandler(const QString& name, Event event) const
{
    if (event == Event::Move)
        return m_moveHandlers.count(name) != 0;
    return m_handlers.count({name, event}) != 0;
}

// Recurses through the pop-ups, so a field in a pop-up of a pop-up loses the focus too.
void Screen::clearFocus()
{
    for (const auto& [n, c] : m_controls)
        c->setFocused(false);
    for (Screen* p : m_popups)
        p->clearFocus();
}

void Screen::addBackground()
{
    addControl(backgroundName);
    // An ordinary click handler, so offAll() and leave() detach it with the rest.
    on(backgroundName, Event::Click, [this] {
        // The focus moves to the background first, so a field that had it sees it go; then
        // nothing keeps it.
        clearFocus();
        at(backgroundName).setFocused(true);
        clearFocus();
    });
}

Control& Screen::addLogoBadge(CustomLogoSlot* slot)
{
    Control& badge = addControl(logoBadgeName);
    badge.setX(CustomLogoSlot::slotX);
    badge.setY(CustomLogoSlot::slotY);
    badge.setWidth(CustomLogoSlot::slotWidth);
    badge.setHeight(CustomLogoSlot::slotHeight);
    // Without a slot the badge keeps its artwork whatever the custom-logo switch says. With one,
    // apply() at most makes the badge transparent; the control stays and can still be looked up.
    if (slot)
        slot->apply(m_context, badge);
    return badge;
}

// left() goes out last, when the handlers are detached and no field has the focus.
void Screen::leave()
{
    offAll();
    clearFocus();
    emit left();
}

// Takes ownership; the returned pointer is valid only until the pop-up is removed or this screen
// is deleted.
Screen* Screen::addPopup(std::unique_ptr<Screen> popup)
{
    Screen* raw = popup.release();
    raw->setParent(nullptr);  // owned through m_popups, deleted with this screen
    m_popups.push_back(raw);
    emit popupsChanged();
    return raw;
}

// A pointer not in the list is ignored, so a second removal does nothing. The pop-up leaves the
// list before popupsChanged(), so listeners no longer see it although the object still exists, and
// the destructor cannot delete it a second time.
void Screen::removePopup(Screen* popup)
{
    auto it = std::find(m_popups.begin(), m_popups.end(), popup);
    if (it == m_popups.end())
        return;
    m_popups.erase(it);
    emit popupsChanged();
    // Later: the pop-up may be removing itself from one of its own handlers.
    popup->deleteLater();
}

// Each pop-up is wrapped as a plain QObject*, which QML can use as an object, whatever its class.
QVariantList Screen::popupList() const
{
    QVariantList list;
    for (Screen* p : m_popups)
        list << QVariant::fromValue<QObject*>(p);
    return list;
}

QList<QObject*> Screen::popupObjects() const
{
    QList<QObject*> list;
    for (Screen* p : m_popups)
        list << p;
    return list;
}

}  // namespace brellow
