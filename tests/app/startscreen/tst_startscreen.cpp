// The start screen: the install log, the settings menu and its return, the badge and the
// background that ends text entry.
#include "app/settingsmenu/settings.h"
#include "app/startscreen/setunitprefs.h"
#include "app/startscreen/startscreen.h"
#include "support/testcontext.h"

#include <QPointer>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool logAppDone(AppContext& context)
{
    return isText(context.stores().open("dfn").get("logApp"), u"done");
}

// A transport that notes, at the moment each request goes out, whether the install log was
// already marked as sent.
class MarkWatchingTransport final : public Transport
{
public:
    AppContext* context = nullptr;
    std::vector<bool> markedAtSend;
    PendingReply* send(const Request&) override
    {
        markedAtSend.push_back(context && logAppDone(*context));
        return issued.emplace_back(new PendingReply);
    }
    // The replies are never finished, so they never delete themselves.
    ~MarkWatchingTransport() override
    {
        for (const QPointer<PendingReply>& reply : issued)
            delete reply.data();
    }

private:
    std::vector<QPointer<PendingReply>> issued;
};

// A screen with a field and the background behind it.
class Form : public Screen
{
public:
    explicit Form(AppContext& context) : Screen(context, "Form", QUrl())
    {
        addControls({"price"});
        addBackground();
    }
};

}  // namespace

class StartScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void installLogGoesOutOnceAsAPlainPoll();
    void installLogNeverRepeats_data();
    void installLogNeverRepeats();
    void installLogIsMarkedBeforeItGoesOut();
    void settingsMenuOpensOnTopAndItsBackRechecksTheBadge();
    void backgroundTapEndsTextEntry();
};

void StartScreenTest::installLogGoesOutOnceAsAPlainPoll()
{
    TestContext t;
    StartScreen start(t.context());
    QCOMPARE(t.transport.count(), std::size_t(1));
    const Request& r = t.transport.request(0);
    QCOMPARE(r.method, Request::Method::Get);
    QVERIFY(r.body.isEmpty());
    QCOMPARE(r.url.adjusted(QUrl::RemoveQuery), QUrl("http://127.0.0.1:8710/writeInstallLog.php"));
    QCOMPARE(r.url.query(), QString::number(t.clock.epochMs()));
    QVERIFY(logAppDone(t.context()));
}

void StartScreenTest::installLogNeverRepeats_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("answered") << "answered";
    QTest::newRow("failed") << "failed";
    QTest::newRow("unanswered when the run ended") << "unanswered";
}

void StartScreenTest::installLogNeverRepeats()
{
    QFETCH(QString, outcome);
    TestContext t;
    {
        StartScreen start(t.context());
        QCOMPARE(t.transport.count(), std::size_t(1));
        if (outcome == "answered")
            t.transport.complete(0, "[\"\\\"logged\\\"\"]");
        else if (outcome == "failed")
            t.transport.fail(0);
        // The reply changes nothing on the screen.
        QVERIFY(start.unitDialog());
        QCOMPARE(t.transport.count(), std::size_t(1));
        // A second start screen in the same run does not send it either.
        StartScreen again(t.context());
        QCOMPARE(t.transport.count(), std::size_t(1));
    }
    t.reopen();
    StartScreen next(t.context());
    QCOMPARE(t.transport.count(), std::size_t(1));
    QVERIFY(logAppDone(t.context()));
    dropDeleted();
}

void StartScreenTest::installLogIsMarkedBeforeItGoesOut()
{
    TestContext t;
    MarkWatchingTransport transport;
    AppContext context(Devices{t.clock, t.storage, transport, t.credentials, t.mail, t.exit, t.photos},
                       test::testConfiguration());
    transport.context = &context;
    StartScreen start(context);
    QCOMPARE(transport.markedAtSend, std::vector<bool>{true});
}

void StartScreenTest::settingsMenuOpensOnTopAndItsBackRechecksTheBadge()
{
    TestContext t;
    StartScreen* start = t->screens().open<StartScreen>(t.context());
    QCOMPARE(start->ssLogo().artworkOpacity(), 1.0);

    QVERIFY(start->tap("SettingsBtn"));
    QPointer<Settings> menu = qobject_cast<Settings*>(t->screens().top());
    QVERIFY(menu);
    QCOMPARE(t->screens().screens().size(), std::size_t(2));
    QCOMPARE(t->screens().screens().front(), start);

    // A logo switched on while the menu was open shows on the start screen once it closes.
    t->customLogo().image = QImage(40, 40, QImage::Format_RGB32);
    t->customLogo().image.fill(Qt::red);
    t->stores().open("EmailSettings").set("customLogoSwitch", QStringLiteral("true"));
    QCOMPARE(start->ssLogo().artworkOpacity(), 1.0);

    QVERIFY(menu->tap("SettingsBack"));
    QCOMPARE(t->screens().screens(), std::vector<Screen*>{start});
    QCOMPARE(start->ssLogo().artworkOpacity(), 0.0);
    QVERIFY(start->ssLogo().holderShown());
    QCOMPARE(start->ssLogo().imageCount(), 1);
    dropDeleted();
    QVERIFY(!menu);

    // The menu opens again as often as the broker likes.
    QVERIFY(start->tap("SettingsBtn"));
    QVERIFY(qobject_cast<Settings*>(t->screens().top()));
}

void StartScreenTest::backgroundTapEndsTextEntry()
{
    TestContext t;
    Form form(t.context());
    QSignalSpy focus(&form.at("price"), &Control::focusedChanged);
    form.typeText("price", "12");
    QVERIFY(form.at("price").isFocused());
    QVERIFY(form.tap("bkgrnd"));
    QVERIFY(!form.at("price").isFocused());
    QVERIFY(!form.at("bkgrnd").isFocused());
    QCOMPARE(focus.count(), 2);  // taken by typing, let go by the tap

    // The start screen's own background does the same for its pop-ups' fields.
    StartScreen start(t.context());
    start.unitDialog()->at("metricBtn").setFocused(true);
    QVERIFY(start.tap("bkgrnd"));
    QVERIFY(!start.unitDialog()->at("metricBtn").isFocused());
    for (const QString& name : start.controlNames())
        QVERIFY(!start.at(name).isFocused());
}

QTEST_MAIN(StartScreenTest)
#include "tst_startscreen.moc"
