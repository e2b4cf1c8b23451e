// The private storage folder, the credential double, the mail link and the desktop's photo
// library.
#include "platform/credentialstore.h"
#include "platform/maillink.h"
#include "platform/photolibrary.h"
#include "platform/privatestorage.h"
#include "store/storedatabase.h"

#include <QSignalSpy>

#include <QBuffer>
#include <QFile>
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
    void dataFolderIsPrivateAtEveryStart_data();
    void dataFolderIsPrivateAtEveryStart();
    void memoryCredentials();
    void mailLinkEncodesAddressAndSubject();
    void desktopMailLinkNeedsANamedMailProgram_data();
    void desktopMailLinkNeedsANamedMailProgram();
    void fileChooserOpensOnlyWhenAttached();
    void fileChooserAnswers_data();
    void fileChooserAnswers();
};

void Device::storageWriteReadDelete()
{
    QTemporaryDir dir;
    PrivateStorage storage(dir.path() + "/private");
    // A name that was never written reads as an empty optional, which keeps a missing file apart
    // from an empty one.
    QVERIFY(!storage.read("settings.xml"));
    QVERIFY(storage.write("settings.xml", "<settings/>"));
    QCOMPARE(*storage.read("settings.xml"), QByteArray("<settings/>"));
    QVERIFY(storage.write("settings.xml", "x"));  // replaces, never appends
    QCOMPARE(*storage.read("settings.xml"), QByteArray("x"));
    // An empty file is still a file: the read gives an optional that holds zero bytes, so the
    // dereference on the next line is valid.
    QVERIFY(storage.write("empty", {}));
    QCOMPARE(*storage.read("empty"), QByteArray());
    QVERIFY(storage.remove("settings.xml"));
    QVERIFY(!storage.exists("settings.xml"));
    // The second removal finds nothing to delete and reports false.
    QVERIFY(!storage.remove("settings.xml"));
}

void Device::dataFolderIsPrivateAtEveryStart_data()
{
    QTest::addColumn<QString>("before");  // "none", "lax" (an older version, the usual umask), "shared"
    QTest::newRow("first start") << "none";
    QTest::newRow("older installation") << "lax";
    // A --data naming a folder every user writes in: the folder is not the app's to close.
    QTest::newRow("shared folder") << "shared";
}

// The stores hold the broker's name, address and phone: no other local user may read them.
void Device::dataFolderIsPrivateAtEveryStart()
{
    QFETCH(QString, before);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Brellow Fennix";
    // In octal these three modes are 0644 for the files, 0755 for a lax folder and 0777 for a
    // shared one, each built from the one before.
    const auto lax = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto laxFolder = lax | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto sharedFolder = laxFolder | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // With "none" the folder does not exist yet, so the storage has to create it. The other rows
    // start from a folder and files that are already too open, which shows that existing modes are
    // tightened and not just new ones set.
    if (before != "none") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, before == "shared" ? sharedFolder : laxFolder));
        // The files are left empty. SQLite takes a zero-length file as a new database, so the
        // store can still open this one.
        for (const char* name : {"/stores.sqlite", "/settings.xml"}) {
            QFile file(folder + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(QFile::setPermissions(folder + name, lax));
        }
    }
    // As the app starts: the storage folder, then the stores in it.
    PrivateStorage storage(folder);
    // Stays open until the end of the test: SQLite deletes the -wal file when the last connection
    // closes, and its mode is checked below.
    StoreDatabase db(storage.pathOf("stores.sqlite"));
    QVERIFY(db.isOpen());
    // The write makes SQLite create the -wal file, which holds the same data as the database and
    // so needs the same mode.
    QVERIFY(db.write("EmailSettings", "yourName", StoredValue(QStringLiteral("Pat"))));
    QVERIFY(storage.write("settings.xml", "<settings/>"));

    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto mode = [](const QString& path) {
        // The user's bits mirror the owner's on Linux; only these three classes matter.
        return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    // A shared folder keeps 0777 and the other two rows end at 0700. The files inside must be 0600
    // in all three rows, so a shared folder does not expose their content.
    QCOMPARE(mode(folder), before == "shared" ? QFileDevice::Permissions(sharedFolder) : ownerOnly | QFileDevice::ExeOwner);
    QCOMPARE(mode(storage.pathOf("stores.sqlite")), ownerOnly);
    QVERIFY(QFile::exists(storage.pathOf("stores.sqlite") + "-wal"));
    QCOMPARE(mode(storage.pathOf("stores.sqlite") + "-wal"), ownerOnly);
    QCOMPARE(mode(storage.pathOf("settings.xml")), ownerOnly);
}

void Device::storageRefusesNamesOutsideItsFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../x";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("absolute") << "/tmp/x";
    QTest::newRow("sub folder") << "a/b";
    // On Linux a backslash is an ordinary character in a file name, but it is refused there as
    // well.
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
    // This is where "../x" would land, one level above the "private" folder.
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
    // The buffer writes straight into png, so the array holds the whole picture once save returns.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // A PNG kept under a .jpg name still loads: the content decides, not the name.
    QVERIFY(storage.write("LOGO-X.jpg", png));
    const QImage loaded = storage.loadImage("LOGO-X.jpg");
    QCOMPARE(loaded.size(), QSize(4, 3));
    // A missing file and a file that is no picture both give a null image, so the caller has one
    // case to handle.
    QVERIFY(storage.loadImage("LOGO-undefined.jpg").isNull());
    QVERIFY(storage.write("broken.jpg", "not an image"));
    QVERIFY(storage.loadImage("broken.jpg").isNull());
}

void Device::memoryCredentials()
{
    MemoryCredentialStore store;
    // Starts with a value, so that an empty result proves the callback ran and passed nothing. The
    // checks follow each read at once, so the store has to answer before read returns.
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
    // Within the subject & becomes %26, = becomes %3D, @ becomes %40, ? becomes %3F and # becomes
    // %23, so the query keeps a single item. The next line decodes it back to the text that went
    // in.
    QCOMPARE(sneaky.toEncoded(), QByteArray("mailto:a@b.invalid?subject=x%26cc%3Devil%40c.invalid%3Fy%3D1%20%23z"));
    QCOMPARE(QUrlQuery(sneaky).queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("x&cc=evil@c.invalid?y=1 #z"));
}

void Device::desktopMailLinkNeedsANamedMailProgram_data()
{
    QTest::addColumn<QString>("handler");  // what the desktop names for mailto links
    QTest::addColumn<bool>("launcherTakes");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a mail program") << "thunderbird.desktop" << true << true << true;
    QTest::newRow("a mail program the launcher could not start") << "thunderbird.desktop" << false << true << false;
    // The launcher answers yes and shows nothing: the link must not count as opened.
    QTest::newRow("none named") << "" << true << false << false;
    // A bare line feed counts as no program, so the handler's text cannot simply be tested for
    // being empty.
    QTest::newRow("none named, only a line feed") << "\n" << true << false << false;
}

void Device::desktopMailLinkNeedsANamedMailProgram()
{
    QFETCH(QString, handler);
    QFETCH(bool, launcherTakes);
    QFETCH(bool, handedOver);
    QFETCH(bool, opened);
    QList<QUrl> launched;
    // Both the handler lookup and the launcher are passed in, so the test decides what the desktop
    // answers and sees each link handed over.
    DesktopMailLink mail([handler] { return handler; },
                         [&launched, launcherTakes](const QUrl& url) {
                             launched.append(url);
                             return launcherTakes;
                         });
    QCOMPARE(mail.hasMailProgram(), handedOver);
    QCOMPARE(mail.open("support@shop.invalid", "Brellow Fennix Support"), opened);
    // Without a named program the launcher is not called at all. With one it is called once, even
    // when it then refuses and open returns false.
    QCOMPARE(launched.size(), handedOver ? 1 : 0);
    // The list is empty in the other rows, and front() needs an element.
    if (handedOver)
        QCOMPARE(launched.front(), MailLink::linkFor("support@shop.invalid", "Brellow Fennix Support"));
}

void Device::fileChooserOpensOnlyWhenAttached()
{
    FileChooserPhotoLibrary photos;
    QSignalSpy opening(&photos, &FileChooserPhotoLibrary::openRequested);
    int answers = 0;
    // No window's chooser yet: this device cannot browse.
    QVERIFY(!photos.browse([&](const PhotoChoice&) { ++answers; }));
    QCOMPARE(opening.count(), 0);
    photos.attachChooser();
    // An accepted browse only asks for the chooser through the signal. The callback waits until
    // the choice ends.
    QVERIFY(photos.browse([&](const PhotoChoice&) { ++answers; }));
    QCOMPARE(opening.count(), 1);
    QCOMPARE(answers, 0);
    // The window goes with the chooser open: the choice ends as cancelled, once.
    photos.detachChooser();
    QCOMPARE(answers, 1);
    // The detach has already used up the callback, so a cancel that arrives afterwards must not
    // answer again.
    photos.cancelled();
    QCOMPARE(answers, 1);
    QVERIFY(!photos.browse([&](const PhotoChoice&) { ++answers; }));
    QVERIFY(photos.startFolder().isLocalFile());
}

void Device::fileChooserAnswers_data()
{
    QTest::addColumn<QString>("choice");  // a file name in the folder, "cancel" or a URL
    QTest::addColumn<int>("outcome");
    QTest::newRow("picture") << "logo.png" << int(PhotoChoice::Outcome::Picked);
    QTest::newRow("any file: its bytes as they are") << "notes.txt" << int(PhotoChoice::Outcome::Picked);
    QTest::newRow("missing file") << "gone.png" << int(PhotoChoice::Outcome::Unreadable);
    QTest::newRow("not a local file") << "https://shop.invalid/logo.png" << int(PhotoChoice::Outcome::Unreadable);
    QTest::newRow("too large to read") << "huge.png" << int(PhotoChoice::Outcome::Unreadable);
    QTest::newRow("cancelled") << "cancel" << int(PhotoChoice::Outcome::Cancelled);
}

void Device::fileChooserAnswers()
{
    QFETCH(QString, choice);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // The file closes when the lambda returns, so its bytes are on disk before the library reads
    // them.
    auto writeFile = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    writeFile("logo.png", png);
    writeFile("notes.txt", "name,price\n");
    {
        QFile f(dir.filePath("huge.png"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused.
        QVERIFY(f.resize(FileChooserPhotoLibrary::maxBytes + 1));  // sparse: no time, no disk
    }

    FileChooserPhotoLibrary photos;
    photos.attachChooser();
    std::optional<PhotoChoice> got;
    // Browsing comes first because it registers the callback that chosen or cancelled then
    // answers.
    QVERIFY(photos.browse([&](const PhotoChoice& c) { got = c; }));
    // Turns the row's text into the chooser's answer: "cancel" cancels, text with "://" goes in as
    // a URL, and the rest names a file in the temporary folder. No file is written for "gone.png",
    // so that row tests a missing one.
    if (choice == "cancel")
        photos.cancelled();
    else if (choice.contains("://"))
        photos.chosen(QUrl(choice));
    else
        photos.chosen(QUrl::fromLocalFile(dir.filePath(choice)));
    QVERIFY(got);
    QCOMPARE(int(got->outcome), outcome);
    // The bytes must equal the file's own, so the picture is passed on without being decoded and
    // encoded again.
    if (choice == "logo.png")
        QCOMPARE(got->bytes, png);
    if (choice == "notes.txt")
        QCOMPARE(got->bytes, QByteArray("name,price\n"));
    // An unreadable or cancelled choice carries no bytes, not even part of an oversized file.
    if (outcome != int(PhotoChoice::Outcome::Picked))
        QVERIFY(got->bytes.isEmpty());
    // Answered once: a late second answer reaches nothing.
    got.reset();
    photos.cancelled();
    QVERIFY(!got);
}

QTEST_MAIN(Device)
#include "tst_device.moc"
