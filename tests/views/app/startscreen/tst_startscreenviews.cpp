// The start screen's artwork: each file loads offscreen, has an element for every named control,
// passes taps to its screen, and draws something worth looking at (screenshots in the build
// folder).
#include "app/qmlplugins.h"
#include "app/startscreen/setunitprefs.h"
#include "app/startscreen/ssintro.h"
#include "app/startscreen/startscreen.h"
#include "support/testcontext.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;

namespace {

constexpr qint64 tickMs = 1000 / 30;

void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One QML file drawn for one screen in a 1024 x 768 window.
class View
{
public:
    View(const QUrl& file, Screen* screen)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QObject::connect(&m_engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& w : list)
                warnings << w.toString();
        });
        QQmlComponent component(&m_engine, file);
        m_item.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("screen"), QVariant::fromValue<QObject*>(screen)}})));
        if (!m_item) {
            warnings << component.errorString();
            return;
        }
        m_window.resize(1024, 768);
        m_item->setParentItem(m_window.contentItem());
        m_item->setSize(QSizeF(1024, 768));
        m_window.show();
    }

    bool ready() { return m_item && QTest::qWaitForWindowExposed(&m_window); }
    // Through the visual tree, which also reaches what loaders and repeaters made; the topmost
    // (last drawn) element of that name.
    QQuickItem* find(const QString& name) const { return findIn(m_item.get(), name); }
    QQuickWindow& window() { return m_window; }

    // A finger on the element's centre.
    void tap(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Saves the window as it is drawn now; true when more than a few colours are on it.
    bool shoot(const QString& name)
    {
        const QImage shot = m_window.grabWindow();
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        shot.save(QStringLiteral(SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 6)
            for (int x = 0; x < shot.width(); x += 6)
                colours.insert(shot.pixel(x, y));
        return colours.size() > 8;
    }

    // Every text drawn, in drawing order.
    QStringList texts() const { return textsIn(m_item.get()); }

    QStringList warnings;

private:
    static QStringList textsIn(QQuickItem* item)
    {
        QStringList out;
        if (item->inherits("QQuickText"))
            out << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            out << textsIn(child);
        return out;
    }

    static QQuickItem* findIn(QQuickItem* item, const QString& name)
    {
        const auto children = item->childItems();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (QQuickItem* found = findIn(*it, name))
                return found;
        return item->objectName() == name ? item : nullptr;
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_item;
};

const QUrl startScreenFile(QStringLiteral("qrc:/Brellow/App/StartScreen/StartScreen.qml"));
const QUrl unitDialogFile(QStringLiteral("qrc:/Brellow/App/StartScreen/setUnitPrefs.qml"));
const QUrl introFile(QStringLiteral("qrc:/Brellow/App/StartScreen/SSIntro.qml"));
const QUrl stackFile(QStringLiteral("qrc:/Brellow/Ui/ScreenView.qml"));

// Advances the clock until the walk-through leaves its current (playing) frame.
void playThrough(TestContext& t, SSIntro& intro)
{
    const int playing = intro.frame();
    for (int i = 0; i < 1000 && intro.frame() == playing; ++i)
        t.clock.advance(tickMs);
}

}  // namespace

class StartScreenViews : public QObject
{
    Q_OBJECT
private slots:
    // Any warning while a view is drawn fails the test (a QML one, or a screen's own about a
    // control it does not have).
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void startScreenPlacesEveryControl();
    void unitDialogPlacesBothAnswers();
    void walkThroughPlacesEveryControlAndDrawsEachSlide();
    void firstRunOverTheStartScreen();
};

void StartScreenViews::startScreenPlacesEveryControl()
{
    TestContext t;
    t->stores().open("generalsettings").set("firstRunUnitPref", QStringLiteral("standard"));
    StartScreen start(t.context());
    View view(startScreenFile, &start);
    QVERIFY2(view.ready(), qPrintable(view.warnings.join('\n')));
    for (const QString& name : start.controlNames() + QStringList{"SSLogo", "brellowBackground"})
        QVERIFY2(view.find(name), qPrintable(name));
    QCOMPARE(view.find("SSLogo")->position(), QPointF(18, 3));
    QCOMPARE(view.find("SSLogo")->size(), QSizeF(147, 84));

    // The four buttons hand their touches to the screen; what each then does is the screen's.
    const QList<std::pair<QString, Screen::Event>> buttons{{"FlatSheetBtn", Screen::Event::Press},
                                                           {"BookletBtn", Screen::Event::Press},
                                                           {"quotesBtn", Screen::Event::Release},
                                                           {"SettingsBtn", Screen::Event::Release}};
    for (const auto& [name, event] : buttons) {
        QQuickItem* item = view.find(name);
        QVERIFY2(item->width() >= 44 && item->height() >= 44, qPrintable(name));
        int reached = 0;
        start.on(name, event, [&reached] { ++reached; });
        view.tap(item);
        QVERIFY2(reached == 1, qPrintable(name));
    }

    // A tap between the buttons lands on the background and ends text entry.
    start.at("quotesBtn").setFocused(true);
    QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(1000, 740));
    QVERIFY(!start.at("quotesBtn").isFocused());

    QVERIFY(view.shoot("startscreen"));
    QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
}

void StartScreenViews::unitDialogPlacesBothAnswers()
{
    TestContext t;
    setUnitPrefs dialog(t.context());
    View view(unitDialogFile, &dialog);
    QVERIFY2(view.ready(), qPrintable(view.warnings.join('\n')));
    for (const QString& name : dialog.controlNames())
        QVERIFY2(view.find(name), qPrintable(name));
    // It says what the choice does: only the paper sizes are read in the unit; finished sizes,
    // bleed and margin stay in inches; the general settings change it later.
    QVERIFY(view.find("unitQuestion") && view.find("unitExplanation"));
    const QString question = view.find("unitQuestion")->property("text").toString();
    const QString explanation = view.find("unitExplanation")->property("text").toString();
    QVERIFY2(question.contains("paper sizes"), qPrintable(question));
    for (const char* words : {"paper stocks are read in this unit", "Finished sizes, bleed and margin stay in inches",
                              "General Settings"})
        QVERIFY2(explanation.contains(words), qPrintable(explanation));
    QVERIFY(view.texts().contains("Sheets: 320 \u00D7 450 mm"));
    QVERIFY(view.texts().contains("Sheets: 12 \u00D7 18 in"));
    QVERIFY(!view.texts().join('|').contains("90 \u00D7 55"));
    QVERIFY(view.shoot("unitdialog-alone"));

    QSignalSpy chosen(&dialog, &setUnitPrefs::chosen);
    view.tap(view.find("standardBtn"));
    QCOMPARE(chosen.count(), 1);
    QVERIFY(isText(t->stores().open("generalsettings").get("firstRunUnitPref"), u"standard"));
    QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
}

void StartScreenViews::walkThroughPlacesEveryControlAndDrawsEachSlide()
{
    TestContext t;
    SSIntro intro(t.context());
    intro.playFromWelcome();
    View view(introFile, &intro);
    QVERIFY2(view.ready(), qPrintable(view.warnings.join('\n')));
    for (const QString& name : intro.controlNames())
        QVERIFY2(view.find(name), qPrintable(name));
    QVERIFY(view.shoot("walkthrough-welcome"));

    // Begin by touch, then each slide plays to its last frame, where it is photographed, and
    // Next is touched.
    view.tap(view.find("beginBtn"));
    QCOMPARE(intro.frame(), 2);
    for (int n = 1; n < SSIntro::slideCount; ++n) {
        t.clock.advance(tickMs * SSIntro::slideEndFrames[n - 1] / 2);
        QVERIFY(view.shoot(QStringLiteral("walkthrough-slide%1-playing").arg(n)));
        playThrough(t, intro);
        QCOMPARE(intro.frame(), 2 * n + 1);
        QCOMPARE(intro.slide(n).frame(), SSIntro::slideEndFrames[n - 1]);
        QVERIFY(view.find(QStringLiteral("slide%1").arg(n))->isVisible());
        QVERIFY(view.shoot(QStringLiteral("walkthrough-slide%1").arg(n)));
        view.tap(view.find("nextBtn"));
        QCOMPARE(intro.frame(), 2 * n + 2);
    }
    t.clock.advance(tickMs * 24);
    QVERIFY(view.shoot("walkthrough-slide5-playing"));
    // The last slide moves on to the end as soon as it is finished; its last frame is drawn
    // here by placing it there.
    intro.slide(5).gotoAndStop(SSIntro::slideEndFrames[4]);
    QVERIFY(view.find("slide5")->isVisible());
    QVERIFY(view.shoot("walkthrough-slide5"));
    intro.slide(5).gotoAndPlay(SSIntro::slideEndFrames[4] - 1);
    playThrough(t, intro);
    QCOMPARE(intro.frame(), 11);
    QVERIFY(!view.find("slide5")->isVisible());
    QVERIFY(view.shoot("walkthrough-end"));

    QSignalSpy ended(&intro, &SSIntro::ended);
    view.tap(view.find("finishBtn"));
    QCOMPARE(ended.count(), 1);
    QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
}

void StartScreenViews::firstRunOverTheStartScreen()
{
    // The pop-ups as the broker sees them: above the start screen.
    TestContext t;
    StartScreen start(t.context());
    View view(stackFile, &start);
    QVERIFY2(view.ready(), qPrintable(view.warnings.join('\n')));
    QVERIFY(view.find("metricBtn"));
    QVERIFY(view.shoot("unitdialog"));
    // The dialog takes the touches: the start screen's buttons under it get none.
    int underneath = 0;
    start.on("FlatSheetBtn", Screen::Event::Press, [&underneath] { ++underneath; });
    view.tap(view.find("FlatSheetBtn"));
    QCOMPARE(underneath, 0);

    view.tap(view.find("metricBtn"));
    dropDeleted();
    QVERIFY(start.walkThrough());
    QVERIFY(view.find("skipTut"));
    QVERIFY(view.shoot("walkthrough-metric"));
    view.tap(view.find("skipTut"));
    dropDeleted();
    QVERIFY(!start.walkThrough());
    QVERIFY(isText(t->stores().open("FRSettings").get("firstRun"), u"done"));
    QVERIFY2(view.warnings.isEmpty(), qPrintable(view.warnings.join('\n')));
}

QTEST_MAIN(StartScreenViews)
#include "tst_startscreenviews.moc"
