// The sign-in dialog's artwork over the settings menu: each slide's controls have their elements,
// a finger on them reaches the slide, the password shows masked, and a screenshot of each slide.
#include "account/accountsession.h"
#include "account/logininfo.h"
#include "account/reginfo.h"
#include "account/reginitial.h"
#include "account/regwindow.h"
#include "app/qmlplugins.h"
#include "app/settingsmenu/settings.h"
#include "store/storenames.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// Opens the settings menu, taps its registration button and draws the menu with the sign-in dialog
// on top. The dialog's welcome, log-in and registration parts are screens of their own, drawn in
// the elements slide1, slide2 and slide4. Since these reuse control names, items are looked up
// inside one slide and clicked at their place in the window. Checks then compare the slide's own
// state with what is drawn. A field has to be clicked before typing, because keys follow the
// focus.
const QString typedPassword = QStringLiteral("Zq7-unique-Pa55word");

// The element of that name within the slide's drawing (several slides share control names).
QQuickItem* within(test::ViewStage& stage, const QString& slide, const QString& name)
{
    QQuickItem* root = stage.element(slide);
    if (!root)
        return nullptr;
    // Searches level by level through the visual children, so the match nearest the slide wins.
    // The slide's own element is never returned, even if it has the name sought.
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (item->objectName() == name && item != root)
            return item;
        todo.append(item->childItems());
    }
    // Null means that the slide or the name is missing; callers have to check before using the
    // result.
    return nullptr;
}

// What the field's input draws: its display text, the mask where it masks.
QString drawnText(QQuickItem* field)
{
    // Takes the item and not its name, because the name alone would not say which slide is meant.
    // The item must not be null.
    for (QQuickItem* child : field->childItems())
        if (child->inherits("QQuickTextInput"))
            return child->property("displayText").toString();
    return QStringLiteral("<no input>");
}

void clickOn(test::ViewStage& stage, QQuickItem* item)
{
    // In a helper QVERIFY leaves only the helper: the failure is recorded, but the calling test
    // runs on.
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // Sent to the window at the item's centre instead of to the item, so anything lying on top
    // would take the click, as it would a finger.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, centre.toPoint());
    stage.settle();
}

}  // namespace

class RegWindowViews : public QObject
{
    Q_OBJECT
private slots:
    void everySlide();
    void restartWithoutAKeychain();
};

void RegWindowViews::everySlide()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    // Tapped before the stage is built, so the dialog is already open when the menu is first
    // drawn.
    menu.tap("regBtn");
    // front() needs a pop-up to be there, so the tap must have opened one at once. The cast gives
    // null if it is of another type.
    auto* dialog = qobject_cast<regWindow*>(menu.popups().front());
    QVERIFY(dialog);
    test::ViewStage stage(menu, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();

    // Some welcome controls start hidden, so the drawn visibility is compared with the control's
    // own instead of being expected to be true.
    for (const QString& name : dialog->welcome()->controlNames())
        QVERIFY2(within(stage, "slide1", name)
                     && within(stage, "slide1", name)->isVisible() == dialog->welcome()->at(name).isVisible(),
                 qPrintable(name));
    QVERIFY(!within(stage, "slide1", "reasonText")->isVisible());
    // Only presence is checked on the other two slides. They are hidden now, and an item inside a
    // hidden parent reports itself invisible.
    for (const QString& name : dialog->logIn()->controlNames())
        QVERIFY2(within(stage, "slide2", name), qPrintable(name));
    for (const QString& name : dialog->registration()->controlNames())
        QVERIFY2(within(stage, "slide4", name), qPrintable(name));
    // 44 by 44 is the smallest size accepted here for a button meant for a finger.
    for (const QString& name : QStringList{"contBtn", "cancelBtn"})
        QVERIFY(within(stage, "slide1", name)->width() >= 44 && within(stage, "slide1", name)->height() >= 44);
    QVERIFY(!stage.element("slide2")->isVisible());
    QVERIFY(!stage.element("slide4")->isVisible());
    QImage welcome = stage.shot("regwindow-welcome.png");
    // More than four colours rules out a blank or nearly blank picture.
    QVERIFY(test::colourCount(welcome) > 4);
    // Back after the shop refused the held password: the welcome says why.
    dialog->showSignedOutReason(signedOutReason());
    stage.settle();
    QVERIFY(within(stage, "slide1", "reasonText")->isVisible());
    // Visible is not enough: an empty text could be visible and take up no room, so some height is
    // required as well.
    QVERIFY(within(stage, "slide1", "reasonText")->height() > 20);
    stage.shot("regwindow-welcome-signed-out.png");

    clickOn(stage, within(stage, "slide1", "contBtn"));
    // The change of slide is checked on the screen object first and then in the drawing, where
    // just one of the three may show.
    QVERIFY(!dialog->welcome()->isShown());
    QVERIFY(!stage.element("slide1")->isVisible());
    QVERIFY(stage.element("slide2")->isVisible());
    QVERIFY(!stage.element("slide4")->isVisible());
    clickOn(stage, within(stage, "slide2", "emailText"));
    stage.type("ann@shop.example");
    clickOn(stage, within(stage, "slide2", "passwordText"));
    stage.type(qPrintable(typedPassword));
    QCOMPARE(dialog->logIn()->at("emailText").text(), QString("ann@shop.example"));
    QCOMPARE(dialog->logIn()->at("passwordText").text(), typedPassword);
    // With both fields filled, the log-in button has to accept touches.
    QVERIFY(dialog->logIn()->at("logInBtn").takesTouches());
    QCOMPARE(drawnText(within(stage, "slide2", "emailText")), QString("ann@shop.example"));
    QVERIFY(!drawnText(within(stage, "slide2", "passwordText")).contains(typedPassword));
    // As many mask characters as typed ones. This also fails if no input is found, since the
    // marker text has another length.
    QCOMPARE(drawnText(within(stage, "slide2", "passwordText")).size(), typedPassword.size());
    stage.shot("regwindow-login.png");

    clickOn(stage, within(stage, "slide2", "regBtn"));
    QVERIFY(!stage.element("slide2")->isVisible());
    QVERIFY(dialog->registration()->isShown());
    stage.shot("regwindow-register-presets.png");
    // The field still shows its preset here. The click has to clear it, or the name read back
    // below would hold the preset as well.
    clickOn(stage, within(stage, "slide4", "nameText"));
    stage.type("Ann Example");
    clickOn(stage, within(stage, "slide4", "passwordText"));
    stage.type(qPrintable(typedPassword));
    QCOMPARE(dialog->registration()->at("passwordText").text(), typedPassword);
    QVERIFY(!drawnText(within(stage, "slide4", "passwordText")).contains(typedPassword));
    QCOMPARE(dialog->registration()->at("nameText").text(), QString("Ann Example"));
    stage.shot("regwindow-register.png");

    // An address that has an account: the dialog stays and offers the log-in slide with it.
    clickOn(stage, within(stage, "slide4", "emailText"));
    stage.type("ann@shop.example");
    // Name, password and address have now been filled in, and the button must accept touches
    // before it is clicked.
    QVERIFY(dialog->registration()->at("regBtn2").takesTouches());
    clickOn(stage, within(stage, "slide4", "regBtn2"));
    // Registration is the first request of this run; opening the dialog and filling in the log-in
    // slide sent none.
    QCOMPARE(t.transport.count(), std::size_t(1));
    t.transport.complete(0, "Exists");
    stage.settle();
    QVERIFY(stage.element("slide2")->isVisible());
    QVERIFY(!stage.element("slide4")->isVisible());
    QCOMPARE(drawnText(within(stage, "slide2", "emailText")), QString("ann@shop.example"));
    stage.shot("regwindow-address-has-account.png");
    // Moving to the log-in slide must not wipe the registration form, so the name typed there is
    // still held.
    QCOMPARE(dialog->registration()->at("nameText").text(), QString("Ann Example"));

    clickOn(stage, within(stage, "slide2", "cancelBtn"));
    // Cancel on the log-in slide closes the whole dialog, not just that slide.
    QVERIFY(menu.popups().empty());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// Signed in before, on a device without a keychain: the welcome says why the broker signs in
// again, and the log-in slide has the address already.
void RegWindowViews::restartWithoutAKeychain()
{
    TestContext t;
    // Set before the menu and the dialog are opened, so they meet a credential store that forgets
    // between starts.
    t.credentials.keepsBetweenStarts = false;
    // Only the address is stored and no password is written, which is what such a device has left
    // after a restart.
    t->stores().open(emailSettingsStore).set(yourEmailKey, QStringLiteral("ann@shop.example"));
    Settings& menu = *t->screens().open<Settings>(t.context());
    menu.tap("regBtn");
    auto* dialog = qobject_cast<regWindow*>(menu.popups().front());
    QVERIFY(dialog);
    test::ViewStage stage(menu, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    QQuickItem* note = within(stage, "slide1", "keychainText");
    QVERIFY(note && note->isVisible());
    // The height shows that the text takes up room, which visibility alone does not.
    QVERIFY(note->height() > 20);
    // Above the buttons, not under them.
    QQuickItem* cont = within(stage, "slide1", "contBtn");
    // Both points are mapped to the scene, as the items may have different parents. y grows
    // downwards, so the note's lower edge may at most touch the button's upper edge.
    QVERIFY(note->mapToScene(QPointF(0, note->height())).y() <= cont->mapToScene(QPointF(0, 0)).y());
    stage.shot("regwindow-welcome-no-keychain.png");
    clickOn(stage, cont);
    // Nothing was typed in this run, so the address drawn here can come only from the store.
    QCOMPARE(drawnText(within(stage, "slide2", "emailText")), QString("ann@shop.example"));
    stage.shot("regwindow-login-known-address.png");
}

QTEST_MAIN(RegWindowViews)
#include "tst_regwindowviews.moc"
