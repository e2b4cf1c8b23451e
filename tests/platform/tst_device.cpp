// The private storage folder, the credential double and the mail link.
#include "platform/credentialstore.h"
#include "platform/maillink.h"
#include "platform/privatestorage.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace brellow;

class Device : public QObject
{
    Q_OBJECT
private slots:
    void storageWriteReadDelete();
    void storageRefusesNamesOutsideItsFolder_data();
    void storageRefusesNamesOutsideItsFolder();
    void storageLoadsImages();
    void memoryCredentials();
    void mailLinkEncodesAddressAndSubject();
};

void Device::storageWriteReadDelete()
{
    QTemporaryDir dir;
    PrivateStorage storage(dir.path() + "/private");
    QVERIFY(!storage.read("settings.xml"));
    QVERIFY(storage.write("settings.xml", "<settings/>"));
    QCOMPARE(*storage.read("settings.xml"), QByteArray("<settings/>"));
    QVERIFY(storage.write("settings.xml", "x"));  // replaces, never appends
    QCOMPARE(*storage.read("settings.xml"), QByteArray("x"));
    QVERIFY(storage.write("empty", {}));
    QCOMPARE(*storage.read("empty"), QByteArray());
    QVERIFY(storage.remove("settings.xml"));
    QVERIFY(!storage.exists("settings.xml"));
    QVERIFY(!storage.remove("settings.xml"));
}

void Device::storageRefusesNamesOutsideItsFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../x";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("absolute") << "/tmp/x";
    QTest::newRow("sub folder") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("hidden") << ".x";
    QTest::newRow("empty") << "";
}

void Device::storageRefusesNamesOutsideItsFolder()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    PrivateStorage storage(dir.path() + "/private");
    QVERIFY(!storage.write(name, "x"));
    QVERIFY(!storage.read(name));
    QVERIFY(!QFile::exists(dir.path() + "/x"));
    QVERIFY(storage.loadImage(name).isNull());
}

void Device::storageLoadsImages()
{
    QTemporaryDir dir;
    PrivateStorage storage(dir.path());
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // A PNG kept under a .jpg name still loads: the content decides, not the name.
    QVERIFY(storage.write("LOGO-X.jpg", png));
    const QImage loaded = storage.loadImage("LOGO-X.jpg");
    QCOMPARE(loaded.size(), QSize(4, 3));
    QVERIFY(storage.loadImage("LOGO-undefined.jpg").isNull());
    QVERIFY(storage.write("broken.jpg", "not an image"));
    QVERIFY(storage.loadImage("broken.jpg").isNull());
}

void Device::memoryCredentials()
{
    MemoryCredentialStore store;
    std::optional<QString> got = QStringLiteral("unset");
    store.read("yourPass", [&](std::optional<QString> v) { got = v; });
    QVERIFY(!got);
    store.write("yourPass", "s3cret");
    store.read("yourPass", [&](std::optional<QString> v) { got = v; });
    QCOMPARE(*got, QStringLiteral("s3cret"));
    store.remove("yourPass");
    QVERIFY(!store.contains("yourPass"));
}

void Device::mailLinkEncodesAddressAndSubject()
{
    RecordingMailLink mail;
    mail.open("support@shop.invalid", "Brellow Fennix Support");
    QCOMPARE(mail.opened.size(), 1);
    QCOMPARE(mail.opened[0].toEncoded(), QByteArray("mailto:support@shop.invalid?subject=Brellow%20Fennix%20Support"));
    // Characters that would add fields or headers to the link stay inside the subject.
    const QUrl sneaky = MailLink::linkFor("a@b.invalid", "x&cc=evil@c.invalid?y=1 #z");
    QCOMPARE(sneaky.toEncoded(), QByteArray("mailto:a@b.invalid?subject=x%26cc%3Devil%40c.invalid%3Fy%3D1%20%23z"));
    QCOMPARE(QUrlQuery(sneaky).queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("x&cc=evil@c.invalid?y=1 #z"));
}

QTEST_MAIN(Device)
#include "tst_device.moc"
