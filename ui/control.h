#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brellow {

class Screen;

// A named element placed on a screen. Its state is plain data that the artwork binds to; the
// screen that owns it decides what touches on it do. A hidden control (not visible, or fully
// transparent) and an inactive one take no touches.
class Control : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool takesTouches READ takesTouches NOTIFY takesTouchesChanged)
    Q_PROPERTY(qreal x READ x WRITE setX NOTIFY geometryChanged)
    Q_PROPERTY(qreal y READ y WRITE setY NOTIFY geometryChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY geometryChanged)
    Q_PROPERTY(int frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(bool on READ isOn WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(bool warning READ isWarning WRITE setWarning NOTIFY warningChanged)
    Q_PROPERTY(QString restrict READ restrict WRITE setRestrict NOTIFY inputRulesChanged)
    Q_PROPERTY(int maxChars READ maxChars WRITE setMaxChars NOTIFY inputRulesChanged)
    Q_PROPERTY(bool masked READ isMasked WRITE setMasked NOTIFY inputRulesChanged)
    Q_PROPERTY(bool focused READ isFocused NOTIFY focusedChanged)

public:
    Control(Screen* screen, const QString& name);

    Screen* screen() const { return m_screen; }
    const QString& name() const { return m_name; }

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool takesTouches() const { return m_visible && m_active && m_opacity > 0; }

    // The usual pairs: shown and taking touches, dimmed (half transparent, no touches), hidden.
    void show();
    void dim(qreal opacity = 0.5);
    void hide();

    qreal x() const { return m_x; }
    qreal y() const { return m_y; }
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    void setX(qreal x);
    void setY(qreal y);
    void setWidth(qreal w);
    void setHeight(qreal h);

    int frame() const { return m_frame; }
    void setFrame(int frame);
    bool isOn() const { return m_on; }
    void setOn(bool on);
    // A text line's text tells of a refusal or a failure (drawn as a warning), not of something
    // under way or done. Whoever sets such a text says which it is.
    bool isWarning() const { return m_warning; }
    void setWarning(bool warning);

    // Input rules of a text field: the characters it accepts (ranges as in ".0-9", a leading "^"
    // for "all but"), an empty rule accepting everything; a length limit (0: none); masking.
    const QString& restrict() const { return m_restrict; }
    void setRestrict(const QString& rule);
    int maxChars() const { return m_maxChars; }
    void setMaxChars(int n);
    bool isMasked() const { return m_masked; }
    void setMasked(bool masked);
    // The text as the field would take it from typing: disallowed characters dropped, cut to the
    // length limit.
    QString filtered(const QString& typed) const;

    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);

    // Touches as the artwork forwards them; the screen drops them when the control takes none.
    Q_INVOKABLE void press();
    Q_INVOKABLE void release();
    Q_INVOKABLE void click();
    Q_INVOKABLE void moveTo(qreal x, qreal y);
    // Text typed into the field by the keyboard: filtered, stored, then a key release.
    Q_INVOKABLE void enterText(const QString& text);

signals:
    void textChanged();
    void opacityChanged();
    void visibleChanged();
    void activeChanged();
    void takesTouchesChanged();
    void geometryChanged();
    void frameChanged();
    void onChanged();
    void warningChanged();
    void inputRulesChanged();
    void focusedChanged();

private:
    template <typename F> void changeTouches(F&& change);

    Screen* m_screen;
    QString m_name;
    QString m_text;
    qreal m_opacity = 1;
    bool m_visible = true;
    bool m_active = true;
    qreal m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_frame = 1;
    bool m_on = false;
    bool m_warning = false;
    QString m_restrict;
    int m_maxChars = 0;
    bool m_masked = false;
    bool m_focused = false;
};

// True when rule (".0-9", "^,", "") accepts the character.
bool restrictAccepts(QStringView rule, QChar c);

}  // namespace brellow
