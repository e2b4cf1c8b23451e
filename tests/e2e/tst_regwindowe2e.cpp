// The sign-in dialog on the real network stack against the stand-in service: an account
// registered on one installation signs in on a second, which then holds the same details; a
// wrong password there is refused and keeps nothing.
#include "account/accountentry.h"
#include "account/accountrecord.h"
#include "account/logininfo.h"
#include "account/reginfo.h"
#include "account/reginitial.h"
#include "account/regwindow.h"
#include "service/messagepanel.h"
#include "store/storenames.h"
#include "support/liveapp.h"
#include "support/serverprocess.h"
#include "ui/appcontext.h"

#include <QtTest>

using namespace brellow;
using brellow::test::LiveApp;
using brellow::test::waitFor;

namespace {

const QString email = QStringLiteral("ann+e2e@shop.example");
const QString password = QStringLiteral("p+a&s=s%25 wö");

bool panelShown(LiveApp& app, const QString& name)
{
    for (QObject* o : app.context().screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            return true;
    return false;
}

std::optional<QString> heldPassword(LiveApp& app)
{
    std::optional<QString> held;
    app.credentials.read(accountPasswordKey, [&held](std::optional<QString> v) { held = v; });
    return held;
}

regWindow* openDialog(LiveApp& app)
{
    Screen* opener = app.context().screens().open<Screen>(app.context(), QStringLiteral("opener"), QUrl());
    regWindow* dialog = openRegWindow(*opener);
    dialog->welcome()->tap("contBtn");
    return dialog;
}

void typeInto(Screen& slide, const QString& field, const QString& text)
{
    slide.tap(field);
    slide.typeText(field, text);
}

}  // namespace

class RegWindowE2E : public QObject
{
    Q_OBJECT
    brellow::test::ServerProcess m_server;

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.errorString())); }

    // Each row registers its own account; the others hold values that start or end with "-", or
    // hold a separator, a slash or letters past ASCII, which the record escapes and the app's
    // reading gives back as typed.
    void registerThenSignInFromASecondInstallation_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("values");  // name, company, address, city, state, zip, phone, country

        QTest::newRow("plain values") << email
                                      << QStringList{"Ann Example", "Print & Co", "1 Main St", "Springfield", "IL",
                                                     "62701", "+1 555 0100", "USA"};
        QTest::newRow("values starting or ending with a dash")
            << QStringLiteral("zed@example.com")
            << QStringList{"-Zed-", "Print Co", "1 Main St", "Zurich", "-", "8000-", "555-0100-", "CH"};
        QTest::newRow("separators, slashes, letters past ASCII")
            << QStringLiteral("jo---doe@example.com")
            << QStringList{"Jo~~~Doe", QStringLiteral("Opake Weiß/Co"), "A---B 1", "~", "ZH", "8000", "555", "-CH"};
    }

    void registerThenSignInFromASecondInstallation()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, values);
        const QStringList fields{"nameText", "coText",   "addyText",  "cityText",
                                 "stateText", "zipText", "phoneText", "countryText"};
        {
            LiveApp first(m_server.baseUrl(), QStringLiteral("admin"), QStringLiteral("unused"));
            regWindow* dialog = openDialog(first);
            dialog->logIn()->tap("regBtn");
            regInfo& slide = *dialog->registration();
            typeInto(slide, "emailText", email);
            typeInto(slide, "passwordText", password);
            for (qsizetype i = 0; i < fields.size(); ++i)
                typeInto(slide, fields[i], values[i]);
            slide.tap("regBtn2");
            QVERIFY(waitFor([&] { return panelShown(first, "regConfirm") || panelShown(first, "errorMC6"); }));
            QVERIFY(panelShown(first, "regConfirm"));
            QCOMPARE(heldPassword(first), std::optional<QString>(password));
        }

        // A second installation: a wrong password is refused and keeps nothing.
        LiveApp second(m_server.baseUrl(), QStringLiteral("admin"), QStringLiteral("unused"));
        regWindow* dialog = openDialog(second);
        logInInfo& slide = *dialog->logIn();
        typeInto(slide, "emailText", email);
        typeInto(slide, "passwordText", "not the password");
        slide.tap("logInBtn");
        QVERIFY(waitFor([&] { return panelShown(second, "errorMC3") || panelShown(second, "regLogConfirm"); }));
        QVERIFY(panelShown(second, "errorMC3"));
        QVERIFY(!heldPassword(second));
        QVERIFY(!second.context().stores().open(emailSettingsStore).contains(yourEmailKey));
        second.clock.advance(1700);

        // The right one signs in, with the details the first installation registered.
        slide.typeText("passwordText", password);
        slide.tap("logInBtn");
        QVERIFY(waitFor([&] { return panelShown(second, "regLogConfirm") || panelShown(second, "errorMC3"); }));
        QVERIFY(panelShown(second, "regLogConfirm"));
        QCOMPARE(heldPassword(second), std::optional<QString>(password));
        const Store store = second.context().stores().open(emailSettingsStore);
        QCOMPARE(toText(store.get(yourEmailKey)), email);
        const QStringList keys{yourNameKey, yourCompanyKey, yourAddressKey, townKey,
                               stateBoxKey, zipKey,         yourPhoneKey,   countryKey};
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(toText(store.get(keys[i])), values[i]);
        QVERIFY(!m_server.log().contains(password.toUtf8()));
    }
};

QTEST_MAIN(RegWindowE2E)
#include "tst_regwindowe2e.moc"
