#pragma once
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brellow {

class MessagePanel;
class Screen;

// The screens of the run, bottom to top (the start screen stays at the bottom; each screen is
// placed on top of the one that opens it and removed when the broker leaves it), and the
// overlays above all of them: message panels and the notice window.
class ScreenStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stack belongs to the application")
    Q_PROPERTY(QList<QObject*> screens READ screenObjects NOTIFY screensChanged)
    Q_PROPERTY(QList<QObject*> overlays READ overlayObjects NOTIFY overlaysChanged)

public:
    explicit ScreenStack(QObject* parent = nullptr);
    ~ScreenStack() override;

    // Places the screen on top and takes it over.
    Screen* push(std::unique_ptr<Screen> screen);
    template <typename T, typename... Args> T* open(Args&&... args)
    {
        auto screen = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = screen.get();
        push(std::move(screen));
        return raw;
    }
    // Takes the screen off the stack; it is deleted once the current event is done, so a
    // screen may remove itself from one of its own handlers.
    void remove(Screen* screen);
    bool contains(const Screen* screen) const;
    Screen* top() const;
    const std::vector<Screen*>& screens() const { return m_screens; }
    template <typename T> T* find() const
    {
        for (Screen* s : m_screens)
            if (auto* t = qobject_cast<T*>(s))
                return t;
        return nullptr;
    }

    // An overlay above every screen: a message panel (removed when it reports its removal, or
    // with its owner screen) or a screen such as the notice window.
    void showPanel(MessagePanel* panel, Screen* owner = nullptr);
    Screen* addOverlay(std::unique_ptr<Screen> overlay);
    void removeOverlay(QObject* overlay);
    const std::vector<QObject*>& overlays() const { return m_overlays; }

    QList<QObject*> screenObjects() const;
    QList<QObject*> overlayObjects() const;

signals:
    void screensChanged();
    void overlaysChanged();

private:
    std::vector<Screen*> m_screens;
    std::vector<QObject*> m_overlays;
};

}  // namespace brellow
