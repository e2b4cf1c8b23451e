#pragma once
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QQmlError>
#include <QQuickView>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QQuickItem;

namespace brellow {
class Screen;
}

namespace brellow::test {

// A screen and its pop-ups drawn as the app draws them (ScreenView.qml) on a 1024 x 768 stage,
// with the QML warnings the drawing raised collected for the test to check. Every warning while
// a stage stands (QML or C++) fails the test function that made it.
class ViewStage
{
public:
    struct Options
    {
        // Pop-ups load through Loaders: settle after each click so they are there to look at.
        bool settleAfterClick = false;
        // Deliver pending events before each click, so the last change is drawn under the finger.
        bool processEventsBeforeClick = false;
        // A click on a name no element carries fails the test; when false it lands on (0, 0).
        bool clickNeedsElement = true;
        // Settle fully before a screenshot; when false only pending events are delivered.
        bool settleBeforeShot = true;
        // Which warnings count; all of them when empty.
        std::function<bool(const QQmlError&)> keepWarning = nullptr;
    };

    // Screenshots go to screenshotDir, made when the first is taken.
    ViewStage(Screen& screen, const QString& screenshotDir, Options options);
    ViewStage(Screen& screen, const QString& screenshotDir);

    // Through the visual tree, which also reaches what loaders and repeaters made; the topmost
    // (last drawn) element when several carry the name.
    QQuickItem* element(const QString& name) const;
    // The element's centre on the stage, rounded; (-1, -1) when there is none.
    QPoint centre(const QString& name) const;
    // The element's centre on the stage, unrounded; (0, 0) when there is none.
    QPointF centreOf(const QString& name) const;
    // The element's drawn box on the stage, its scale included; empty when there is none.
    QRectF drawn(const QString& name) const;
    // The text a field's input shows.
    QString shownText(const QString& name) const;
    // Whether the element is there and a comfortable touch target: 44 units or more each way.
    bool isTouchTarget(const QString& name) const;
    // What else draws within the named element's box: every visible item (as its name, or its
    // type when it has none) but the element, what it holds, what holds it and the backdrops
    // that fill the stage; an item counts only where a clipping item around it lets it show.
    QStringList drawnOver(const QString& name) const;

    // A finger on the element's centre.
    void click(const QString& name);
    // Keys as the keyboard types them into the field that has the focus.
    void type(const char* text);
    // Empties the field that has the focus, whatever its text and cursor.
    void clearField();
    // A field touched, its text selected and replaced by keys as the keyboard types them.
    void retype(const QString& name, const char* text);
    // Lets loaders finish, deleted items go and the result draw.
    void settle();
    // The window as drawn now, also saved under fileName in the screenshot folder.
    QImage shot(const QString& fileName);

    QQuickView view;
    QStringList warnings;

private:
    QString m_screenshotDir;
    Options m_options;
};

// Where every screen draws its back control: one size, one place on the stage.
inline const QRectF backControlPlace{40, 696, 180, 56};

// The distinct colours on a grid of every step-th pixel: a blank or unstyled drawing has few.
int colourCount(const QImage& image, int step = 6);

}  // namespace brellow::test
