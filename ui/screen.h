#pragma once
#include "ui/control.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace brellow {

class AppContext;
class CustomLogoSlot;

// A screen, pop-up, panel or dialog: one class named as the screen is, owning its named controls
// and its pop-ups. Input reaches it as events addressed to a control by name; an event for a
// control that takes no touches (hidden or inactive) is dropped before any handler sees it.
// The artwork (the QML file named in view()) binds to the controls and forwards touches.
class Screen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QString className READ className CONSTANT)
    Q_PROPERTY(QUrl view READ view CONSTANT)
    // A variant list: QML tooling knows no QList<QObject*>.
    Q_PROPERTY(QVariantList popups READ popupList NOTIFY popupsChanged)

public:
    enum class Event { Press, Release, Click, Move, KeyRelease };
    using Handler = std::function<void()>;
    using MoveHandler = std::function<void(QPointF)>;

    Screen(AppContext& context, const QString& className, const QUrl& view, QObject* parent = nullptr);
    ~Screen() override;

    AppContext& context() const { return m_context; }
    const QString& className() const { return m_className; }
    const QUrl& view() const { return m_view; }

    // The control of that name, as the artwork looks it up; null, with a warning, when the screen
    // has none.
    Q_INVOKABLE brellow::Control* control(const QString& name) const;
    // The control of that name; the screen's own code names only controls it has, and the run
    // stops, naming the screen and the control, when it does not.
    Control& at(const QString& name) const;
    Q_INVOKABLE QStringList controlNames() const;

    // Input as a finger delivers it. Each returns whether the event reached a handler; an event for
    // a name the screen has no control of is dropped with a warning.
    bool press(const QString& name);
    bool release(const QString& name);
    bool click(const QString& name);
    bool move(const QString& name, QPointF to);
    bool keyRelease(const QString& name);
    // Press, release and click on the same control.
    bool tap(const QString& name);
    // Typing into a field: it takes the focus, keeps what its input rules allow, then a key
    // release is delivered to the field and to the screen-wide key handler.
    bool typeText(const QString& name, const QString& text);

    // Handlers, one per control and event; attaching again replaces. The empty control name
    // stands for the whole screen (key releases anywhere on it).
    void on(const QString& name, Event event, Handler handler);
    void onMove(const QString& name, MoveHandler handler);
    void off(const QString& name, Event event);
    void offAll();
    bool hasHandler(const QString& name, Event event) const;

    // Ends text entry: no field keeps the focus.
    void clearFocus();

    // The background clip `brellowBackground` behind the controls: its element `bkgrnd` takes the
    // focus at a tap and lets it go, which ends text entry in any field and puts the keyboard away.
    static inline const QString backgroundName = QStringLiteral("bkgrnd");
    void addBackground();

    // The brand logo badge `BRlogo`, placed in the logo slot rectangle. With a slot, the custom
    // logo takes the badge's place there while it is switched on (checked once, now).
    static inline const QString logoBadgeName = QStringLiteral("BRlogo");
    Control& addLogoBadge(CustomLogoSlot* slot = nullptr);

    // The leave steps every screen runs when the broker leaves it: its handlers are detached and
    // text entry ends. Subclasses add their own steps and call this.
    virtual void leave();

    // Pop-ups: owned by this screen, shown above it in the order added, removed with it.
    Screen* addPopup(std::unique_ptr<Screen> popup);
    template <typename T, typename... Args> T* openPopup(Args&&... args)
    {
        auto popup = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = popup.get();
        addPopup(std::move(popup));
        return raw;
    }
    void removePopup(Screen* popup);
    const std::vector<Screen*>& popups() const { return m_popups; }
    QList<QObject*> popupObjects() const;
    QVariantList popupList() const;

signals:
    void popupsChanged();
    void left();
    // The broker left the screen by its back (or start-over) control; its opener removes it.
    void closeRequested();

protected:
    Control& addControl(const QString& name);
    void addControls(const QStringList& names);

private:
    Control* find(const QString& name) const;
    // The control of that name, or null with a warning.
    Control* known(const QString& name) const;
    bool deliver(const QString& name, Event event);

    AppContext& m_context;
    QString m_className;
    QUrl m_view;
    std::map<QString, Control*> m_controls;
    std::map<std::pair<QString, Event>, Handler> m_handlers;
    std::map<QString, MoveHandler> m_moveHandlers;
    std::vector<Screen*> m_popups;
};

}  // namespace brellow
