/*
 * Holds a control's plain state and announces real changes: a setter given the value already held
 * returns without a signal. Opacity, visibility and activity together decide takesTouches(), so
 * their setters go through changeTouches(), which signals that derived value only when it flips.
 * Touches and typed text are passed by name to the owning screen, which for typing calls back into
 * filtered() and setText().
 */
#include "ui/control.h"

#include "ui/screen.h"

namespace brellow {

// Reads the rule left to right as single characters and ranges, stopping at the first match. A
// rule of "^" alone accepts everything: nothing matches, and match (false) differs from negate
// (true).
bool restrictAccepts(QStringView rule, QChar c)
{
    if (rule.isEmpty())
        return true;
    bool negate = false;
    if (rule.front() == u'^') {
        negate = true;
        rule = rule.mid(1);
    }
    bool match = false;
    for (qsizetype i = 0; i < rule.size(); ++i) {
        QChar lo = rule[i];
        // A backslash makes the next character literal, so a\-z accepts "a", "-" and "z" rather
        // than a range.
        if (lo == u'\\' && i + 1 < rule.size())
            lo = rule[++i];
        QChar hi = lo;
        // In ".0-9" the "." stands alone; at i = 1 the range 0 to 9 is taken and i moves to 3, its
        // last character. A trailing "-" has no upper end and counts as itself.
        if (i + 2 < rule.size() && rule[i + 1] == u'-') {
            hi = rule[i + 2];
            i += 2;
        }
        if (c >= lo && c <= hi) {
            match = true;
            break;
        }
    }
    return match != negate;
}

Control::Control(Screen* screen, const QString& name) : QObject(screen), m_screen(screen), m_name(name) {}

void Control::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

// Compares takesTouches() before and after, so making an inactive control visible emits no
// takesTouchesChanged(). When it is emitted, it precedes the caller's own signal.
template <typename F> void Control::changeTouches(F&& change)
{
    const bool before = takesTouches();
    change();
    if (before != takesTouches())
        emit takesTouchesChanged();
}

void Control::setOpacity(qreal opacity)
{
    if (m_opacity == opacity)
        return;
    changeTouches([&] { m_opacity = opacity; });
    emit opacityChanged();
}

void Control::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    changeTouches([&] { m_visible = visible; });
    emit visibleChanged();
}

void Control::setActive(bool active)
{
    if (m_active == active)
        return;
    changeTouches([&] { m_active = active; });
    emit activeChanged();
}

void Control::show()
{
    setVisible(true);
    setOpacity(1);
    setActive(true);
}

void Control::dim(qreal opacity)
{
    setVisible(true);
    setOpacity(opacity);
    setActive(false);
}

// Leaves the visible flag as it was; zero opacity alone already ends touches.
void Control::hide()
{
    setOpacity(0);
    setActive(false);
}

void Control::setX(qreal x)
{
    if (m_x != x) {
        m_x = x;
        emit geometryChanged();
    }
}

void Control::setY(qreal y)
{
    if (m_y != y) {
        m_y = y;
        emit geometryChanged();
    }
}

void Control::setWidth(qreal w)
{
    if (m_width != w) {
        m_width = w;
        emit geometryChanged();
    }
}

void Control::setHeight(qreal h)
{
    if (m_height != h) {
        m_height = h;
        emit geometryChanged();
    }
}

void Control::setFrame(int frame)
{
    if (m_frame != frame) {
        m_frame = frame;
        emit frameChanged();
    }
}

void Control::setOn(bool on)
{
    if (m_on != on) {
        m_on = on;
        emit onChanged();
    }
}

void Control::setWarning(bool warning)
{
    if (m_warning != warning) {
        m_warning = warning;
        emit warningChanged();
    }
}

void Control::setRestrict(const QString& rule)
{
    if (m_restrict != rule) {
        m_restrict = rule;
        emit inputRulesChanged();
    }
}

void Control::setMaxChars(int n)
{
    if (m_maxChars != n) {
        m_maxChars = n;
        emit inputRulesChanged();
    }
}

void Control::setMasked(bool masked)
{
    if (m_masked != masked) {
        m_masked = masked;
        emit inputRulesChanged();
    }
}

QString Control::filtered(const QString& typed) const
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        if (restrictAccepts(m_restrict, c))
            out += c;
    }
    // The limit applies after filtering, so dropped characters use up no room: with rule "0-9" and
    // limit 3, "1a2b34" becomes "1234", then "123".
    if (m_maxChars > 0 && out.size() > m_maxChars)
        out.truncate(m_maxChars);
    return out;
}

void Control::setFocused(bool focused)
{
    if (m_focused != focused) {
        m_focused = focused;
        emit focusedChanged();
    }
}

void Control::press() { m_screen->press(m_name); }
void Control::release() { m_screen->release(m_name); }
void Control::click() { m_screen->click(m_name); }
void Control::moveTo(qreal x, qreal y) { m_screen->move(m_name, QPointF(x, y)); }
void Control::enterText(const QString& text) { m_screen->typeText(m_name, text); }

}  // namespace brellow
