// Saves of the shop's settings on every screen that uploads the settings file: with administrator
// mode on but no credentials held (a restart where the platform kept them for one run only), the
// administrator login comes first and nothing is stored or uploaded before it; then the screen
// tells how the two uploads went, and says the settings are saved for every installation only
// once both are in.
#include "quoting/booklet/bookletsettings.h"
#include "settings/additionaloperations.h"
#include "settings/adminlogin.h"
#include "settings/deletescreen.h"
#include "settings/numberfields.h"
#include "settings/paperstockinfo.h"
#include "settings/paperstocks1.h"
#include "settings/pricebreaks.h"
#include "settings/shopsettingssave.h"
#include "support/dropdeleted.h"
#include "support/pricingtablesupport.h"
#include "support/testcontext.h"

#include <QtTest>
#include <functional>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// One save on one screen, as a finger makes it.
struct Saving
{
    Screen* screen = nullptr;          // the dialog opens over it; the upload's outcome shows on it
    std::function<void()> edit;        // types the new value
    std::function<void()> pressSave;
    std::function<QString()> stored;   // what the store holds where the edit goes
    QString before;                    // ... before the save
    QString after;                     // ... after it
    QString field;                     // the uploaded file's section and key that carry the edit
    QString section;
    std::function<Control&()> refusalLine;  // where a refused login is told
};

Store store(TestContext& t, const QString& name) { return t->stores().open(name); }

// A table screen: a field, its store and its save control.
template <typename T>
Saving tableSaving(TestContext& t, const QString& field, const QString& value, const QString& storeName,
                   const QString& section, const QString& saveName)
{
    Saving s;
    T* screen = t->screens().open<T>(t.context());
    s.screen = screen;
    s.edit = [screen, field, value] { QVERIFY(screen->typeText(field, value)); };
    s.pressSave = [screen, saveName] { screen->tap(saveName); };
    s.stored = [&t, storeName, field] { return toText(store(t, storeName).get(field)); };
    s.before = s.stored();
    s.after = value;
    s.field = field;
    s.section = section;
    s.refusalLine = [screen]() -> Control& { return screen->at("saveMessage"); };
    return s;
}

const QString firstStock = QStringLiteral("100# C2S Cover 12x18");

Saving savingOn(TestContext& t, const QString& which)
{
    if (which == "price breaks")
        return tableSaving<PriceBreaks>(t, "FSSetup1", "60", "advancedPricing", "advancedPricing", "saveBtn");
    if (which == "additional operations")
        return tableSaving<AdditionalOperations>(t, "AO4Cost", "0.07", "myadditionaloperations",
                                                 "additionaloperations", "AOSave");
    if (which == "booklet finishing")
        return tableSaving<bookletSettings>(t, "saddleSetup", "60", "bookletsettings", "bookletsettings",
                                            "generalSave");

    // The paper catalogue: a tap on the first stock edits it, a long press deletes it.
    Saving s;
    auto* screen = t->screens().open<PaperStocks1>(t.context());
    s.screen = screen;
    const bool deleting = which == "paper stock deleted";
    s.edit = [&t, screen, deleting] {
        screen->pressRow(0);
        t.clock.advance(deleting ? PaperStocks1::longPressMs : 10);
        screen->release("paperStocks");
        screen->click("paperStocks");
        if (!deleting) {
            QVERIFY(screen->stockPopup());
            QVERIFY(screen->stockPopup()->typeText("Width", "13"));
        }
    };
    s.pressSave = [screen, deleting] {
        if (deleting)
            screen->deleteConfirmation()->tap("yesBtn");
        else
            screen->stockPopup()->tap("saveBtn");
    };
    if (deleting) {
        s.stored = [&t] {
            return store(t, "paperpage1").get("paperArray") == StoredValue(t->paperCatalogue().names())
                           && t->paperCatalogue().names().contains(firstStock)
                       ? QStringLiteral("listed")
                       : QStringLiteral("gone");
        };
        s.after = "gone";
        s.field = "paperArray";
        s.refusalLine = [screen]() -> Control& { return screen->at("saveMessage"); };
    } else {
        s.stored = [&t] { return toText(store(t, "paperpage1").get(firstStock + "Width")); };
        s.after = "13";
        s.field = firstStock + "Width";
        // The pop-up stays with what was typed and says why nothing was saved.
        s.refusalLine = [screen]() -> Control& { return screen->stockPopup()->at("saveMessage"); };
    }
    s.section = "paper";
    s.before = s.stored();
    return s;
}

const QStringList screens = {"price breaks", "additional operations", "booklet finishing", "paper stock edited",
                             "paper stock deleted"};

adminLogIn* loginDialog(Screen& screen)
{
    for (Screen* p : screen.popups())
        if (auto* dialog = qobject_cast<adminLogIn*>(p))
            return dialog;
    return nullptr;
}

void typeLogin(adminLogIn& dialog, const QString& user, const QString& password)
{
    dialog.release("userName");
    dialog.typeText("userName", user);
    dialog.release("password");
    dialog.typeText("password", password);
}

QString formValue(const Request& r, const QString& name)
{
    for (const auto& [n, v] : r.multipartFields)
        if (n == name)
            return v;
    return {};
}

// Administrator mode stored at an earlier run; this run holds no credentials.
void restartedAdministrator(TestContext& t)
{
    store(t, "EmailSettings").set("admin", QStringLiteral("true"));
    QVERIFY(!t->settingsPublisher().hasAdminCredentials());
}

bool shown(const Control& c) { return c.isVisible() && c.opacity() > 0; }

}  // namespace

class ShopSettingsSave : public QObject
{
    Q_OBJECT
private slots:
    void loginComesFirst_data();
    void loginComesFirst();
    void heldCredentialsSaveAtOnce_data();
    void heldCredentialsSaveAtOnce();
    void uploadOutcome_data();
    void uploadOutcome();
    void laterSaveSupersedesAnEarlierOutcome();
    void refusalThenSave_data();
    void refusalThenSave();
};

void ShopSettingsSave::loginComesFirst_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("answer");  // "right", "wrong" or "cancel"
    for (const QString& which : screens)
        for (const char* answer : {"right", "wrong", "cancel"})
            QTest::addRow("%s, %s login", qPrintable(which), answer) << which << QString(answer);
}

void ShopSettingsSave::loginComesFirst()
{
    QFETCH(QString, which);
    QFETCH(QString, answer);
    TestContext t;
    restartedAdministrator(t);
    Saving s = savingOn(t, which);
    s.edit();
    s.pressSave();

    // The dialog, over the screen that saved; nothing stored, nothing uploaded.
    adminLogIn* dialog = loginDialog(*s.screen);
    QVERIFY(dialog);
    QCOMPARE(s.stored(), s.before);
    QCOMPARE(test::settingsUploadCount(t), 0);

    if (answer == "cancel") {
        QVERIFY(dialog->release("cancelBtn"));
    } else {
        typeLogin(*dialog, "shopadmin", answer == "right" ? "Test-Only-Pa55" : "Test-Only-Pa56");
        QVERIFY(dialog->release("logInBtn"));
    }
    test::dropDeleted();
    QVERIFY(!loginDialog(*s.screen));

    if (answer != "right") {
        QCOMPARE(s.stored(), s.before);
        QCOMPARE(test::settingsUploadCount(t), 0);
        QVERIFY(!t->settingsPublisher().hasAdminCredentials());
        QVERIFY(!t.credentials.contains(AppContext::adminPassKey));
        QVERIFY(shown(s.refusalLine()));
        QCOMPARE(s.refusalLine().text(), loginRefusedText);
        QVERIFY(s.refusalLine().isWarning());
        return;
    }

    // The save goes on: stored, both uploads with the credentials just typed, which are kept.
    QCOMPARE(s.stored(), s.after);
    QCOMPARE(test::settingsUploadCount(t), 2);
    for (const auto& sent : t.transport.sent()) {
        QCOMPARE(formValue(sent.request, "adminUser"), QString("shopadmin"));
        QCOMPARE(formValue(sent.request, "adminPass"), QString("Test-Only-Pa55"));
    }
    const std::vector<Request> primary = test::primarySettingsUploads(t);
    QCOMPARE(primary.size(), std::size_t(1));
    if (s.field != "paperArray")
        QCOMPARE(test::uploadedValue(primary.front(), s.section, s.field), std::optional<QString>(s.after));
    QVERIFY(t->settingsPublisher().hasAdminCredentials());
    QVERIFY(t.credentials.contains(AppContext::adminPassKey));
    QCOMPARE(s.screen->at("saveMessage").text(), uploadPendingText);
    QVERIFY(!s.screen->at("saveMessage").isWarning());
}

void ShopSettingsSave::heldCredentialsSaveAtOnce_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("adminMode");
    for (const QString& which : screens) {
        QTest::addRow("%s, credentials held", qPrintable(which)) << which << true;
        // Not reachable from the menu; the screen saves as it always did.
        QTest::addRow("%s, broker mode", qPrintable(which)) << which << false;
    }
}

void ShopSettingsSave::heldCredentialsSaveAtOnce()
{
    QFETCH(QString, which);
    QFETCH(bool, adminMode);
    TestContext t;
    if (adminMode) {
        store(t, "EmailSettings").set("admin", QStringLiteral("true"));
        t->settingsPublisher().setAdminCredentials("shopadmin", "Test-Only-Pa55");
    }
    Saving s = savingOn(t, which);
    s.edit();
    s.pressSave();
    QVERIFY(!loginDialog(*s.screen));
    QCOMPARE(s.stored(), s.after);
    QCOMPARE(test::settingsUploadCount(t), 2);
}

void ShopSettingsSave::uploadOutcome_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("firstStatus");   // -1: still pending, 200: accepted, 0: no answer, else refused
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<bool>("warning");  // drawn as a refusal or failure
    QTest::addColumn<bool>("secondEndsFirst");
    const QString badLogin = uploadFailedText("the shop's service did not accept the administrator login.");
    const QString secondUnreachable =
        uploadFailedText("the shop's service took the file, but its second upload address could not be reached.");
    const QString keptOnDevice = uploadFailedText("the shop's service could not be reached.", true);
    for (const QString& which : screens) {
        const QByteArray w = which.toUtf8();
        QTest::addRow("%s: both accepted", w.constData()) << which << 200 << 200 << uploadDoneText << false << false;
        QTest::addRow("%s: first accepted, second pending", w.constData())
            << which << 200 << -1 << uploadPendingText << false << false;
        QTest::addRow("%s: second accepted, first pending", w.constData())
            << which << -1 << 200 << uploadPendingText << false << false;
        QTest::addRow("%s: first refused (401)", w.constData()) << which << 401 << 200 << badLogin << true << false;
        QTest::addRow("%s: second unreachable", w.constData())
            << which << 200 << 0 << secondUnreachable << true << false;
        QTest::addRow("%s: first unreachable: kept on the device", w.constData())
            << which << 0 << 200 << keptOnDevice << true << false;
    }
    // The service's own refusal is what the administrator can act on, whichever ends first.
    QTest::newRow("second unreachable, then the first refused (401)")
        << "price breaks" << 401 << 0 << badLogin << true << true;
    QTest::newRow("second unreachable, first still under way")
        << "paper stock edited" << -1 << 0 << uploadPendingText << false << true;
    QTest::newRow("second unreachable, then the first accepted")
        << "paper stock edited" << 200 << 0 << secondUnreachable << true << true;
    QTest::newRow("no administrator on the service (403)")
        << "price breaks" << 403 << -1
        << uploadFailedText("the shop's service takes no settings from anyone (no administrator is set up there).")
        << true << false;
    QTest::newRow("service fault (500): kept on the device")
        << "booklet finishing" << 500 << 200 << uploadFailedText("the shop's service had a fault (error 500).", true)
        << true << false;
    QTest::newRow("second address's fault (500)")
        << "booklet finishing" << 200 << 500
        << uploadFailedText("the shop's service took the file, but its second upload address refused it (error 500).")
        << true << false;
    QTest::newRow("other refusal (413)") << "additional operations" << 413 << 200
                                         << uploadFailedText("the shop's service refused the file (error 413).")
                                         << true << false;
}

void ShopSettingsSave::uploadOutcome()
{
    QFETCH(QString, which);
    QFETCH(int, firstStatus);
    QFETCH(int, secondStatus);
    QFETCH(QString, shows);
    QFETCH(bool, warning);
    QFETCH(bool, secondEndsFirst);
    TestContext t;
    store(t, "EmailSettings").set("admin", QStringLiteral("true"));
    t->settingsPublisher().setAdminCredentials("shopadmin", "Test-Only-Pa55");
    Saving s = savingOn(t, which);
    s.edit();
    s.pressSave();
    QCOMPARE(t.transport.count(), std::size_t(2));
    const Control& status = s.screen->at("saveMessage");
    QVERIFY(shown(status));
    QCOMPARE(status.text(), uploadPendingText);
    QVERIFY(!status.isWarning());

    const int statuses[] = {firstStatus, secondStatus};
    for (std::size_t n = 0; n < 2; ++n) {
        const std::size_t i = secondEndsFirst ? 1 - n : n;
        if (statuses[i] == 200)
            t.transport.complete(i, "Success");
        else if (statuses[i] >= 0)
            t.transport.fail(i, "refused", statuses[i]);
    }
    QVERIFY(shown(status));
    QCOMPARE(status.text(), shows);
    QCOMPARE(status.isWarning(), warning);
    // Whatever went up, the device keeps the save.
    QCOMPARE(s.stored(), s.after);
}

void ShopSettingsSave::laterSaveSupersedesAnEarlierOutcome()
{
    TestContext t;
    t->settingsPublisher().setAdminCredentials("shopadmin", "Test-Only-Pa55");
    Saving s = savingOn(t, "price breaks");
    s.edit();
    s.pressSave();
    s.pressSave();
    QCOMPARE(t.transport.count(), std::size_t(2));  // the second save's uploads wait for the first's
    // The first save's uploads end after the second began: only the second's outcome counts.
    t.transport.complete(0, "Success");
    t.transport.complete(1, "Success");
    QCOMPARE(t.transport.count(), std::size_t(4));
    QCOMPARE(s.screen->at("saveMessage").text(), uploadPendingText);
    t.transport.complete(2, "Success");
    t.transport.fail(3, "refused", 401);
    QVERIFY(s.screen->at("saveMessage").text().startsWith("Not saved for other installations: "));
}

void ShopSettingsSave::refusalThenSave_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("saveName");
    QTest::newRow("price breaks") << "price breaks" << "FSSetup1" << "saveBtn";
    QTest::newRow("additional operations") << "additional operations" << "AO4Cost" << "AOSave";
    QTest::newRow("booklet finishing") << "booklet finishing" << "saddleSetup" << "generalSave";
}

// The same line first refuses a field that is no number, then tells of the save that follows:
// the refusal is a warning, the save under way and done are not.
void ShopSettingsSave::refusalThenSave()
{
    QFETCH(QString, which);
    QFETCH(QString, field);
    QFETCH(QString, saveName);
    TestContext t;
    t->settingsPublisher().setAdminCredentials("shopadmin", "Test-Only-Pa55");
    Saving s = savingOn(t, which);
    const Control& status = s.screen->at("saveMessage");

    QVERIFY(s.screen->typeText(field, "1..5"));
    s.pressSave();
    QVERIFY(shown(status));
    QVERIFY(status.text().endsWith(u"\u201C1..5\u201D is not a number. Nothing was saved."_qs));
    QVERIFY(status.isWarning());
    QCOMPARE(test::settingsUploadCount(t), 0);

    s.edit();
    s.pressSave();
    QVERIFY(shown(status));
    QCOMPARE(status.text(), uploadPendingText);
    QVERIFY(!status.isWarning());
    t.transport.complete(0, "Success");
    t.transport.complete(1, "Success");
    QCOMPARE(status.text(), uploadDoneText);
    QVERIFY(!status.isWarning());
}

QTEST_MAIN(ShopSettingsSave)
#include "tst_shopsettingssave.moc"
