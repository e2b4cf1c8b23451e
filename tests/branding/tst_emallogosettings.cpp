// The e-mail and logo settings, as a finger uses them: the first build, the fields, the save, and
// the logo's pick, reset and upload on a photo library double.
#include "account/accountentry.h"
#include "account/accountrecord.h"
#include "account/logininfo.h"
#include "account/logoupload.h"
#include "account/reginitial.h"
#include "account/regwindow.h"
#include "app/root/brellowfennix.h"
#include "branding/emallogosettings.h"
#include "branding/howtogetlogo.h"
#include "service/uploaddate.h"
#include "core/identifier.h"
#include "support/dropdeleted.h"
#include "support/filesizelimit.h"
#include "support/testcontext.h"
#include "ui/logobadge.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList fields = {"yourCompany", "yourAddress", "town",    "stateBox",
                            "zip",         "yourPhone",   "country", "yourMessage"};
const QStringList logoKeys = {"UserID", "currentLogoID", "customLogoSwitch"};

Store email(TestContext& t)
{
    return t->stores().open("EmailSettings");
}

QByteArray imageFile(QSize size, QColor colour, const char* format, QImage::Format pixels = QImage::Format_RGB32)
{
    QImage image(size, pixels);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 10 && qAbs(a.green() - b.green()) < 10 && qAbs(a.blue() - b.blue()) < 10;
}

QColor centreOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

const QString brokerEmail = QStringLiteral("ann@broker.example");
const QString brokerPassword = QStringLiteral("ann's password");

// The broker signed in on the device: the address stored, the password held.
void signIn(TestContext& t)
{
    email(t).set("yourEmail", brokerEmail);
    t.credentials.write(accountPasswordKey, brokerPassword);
}

QString logoFile(TestContext& t)
{
    return "LOGO-" + toText(email(t).get("currentLogoID")) + ".jpg";
}

// The pick as a finger makes it: the upload control, then Next on the instructions.
void startPick(emalLogoSettings& s)
{
    QVERIFY(s.tap("uploadLogo"));
    QVERIFY(s.instructions());
    howToGetLogo* instructions = s.instructions();
    QVERIFY(instructions->tap("NextBtn"));
    QVERIFY(!s.instructions());
    QVERIFY(s.popups().empty());
}

void verifyPickOffered(emalLogoSettings& s)
{
    QCOMPARE(s.at("uploadLogo").opacity(), 1.0);
    QVERIFY(s.at("uploadLogo").takesTouches());
    QCOMPARE(s.at("resetToDefault").opacity(), 0.3);
    QVERIFY(!s.at("resetToDefault").takesTouches());
    QVERIFY(!s.hasHandler("resetToDefault", Screen::Event::Release));
}

void verifyResetOffered(emalLogoSettings& s)
{
    QCOMPARE(s.at("uploadLogo").opacity(), 0.5);
    QVERIFY(!s.at("uploadLogo").takesTouches());
    QVERIFY(!s.hasHandler("uploadLogo", Screen::Event::Release));
    QCOMPARE(s.at("resetToDefault").opacity(), 1.0);
    QVERIFY(s.at("resetToDefault").takesTouches());
}

}  // namespace

class EmalLogoSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void firstBuildWithAnEmptyStore();
    void laterBuildsKeepWhatIsStored();
    void fieldsClearOncePerOpening_data();
    void fieldsClearOncePerOpening();
    void saveStoresTheTextsOnly();
    void storedPresetsShowAndSaveEmpty_data();
    void storedPresetsShowAndSaveEmpty();
    void backDiscardsUnsavedTexts();
    void instructionsBackChangesNothing();
    void noPhotoLibraryDoesNothing();
    void pickResetAndPickAgain();
    void pickedBytesArriveAtOnceOrLater_data();
    void pickedBytesArriveAtOnceOrLater();
    void pickArrivingAfterTheScreenWentIsKept();
    void logoPickedSignedOutIsUploadedAfterTheNextSignIn_data();
    void logoPickedSignedOutIsUploadedAfterTheNextSignIn();
    void logoThatCannotBeWrittenKeepsTheEarlierOne();
    void choicesThatBringNoLogo_data();
    void choicesThatBringNoLogo();
    void hugeImageDecodedOnceAtTheLargeBadgeSize_data();
    void hugeImageDecodedOnceAtTheLargeBadgeSize();
    void customLogoOnEveryScreenAndAfterTheNextStart();
};

void EmalLogoSettingsTest::firstBuildWithAnEmptyStore()
{
    TestContext t;
    emalLogoSettings s(t.context());
    Store store = email(t);
    QVERIFY(isIdentifier(toText(store.get("UserID"))));
    // The details as placed: empty, their presets only drawn; the message its default.
    for (const QString& field : fields) {
        QCOMPARE(store.get(field), StoredValue(emalLogoSettings::placedText(field)));
        QCOMPARE(s.at(field).text(), emalLogoSettings::placedText(field));
        QCOMPARE(emalLogoSettings::placeholder(field).isEmpty(), field == "yourMessage");
        QCOMPARE(emalLogoSettings::placedText(field).isEmpty(), field != "yourMessage");
    }
    QCOMPARE(store.get("customLogoSwitch"), StoredValue(QString("false")));
    QVERIFY(!store.contains("currentLogoID"));
    verifyPickOffered(s);
    QVERIFY(!s.at("logoMessage").isVisible());
    QCOMPARE(t.transport.count(), std::size_t(0));
    // Both badges show the brand logo.
    QCOMPARE(s.badge()->artworkOpacity(), 1.0);
    QCOMPARE(s.largeBadge()->artworkOpacity(), 1.0);
}

void EmalLogoSettingsTest::laterBuildsKeepWhatIsStored()
{
    TestContext t;
    QString id;
    {
        emalLogoSettings first(t.context());
        id = toText(email(t).get("UserID"));
    }
    email(t).set("yourCompany", QString());  // a saved empty text is a value, not a first build
    email(t).set("town", QString("Springfield"));
    email(t).set("customLogoSwitch", QString("true"));
    t.reopen();
    emalLogoSettings again(t.context());
    QCOMPARE(toText(email(t).get("UserID")), id);
    QCOMPARE(again.at("yourCompany").text(), QString());
    QCOMPARE(again.at("town").text(), QString("Springfield"));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    verifyResetOffered(again);

    // An installation whose company block came from elsewhere (the sign-in stores no message)
    // still gets its identity, and shows the placed text where the store has none.
    email(t).remove("UserID");
    email(t).remove("yourMessage");
    emalLogoSettings third(t.context());
    QVERIFY(isIdentifier(toText(email(t).get("UserID"))));
    QVERIFY(toText(email(t).get("UserID")) != id);
    QCOMPARE(third.at("town").text(), QString("Springfield"));
    QCOMPARE(third.at("yourMessage").text(), emalLogoSettings::placedText("yourMessage"));
}

void EmalLogoSettingsTest::fieldsClearOncePerOpening_data()
{
    QTest::addColumn<QString>("field");
    for (const QString& field : fields)
        QTest::newRow(qPrintable(field)) << field;
}

void EmalLogoSettingsTest::fieldsClearOncePerOpening()
{
    QFETCH(QString, field);
    TestContext t;
    for (const QString& other : fields)
        email(t).set(other, QString("Acme Print"));
    email(t).set(field, QString("saved value"));
    {
        emalLogoSettings s(t.context());
        QCOMPARE(s.at(field).text(), QString("saved value"));
        s.tap(field);
        QCOMPARE(s.at(field).text(), QString());
        s.typeText(field, "typed");
        s.tap(field);  // the second touch keeps what was typed
        QCOMPARE(s.at(field).text(), QString("typed"));
        // Only the touched field emptied.
        for (const QString& other : fields)
            if (other != field)
                QVERIFY2(!s.at(other).text().isEmpty(), qPrintable(other));
        s.tap(field);
        s.tap("generalSave");
        QCOMPARE(email(t).get(field), StoredValue(QString("typed")));
    }
    // A new opening empties it again at the first touch, and saving then stores the empty text.
    emalLogoSettings s(t.context());
    QCOMPARE(s.at(field).text(), QString("typed"));
    s.tap(field);
    QCOMPARE(s.at(field).text(), QString());
    s.tap("generalSave");
    QCOMPARE(email(t).get(field), StoredValue(QString()));
}

void EmalLogoSettingsTest::saveStoresTheTextsOnly()
{
    TestContext t;
    emalLogoSettings s(t.context());
    email(t).set("currentLogoID", QString("0123ABCD-0000-4000-8000-00000000BEEF"));
    QMap<QString, StoredValue> logoBefore;
    for (const QString& key : logoKeys)
        logoBefore[key] = email(t).get(key);
    const QStringList typed = {"Acme & Sons", "1 Main St",   "Springfield", "IL",
                               "62701",       "+1 555 0100", "USA",         "Dear customer,"};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        s.tap(fields[i]);
        s.typeText(fields[i], typed[i]);
    }
    QSignalSpy closed(&s, &Screen::closeRequested);
    QVERIFY(s.tap("generalSave"));
    for (qsizetype i = 0; i < fields.size(); ++i)
        QCOMPARE(email(t).get(fields[i]), StoredValue(typed[i]));
    for (const QString& key : logoKeys)
        QCOMPARE(email(t).get(key), logoBefore[key]);
    QCOMPARE(t.transport.count(), std::size_t(0));
    QCOMPARE(t.photos.opened, 0);
    QCOMPARE(closed.count(), 0);
    QVERIFY(!s.at("logoMessage").isVisible());
    // Confirmed as General Settings confirms, until the next edit.
    QVERIFY(s.at("savedMessage").isVisible());
    QCOMPARE(s.at("savedMessage").text(), QString("Saved"));
    s.typeText("town", "Shelbyville");
    QVERIFY(!s.at("savedMessage").isVisible());

    // Written through: the next start reads them.
    t.reopen();
    QCOMPARE(email(t).get("yourCompany"), StoredValue(QString("Acme & Sons")));
}

// Presets that earlier versions stored as values, this screen's and the registration's: shown
// empty (the preset only drawn) and saved empty; a value that merely looks alike stays.
void EmalLogoSettingsTest::storedPresetsShowAndSaveEmpty_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("this screen's company") << "yourCompany" << "Your Company Name" << "";
    QTest::newRow("the registration's company") << "yourCompany" << "company" << "";
    QTest::newRow("the registration's zip") << "zip" << "postal code" << "";
    QTest::newRow("this screen's zip") << "zip" << "Zip Code" << "";
    QTest::newRow("the registration's state") << "stateBox" << "state" << "";
    QTest::newRow("this screen's phone") << "yourPhone" << "Phone Number" << "";
    QTest::newRow("another field's preset is a value") << "town" << "country" << "country";
    QTest::newRow("a value in other case") << "zip" << "Postal Code" << "Postal Code";
    QTest::newRow("the default message stays") << "yourMessage" << emalLogoSettings::placedText("yourMessage")
                                                << emalLogoSettings::placedText("yourMessage");
}

void EmalLogoSettingsTest::storedPresetsShowAndSaveEmpty()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestContext t;
    email(t).set("yourCompany", QString("Acme Print"));
    email(t).set(field, stored);
    emalLogoSettings s(t.context());
    QCOMPARE(s.at(field).text(), shown);
    QVERIFY(s.tap("generalSave"));
    QCOMPARE(email(t).get(field), StoredValue(shown));
}

void EmalLogoSettingsTest::backDiscardsUnsavedTexts()
{
    TestContext t;
    emalLogoSettings s(t.context());
    s.tap("town");
    s.typeText("town", "Shelbyville");
    QSignalSpy closed(&s, &Screen::closeRequested);
    QVERIFY(s.tap("generalBack"));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(email(t).get("town"), StoredValue(emalLogoSettings::placedText("town")));
    // Left: its handlers are gone.
    QVERIFY(!s.tap("generalSave"));
    QVERIFY(!s.tap("uploadLogo"));
}

void EmalLogoSettingsTest::instructionsBackChangesNothing()
{
    TestContext t;
    emalLogoSettings s(t.context());
    QVERIFY(s.tap("uploadLogo"));
    howToGetLogo* instructions = s.instructions();
    QVERIFY(instructions);
    QCOMPARE(instructions->className(), QString("howToGetLogo"));
    QCOMPARE(s.popups().size(), std::size_t(1));
    QVERIFY(instructions->tap("BackBtn"));
    QVERIFY(!s.instructions());
    QVERIFY(s.popups().empty());
    QCOMPARE(t.photos.opened, 0);
    QVERIFY(!email(t).contains("currentLogoID"));
    verifyPickOffered(s);
    test::dropDeleted();
    // Offered again.
    QVERIFY(s.tap("uploadLogo"));
    QVERIFY(s.instructions());
}

void EmalLogoSettingsTest::noPhotoLibraryDoesNothing()
{
    TestContext t;
    t.photos.available = false;
    emalLogoSettings s(t.context());
    startPick(s);
    QCOMPARE(t.photos.opened, 1);
    QVERIFY(!email(t).contains("currentLogoID"));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("false")));
    QCOMPARE(t.transport.count(), std::size_t(0));
    QVERIFY(!s.at("logoMessage").isVisible());
    verifyPickOffered(s);
}

void EmalLogoSettingsTest::pickResetAndPickAgain()
{
    TestContext t;
    signIn(t);
    emalLogoSettings s(t.context());
    const QString userId = toText(email(t).get("UserID"));
    QSignalSpy smallChanged(s.badge(), &logoMC::changed);

    // A PNG, kept as it came under the ".jpg" name.
    const QByteArray png = imageFile({60, 40}, Qt::red, "PNG");
    startPick(s);
    QVERIFY(t.photos.isOpen());
    QVERIFY(t.photos.pick(png));
    const QString first = toText(email(t).get("currentLogoID"));
    QVERIFY(isIdentifier(first));
    QVERIFY(first != userId);
    QCOMPARE(t.storage.read("LOGO-" + first + ".jpg").value_or(QByteArray()), png);
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));

    // The upload: the broker's folder, the date text, the file under its own name in Filedata,
    // to the service's upload.php without a query, as the signed-in account.
    QCOMPARE(t.transport.count(), std::size_t(1));
    const Request& upload = t.transport.request(0);
    QCOMPARE(upload.url, QUrl("http://127.0.0.1:8710/upload.php"));
    QVERIFY(upload.isMultipart());
    const FormFields expectedFields = {
        {"Directory", userId},
        {"todayDate", uploadDateText(QDateTime::fromMSecsSinceEpoch(t.clock.epochMs()))},
        {"emailToCheck", brokerEmail},
        {"passToCheck", brokerPassword}};
    QCOMPARE(upload.multipartFields, expectedFields);
    QCOMPARE(upload.file->fieldName, QString("Filedata"));
    QCOMPARE(upload.file->fileName, "LOGO-" + first + ".jpg");
    QCOMPARE(upload.file->content, png);

    // Both badges show it; the controls offer the reset.
    QVERIFY(s.badge()->holderShown());
    QCOMPARE(s.badge()->artworkOpacity(), 0.0);
    QVERIFY(near(centreOf(s.badge()->image()), Qt::red));
    QVERIFY(s.largeBadge()->holderShown());
    QVERIFY(near(centreOf(s.largeBadge()->image()), Qt::red));
    QVERIFY(smallChanged.count() >= 1);
    verifyResetOffered(s);
    // The upload's outcome changes nothing.
    t.transport.fail(0, "refused", 413);
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    QVERIFY(!s.at("logoMessage").isVisible());

    // The reset: the brand logo again, every file and identifier kept.
    QVERIFY(s.tap("resetToDefault"));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("false")));
    QCOMPARE(toText(email(t).get("currentLogoID")), first);
    QCOMPARE(toText(email(t).get("UserID")), userId);
    QVERIFY(t.storage.exists("LOGO-" + first + ".jpg"));
    QCOMPARE(s.badge()->artworkOpacity(), 1.0);
    QVERIFY(!s.badge()->holderShown());
    QCOMPARE(s.largeBadge()->artworkOpacity(), 1.0);
    QVERIFY(!s.largeBadge()->holderShown());
    verifyPickOffered(s);
    QVERIFY(!s.tap("resetToDefault"));
    QCOMPARE(t.transport.count(), std::size_t(1));

    // And again, a JPEG this time: a second identifier and file; the second is shown and sent.
    test::dropDeleted();
    const QByteArray jpeg = imageFile({80, 40}, Qt::blue, "JPEG");
    startPick(s);
    QVERIFY(t.photos.pick(jpeg));
    const QString second = toText(email(t).get("currentLogoID"));
    QVERIFY(isIdentifier(second));
    QVERIFY(second != first);
    QCOMPARE(t.storage.read("LOGO-" + first + ".jpg").value_or(QByteArray()), png);
    QCOMPARE(t.storage.read("LOGO-" + second + ".jpg").value_or(QByteArray()), jpeg);
    QCOMPARE(t.transport.count(), std::size_t(2));
    QCOMPARE(t.transport.request(1).file->fileName, "LOGO-" + second + ".jpg");
    QCOMPARE(t.transport.request(1).multipartFields.at(0), (QPair<QString, QString>("Directory", userId)));
    QCOMPARE(customLogoFileName(t.context()), "LOGO-" + second + ".jpg");
    QVERIFY(near(centreOf(s.badge()->image()), Qt::blue));
    QVERIFY(near(centreOf(s.largeBadge()->image()), Qt::blue));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    verifyResetOffered(s);
}

void EmalLogoSettingsTest::pickedBytesArriveAtOnceOrLater_data()
{
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("at once") << true;
    QTest::newRow("later") << false;
}

void EmalLogoSettingsTest::pickedBytesArriveAtOnceOrLater()
{
    QFETCH(bool, atOnce);
    TestContext t;
    signIn(t);
    const QByteArray png = imageFile({30, 30}, Qt::green, "PNG");
    if (atOnce)
        t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, png};
    emalLogoSettings s(t.context());
    startPick(s);
    if (!atOnce) {
        // Nothing happens until the bytes are there.
        t.clock.advance(60'000);
        QVERIFY(!email(t).contains("currentLogoID"));
        QCOMPARE(t.transport.count(), std::size_t(0));
        verifyPickOffered(s);
        QVERIFY(t.photos.pick(png));
    }
    QVERIFY(!t.photos.isOpen());
    QCOMPARE(t.storage.read(logoFile(t)).value_or(QByteArray()), png);
    QCOMPARE(t.transport.count(), std::size_t(1));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    QVERIFY(near(centreOf(s.badge()->image()), Qt::green));
    verifyResetOffered(s);
}

// The broker picked a logo and left before its bytes came: it is kept all the same, as if the
// screen were still there.
void EmalLogoSettingsTest::pickArrivingAfterTheScreenWentIsKept()
{
    TestContext t;
    signIn(t);
    {
        auto* s = t->screens().open<emalLogoSettings>(t.context());
        startPick(*s);
        s->tap("generalBack");
        t->screens().remove(s);
        test::dropDeleted();
    }
    const QByteArray png = imageFile({30, 30}, Qt::green, "PNG");
    QVERIFY(t.photos.pick(png));
    QVERIFY(email(t).contains("currentLogoID"));
    QCOMPARE(t.storage.read(logoFile(t)).value_or(QByteArray()), png);
    QCOMPARE(t.transport.count(), std::size_t(1));
    QVERIFY(t.transport.request(0).url.path().endsWith(QStringLiteral("upload.php")));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    QVERIFY(near(centreOf(t->customLogo().image), Qt::green));

    // The next opening shows it, with reset offered.
    emalLogoSettings again(t.context());
    verifyResetOffered(again);
    QVERIFY(near(centreOf(again.badge()->image()), Qt::green));
}

void EmalLogoSettingsTest::logoPickedSignedOutIsUploadedAfterTheNextSignIn_data()
{
    QTest::addColumn<int>("status");  // the upload's answer: 200, or the status it failed with (0: none)
    QTest::addColumn<bool>("waitsOn");
    QTest::newRow("taken") << 200 << false;
    QTest::newRow("another account's folder") << 403 << false;
    QTest::newRow("no answer") << 0 << true;
    QTest::newRow("service busy") << 503 << true;
    QTest::newRow("credentials refused") << 401 << true;
}

// Only an account uploads a logo: one picked while signed out is shown and kept on the device and
// sent, as the account, after the next sign-in; until the service has answered it, it waits.
void EmalLogoSettingsTest::logoPickedSignedOutIsUploadedAfterTheNextSignIn()
{
    QFETCH(int, status);
    QFETCH(bool, waitsOn);
    TestContext t;
    auto* s = t->screens().open<emalLogoSettings>(t.context());
    const QByteArray png = imageFile({30, 30}, Qt::green, "PNG");
    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, png};
    startPick(*s);
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    QVERIFY(near(centreOf(s->badge()->image()), Qt::green));
    QCOMPARE(t.transport.count(), std::size_t(0));
    const QString file = logoFile(t);
    QCOMPARE(email(t).get(waitingLogoKey), StoredValue(file));

    // The sign-in, as the broker makes it in the dialog.
    regWindow* dialog = openRegWindow(*s);
    dialog->welcome()->tap("contBtn");
    logInInfo& logIn = *dialog->logIn();
    logIn.tap("emailText");
    logIn.typeText("emailText", brokerEmail);
    logIn.tap("passwordText");
    logIn.typeText("passwordText", brokerPassword);
    QVERIFY(logIn.tap("logInBtn"));
    QCOMPARE(t.transport.count(), std::size_t(1));
    t.transport.complete(0, R"(["ann@broker.example---Print & Co---1 Main St---Town---ST---USA---12345---555------Ann"])");

    QCOMPARE(t.transport.count(), std::size_t(2));
    const Request& upload = t.transport.request(1);
    QCOMPARE(upload.url, QUrl("http://127.0.0.1:8710/upload.php"));
    QVERIFY(upload.isMultipart());
    QVERIFY(upload.multipartFields.contains(qMakePair(QString("Directory"), toText(email(t).get("UserID")))));
    QVERIFY(upload.multipartFields.contains(qMakePair(QString("emailToCheck"), brokerEmail)));
    QVERIFY(upload.multipartFields.contains(qMakePair(QString("passToCheck"), brokerPassword)));
    QCOMPARE(upload.file->fileName, file);
    QCOMPARE(upload.file->content, png);
    QCOMPARE(email(t).get(waitingLogoKey), StoredValue(file));

    if (status == 200)
        t.transport.complete(1, "Success");
    else
        t.transport.fail(1, "refused", status);
    QCOMPARE(email(t).contains(waitingLogoKey), waitsOn);
    // The logo on the device is not touched by what the service said.
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    QCOMPARE(t.storage.read(file).value_or(QByteArray()), png);
    test::dropDeleted();

    // A waiting logo goes again at the next sign-in; one the service answered does not.
    const std::size_t sent = t.transport.count();
    if (status == 401)
        t.credentials.write(accountPasswordKey, brokerPassword);  // signed in again
    uploadWaitingLogo(t.context());
    QCOMPARE(t.transport.count(), sent + (waitsOn ? 1 : 0));
}

// A logo whose file cannot be written (the disk refuses it) leaves the earlier identifier, the
// switch and the service as they were, and says so.
void EmalLogoSettingsTest::logoThatCannotBeWrittenKeepsTheEarlierOne()
{
    TestContext t;
    const QString earlier = "0123ABCD-0000-4000-8000-00000000BEEF";
    email(t).set("currentLogoID", earlier);
    QVERIFY(t.storage.write("LOGO-" + earlier + ".jpg", imageFile({30, 30}, Qt::red, "PNG")));
    emalLogoSettings s(t.context());
    // A picture larger than the files this process may write: its write fails (even as root),
    // while the stores' small writes still go through.
    QImage noise(600, 600, QImage::Format_RGB32);
    QRandomGenerator pixels(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, pixels.generate() | 0xff000000u);
    QByteArray large;
    QBuffer buffer(&large);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(noise.save(&buffer, "PNG"));
    QVERIFY(large.size() > 512 * 1024);
    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, large};
    {
        test::FileSizeLimit limit(256 * 1024);
        startPick(s);
    }
    QCOMPARE(email(t).get("currentLogoID"), StoredValue(earlier));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("false")));
    QCOMPARE(t.transport.count(), std::size_t(0));
    QCOMPARE(s.at("logoMessage").text(), emalLogoSettings::notKeptText);
    QVERIFY(s.at("logoMessage").isVisible());
    verifyPickOffered(s);
}

void EmalLogoSettingsTest::choicesThatBringNoLogo_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fileKept");  // a new identifier and file, as for any picked bytes
    QTest::addColumn<bool>("said");
    QTest::newRow("text file") << int(PhotoChoice::Outcome::Picked) << QByteArray("name,price\nflyer,12\n") << true
                               << true;
    QTest::newRow("empty file") << int(PhotoChoice::Outcome::Picked) << QByteArray() << true << true;
    QTest::newRow("PNG signature, no image")
        << int(PhotoChoice::Outcome::Picked) << QByteArray("\x89PNG\r\n\x1a\n garbage", 17) << true << true;
    QTest::newRow("file not readable") << int(PhotoChoice::Outcome::Unreadable) << QByteArray() << false << true;
    QTest::newRow("cancelled") << int(PhotoChoice::Outcome::Cancelled) << QByteArray() << false << false;
}

void EmalLogoSettingsTest::choicesThatBringNoLogo()
{
    QFETCH(int, outcome);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fileKept);
    QFETCH(bool, said);
    TestContext t;
    signIn(t);
    // An earlier logo, since reset: it stays the shared image and its file stays.
    const QString earlier = "0123ABCD-0000-4000-8000-00000000BEEF";
    email(t).set("currentLogoID", earlier);
    QVERIFY(t.storage.write("LOGO-" + earlier + ".jpg", imageFile({30, 30}, Qt::red, "PNG")));
    t->customLogo() = decodeCustomLogo(t.storage, "LOGO-" + earlier + ".jpg");
    const qint64 imageKey = t->customLogo().image.cacheKey();
    emalLogoSettings s(t.context());

    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome(outcome), bytes};
    startPick(s);
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("false")));
    QCOMPARE(t->customLogo().image.cacheKey(), imageKey);
    QCOMPARE(s.badge()->artworkOpacity(), 1.0);
    QCOMPARE(s.largeBadge()->artworkOpacity(), 1.0);
    verifyPickOffered(s);
    QVERIFY(t.storage.exists("LOGO-" + earlier + ".jpg"));
    QCOMPARE(s.at("logoMessage").isVisible(), said);
    if (said) {
        QCOMPARE(s.at("logoMessage").text(), emalLogoSettings::notAnImageText);
        QVERIFY(s.at("logoMessage").isWarning());
    }
    const QString id = toText(email(t).get("currentLogoID"));
    if (fileKept) {
        // As for any pick: the identifier names the new file, which was sent (the service
        // refuses what is no image).
        QVERIFY(id != earlier);
        QCOMPARE(t.storage.read("LOGO-" + id + ".jpg").value_or(QByteArray("-")), bytes);
        QCOMPARE(t.transport.count(), std::size_t(1));
    } else {
        QCOMPARE(id, earlier);
        QCOMPARE(t.transport.count(), std::size_t(0));
    }

    // The next pick takes the line away and can still place a logo.
    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, imageFile({30, 30}, Qt::blue, "PNG")};
    test::dropDeleted();
    QVERIFY(s.tap("uploadLogo"));
    QVERIFY(!s.at("logoMessage").isVisible());
    QVERIFY(s.instructions()->tap("NextBtn"));
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    QVERIFY(near(centreOf(s.badge()->image()), Qt::blue));
}

void EmalLogoSettingsTest::hugeImageDecodedOnceAtTheLargeBadgeSize_data()
{
    QTest::addColumn<QByteArray>("file");
    // Few bytes per pixel, so that the test itself does not hold the full-size picture long.
    QTest::newRow("8000 x 8000 JPEG") << imageFile({8000, 8000}, Qt::darkGray, "JPEG", QImage::Format_Grayscale8);
    QTest::newRow("8000 x 8000 PNG") << imageFile({8000, 8000}, Qt::black, "PNG", QImage::Format_Mono);
}

void EmalLogoSettingsTest::hugeImageDecodedOnceAtTheLargeBadgeSize()
{
    QFETCH(QByteArray, file);
    TestContext t;
    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, file};
    emalLogoSettings s(t.context());
    startPick(s);
    QCOMPARE(email(t).get("customLogoSwitch"), StoredValue(QString("true")));
    // Held at the badges' drawn sizes only; the small badge shares the context's image.
    QCOMPARE(t->customLogo().largeImage.size(), largeLogoPixelSize());
    QCOMPARE(t->customLogo().image.size(), logoPixelSize());
    QCOMPARE(s.largeBadge()->image().cacheKey(), t->customLogo().largeImage.cacheKey());
    QCOMPARE(s.badge()->image().cacheKey(), t->customLogo().image.cacheKey());
    // Checks after the pick copy nothing.
    for (int i = 0; i < 20; ++i)
        s.badge()->checkLogo();
    QCOMPARE(s.badge()->image().cacheKey(), t->customLogo().image.cacheKey());
    QCOMPARE(t.storage.read(logoFile(t)).value_or(QByteArray()), file);
}

void EmalLogoSettingsTest::customLogoOnEveryScreenAndAfterTheNextStart()
{
    TestContext t;
    const QByteArray png = imageFile({70, 40}, Qt::magenta, "PNG");
    {
        logoMC elsewhere(t.context());  // a badge already on a screen below
        emalLogoSettings s(t.context());
        t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, png};
        startPick(s);
        elsewhere.checkLogo();
        QVERIFY(near(centreOf(elsewhere.image()), Qt::magenta));
        // A screen built now shows it in its slot.
        class WithSlot : public Screen
        {
        public:
            explicit WithSlot(AppContext& c) : Screen(c, "WithSlot", QUrl()) { addLogoBadge(&slot); }
            CustomLogoSlot slot;
        } slotScreen(t.context());
        QVERIFY(slotScreen.slot.filled());
        QCOMPARE(slotScreen.slot.image().cacheKey(), t->customLogo().image.cacheKey());  // not decoded again
        QVERIFY(near(centreOf(slotScreen.slot.image()), Qt::magenta));
    }
    // The next start loads the kept file for every badge, the large one too.
    t.reopen();
    QVERIFY(t->customLogo().image.isNull());
    BrellowFennix root(t.context());
    root.start();
    QVERIFY(near(centreOf(t->customLogo().image), Qt::magenta));
    QCOMPARE(t->customLogo().largeImage.size(), largeLogoPixelSize());
    emalLogoSettings s(t.context());
    QVERIFY(s.badge()->holderShown());
    QVERIFY(near(centreOf(s.largeBadge()->image()), Qt::magenta));
    verifyResetOffered(s);
}

QTEST_MAIN(EmalLogoSettingsTest)
#include "tst_emallogosettings.moc"
