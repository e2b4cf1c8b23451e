// The broker's logo against the real stand-in service: a picked logo is uploaded, as the signed-in
// account, into the installation's folder and served back, byte for byte, at the address the
// quote e-mails use; a logo over the service's size limit is refused without harm to the device or
// to what the service already holds; another account cannot add to the folder.
#include "account/accountrecord.h"
#include "branding/emallogosettings.h"
#include "branding/howtogetlogo.h"
#include "support/awaitreply.h"
#include "support/liveapp.h"
#include "support/serverprocess.h"
#include "service/replycleaning.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace brellow;
using brellow::test::LiveApp;
using brellow::test::waitFor;

namespace {

QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The logo's address in the quote e-mails: the service base URL, the installation's UserID, "/"
// and the logo's file name.
QUrl logoAddress(AppContext& context)
{
    Store email = context.stores().open("EmailSettings");
    return QUrl(context.configuration().serviceBaseUrl.toString() + toText(email.get("UserID")) + "/"
                + customLogoFileName(context));
}

test::Outcome fetch(LiveApp& app, const QUrl& url)
{
    Request get;
    get.url = url;
    return test::await(app.transport.send(get));
}

// Registers the broker with the service and signs the installation in as that account.
bool signIn(LiveApp& app, const QString& address)
{
    const QString password = QStringLiteral("p+a&s=s wö");
    const FormFields registration{{"Name", "Ann"},       {"Password", password}, {"Company", "Print & Co"},
                                  {"Address", "1 Road"}, {"City", "Town"},       {"State", "ST"},
                                  {"Zip", "12345"},      {"Phone", "555"},       {"Email", address},
                                  {"Country", "US"}};
    const test::Outcome out =
        test::await(app.context().service().formRequest(QStringLiteral("writeCompany.php"), registration));
    if (!out.completed || !isSuccessReply(standardChain(replyText(out.body))))
        return false;
    AccountDetails account;
    account.email = address;
    account.password = password;
    keepAccount(app.context().stores(), app.credentials, account);
    return true;
}

// Picks the bytes as the broker does, and waits until the service has answered the upload.
void pick(LiveApp& app, emalLogoSettings& screen, const QByteArray& bytes, test::ServerProcess& server)
{
    const qsizetype uploadsBefore = server.log().count("POST /upload.php");
    app.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, bytes};
    QVERIFY(screen.tap("uploadLogo"));
    QVERIFY(screen.instructions()->tap("NextBtn"));
    QVERIFY(waitFor([&] { return server.log().count("POST /upload.php") > uploadsBefore; }));
}

}  // namespace

class LogoE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pickedLogoIsServedWhereTheEmailsPoint();
    void logoOverTheServiceLimitIsRefusedWithoutHarm();

private:
    test::ServerProcess m_server;
};

void LogoE2E::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
}

void LogoE2E::pickedLogoIsServedWhereTheEmailsPoint()
{
    LiveApp app(m_server.baseUrl(), "admin", "unused");
    QVERIFY(signIn(app, QStringLiteral("ann@broker.example")));
    auto* screen = app.context().screens().open<emalLogoSettings>(app.context());
    const QByteArray first = pngOf({120, 60}, Qt::red);
    pick(app, *screen, first, m_server);
    const QUrl firstAddress = logoAddress(app.context());
    QVERIFY(m_server.log().contains("POST /upload.php 200"));
    test::Outcome served = fetch(app, firstAddress);
    QVERIFY(served.completed);
    QCOMPARE(served.body, first);

    // Reset and a second pick: a second file beside the first, both served.
    QVERIFY(screen->tap("resetToDefault"));
    const QByteArray second = pngOf({90, 60}, Qt::blue);
    pick(app, *screen, second, m_server);
    const QUrl secondAddress = logoAddress(app.context());
    QVERIFY(secondAddress != firstAddress);
    QCOMPARE(fetch(app, secondAddress).body, second);
    QCOMPARE(fetch(app, firstAddress).body, first);

    // Another account on an installation that took the same identifier is refused, and the
    // folder's logos stay as they are.
    LiveApp intruder(m_server.baseUrl(), "admin", "unused");
    QVERIFY(signIn(intruder, QStringLiteral("eve@broker.example")));
    auto* theirs = intruder.context().screens().open<emalLogoSettings>(intruder.context());
    intruder.context().stores().open(emailSettingsStore).set(userIdKey, app.context().stores().open(emailSettingsStore).get(userIdKey));
    pick(intruder, *theirs, pngOf({60, 60}, Qt::black), m_server);
    QVERIFY(m_server.log().contains("POST /upload.php 403"));
    QVERIFY(fetch(intruder, logoAddress(intruder.context())).failed);
    QCOMPARE(fetch(app, secondAddress).body, second);
}

void LogoE2E::logoOverTheServiceLimitIsRefusedWithoutHarm()
{
    LiveApp app(m_server.baseUrl(), "admin", "unused");
    QVERIFY(signIn(app, QStringLiteral("bob@broker.example")));
    auto* screen = app.context().screens().open<emalLogoSettings>(app.context());
    const QByteArray kept = pngOf({60, 60}, Qt::green);
    pick(app, *screen, kept, m_server);
    const QUrl keptAddress = logoAddress(app.context());
    QVERIFY(screen->tap("resetToDefault"));

    // A real picture whose file is just over the service's 8 MiB: readers stop at its end.
    QByteArray large = pngOf({100, 50}, Qt::yellow);
    large.append(QByteArray(8 * 1024 * 1024 + 1 - large.size(), '\0'));
    pick(app, *screen, large, m_server);
    QVERIFY(m_server.log().contains("POST /upload.php 413"));
    // On the device it is the logo all the same.
    QCOMPARE(app.context().stores().open("EmailSettings").get("customLogoSwitch"), StoredValue(QString("true")));
    QCOMPARE(app.storage.read(customLogoFileName(app.context())).value_or(QByteArray()), large);
    QVERIFY(!screen->at("logoMessage").isVisible());
    // The service holds nothing under its name, keeps the earlier logo and answers on.
    test::Outcome refused = fetch(app, logoAddress(app.context()));
    QVERIFY(refused.failed);
    QCOMPARE(fetch(app, keptAddress).body, kept);
}

QTEST_MAIN(LogoE2E)
#include "tst_logoe2e.moc"
