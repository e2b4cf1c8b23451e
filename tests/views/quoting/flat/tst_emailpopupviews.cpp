// The quote e-mail's pop-up drawn over the quote screen: every named control has its element
// (the contact control hidden), the fields empty at their first touch and take typing, the
// message keeps its line breaks, Cancel and Send reach the pop-up, and screenshots of it.
#include "app/qmlplugins.h"
#include "quoting/email/emailpopup.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "support/formfields.h"
#include "support/quotesupport.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// The business cards calculated on the quote screen, the broker signed in.
struct Job
{
    Job()
    {
        test::primeSettings(t);
        test::saveMarkUp(t, 40);
        test::enterBusinessCards(t);
        Store email = t->stores().open(emailSettingsStore);
        email.set(yourEmailKey, QStringLiteral("ann@print.example"));
        email.set(yourMessageKey, QStringLiteral("Dear customer,\nhere is your quote."));
        email.commit();
        t.credentials.write(QStringLiteral("yourPass"), QStringLiteral("Zq7-unique-Pa55word"));
        screen = t->screens().open<FlatSheetSpecs2>(t.context());
        screen->typeText("FSQuantity", "1000");
        screen->tap("glossCoatingBtn");
        screen->tap("FSCalculate");
    }
    TestContext t;
    FlatSheetSpecs2* screen = nullptr;
};

test::ViewStage::Options options()
{
    return {.settleAfterClick = true, .processEventsBeforeClick = true, .clickNeedsElement = true,
            .settleBeforeShot = true};
}

}  // namespace

class EmailPopUpViews : public QObject
{
    Q_OBJECT
private slots:
    void overTheQuoteScreen();
    void cancelCloses();
};

void EmailPopUpViews::overTheQuoteScreen()
{
    Job job;
    test::ViewStage stage(*job.screen, QStringLiteral(SCREENSHOT_DIR), options());
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("FSEmail");
    emailPopUp* popup = job.screen->emailPopup();
    QVERIFY(popup);
    QTRY_VERIFY(stage.element("sendBtn"));
    for (const QString& name : popup->controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : QStringList{"toAddress", "fromAddress", "yourMessage", "sendBtn", "cancelBtn"})
        QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
    QVERIFY(!stage.element("contactBtn")->isVisible());
    QCOMPARE(stage.shownText("toAddress"), QString("To Email Address"));
    QCOMPARE(stage.shownText("fromAddress"), QString("ann@print.example"));
    stage.shot("emailpopup.png");

    QVERIFY(!stage.element(emailPopUp::warningLine)->isVisible());

    // The To field empties at the first touch; a mistyped address keeps the pop-up open, saying so.
    stage.click("toAddress");
    QCOMPARE(popup->at("toAddress").text(), QString());
    stage.type("pat.customer@client");
    stage.click("sendBtn");
    QCOMPARE(job.screen->emailPopup(), popup);
    QCOMPARE(job.t.transport.count(), std::size_t(0));
    QVERIFY(stage.element(emailPopUp::warningLine)->isVisible());
    stage.shot("emailpopup-check-address.png");

    // Corrected, it takes the customer's address.
    stage.retype("toAddress", "bob@customer.example");
    QCOMPARE(popup->at("toAddress").text(), QString("bob@customer.example"));
    // The message takes several lines.
    stage.click("yourMessage");
    QTest::keyClick(&stage.view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&stage.view, Qt::Key_Return);
    stage.type("Thanks!");
    QCOMPARE(popup->at("yourMessage").text(), QString("Dear customer,\nhere is your quote.\nThanks!"));
    stage.shot("emailpopup-typed.png");

    stage.click("sendBtn");
    QVERIFY(!job.screen->emailPopup());
    QCOMPARE(job.t.transport.count(), std::size_t(2));
    QCOMPARE(test::formMapOf(job.t.transport.request(1).body).value("BrokersCustomerEmail"),
             QString("bob@customer.example"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!stage.element("sendBtn"));
    stage.shot("emailpopup-sent.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void EmailPopUpViews::cancelCloses()
{
    Job job;
    test::ViewStage stage(*job.screen, QStringLiteral(SCREENSHOT_DIR), options());
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("FSEmail");
    QTRY_VERIFY(stage.element("cancelBtn"));
    // The pop-up covers the screen: Calculate beneath it takes no touch.
    QVERIFY(!stage.drawnOver("FSCalculate").isEmpty());
    stage.click("cancelBtn");
    QVERIFY(!job.screen->emailPopup());
    QCOMPARE(job.t.transport.count(), std::size_t(0));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(EmailPopUpViews)
#include "tst_emailpopupviews.moc"
