// The stack as the window draws it: only the top screen takes touches. Taps and drags on every
// part of the top screen that is none of its controls (labels, gaps, empty parts of a card) leave
// the screen below it as it was, for each pair of screens the broker can stack.
#include "app/qmlplugins.h"
#include "app/root/brellowfennix.h"
#include "app/settingsmenu/settings.h"
#include "app/startscreen/startscreen.h"
#include "branding/emallogosettings.h"
#include "history/quotedetails.h"
#include "history/yourquotes.h"
#include "quoting/booklet/bookletsettings.h"
#include "quoting/booklet/bookletspecs1.h"
#include "quoting/booklet/bookletspecs2.h"
#include "quoting/flat/flatsheetspecs1.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "settings/additionaloperations.h"
#include "settings/generalsettings.h"
#include "settings/paperstocks1.h"
#include "settings/pricebreaks.h"
#include "support/historysupport.h"
#include "support/testcontext.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

using namespace brellow;

namespace {

// Two screens stacked as the broker stacks them: the lower one opened first.
using Stacking = std::function<std::pair<Screen*, Screen*>(test::TestContext&)>;

// Builds a row's recipe without opening anything yet. When the test calls it, the lower screen is
// opened or found first and Upper second, since the test expects the upper one last in the stack.
template <typename Upper> Stacking over(std::function<Screen*(test::TestContext&)> lower)
{
    // The callable is captured by value because the recipe is stored in a data row and runs long
    // after this call has returned.
    return [lower](test::TestContext& t) {
        Screen* below = lower(t);
        return std::pair<Screen*, Screen*>{below, t->screens().open<Upper>(t.context())};
    };
}

// Looks the screen up instead of opening it: the root put it there when the loading animation
// ended, so a recipe using this has to run after that.
Screen* startScreen(test::TestContext& t) { return t->screens().find<StartScreen>(); }
Screen* menu(test::TestContext& t) { return t->screens().open<Settings>(t.context()); }
// Serves as the lower half of a pair. The start screen stays beneath it, so such a stack is three
// deep and the test looks only at the top two.
template <typename T> Screen* opened(test::TestContext& t) { return t->screens().open<T>(t.context()); }

Screen* listedQuotes(test::TestContext& t)
{
    // Signed in before the list opens. The reply then goes to the newest request, count() - 1, so
    // nothing else may send one between the opening and the reply.
    test::signInForHistory(t);
    auto* quotes = t->screens().open<yourQuotes>(t.context());
    t.transport.complete(t.transport.count() - 1, test::quoteListingReply(12));
    return quotes;
}

// Everything a touch could have changed on a screen: its controls' states and its pop-ups.
QStringList stateOf(const Screen& screen)
{
    QStringList state;
    for (const QString& name : screen.controlNames()) {
        const Control& c = screen.at(name);
        // One string per control, in the order of controlNames(), so that two snapshots can be
        // compared by index and a failure can show the control before and after.
        state << QStringLiteral("%1 text=%2 on=%3 frame=%4 focus=%5 at=%6,%7 size=%8x%9 alpha=%10 shown=%11 active=%12")
                     .arg(name, c.text())
                     .arg(c.isOn())
                     .arg(c.frame())
                     .arg(c.isFocused())
                     .arg(c.x())
                     .arg(c.y())
                     .arg(c.width())
                     .arg(c.height())
                     .arg(c.opacity())
                     .arg(c.isVisible())
                     .arg(c.isActive());
    }
    // Shows a pop-up that came or went even when no control changed.
    state << QStringLiteral("popups=%1").arg(screen.popups().size());
    return state;
}

// Where the screen's own controls are drawn (its background aside): touches there are its own.
void collectControlBoxes(QQuickItem* item, const QStringList& names, QList<QRectF>& boxes)
{
    // A hidden item hides its children too, so the whole branch is left out and the points beneath
    // it are still touched.
    if (!item->isVisible())
        return;
    const QString name = item->objectName();
    // Boxes are in scene coordinates, the same as the clicks. The 8 pixels keep touches off a
    // control's edge: a control from x = 100 to 144 gets a box from 92 to 152, so the grid skips
    // 105 and 135 but still uses 75 and 165.
    if (!name.isEmpty() && name != Screen::backgroundName && names.contains(name))
        boxes << item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-8, -8, 8, 8);
    for (QQuickItem* child : item->childItems())
        collectControlBoxes(child, names, boxes);
}

void settle()
{
    // processEvents() alone does not carry out deleteLater(), so those deletions are sent by hand.
    // Several rounds are made because handling one event can post another event or deletion.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace

class StackTouchViews : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application, early enough for Qt Quick to read
    // the variables.
    static void initMain()
    {
        qputenv("QT_QUICK_BACKEND", "software");
        qputenv("QSG_RENDER_LOOP", "basic");
    }

private slots:
    // Set in init() because Qt Test drops the setting after each test function, and init() runs
    // again for every data row.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void touchesOutsideTheTopScreensControlsLeaveTheScreenBelow_data();
    void touchesOutsideTheTopScreensControlsLeaveTheScreenBelow();
};

void StackTouchViews::touchesOutsideTheTopScreensControlsLeaveTheScreenBelow_data()
{
    QTest::addColumn<Stacking>("stacking");
    // Elements of the top screen that take touches of their own without being one of its
    // controls (the entries of a list).
    QTest::addColumn<QStringList>("ownAreas");
    QTest::newRow("start screen, settings menu") << over<Settings>(startScreen) << QStringList();
    QTest::newRow("settings menu, general settings") << over<GeneralSettings>(menu) << QStringList();
    QTest::newRow("settings menu, paper stocks") << over<PaperStocks1>(menu) << QStringList();
    QTest::newRow("settings menu, price breaks") << over<PriceBreaks>(menu) << QStringList();
    QTest::newRow("settings menu, additional operations") << over<AdditionalOperations>(menu) << QStringList();
    QTest::newRow("settings menu, booklet settings") << over<bookletSettings>(menu) << QStringList();
    QTest::newRow("settings menu, e-mail and logo") << over<emalLogoSettings>(menu) << QStringList();
    QTest::newRow("start screen, flat sheet entry") << over<FlatSheetSpecs1>(startScreen) << QStringList();
    QTest::newRow("flat sheet entry, quote") << over<FlatSheetSpecs2>(opened<FlatSheetSpecs1>) << QStringList();
    QTest::newRow("start screen, booklet entry") << over<BookletSpecs1>(startScreen) << QStringList();
    QTest::newRow("booklet entry, quote") << over<BookletSpecs2>(opened<BookletSpecs1>) << QStringList();
    QTest::newRow("start screen, quote list") << Stacking([](test::TestContext& t) {
        return std::pair<Screen*, Screen*>{startScreen(t), listedQuotes(t)};
    }) << QStringList{QStringLiteral("quoteBtn")};
    QTest::newRow("quote list, quote details") << Stacking([](test::TestContext& t) {
        // The cast holds because listedQuotes() returns the yourQuotes it has just opened.
        auto* quotes = static_cast<yourQuotes*>(listedQuotes(t));
        // A tap on the first entry opens its details on top.
        quotes->touchDown(300);
        quotes->touchUp(300, 0);
        return std::pair<Screen*, Screen*>{quotes, quotes->details()};
    }) << QStringList();
}

void StackTouchViews::touchesOutsideTheTopScreensControlsLeaveTheScreenBelow()
{
    QFETCH(Stacking, stacking);
    QFETCH(QStringList, ownAreas);
    // Declared before the root and the engine, so it is destroyed last: the QML goes first, while
    // the objects it is bound to still exist.
    test::TestContext t;
    BrellowFennix root(t.context());
    root.start();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Past the end of the loading animation, so that the start screen exists before a recipe asks
    // for it.
    t.clock.advance(3100);
    QVERIFY(root.startScreen());
    settle();

    const auto [lower, upper] = stacking(t);
    QVERIFY(lower);
    QVERIFY(upper);
    settle();
    const std::vector<Screen*> stack = t->screens().screens();
    QCOMPARE(stack.back(), upper);
    QCOMPARE(stack.at(stack.size() - 2), lower);

    QList<QRectF> boxes;
    collectControlBoxes(window->contentItem(), upper->controlNames() + ownAreas, boxes);
    const auto onAControl = [&](QPoint p) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& box) { return box.contains(p); });
    };
    // Taken once, before the first touch, so every later check compares with the untouched state
    // and a small change cannot become the new normal.
    const QStringList before = stateOf(*lower);
    // Returns an empty string when nothing changed, otherwise a message naming the touch and the
    // first difference.
    const auto unchanged = [&](QPoint p, const char* what) {
        settle();
        // Checked before the controls are read: if a touch had closed the lower screen, the
        // pointer to it could no longer be used.
        if (t->screens().screens() != stack)
            return QStringLiteral("a %1 at (%2, %3) changed the stack").arg(what).arg(p.x()).arg(p.y());
        const QStringList now = stateOf(*lower);
        for (int i = 0; i < now.size(); ++i)
            if (now[i] != before[i])
                return QStringLiteral("a %1 at (%2, %3) reached the screen below: %4 became %5")
                    .arg(what)
                    .arg(p.x())
                    .arg(p.y())
                    .arg(before[i], now[i]);
        return QString();
    };

    int touched = 0;
    // 26 rows (15 to 765) of 34 points (15 to 1005) make 884 points, less those on a control.
    for (int y = 15; y < 768; y += 30) {
        for (int x = 15; x < 1024; x += 30) {
            const QPoint p(x, y);
            if (onAControl(p))
                continue;
            QTest::mouseClick(window, Qt::LeftButton, {}, p);
            const QString tap = unchanged(p, "tap");
            QVERIFY2(tap.isEmpty(), qPrintable(tap));
            ++touched;
            // A drag up and down from every third point, as a finger scrolling would.
            if ((x / 30 + y / 30) % 3 == 0) {
                QTest::mousePress(window, Qt::LeftButton, {}, p);
                // Moves up 20 pixels a step to -100 at step 5, then back: -80 at step 6 and 0 at
                // step 10, where the button is released on the starting point.
                for (int step = 1; step <= 10; ++step)
                    QTest::mouseMove(window, p + QPoint(0, -20 * (step <= 5 ? step : 10 - step)));
                QTest::mouseRelease(window, Qt::LeftButton, {}, p);
                const QString drag = unchanged(p, "drag");
                QVERIFY2(drag.isEmpty(), qPrintable(drag));
            }
        }
    }
    // The grid reached the top screen's labels and gaps, not only its controls.
    QVERIFY2(touched > 50, qPrintable(QString::number(touched)));
}

QTEST_MAIN(StackTouchViews)
#include "tst_stacktouchviews.moc"
