// The account details and their two change dialogs as drawn: every control has its element and
// is a touch target, the address is shown and takes no typing, the warning mark appears when the
// typings differ, passwords show masked, and a screenshot of each.
#include "account/accountchangedialog.h"
#include "account/accountrecord.h"
#include "account/registrationinfo.h"
#include "store/storenames.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// Runs the account details screen in a real window. A test fills the settings store and the
// credentials first, then opens the screen so that it finds them, and passes it to a ViewStage,
// which draws it, delivers clicks and typing, and collects warnings. Results are read on both
// sides: from the screen and dialog objects, and from the drawn items. Network replies are given
// by hand through the context's transport, so nothing is answered until the test says so.
const QString email = QStringLiteral("ann@shop.example");
// Stored as the account's password and typed as the current password in both dialogs; the mask
// checks look for it in what is drawn.
const char* typedPassword = "Zq7-unique-Pa55word";

// What the field's input draws: its display text, the mask where it masks.
QString drawnText(test::ViewStage& stage, const QString& name)
{
    // Looks at direct children only and by class name, since Qt keeps the QQuickTextInput type
    // private. displayText holds the mask characters where the input masks, while its text
    // property would give the password itself. The named element must exist.
    for (QQuickItem* child : stage.element(name)->childItems())
        if (child->inherits("QQuickTextInput"))
            return child->property("displayText").toString();
    // A visible marker rather than an empty string, so a field without an input cannot pass for an
    // empty one. Its length also differs from the password's, so the size check fails on it.
    return QStringLiteral("<no input>");
}

}  // namespace

class AccountDetailsViews : public QObject
{
    Q_OBJECT
private slots:
    void detailsAndDialogs();
    void storedPresetsShowEmpty();
};

// An account registered with only its address and password by an earlier version holds the
// registration's presets as its details: the screen shows them empty, not as the broker's.
void AccountDetailsViews::storedPresetsShowEmpty()
{
    TestContext t;
    Store store = t->stores().open(emailSettingsStore);
    store.set(yourEmailKey, email);
    store.set(yourNameKey, QStringLiteral("name"));
    store.set(yourCompanyKey, QStringLiteral("company"));
    store.set(yourAddressKey, QStringLiteral("street address"));
    store.set(townKey, QStringLiteral("city"));
    store.set(stateBoxKey, QStringLiteral("state"));
    store.set(zipKey, QStringLiteral("postal code"));
    store.set(yourPhoneKey, QStringLiteral("phone"));
    store.set(countryKey, QStringLiteral("country"));
    // Committed before the screen is opened further down, so the values are in place when it fills
    // its fields.
    store.commit();
    // The password goes to the credentials and not into the settings store with the other details.
    t.credentials.write(accountPasswordKey, QString::fromLatin1(typedPassword));
    auto& screen = *t->screens().open<registrationInfo>(t.context());
    test::ViewStage stage(screen, QStringLiteral(SCREENSHOT_DIR));
    // Clicks, typing and screenshots need a window that is really on show, so nothing is tried
    // before it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    // The address is among the preset fields too, but its stored value is a real one and not the
    // preset, so it must stay. A null QString compares equal to an empty one, so the other fields
    // just have to show nothing.
    for (const auto& [name, preset] : registrationInfo::fieldPresets())
        QCOMPARE(stage.shownText(name), name == yourEmailKey ? email : QString());
    stage.shot("account-details-stored-presets.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// One long run whose steps build on each other: the untouched screen, an edit, the save and its
// reply, then both change dialogs over the same screen.
void AccountDetailsViews::detailsAndDialogs()
{
    TestContext t;
    Store store = t->stores().open(emailSettingsStore);
    store.set(yourEmailKey, email);
    store.set(yourNameKey, QStringLiteral("Ann Example"));
    store.set(yourCompanyKey, QStringLiteral("Print & Co"));
    store.set(yourAddressKey, QStringLiteral("1 Main St"));
    store.set(townKey, QStringLiteral("Springfield"));
    store.set(stateBoxKey, QStringLiteral("IL"));
    store.set(zipKey, QStringLiteral("62701"));
    store.set(yourPhoneKey, QStringLiteral("+1 555 0100"));
    store.set(countryKey, QStringLiteral("USA"));
    store.commit();
    t.credentials.write(accountPasswordKey, QString::fromLatin1(typedPassword));
    auto& screen = *t->screens().open<registrationInfo>(t.context());
    test::ViewStage stage(screen, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();

    // Takes the names from the screen, so a control added there without an element in the view
    // fails here with its name.
    for (const QString& name : screen.controlNames()) {
        // The note shows only after a save the shop took.
        if (name == Screen::backgroundName || name == registrationInfo::savedNote)
            continue;
        QVERIFY2(stage.element(name) && stage.element(name)->isVisible(), qPrintable(name));
        QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
    }
    QCOMPARE(stage.shownText(yourEmailKey), email);
    QCOMPARE(stage.shownText(townKey), QString("Springfield"));
    // A finger on the address changes nothing.
    stage.click(yourEmailKey);
    // Keys go to whatever has the focus, so the click just before is what aims this at the
    // address.
    stage.type("x");
    QCOMPARE(screen.at(yourEmailKey).text(), email);
    stage.shot("account-details.png");

    stage.retype(townKey, "Shelbyville");
    QCOMPARE(screen.at(townKey).text(), QString("Shelbyville"));
    // Editing alone must not bring up the note; it waits for the reply to a save.
    QVERIFY(!stage.element(registrationInfo::savedNote)->isVisible());
    // Saved, and the shop took it: confirmed beside Save as General Settings confirms.
    stage.click("saveBtn");
    // Exactly one request is out, and index 0 below answers that one.
    QCOMPARE(t.transport.count(), std::size_t(1));
    t.transport.complete(0, R"(["Success"])");
    stage.settle();
    QVERIFY(stage.element(registrationInfo::savedNote)->isVisible());
    // Starts empty, so an element without a text item fails the comparison below.
    QString note;
    for (QQuickItem* child : stage.element(registrationInfo::savedNote)->childItems())
        if (child->inherits("QQuickText"))
            note = child->property("text").toString();
    QCOMPARE(note, QString("\u2713 Saved"));
    stage.shot("account-details-saved.png");

    // Both dialogs go through the same steps; only the control names and the typed values differ.
    for (const QString& button : {QStringLiteral("changeEmailBtn"), QStringLiteral("changePassBtn")}) {
        stage.click(button);
        AccountChangeDialog* dialog = screen.changeDialog();
        QVERIFY(dialog);
        stage.settle();
        for (const QString& name : {QStringLiteral("changeBtn"), QStringLiteral("cancelBtn")})
            QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
        // Two empty fields count as equal, so the mark is hidden until something is typed.
        QVERIFY(!stage.element("errorWarn")->isVisible());
        const bool forEmail = button == QLatin1String("changeEmailBtn");
        const QString value = forEmail ? "newEmailText" : "newPass";
        const QString confirmation = forEmail ? "confirmEmailText" : "confirmPass";
        const QString current = forEmail ? "passwordText" : "currPass";
        stage.click(value);
        stage.type(forEmail ? "ann@new.example" : "New-Pa55");
        stage.click(confirmation);
        // One character short of the value above ("New-Pa5" against "New-Pa55"), so a single key
        // can later make the two agree.
        stage.type(forEmail ? "ann@new.exampl" : "New-Pa5");
        QVERIFY(stage.element("errorWarn")->isVisible());
        stage.click(current);
        stage.type(typedPassword);
        QCOMPARE(dialog->password(), QString::fromLatin1(typedPassword));
        // The dialog holds the plain password while the field draws one mask character for each of
        // its characters: same length, different text.
        QCOMPARE(drawnText(stage, current).size(), qsizetype(qstrlen(typedPassword)));
        QVERIFY(!drawnText(stage, current).contains(QString::fromLatin1(typedPassword)));
        // The new password is masked like the current one, but a new address has to be readable,
        // so there the drawn text must equal what was typed.
        if (!forEmail)
            QVERIFY(!drawnText(stage, value).contains(QStringLiteral("New-Pa55")));
        else
            QCOMPARE(drawnText(stage, value), QString("ann@new.example"));
        stage.shot(forEmail ? "account-change-email-mismatch.png" : "account-change-password-mismatch.png");
        stage.click(confirmation);
        stage.type(forEmail ? "e" : "5");
        QVERIFY(!stage.element("errorWarn")->isVisible());
        // With the two values equal and the current password filled in, the button must accept
        // touches.
        QVERIFY(dialog->at("changeBtn").takesTouches());
        stage.shot(forEmail ? "account-change-email.png" : "account-change-password.png");
        stage.click("cancelBtn");
        // The dialog is gone from the screen as soon as the click is handled. The settle after it
        // lets the drawing catch up before the next pass clicks on the screen beneath.
        QVERIFY(!screen.changeDialog());
        stage.settle();
    }
    // Checked last so that it covers the whole run, both dialogs included.
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(AccountDetailsViews)
#include "tst_accountdetailsviews.moc"
