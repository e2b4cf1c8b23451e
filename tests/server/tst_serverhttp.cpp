// The stand-in service over HTTP on loopback, as the app and the shop's tools use it.
#include "support/addressproof.h"
#include "support/serverprocess.h"
#include "support/unreadablesettings.h"
#include "quotelisting.h"
#include "quoterecord.h"
#include "uploadrules.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QHostAddress>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <sys/stat.h>

using brellow::test::ServerProcess;

namespace {

// A query put behind many of the request paths. Other requests ask for the same paths without it,
// so between them the tests show that the service picks its answer by the path alone. posted and
// answer add it to each POST they make, so a path given to them must not carry a query of its own.
const std::string cacheBust = "?1767225600000";
// The shape the upload form takes: hexadecimal groups of 8, 4, 4, 4 and 12 digits with the letters
// in upper case. The same identifier in lower case is one of the refused rows. It serves both as a
// folder and inside a logo's file name.
const std::string logoId = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
// A second identifier of the same shape. logoStoredOnceAndServed uses it as the folder while the
// file name carries logoId, so a service that mixed up the two would answer from the wrong place.
const std::string otherId = "FFFFFFFF-0000-1111-2222-333333333333";
// Only the leading bytes make this an image to the service; the text behind them is there to tell
// this content from png's. The explicit length takes exactly four bytes from the literal, and the
// whole string is 14 bytes long, which matters where a test adds padding and counts sizes.
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-first";
// Uploaded under a name ending in .jpg and expected back as image/png, so the content type has to
// follow from these leading bytes and not from the extension.
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR-second";

// 18 random bytes become 24 base64 characters without padding, since 18 divides by 3. The result
// may hold "+" and "/", which the form encoding has to carry. Being new on each call, it can be
// searched for in logs and database files without matching by chance.
QString randomPassword()
{
    QByteArray bytes(18, Qt::Uninitialized);
    // The array starts uninitialised, so each byte has to be written before it is encoded. The
    // bound is exclusive: 256 gives values from 0 to 255.
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

// Makes a fresh client on each call, so that its settings, such as decompression or the local
// address, never reach another test. The timeouts are in seconds: a service that hangs gives a
// result without a reply, which callers see as false, and not a test that never ends.
std::unique_ptr<httplib::Client> clientFor(const ServerProcess& server)
{
    auto client = std::make_unique<httplib::Client>(server.baseUrl().host().toStdString(), server.port());
    client->set_connection_timeout(5);
    client->set_read_timeout(20);
    client->set_write_timeout(20);
    return client;
}

// The order of the items is part of the contract: folder and file come first, the two credentials
// last. refusedUploadsWriteNothing_data cuts the vector to two items to get a form without
// credentials, and would drop the wrong parts if they moved.
httplib::MultipartFormDataItems settingsForm(const std::string& content, const std::string& user,
                                             const std::string& pass)
{
    return {{"Directory", "settings", "", ""},
            {"Filedata", content, "settings.xml", "application/octet-stream"},
            {"adminUser", user, "", ""},
            {"adminPass", pass, "", ""}};
}

// The broker whose account the logo uploads are made with, unless a test names another.
const std::string logoOwner = "logos@broker.example";
// Fixed and not random because it is a default argument of logoForm and has to match what
// registerLogoOwner registers. Each server has its own accounts, so a test that expects a logo to
// be taken calls registerLogoOwner on its server first; otherwise the upload is refused with 401.
const std::string logoOwnerPassword = "the logo owner's password";

// A logo upload as the app sends it, signed in as the given account (none: anonymous).
httplib::MultipartFormDataItems logoForm(const std::string& directory, const std::string& fileName,
                                         const std::string& content, const std::string& email = logoOwner,
                                         const std::string& password = logoOwnerPassword)
{
    httplib::MultipartFormDataItems form = {{"Directory", directory, "", ""},
                                            {"todayDate", "Thu Jan 1 00:00:00 GMT+0000 2026", "", ""},
                                            {"Filedata", content, fileName, "application/octet-stream"}};
    // An empty address leaves both credential fields out instead of sending them empty, and the
    // password argument is then ignored. That is how a test makes an anonymous upload:
    // logoForm(folder, name, jpeg, "").
    if (!email.empty()) {
        form.push_back({"emailToCheck", email, "", ""});
        form.push_back({"passToCheck", password, "", ""});
    }
    return form;
}

// Every file and folder under the upload areas, with a hash of each file's content.
QMap<QString, QByteArray> uploadedFiles(const QString& dataDir)
{
    // Keys are paths relative to the data folder, such as "files/settings/settings.xml". Comparing
    // two of these maps finds an added, a removed and a changed file alike, which is how the tests
    // show that a refused request wrote nothing. The database lies outside the two areas and is
    // not covered.
    QMap<QString, QByteArray> files;
    const QDir root(dataDir);
    for (const char* area : {"files", "mirror"}) {
        // Hidden is needed because the service's temporary upload files start with a dot
        // (".incoming-..."); without it one left behind by a refused upload would go unnoticed. An
        // area that does not exist yet yields no entries.
        QDirIterator it(root.filePath(area), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // The folder test comes first so that no folder is opened. A file that cannot be read
            // gets the same marker and so still counts as present. The marker has 6 bytes and a
            // SHA-256 digest 32, so the two can't be confused.
            const QByteArray hash = it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly)
                                        ? QByteArray("folder")
                                        : QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
            files.insert(root.relativeFilePath(path), hash);
        }
    }
    return files;
}

// A section holds its settings as alternating elements, a name and then its value, as in
// <name0>A&amp;B</name0><data0>Zürich</data0>. The lookup goes by position and ignores the element
// names. A failure comes back as a marker text, so that the comparison in the test prints what
// went wrong.
QString settingsValue(const QByteArray& xml, const QString& section, const QString& key)
{
    QXmlStreamReader reader(xml);
    // Steps into the root element, so that the loop below sees its children, the sections. Without
    // this the root itself would be taken for a section, skipped as not matching, and every lookup
    // would end as missing.
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        if (reader.name() != section) {
            // Jumps past the whole of a section that was not asked for. Without it the next read
            // would descend into that section's children, and its closing tag would end the outer
            // loop before the later sections were looked at.
            reader.skipCurrentElement();
            continue;
        }
        QStringList texts;
        while (reader.readNextStartElement())
            texts << reader.readElementText();
        // Even positions are names and odd ones values; an odd one out at the end has no value and
        // is left alone. The first match wins, and a section without the key lets the search go on
        // to a later section of the same name. A nested element makes readElementText raise an
        // error, which shows as the parse error marker.
        for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
            if (texts[i] == key)
                return texts[i + 1];
    }
    return reader.hasError() ? QStringLiteral("<parse error>") : QStringLiteral("<missing>");
}

// A registration as the app sends it, one field changed or added where given.
httplib::Params registration(const std::string& email, const std::string& password, const httplib::Params& changes = {})
{
    // The complete form that makes an account. The Password field is what sets it apart from a
    // change of company details sent to the same path, so a test that wants the latter removes it
    // or starts from details().
    httplib::Params form = {{"Name", "Ann Example"},  {"Password", password},   {"Company", "Print & Co"},
                            {"Address", "1 Main St"}, {"City", "Springfield"},  {"State", "IL"},
                            {"Zip", "62701"},         {"Phone", "+1 555 0100"}, {"Email", email},
                            {"Country", "USA"}};
    // Params allows several values for one name, so emplacing alone would add a second value
    // beside the default. Erasing first leaves exactly one. A test that wants a field twice
    // therefore can't ask for it here and emplaces the second copy on the returned form.
    for (const auto& [name, value] : changes) {
        form.erase(name);
        form.emplace(name, value);
    }
    return form;
}

// The body of the reply to a POST of the form, or "<failed>" when no 200 reply came.
std::string posted(const ServerProcess& server, const std::string& path, const httplib::Params& form)
{
    // A missing reply and any status other than 200 become the same text, which no expected body
    // equals. Where the status itself matters, for example to tell 401 from 429, tests call answer
    // instead.
    const auto res = clientFor(server)->Post(path + cacheBust, form);
    return res && res->status == 200 ? res->body : std::string("<failed>");
}

// The account logoForm signs in with, registered on the server (once; later calls find it).
bool registerLogoOwner(const ServerProcess& server)
{
    // "Exists" counts as success because m_shared is used by several tests and the account
    // outlives each of them. It says nothing about the password, which holds here because the pair
    // is constant.
    const std::string answer = posted(server, "/writeCompany.php", registration(logoOwner, logoOwnerPassword));
    return answer == "Success" || answer == "Exists";
}

// The service answers 200 whether or not the credentials are right; the body tells. A refusal is
// ["Error"], a success an array with one string that starts with the account's address. A try
// stopped by a limit gives "<failed>", so a comparison with ["Error"] also shows that the
// credentials were really judged.
std::string signIn(const ServerProcess& server, const std::string& email, const std::string& password)
{
    return posted(server, "/customerAuth.php", httplib::Params{{"emailToCheck", email}, {"passToCheck", password}});
}

// The form with the credentials of the account the request acts for.
httplib::Params signedFor(const std::string& email, const std::string& password, httplib::Params form)
{
    // The form is taken by value, so one form can be signed for several accounts in turn. The
    // credential fields have names of their own, apart from Email, Old and User, which lets a test
    // sign as one account while the form names another.
    form.emplace("emailToCheck", email);
    form.emplace("passToCheck", password);
    return form;
}

// The status and body of the reply to a POST of the form; status 0 when no reply came.
std::pair<int, std::string> answer(const ServerProcess& server, const std::string& path, const httplib::Params& form)
{
    // Returning status and body together lets one comparison check both. The default for no reply,
    // status 0 with an empty body, matches no expected pair.
    const auto res = clientFor(server)->Post(path + cacheBust, form);
    return res ? std::pair(res->status, res->body) : std::pair(0, std::string());
}

// The details as the app's account details screen sends them.
httplib::Params details(const std::string& email, const std::string& company)
{
    // Each value but the address differs from the one in registration(), so a record read back
    // shows which details were replaced. There is no Password, which makes the form a change of
    // details when sent to /writeCompany.php.
    return {{"Company", company},  {"Name", "Ann Other"}, {"Address", "2 High St"}, {"City", "Shelbyville"},
            {"State", "IN"},       {"Zip", "46176"},      {"Phone", "+1 555 0199"}, {"Email", email},
            {"Country", "Canada"}};
}

// Sends raw bytes and returns the status code of the reply's first line (0 if none came).
int rawStatus(quint16 port, const QByteArray& request)
{
    // A plain socket is used because many of these requests are malformed on purpose, and an HTTP
    // client would not send them as they stand.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write(request);
    const QDeadlineTimer deadline(10000);
    // The status line may arrive in pieces, so the loop waits for a whole line. It also ends when
    // the peer closes or the ten seconds are over; the deadline covers the loop as a whole, since
    // each wait gets only the time that remains.
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(int(deadline.remainingTime()));
    // "HTTP/1.1 400 Bad Request" splits into "HTTP/1.1", "400" and the rest, and the second word
    // becomes 400. With nothing received there is no second word and the result is 0. The check of
    // the prefix keeps other text from being taken for a status.
    const QList<QByteArray> words = socket.readLine().split(' ');
    return words.size() >= 2 && words[0].startsWith("HTTP/1.") ? words[1].toInt() : 0;
}

// The status and Retry-After of a URL-encoded POST made from another local address than the
// other clients' (the service tells clients apart by address); status 0 when no answer came.
std::pair<int, QByteArray> postFrom(const QString& source, quint16 port, const std::string& path,
                                    const httplib::Params& form)
{
    QByteArray body;
    // Names and values are encoded before they are joined, so a "&" or "=" inside a value can't
    // end it: "Print & Co" goes out as "Print%20%26%20Co". The separator is left out before the
    // first field.
    for (const auto& [name, value] : form)
        body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(QString::fromStdString(name)) + "="
                + QUrl::toPercentEncoding(QString::fromStdString(value));
    QTcpSocket socket;
    // Binding has to come before connecting, because the local address is fixed once the
    // connection is made. The port is left to the system.
    if (!socket.bind(QHostAddress(source)))
        return {0, {}};
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return {0, {}};
    // The length is that of the encoded body. "Connection: close" makes the service end the
    // connection after its reply, which is what ends the reading loop below; on a connection kept
    // alive the loop would run to its deadline.
    socket.write("POST " + QByteArray::fromStdString(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(int(deadline.remainingTime()));
        answer += socket.readAll();
    }
    // Takes what arrived after the loop's last read, since data received before a close stays in
    // the socket's buffer.
    answer += socket.readAll();
    const QList<QByteArray> lines = answer.split('\n');
    const QList<QByteArray> words = lines.value(0).split(' ');
    QByteArray retryAfter;
    // Header names have no fixed case, so the line is lowered for the comparison only. The prefix
    // with its colon is 12 characters long, and trimming removes the space after it and the
    // carriage return that splitting at line feeds leaves behind.
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("retry-after:"))
            retryAfter = line.mid(12).trimmed();
    return {words.size() >= 2 ? words[1].toInt() : 0, retryAfter};
}

// A process's resident memory in KiB, from /proc; -1 when it cannot be read.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The wanted line looks like "VmRSS:   12345 kB": cutting 6 characters and trimming leaves
    // "12345 kB", and the first word is the figure.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The permission bits of a file or folder.
int modeOf(const QString& path)
{
    struct stat info{};
    // The mask drops the bits for the kind of file and keeps the permissions with the set-id and
    // sticky bits: a folder with mode 040700 gives 0700. A failed stat gives -1, which equals no
    // mode, so a missing file fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// An identifier of the upload form that differs with n.
std::string identifier(int n)
{
    // Writes n as eight hexadecimal digits in front of a fixed tail: 11 gives
    // "0000000B-0000-4000-8000-000000000000". The upper case is needed, as the service refuses
    // identifiers in lower case.
    return QStringLiteral("%1-0000-4000-8000-000000000000").arg(n, 8, 16, QLatin1Char('0')).toUpper().toStdString();
}

// One logo upload and the status it must get.
struct LogoUpload
{
    // The folder and the logo's own identifier vary separately, so that a row can tell a limit on
    // one folder from a limit on the client.
    std::string folder;
    std::string logoId;
    // Padding put behind the jpeg bytes, so the uploaded file is 14 bytes longer than this figure.
    // Rows that test a byte limit stay far enough from it for that not to matter.
    int bytes = 0;
    int status = 200;
};

}  // namespace

// Qt Test keeps the values of data columns by their meta-type, which these types from outside Qt
// have to declare. The macro has to stand outside any namespace and after the complete type, which
// is why the unnamed namespace is closed here and opened again below.
Q_DECLARE_METATYPE(httplib::MultipartFormDataItems)
Q_DECLARE_METATYPE(httplib::Params)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<LogoUpload>)

namespace {

// One logo upload by one of the test's brokers (anonymous: no credentials; stranger: a wrong
// password) and the status it must get.
enum class Uploader { Owner, Other, Anonymous, Stranger };
// The uploads of one row go to one server and one folder in the order given, so each expected
// status depends on those before it. Reordering a row changes what it tests.
struct OwnedUpload
{
    Uploader who;
    // Small numbers are enough, since identifier() spreads them into the full form; a number used
    // again in a row means the same file name, so it may only come back after a refusal.
    int logo = 0;  // the logo's identifier, identifier(logo)
    int status = 200;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<OwnedUpload>)

class ServerHttp : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the others and then runs the slots in the order they
    // are declared here, each after its own _data function. The order matters: some tests use
    // servers and accounts that earlier ones set up.
    void initTestCase();
    void defaultSettingsServed();
    void settingsUploadReplacesServedFile();
    void refusedUploadsWriteNothing_data();
    void refusedUploadsWriteNothing();
    void logoStoredOnceAndServed();
    void installLogCounts();
    void noticePublishedAndRead();
    void badRequestsAreRefused_data();
    void badRequestsAreRefused();
    // Has to stay ahead of refusedRegistrationStoresNothing and signInRefused, which use the
    // server it leaves running and skip themselves when it is not.
    void registeredAccountSignsIn();
    void refusedRegistrationStoresNothing_data();
    void refusedRegistrationStoresNothing();
    void signInRefused_data();
    void signInRefused();
    void accountFormsOnly();
    void detailsChangedForTheSignedInAccountOnly();
    void companyBeforeAQuoteChangesOnlyTheSignedInAccount();
    void addressChangeKeepsTheAccount();
    void passwordChangeReplacesTheHash();
    void accountRequestsRefused_data();
    void accountRequestsRefused();
    void wrongTriesStopThatAddressOnly_data();
    void wrongTriesStopThatAddressOnly();
    void secondBrokerAnsweredWhileOthersHoldTheChecks_data();
    void secondBrokerAnsweredWhileOthersHoldTheChecks();
    void quoteRequestStoredOnce();
    void chunkedBodyRefusedBeforeBuffering();
    void slowClientsAreCutOff();
    void bodiesShareAMemoryBudget();
    void failedChecksLimitedPerAddress();
    void hashCostIsASetting();
    void logoUploadsLimited_data();
    void logoUploadsLimited();
    void logoFolderBelongsToItsFirstAccount_data();
    void logoFolderBelongsToItsFirstAccount();
    void ownAndNonMailboxAddressesRefused_data();
    void ownAndNonMailboxAddressesRefused();
    void registrationsLimitedPerAddress();
    void verificationLinkWorksOnceForItsAddress();
    void startTidiesDataFolder();
    void fullDiskRefusesEveryWrite_data();
    void fullDiskRefusesEveryWrite();
    void logShowsTheBodySizeBeforeCompression();
    void repliesCompressedWhereWorthIt_data();
    void repliesCompressedWhereWorthIt();
    void listingWrittenAsItIsRead();
    void quotesLimitedPerDay();
    void connectionsLimitedPerAddress();

private:
    bool startWithAdmin(ServerProcess& server);

    // Made once in initTestCase and used as the administrator's password of each server started
    // through startWithAdmin. Data functions read it too, which works because they run after
    // initTestCase.
    QString m_password;
    // Runs from initTestCase to the end, and what one test stores stays for the next. Tests on it
    // therefore compare with a snapshot they take themselves and not with a fixed list of files.
    ServerProcess m_shared;    // for tests that compare its files before and after
    ServerProcess m_accounts;  // holds one account, registered by registeredAccountSignsIn
    ServerProcess m_own;       // with a shop sender and one account, for the own-address refusals
};

// The administrator is set before the start, so the service can check settings uploads from its
// first request. When that fails the start is not tried, and errorString() of the server is what
// callers print.
bool ServerHttp::startWithAdmin(ServerProcess& server)
{
    return server.setAdmin(QStringLiteral("admin"), m_password) && server.start();
}

void ServerHttp::initTestCase()
{
    // Comes before the first start, which hands this password to the service.
    m_password = randomPassword();
    QVERIFY2(startWithAdmin(m_shared), qPrintable(m_shared.errorString()));
    QCOMPARE(m_shared.baseUrl().host(), QStringLiteral("127.0.0.1"));
    QVERIFY(m_shared.baseUrl().path() == QLatin1String("/"));
}

void ServerHttp::defaultSettingsServed()
{
    // A server of its own, to which nothing has been uploaded, so that what it serves is the file
    // it starts out with. No administrator is needed to read it.
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const auto res = clientFor(server)->Get("/settings/settings.xml" + cacheBust);
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")), QStringLiteral("application/xml"));

    const QByteArray xml = QByteArray::fromStdString(res->body);
    // Values are compared as the text in the file: ".21" and "1.00" have to keep their form, not
    // just their numeric value.
    QCOMPARE(settingsValue(xml, "advancedPricing", "FSMaxUpCharge1"), QStringLiteral(".21"));
    QCOMPARE(settingsValue(xml, "additionaloperations", "AO2Name"), QStringLiteral("Lustrel"));
    QCOMPARE(settingsValue(xml, "bookletsettings", "perfectChargePer"), QStringLiteral("1.00"));
    QCOMPARE(settingsValue(xml, "priceBreaks", "advancedPricingSwitch"), QStringLiteral("Yes"));
    // The list of stocks is one value with commas between the names. Only the first three are
    // compared, so the rest of the list may change without touching this test.
    QCOMPARE(settingsValue(xml, "paper", "paperArray").split(',').mid(0, 3),
             QStringList({"100# C2S Cover 12x18", "100# Gloss Enamel 12x18", "50# Offset 12x18"}));
}

void ServerHttp::settingsUploadReplacesServedFile()
{
    ServerProcess server;
    QVERIFY2(startWithAdmin(server), qPrintable(server.errorString()));
    auto client = clientFor(server);
    const std::string pass = m_password.toStdString();
    // Holds an escaped ampersand, a letter beyond ASCII, indentation and a final line break, so
    // that a service which parsed the file and wrote it out anew would be found out by the byte
    // comparison below.
    const std::string first = "<settings>\n  <paper>\n    <name0>A&amp;B</name0>\n"
                              "    <data0>Zürich</data0>\n  </paper>\n</settings>\n";
    // Shorter than the first file, so bytes left from a longer predecessor would show when this
    // one replaces it.
    const std::string second = "<settings>\n  <paper/>\n</settings>\n";

    auto res = client->Post("/upload.php", settingsForm(first, "admin", pass));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    res = client->Get("/settings/settings.xml");
    QVERIFY(res);
    QCOMPARE(res->body, first);

    // The secondary upload keeps its own copy.
    res = client->Post("/mirror/upload.php", settingsForm(second, "admin", pass));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    res = client->Get("/mirror/settings/settings.xml" + cacheBust);
    QVERIFY(res);
    QCOMPARE(res->body, second);
    // The upload to the secondary area must not have touched the main file, although both have the
    // same name.
    QCOMPARE(client->Get("/settings/settings.xml")->body, first);

    // A password set while running takes effect at once; the old one no longer works.
    const QString newPassword = randomPassword();
    // Here the administrator is changed on a running server, unlike in startWithAdmin. The two
    // uploads that follow differ only in the password, so 401 and then 200 can have no other
    // cause.
    QVERIFY2(server.setAdmin("admin", newPassword), qPrintable(server.errorString()));
    QCOMPARE(client->Post("/upload.php", settingsForm(second, "admin", pass))->status, 401);
    QCOMPARE(client->Post("/upload.php", settingsForm(second, "admin", newPassword.toStdString()))->status, 200);
    QCOMPARE(client->Get("/settings/settings.xml")->body, second);

    // The 200 and the 401 lines show that accepted and refused uploads are both logged; without
    // them the searches for passwords and content below would also succeed on an empty log.
    const QByteArray log = server.log();
    QVERIFY(log.contains("POST /upload.php 200"));
    QVERIFY(log.contains("POST /upload.php 401"));
    QVERIFY(!log.contains(m_password.toUtf8()));
    QVERIFY(!log.contains(newPassword.toUtf8()));
    QVERIFY(!log.contains("Zürich"));  // no bodies
}

void ServerHttp::refusedUploadsWriteNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<httplib::MultipartFormDataItems>("form");
    QTest::addColumn<int>("status");

    const std::string logoName = "LOGO-" + logoId + ".jpg";
    const std::string pass = m_password.toStdString();
    const std::string ok = "<settings><paper/></settings>";
    // Cut to its first two items below, the form has no credential fields at all, which is another
    // case than fields that are present and empty.
    auto noCredentials = settingsForm(ok, "", "");
    noCredentials.resize(2);

    QTest::newRow("wrong password") << "/upload.php" << settingsForm(ok, "admin", pass + "x") << 401;
    QTest::newRow("wrong user") << "/upload.php" << settingsForm(ok, "root", pass) << 401;
    QTest::newRow("no credentials") << "/upload.php" << noCredentials << 401;
    // A second copy of a credential is refused whichever copy is right.
    auto passTwice = settingsForm(ok, "admin", pass);
    passTwice.push_back({"adminPass", pass + "x", "", ""});
    QTest::newRow("password given twice") << "/upload.php" << passTwice << 401;
    auto userTwice = settingsForm(ok, "admin", pass);
    // The wrong name goes in front here, while the wrong password above went last. A service that
    // took the first copy would let the other row in, and one that took the last copy would let
    // this one in, so together they require the refusal of any repeat.
    userTwice.insert(userTwice.begin(), {"adminUser", "root", "", ""});
    QTest::newRow("user given twice") << "/upload.php" << userTwice << 401;
    QTest::newRow("mirror, wrong password") << "/mirror/upload.php" << settingsForm(ok, "admin", "") << 401;
    // The document is well formed and properly signed, so the declaration alone is the reason for
    // the 400.
    QTest::newRow("settings with a DTD") << "/upload.php" << settingsForm("<!DOCTYPE x><settings/>", "admin", pass)
                                         << 400;
    // One byte over the limit is the smallest size that has to be refused. The content is nothing
    // but spaces, which is no settings file either, so 413 instead of 400 shows that the size
    // decides first.
    QTest::newRow("settings too large") << "/upload.php"
                                        << settingsForm(std::string(brellow::server::maxSettingsBytes + 1, ' '),
                                                        "admin", pass)
                                        << 413;
    // Nor a value no price can be made from, which every installation would price with.
    const std::string negative =
        "<settings><advancedPricing><name0>FSSetup1</name0><data0>-5000</data0></advancedPricing></settings>";
    // The pair reads as FSSetup1 with the value -5000. The XML has nothing wrong with it, so the
    // refusal has to come from reading the value itself.
    QTest::newRow("settings with a negative set-up") << "/upload.php" << settingsForm(negative, "admin", pass) << 400;
    QTest::newRow("mirror, settings with a negative set-up")
        << "/mirror/upload.php" << settingsForm(negative, "admin", pass) << 400;
    // Read in pairs, the section gives paperArray the value "Felt" and FeltWidth the value 0: a
    // width of zero for a stock that the list really names.
    QTest::newRow("settings with a listed stock of width 0")
        << "/upload.php"
        << settingsForm("<settings><paper><a>paperArray</a><b>Felt</b><c>FeltWidth</c><d>0</d></paper></settings>",
                        "admin", pass)
        << 400;
    // Nothing an installation would refuse is stored and served to all of them.
    for (const auto& [name, file] : brellow::testing::unreadableSettingsFiles()) {
        if (qsizetype(file.size()) > qsizetype(brellow::server::maxSettingsBytes))
            continue;  // refused for its size, above
        // The names come from a shared list of files, and the prefix keeps them apart from the
        // rows written out here. These uploads carry the right credentials, so 400 is about the
        // content.
        QTest::newRow(qPrintable(QStringLiteral("settings: ") + QLatin1String(name)))
            << "/upload.php" << settingsForm(file.toStdString(), "admin", pass) << 400;
    }
    // When the tests run in order, the account logoForm signs with is not yet registered on
    // m_shared. That these rows get 403, 400 or 413 and not 401 shows that folder, name, content
    // and size are judged before the account.
    QTest::newRow("parent folder") << "/upload.php" << logoForm("..", logoName, jpeg) << 403;
    QTest::newRow("mirror, parent folder") << "/mirror/upload.php" << logoForm("..", logoName, jpeg) << 403;
    // Logos lie two levels below the data folder, in files and then the identifier, so "../../"
    // would lead from there to the database.
    QTest::newRow("name reaching the database")
        << "/upload.php" << logoForm(logoId, "../../brellow.sqlite", jpeg) << 403;
    QTest::newRow("lower-case identifier")
        << "/upload.php" << logoForm(QString::fromStdString(logoId).toLower().toStdString(), logoName, jpeg) << 403;
    QTest::newRow("logo that is no image") << "/upload.php" << logoForm(logoId, logoName, "<html>") << 400;
    // The file part alone is already 14 bytes over the limit for a whole request, before the other
    // fields and the boundaries of the form are counted.
    QTest::newRow("body over the request limit")
        << "/upload.php" << logoForm(logoId, logoName, jpeg + std::string(brellow::server::maxRequestBytes, 'x'))
        << 413;
}

void ServerHttp::refusedUploadsWriteNothing()
{
    QFETCH(QString, path);
    QFETCH(httplib::MultipartFormDataItems, form);
    QFETCH(int, status);

    const auto before = uploadedFiles(m_shared.dataDir());
    // Guards the comparison at the end: if the listing found nothing, two empty maps would be
    // equal and the test would prove nothing.
    QVERIFY(before.contains("files/settings/settings.xml"));
    const auto res = clientFor(m_shared)->Post(path.toStdString(), form);
    QVERIFY(res);
    QCOMPARE(res->status, status);
    // A refusal carries a text for the user, so an empty body is a failure even with the right
    // status.
    QVERIFY(!res->body.empty());
    QCOMPARE(uploadedFiles(m_shared.dataDir()), before);
}

void ServerHttp::logoStoredOnceAndServed()
{
    // Logos need an account, so it has to exist before the first upload. On a repeat the call
    // finds the account and still succeeds.
    QVERIFY(registerLogoOwner(m_shared));
    auto client = clientFor(m_shared);
    // The folder is the installation's identifier; the name is the logo's own.
    const std::string path = "/" + otherId + "/LOGO-" + logoId + ".jpg";
    // PNG content under a .jpg name; the type in the reply below tells whether the service looked
    // at the bytes.
    auto res = client->Post("/upload.php", logoForm(otherId, "LOGO-" + logoId + ".jpg", png));
    QVERIFY(res);
    QCOMPARE(res->status, 200);

    res = client->Get(path + cacheBust);
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(res->body, png);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")), QStringLiteral("image/png"));

    // Taken after the first logo was stored. The next upload has the same name and other content,
    // so 409 together with an equal snapshot means that the first file stayed as it was, and the
    // client then reads the PNG again.
    const auto before = uploadedFiles(m_shared.dataDir());
    res = client->Post("/upload.php", logoForm(otherId, "LOGO-" + logoId + ".jpg", jpeg));
    QVERIFY(res);
    QCOMPARE(res->status, 409);
    QCOMPARE(uploadedFiles(m_shared.dataDir()), before);
    QCOMPARE(client->Get(path)->body, png);

    // The secondary area is separate from the served one.
    res = client->Post("/mirror/upload.php", logoForm(otherId, "LOGO-" + logoId + ".jpg", jpeg));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    // The JPEG was taken in the secondary area under a name that the main area already held, and
    // the main area still serves the PNG: each area keeps its own names and files.
    QCOMPARE(client->Get(path)->body, png);

    // The folder exists and the name has the right form, but no such logo was uploaded. This has
    // to be a plain 404.
    res = client->Get("/" + otherId + "/LOGO-" + otherId + ".jpg");
    QVERIFY(res);
    QCOMPARE(res->status, 404);
}

void ServerHttp::installLogCounts()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Each request adds one to the count, although it is a GET, so it must be sent exactly once
    // per expected value.
    for (const char* expected : {"1", "2", "3"}) {
        const auto res = clientFor(server)->Get("/writeInstallLog.php" + cacheBust);
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        QCOMPARE(res->body, std::string(expected));
    }
    // After a stop and a new start the count goes on at 4. A count held only in memory would begin
    // again at 1.
    server.stop();
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const auto res = clientFor(server)->Get("/writeInstallLog.php");
    QVERIFY(res);
    QCOMPARE(res->body, std::string("4"));
}

void ServerHttp::noticePublishedAndRead()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client = clientFor(server);
    // Reads the notice as the app gets it: number, title and text with commas between them. Other
    // outcomes give a marker that no notice can equal.
    const auto read = [&] {
        const auto res = client->Get("/readNotification.php" + cacheBust);
        return res && res->status == 200 ? QString::fromStdString(res->body) : QStringLiteral("<failed>");
    };

    const auto res = client->Get("/readNotification.php" + cacheBust);
    QVERIFY(res);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")),
             QStringLiteral("text/plain; charset=utf-8"));
    // Before anything is published the reply still has its three fields: the number 0 and two
    // empty texts.
    QCOMPARE(read(), QStringLiteral("0,,"));

    // publishNotice returns the number given to the notice, and that number is the first field of
    // the reply. The markup in the text passes through unchanged.
    QCOMPARE(server.publishNotice("New prices", "From May<br>see the catalogue"), 1);
    QCOMPARE(read(), QStringLiteral("1,New prices,From May<br>see the catalogue"));
    // A notice may go without a text: the last comma stays, with nothing behind it.
    QCOMPARE(server.publishNotice(QStringLiteral("Neue Preise für Mai"), QString()), 2);
    QCOMPARE(read(), QStringLiteral("2,Neue Preise für Mai,"));

    // A comma would end the field in the app, so such a notice is refused.
    QCOMPARE(server.publishNotice("Update", "one, two"), 0);
    QCOMPARE(read(), QStringLiteral("2,Neue Preise für Mai,"));
}

void ServerHttp::badRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // Closing the connection after the reply keeps these requests from holding one open for longer
    // than they need.
    const QByteArray end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    QTest::newRow("garbage") << QByteArray("GARBAGE\r\n\r\n") << 400;
    QTest::newRow("binary") << QByteArray("\x01\x02\xFF\xFE \x7F\r\n\r\n", 10) << 400;
    QTest::newRow("database file") << "GET /brellow.sqlite" + end << 404;
    // The file exists at this path in the data folder, yet it is served only under its public
    // path. A service that simply handed out its data folder would answer 200.
    QTest::newRow("data folder path") << "GET /files/settings/settings.xml" + end << 404;
    QTest::newRow("parent folder") << "GET /settings/../brellow.sqlite" + end << 404;
    // "%2e%2e" decodes to "..", so this row fails if the path is examined before it is decoded.
    QTest::newRow("encoded parent folder") << "GET /%2e%2e/brellow.sqlite" + end << 404;
    // A dot left unescaped in a route pattern matches any character, and would let this name
    // through as settings.xml.
    QTest::newRow("name like the settings file") << "GET /settings/settingsAxml" + end << 404;
    QTest::newRow("unknown script") << "GET /noSuchScript.php" + end << 404;
    // The sign-in is answered only as a POST; here the fields are in the address, where they could
    // end up in logs.
    QTest::newRow("sign-in by GET") << "GET /customerAuth.php?emailToCheck=a&passToCheck=b" + end << 404;
    QTest::newRow("lower-case logo") << "GET /" + QByteArray::fromStdString(logoId).toLower() + "/LOGO-"
                                            + QByteArray::fromStdString(logoId).toLower() + ".jpg" + end
                                     << 404;
    // The 18 announced bytes are exactly "Directory=settings", so the request is complete. What is
    // refused is the kind of form, as uploads have to be multipart.
    QTest::newRow("upload without a form")
        << QByteArray("POST /upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: 18\r\n\r\nDirectory=settings")
        << 400;
    // Bodies whose size is not known before they are read are refused before anything of them is.
    QTest::newRow("chunked body") << QByteArray("POST /customerAuth.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                "Transfer-Encoding: chunked\r\n"
                                                "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
                                                "b\r\nemailToChec\r\n")
                                  << 411;
    // Nothing tells where this body ends, and the client keeps the connection open. A server that
    // tried to read it would wait until a timeout, while 411 can be answered from the headers.
    QTest::newRow("post without a length") << QByteArray("POST /customerAuth.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                         "Content-Type: application/x-www-form-urlencoded\r\n\r\n"
                                                         "emailToCheck=a")
                                           << 411;
    // The four bytes are not gzip data. The refusal is 415 and not an error of decoding, so it
    // comes from the header.
    QTest::newRow("compressed body") << QByteArray("POST /customerAuth.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                   "Content-Type: application/x-www-form-urlencoded\r\n"
                                                   "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\nxxxx")
                                     << 415;
    // The two lengths put the end of the body in different places, after 4 or after 40 bytes.
    // Choosing either could make leftover bytes pass for the next request, so the request is
    // refused as a whole.
    QTest::newRow("two lengths") << QByteArray("POST /customerAuth.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                               "Content-Type: application/x-www-form-urlencoded\r\n"
                                               "Content-Length: 4\r\nContent-Length: 40\r\n\r\nxxxx")
                                 << 400;
    // The length fits the 7 bytes of "garbage", but the announced boundary does not occur in them,
    // so no part can be found.
    QTest::newRow("broken multipart") << QByteArray(
        "POST /upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: multipart/form-data; boundary=zz\r\n"
        "Content-Length: 7\r\n\r\ngarbage")
                                      << 400;
}

void ServerHttp::badRequestsAreRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    // One helper for every row, as it sends the bytes untouched. It waits for the status line at
    // most ten seconds, so a request that makes the server hang fails with status 0.
    QCOMPARE(rawStatus(m_shared.port(), request), status);
    // And the service goes on.
    const auto res = clientFor(m_shared)->Get("/settings/settings.xml");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
}

namespace {
// Mixed case on purpose: later tests sign in with other spellings and expect the record to show
// this one. It stands outside the test because the data functions below use it too.
const std::string accountEmail = "Ann@Shop.example";
}

void ServerHttp::registeredAccountSignsIn()
{
    // Started here and left running for the tests after this one.
    QVERIFY2(m_accounts.start(), qPrintable(m_accounts.errorString()));
    // The ending holds the characters with a meaning in a URL-encoded form and one letter beyond
    // ASCII. A password that was decoded twice or not at all would fail the sign-in.
    const std::string password = randomPassword().toStdString() + " +&=%ö";
    // Characters the record must carry through its JSON: a quote, a backslash, a line break, a
    // control character, a slash, and text beyond ASCII.
    const std::string company = "\"Big\" Print\\Co\nLtd\x01 1/2 ö€漢";
    const auto res =
        clientFor(m_accounts)
            ->Post("/writeCompany.php" + cacheBust, registration(accountEmail, password, {{"Company", company}}));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(res->body, std::string("Success"));

    // The address is found however it is cased or padded; the record holds it as registered.
    for (const std::string& typed : {accountEmail, std::string(" ann@SHOP.example\t")}) {
        // Only the address is tolerant of case and padding. The password goes out exactly as it
        // was registered.
        const httplib::Params form = {{"emailToCheck", typed}, {"passToCheck", password}};
        const auto auth = clientFor(m_accounts)->Post("/customerAuth.php" + cacheBust, form);
        QVERIFY(auth);
        QCOMPARE(auth->status, 200);
        QCOMPARE(QString::fromStdString(auth->get_header_value("Content-Type")), QStringLiteral("application/json"));
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(auth->body), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(json.isArray());
        QCOMPARE(json.array().size(), 1);
        // The fields in the order of the record, which is not that of the form: the country comes
        // before the postal code, and an empty field stands between telephone and name. In the
        // joined text that gives six dashes in a row.
        const QStringList expected = {QString::fromStdString(accountEmail),
                                      QString::fromStdString(company),
                                      "1 Main St",
                                      "Springfield",
                                      "IL",
                                      "USA",
                                      "62701",
                                      "+1 555 0100",
                                      "",
                                      "Ann Example"};
        // This compares the text after parsing. Parsing turns an escaped and an unescaped
        // character into the same text, so the spelling in the reply is checked on the raw body
        // below.
        QCOMPARE(json.array().at(0).toString(), expected.join("---"));
        // Escaped as the shop escapes its JSON: the slash, and text beyond ASCII as \u escapes.
        QVERIFY(auth->body.find("1\\/2 \\u00f6\\u20ac\\u6f22") != std::string::npos);
    }

    // A second registration of the address, in any case, is refused and changes nothing.
    const std::string other = randomPassword().toStdString();
    QCOMPARE(posted(m_accounts, "/writeCompany.php", registration(" ann@shop.EXAMPLE", other)), std::string("Exists"));
    // "Exists" alone would not show that the record was left alone. The new password has to fail
    // and the old one has to work, or the second registration replaced the first.
    QCOMPARE(signIn(m_accounts, accountEmail, other), std::string(R"(["Error"])"));
    QVERIFY(signIn(m_accounts, accountEmail, password) != R"(["Error"])");

    // Accounts outlive the process.
    m_accounts.stop();
    // The same ServerProcess starts again on the data folder it had, so the account has to come
    // from the disk.
    QVERIFY2(m_accounts.start(), qPrintable(m_accounts.errorString()));
    QVERIFY(signIn(m_accounts, accountEmail, password).starts_with("[\"Ann@Shop.example---"));

    // The registrations were answered before the restart, so the log has to reach back across it
    // for the first line to be found. The second registration's password must be absent as well,
    // though it was refused.
    const QByteArray log = m_accounts.log();
    QVERIFY(log.contains("POST /writeCompany.php 200"));
    QVERIFY(log.contains("POST /customerAuth.php 200"));
    QVERIFY(!log.contains(QByteArray::fromStdString(password)));
    QVERIFY(!log.contains(QByteArray::fromStdString(other)));
    QVERIFY(!log.contains("hop.example"));  // no form values at all
}

void ServerHttp::refusedRegistrationStoresNothing_data()
{
    QTest::addColumn<httplib::Params>("form");
    QTest::addColumn<QString>("reply");

    const std::string email = "bob@shop.example";
    const std::string password = "bob's password";
    // The password here is not the one the account has, so the test's final sign-in has to fail
    // although the address exists.
    QTest::newRow("address registered already") << registration(accountEmail, password) << "Exists";
    QTest::newRow("no address") << registration("", password) << "Invalid";
    QTest::newRow("address of spaces") << registration(" \t ", password) << "Invalid";
    QTest::newRow("empty password") << registration(email, "") << "Invalid";
    QTest::newRow("value too long") << registration(email, password, {{"Address", std::string(1001, 'a')}})
                                    << "Invalid";
    QTest::newRow("password too long") << registration(email, std::string(1001, 'p')) << "Invalid";
    // The last byte opens a two-byte UTF-8 sequence that never gets its second byte.
    QTest::newRow("not UTF-8") << registration(email, password, {{"Name", "Bob \xC3"}}) << "Invalid";
    httplib::Params twice = registration(email, password);
    // A second value beside the first, since emplacing does not replace. The test then tries to
    // sign in with either address.
    twice.emplace("Email", "carol@shop.example");
    QTest::newRow("address twice") << twice << "Invalid";
    // The mailer's rule: an account that could never send a quote is not made.
    QTest::newRow("domain of one label") << registration("ann@gmailcom", password) << "NoMailbox";
    QTest::newRow("two addresses") << registration("ann@shop.example, eve@shop.example", password) << "NoMailbox";
    QTest::newRow("display name") << registration("Ann <ann2@shop.example>", password) << "NoMailbox";
}

void ServerHttp::refusedRegistrationStoresNothing()
{
    QFETCH(httplib::Params, form);
    QFETCH(QString, reply);
    // Run by itself this test has no account to work with, so it skips instead of reporting a
    // failure.
    if (!m_accounts.isRunning())
        QSKIP("needs the account of registeredAccountSignsIn");

    QCOMPARE(QString::fromStdString(posted(m_accounts, "/writeCompany.php", form)), reply);
    // Goes through each Email of the form, both where there are two, and tries it with the form's
    // password. The exact ["Error"] means that the sign-in was judged and refused, not stopped by
    // a limit.
    for (const auto& [name, value] : form)
        if (name == "Email")
            QCOMPARE(signIn(m_accounts, value, form.find("Password")->second), std::string(R"(["Error"])"));
}

void ServerHttp::signInRefused_data()
{
    QTest::addColumn<httplib::Params>("form");
    // An existing account with a wrong password and, in the next row, an address without an
    // account. Both have to get the same answer, so a reply does not tell which addresses are
    // registered.
    QTest::newRow("wrong password") << httplib::Params{{"emailToCheck", accountEmail}, {"passToCheck", "wrong"}};
    QTest::newRow("unknown address") << httplib::Params{{"emailToCheck", "nobody@shop.example"},
                                                        {"passToCheck", "wrong"}};
    // A missing field has to be treated as a wrong one and not as a malformed request, so the
    // status stays 200.
    QTest::newRow("no password") << httplib::Params{{"emailToCheck", accountEmail}};
    QTest::newRow("no address") << httplib::Params{{"passToCheck", "wrong"}};
    QTest::newRow("empty form") << httplib::Params{};
}

void ServerHttp::signInRefused()
{
    QFETCH(httplib::Params, form);
    if (!m_accounts.isRunning())
        QSKIP("needs the account of registeredAccountSignsIn");
    const auto res = clientFor(m_accounts)->Post("/customerAuth.php" + cacheBust, form);
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    // The app decides by this body and not by the status, so the body has to be exact in each
    // case, down to the missing line break.
    QCOMPARE(res->body, std::string(R"(["Error"])"));
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")), QStringLiteral("application/json"));
}

// Company details without a password are not taken yet, and neither endpoint reads anything but
// a URL-encoded form.
void ServerHttp::accountFormsOnly()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client = clientFor(server);
    // registration() with Password and Name taken out. The empty password given here never leaves
    // the test, as the field is erased on the next line.
    httplib::Params details = registration("dan@shop.example", "");
    details.erase("Password");
    details.erase("Name");
    // Without a password the form changes a signed-in account; without credentials, none.
    auto res = client->Post("/writeCompany.php" + cacheBust, details);
    QVERIFY(res);
    QCOMPARE(res->status, 401);

    // Fields in the query do not count; only the body is read.
    res = client->Post("/writeCompany.php?Password=x&Email=dan%40shop.example", details);
    QVERIFY(res);
    QCOMPARE(res->status, 401);

    // A perfectly good URL-encoded body, sent below under three other content types. Since the
    // text itself could be read, 400 shows that the declared type is what counts. The registration
    // at the end of the test would answer "Exists" had any of these requests made an account.
    const std::string form = "emailToCheck=dan%40shop.example&passToCheck=x";
    for (const char* type : {"text/plain", "application/json", "multipart/form-data; boundary=zz"}) {
        for (const char* path : {"/writeCompany.php", "/customerAuth.php", "/changeUserDetails.php",
                                 "/changeUser.php", "/changePass.php"}) {
            res = client->Post(path, form, type);
            QVERIFY(res);
            QCOMPARE(res->status, 400);
        }
    }
    // A "%" not followed by two hex digits is not an encoded form.
    res = client->Post("/customerAuth.php", "emailToCheck=dan%4&passToCheck=x", "application/x-www-form-urlencoded");
    QVERIFY(res);
    QCOMPARE(res->status, 400);

    // None of it made an account.
    QCOMPARE(posted(server, "/writeCompany.php", registration("dan@shop.example", "new")), std::string("Success"));
}

// The details save changes every detail of the signed-in account but its address, whatever
// the form's Email says.
void ServerHttp::detailsChangedForTheSignedInAccountOnly()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string ann = randomPassword().toStdString();
    const std::string bob = randomPassword().toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", ann)), std::string("Success"));
    QCOMPARE(posted(server, "/writeCompany.php", registration("bob@shop.example", bob)), std::string("Success"));
    // Kept to be compared with the record after Ann's request, whose form names Bob's address in
    // Email.
    const std::string bobRecord = signIn(server, "bob@shop.example", bob);

    // Credentials in another case and padding name the same account.
    QCOMPARE(answer(server, "/changeUserDetails.php",
                    signedFor(" ANN@shop.example ", ann, details("bob@shop.example", "New Print"))),
             std::pair(200, std::string("Success")));
    // The address is still Ann's in its registered spelling, though the credentials were cased
    // differently and Email said Bob. All the other fields have the values of details(), the name
    // included.
    QCOMPARE(signIn(server, "ann@shop.example", ann),
             std::string(R"(["ann@shop.example---New Print---2 High St---Shelbyville---IN---Canada---46176---)"
                         R"(+1 555 0199------Ann Other"])"));
    QCOMPARE(signIn(server, "bob@shop.example", bob), bobRecord);
    QVERIFY(server.log().contains("POST /changeUserDetails.php 200"));
}

// The company details sent before a quote e-mail come without a password: they change the
// company of the signed-in account and nothing else, and never make an account.
void ServerHttp::companyBeforeAQuoteChangesOnlyTheSignedInAccount()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string ann = randomPassword().toStdString();
    const std::string bob = randomPassword().toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", ann)), std::string("Success"));
    QCOMPARE(posted(server, "/writeCompany.php", registration("bob@shop.example", bob)), std::string("Success"));
    const std::string bobRecord = signIn(server, "bob@shop.example", bob);

    httplib::Params company = details("bob@shop.example", "Quote Print");
    // Without a Name the form is the one sent before a quote. The record read back has to keep
    // "Ann Example" from the registration, where the details test ends with "Ann Other".
    company.erase("Name");
    QCOMPARE(answer(server, "/writeCompany.php", signedFor("ann@shop.example", ann, company)),
             std::pair(200, std::string("Success")));
    QCOMPARE(signIn(server, "ann@shop.example", ann),
             std::string(R"(["ann@shop.example---Quote Print---2 High St---Shelbyville---IN---Canada---46176---)"
                         R"(+1 555 0199------Ann Example"])"));
    QCOMPARE(signIn(server, "bob@shop.example", bob), bobRecord);

    // Another address in Email, with or without credentials, makes no account.
    company = details("carl@shop.example", "Carl Print");
    company.erase("Name");
    // First without credentials, then with an empty password, and both get 401. The third request
    // is signed by Ann and is taken, but it changes Ann's account. The registration of Carl's
    // address then succeeds, which it could not if one of the three had made an account for it.
    QCOMPARE(answer(server, "/writeCompany.php", company).first, 401);
    QCOMPARE(answer(server, "/writeCompany.php", signedFor("carl@shop.example", "", company)).first, 401);
    QCOMPARE(answer(server, "/writeCompany.php", signedFor("ann@shop.example", ann, company)).first, 200);
    QCOMPARE(posted(server, "/writeCompany.php", registration("carl@shop.example", "carl's")), std::string("Success"));
}

// A changed address keeps the account: its number, details and password. The old address is
// free again.
void ServerHttp::addressChangeKeepsTheAccount()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string ann = randomPassword().toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", ann)), std::string("Success"));
    // The record with the old address; the test derives the expected new record from it.
    const std::string record = signIn(server, "ann@shop.example", ann);

    // Old only has to name the signed-in account, so it may differ in case and padding. New is
    // stored as it is typed, capitals included.
    QCOMPARE(answer(server, "/changeUser.php",
                    signedFor("ann@shop.example", ann, {{"Old", " Ann@Shop.example"}, {"New", "Ann@Print.example"}})),
             std::pair(200, std::string("Success")));
    QCOMPARE(signIn(server, "ann@shop.example", ann), std::string(R"(["Error"])"));
    std::string moved = record;
    // The address starts at position 2, behind the opening bracket and quote, and is 16 characters
    // long. Replacing just that leaves the rest of the reply to be compared byte for byte, so any
    // other change to the account would show.
    moved.replace(2, std::string("ann@shop.example").size(), "Ann@Print.example");
    QCOMPARE(signIn(server, " ann@PRINT.example", ann), moved);
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", "another")), std::string("Success"));

    // A new address that differs only in case is the account's own.
    QCOMPARE(answer(server, "/changeUser.php",
                    signedFor("ann@print.example", ann, {{"Old", "ann@print.example"}, {"New", "ann@print.example"}})),
             std::pair(200, std::string("Success")));
    // The new spelling has been stored, although the old and the new address count as the same one
    // everywhere else. A check that looked for the address among all accounts without leaving out
    // this one would have answered "Exists".
    QVERIFY(signIn(server, "ANN@print.example", ann).starts_with(R"(["ann@print.example---)"));
}

void ServerHttp::passwordChangeReplacesTheHash()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string before = randomPassword().toStdString();
    // The awkward ending makes sure that the new password is decoded the same way when it is set
    // and when it is used.
    const std::string after = randomPassword().toStdString() + " +&=%ö";
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", before)), std::string("Success"));

    // The request is signed with the old password, and the new one is only in New. User may be
    // spelled in another case than the account.
    QCOMPARE(answer(server, "/changePass.php",
                    signedFor("ann@shop.example", before, {{"New", after}, {"User", "ANN@shop.example"}})),
             std::pair(200, std::string("Success")));
    QCOMPARE(signIn(server, "ann@shop.example", before), std::string(R"(["Error"])"));
    QVERIFY(signIn(server, "ann@shop.example", after).starts_with(R"(["ann@shop.example---)"));
    // A second device still holding the old password is refused from now on.
    QCOMPARE(answer(server, "/changeUserDetails.php", signedFor("ann@shop.example", before, details("", "X"))).first,
             401);
    QVERIFY(!server.log().contains(QByteArray::fromStdString(after)));
}

void ServerHttp::accountRequestsRefused_data()
{
    QTest::addColumn<std::string>("path");
    QTest::addColumn<httplib::Params>("form");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reply");

    const std::string ann = "ann@shop.example";
    const std::string bob = "bob@shop.example";
    const std::string annPass = "ann's password";
    const std::string bobPass = "bob's password";
    // These two forms belong to Ann. Signed by her they would be taken; the rows vary the
    // signature or one field, so that each row has a single reason for its refusal.
    const httplib::Params move = {{"Old", ann}, {"New", "new@shop.example"}};
    const httplib::Params pass = {{"New", "changed"}, {"User", ann}};
    const std::vector<std::string> paths = {"/changeUserDetails.php", "/changeUser.php", "/changePass.php",
                                            "/writeCompany.php"};
    // Goes with paths by index: the form at position i is the one the path at position i expects.
    // A new path needs its form at the same place.
    const std::vector<httplib::Params> forms = {details(ann, "Changed"), move, pass, details(ann, "Changed")};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Skips the leading slash, so that a row reads "changeUser.php: wrong password".
        const char* name = paths[i].c_str() + 1;
        QTest::addRow("%s: wrong password", name) << paths[i] << signedFor(ann, "wrong", forms[i]) << 401 << "Error";
        QTest::addRow("%s: another account's password", name)
            << paths[i] << signedFor(ann, bobPass, forms[i]) << 401 << "Error";
        QTest::addRow("%s: no credentials", name) << paths[i] << forms[i] << 401 << "Error";
        QTest::addRow("%s: unknown account", name)
            << paths[i] << signedFor("nobody@shop.example", annPass, forms[i]) << 401 << "Error";
        // The first pair of credentials is right, and a second address follows. The refusal has to
        // be 401, as for credentials that are wrong.
        httplib::Params twice = signedFor(ann, annPass, forms[i]);
        twice.emplace("emailToCheck", bob);
        QTest::addRow("%s: two addresses", name) << paths[i] << twice << 401 << "Error";
    }
    // Bob's credentials are right, but Old names Ann's account. That makes it 403, whereas
    // credentials that fail are 401.
    QTest::newRow("changeUser: another account's address as Old")
        << paths[1] << signedFor(bob, bobPass, move) << 403 << "Error";
    // Bob's address in capitals with a space in front, so an exact comparison of texts would miss
    // that it is taken.
    QTest::newRow("changeUser: new address taken")
        << paths[1] << signedFor(ann, annPass, {{"Old", ann}, {"New", " BOB@shop.example"}}) << 409 << "Exists";
    QTest::newRow("changeUser: new address empty")
        << paths[1] << signedFor(ann, annPass, {{"Old", ann}, {"New", " "}}) << 400 << "Invalid";
    QTest::newRow("changeUser: new address the mailer refuses")
        << paths[1] << signedFor(ann, annPass, {{"Old", ann}, {"New", "ann@gmailcom"}}) << 400 << "Invalid";
    // Without Old the request does not name the signed-in account, so it counts as forbidden and
    // not as an invalid value.
    QTest::newRow("changeUser: no Old") << paths[1] << signedFor(ann, annPass, {{"New", "new@shop.example"}}) << 403
                                        << "Error";
    // The form names Ann in User and is signed by Bob: a valid sign-in does not give the right to
    // set someone else's password.
    QTest::newRow("changePass: another account as User")
        << paths[2] << signedFor(bob, bobPass, pass) << 403 << "Error";
    QTest::newRow("changePass: empty new password")
        << paths[2] << signedFor(ann, annPass, {{"New", ""}, {"User", ann}}) << 400 << "Invalid";
}

// A refused account request changes nothing of either account.
void ServerHttp::accountRequestsRefused()
{
    QFETCH(std::string, path);
    QFETCH(httplib::Params, form);
    QFETCH(int, status);
    QFETCH(QString, reply);
    // A server per row: the refusals would otherwise add up to the limit on failed checks.
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", "ann's password")),
             std::string("Success"));
    QCOMPARE(posted(server, "/writeCompany.php", registration("bob@shop.example", "bob's password")),
             std::string("Success"));
    // Both records are kept, because a request could be refused for one account and still have
    // touched the other.
    const std::string ann = signIn(server, "ann@shop.example", "ann's password");
    const std::string bob = signIn(server, "bob@shop.example", "bob's password");

    const auto [gotStatus, body] = answer(server, path, form);
    QCOMPARE(gotStatus, status);
    QCOMPARE(QString::fromStdString(body), reply);
    // Signing in with the old passwords proves more than equal records: it also shows that no
    // password was changed.
    QCOMPARE(signIn(server, "ann@shop.example", "ann's password"), ann);
    QCOMPARE(signIn(server, "bob@shop.example", "bob's password"), bob);
    // The address that the address-change rows ask for must not have come into use.
    QCOMPARE(signIn(server, "new@shop.example", "ann's password"), std::string(R"(["Error"])"));
}

// A client on loopback from the given address (127.0.0.0/8 is all loopback), so that tests can
// be several clients to the service.
std::unique_ptr<httplib::Client> clientFrom(const ServerProcess& server, const std::string& address)
{
    auto client = clientFor(server);
    // Sets the local address the connection is made from, by which the service counts its limits
    // for each client.
    client->set_interface(address);
    return client;
}

void ServerHttp::wrongTriesStopThatAddressOnly_data()
{
    QTest::addColumn<QString>("way");  // how the password is reached
    QTest::newRow("sign-in") << "sign-in";
    QTest::newRow("account request") << "account request";
    QTest::newRow("settings upload") << "settings upload";
}

// Ten wrong tries of one password from one address stop that address's tries, the right password
// included, with 429 and the wait; the holder goes on from any other address. The account's own
// limit (far higher) holds back only the addresses that failed on it.
void ServerHttp::wrongTriesStopThatAddressOnly()
{
    QFETCH(QString, way);
    ServerProcess server;
    // Just above the ten failures one address is allowed, so that two more from elsewhere reach
    // the account's limit without a long series of tries.
    server.setOption("failed-checks-per-account", "12");
    QVERIFY2(startWithAdmin(server), qPrintable(server.errorString()));
    const std::string ann = randomPassword().toStdString();
    const std::string admin = m_password.toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", ann)), std::string("Success"));
    // The status, body and Retry-After of one try from the address; 200 with the record or
    // "Success" when let in.
    struct Tried
    {
        // Stays 0 when no reply came, so that a lost connection can't pass for a refusal.
        int status = 0;
        std::string body;
        std::string retryAfter;
    };
    // One try by the way the row names. The sign-in spells the address with capitals and a space,
    // so tries have to be counted for the account and not for the text that was typed.
    const auto attempt = [&](const std::string& from, const std::string& password) {
        auto client = clientFrom(server, from);
        const auto res =
            way == "sign-in"
                ? client->Post("/customerAuth.php" + cacheBust,
                               httplib::Params{{"emailToCheck", " ANN@shop.example"}, {"passToCheck", password}})
            : way == "account request"
                ? client->Post("/changeUserDetails.php" + cacheBust,
                               signedFor("ann@shop.example", password, details("", "X")))
                : client->Post("/upload.php", settingsForm("<settings><paper/></settings>", "admin", password));
        return res ? Tried{res->status, res->body, res->get_header_value("Retry-After")} : Tried{};
    };
    // A refused sign-in has status 200 too, so the status alone does not tell; the body has to be
    // looked at as well.
    const auto letIn = [&](const Tried& res) { return res.status == 200 && res.body != R"(["Error"])"; };
    const std::string right = way == "settings upload" ? admin : ann;
    const std::string attacker = "127.0.0.3";
    for (int i = 0; i < 10; ++i) {
        const Tried res = attempt(attacker, "guess " + std::to_string(i));
        QVERIFY(res.status != 0);
        QVERIFY2(!letIn(res), res.body.c_str());
        // None of the ten may be stopped yet. The limit has to take effect after the tenth
        // failure, not at it.
        QVERIFY(res.status != 429);
    }
    // The eleventh try from there waits, right or wrong, so the answer tells nothing of it.
    for (const std::string& password : {right, std::string("eleventh")}) {
        const Tried res = attempt(attacker, password);
        QCOMPARE(res.status, 429);
        QCOMPARE(res.body, std::string("Too many tries; try again later"));
        // A missing or non-numeric header makes the conversion throw, which fails the test as
        // well.
        QVERIFY(std::stoi(res.retryAfter) > 0);
    }
    // The holder goes on from another address.
    QVERIFY(letIn(attempt("127.0.0.4", right)));

    // Two more failures from a second address fill the account's own limit of 12: that address
    // waits too, while one that never failed on the password goes on.
    QVERIFY(!letIn(attempt("127.0.0.5", "wrong")));
    QVERIFY(!letIn(attempt("127.0.0.5", "wrong")));
    // The account now has 10 failures from the first address and 2 from this one, 12 in all. The
    // right password is refused here because this address took part in them, though two failures
    // are far from the limit for one address.
    QCOMPARE(attempt("127.0.0.5", right).status, 429);
    QVERIFY(letIn(attempt("127.0.0.6", right)));
}

void ServerHttp::secondBrokerAnsweredWhileOthersHoldTheChecks_data()
{
    QTest::addColumn<QString>("others");  // what the 16 other clients keep sending
    QTest::addColumn<bool>("fromManyAddresses");
    QTest::addColumn<QString>("cacheMinutes");
    // The two settings of the cache separate the two ways in which a check can be quick: with "0"
    // each sign-in needs a full check, so the other broker really has to get a turn in the queue.
    QTest::newRow("one account's sign-ins from one address") << "sign-in" << false << "5";
    QTest::newRow("one account's sign-ins from one address, nothing kept") << "sign-in" << false << "0";
    QTest::newRow("one account's sign-ins from many addresses, nothing kept") << "sign-in" << true << "0";
    QTest::newRow("fresh registrations from one address") << "registration" << false << "5";
}

// While 16 clients keep one account's checks (or registrations) coming as fast as they are
// answered, a second broker from another address is answered every time: one client or one
// account never holds the whole hashing queue, and a cached broker never waits for it.
void ServerHttp::secondBrokerAnsweredWhileOthersHoldTheChecks()
{
    QFETCH(QString, others);
    QFETCH(bool, fromManyAddresses);
    QFETCH(QString, cacheMinutes);
    ServerProcess server;
    server.setOption("credential-cache-minutes", cacheMinutes);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string busy = randomPassword().toStdString();
    const std::string bob = randomPassword().toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("busy@shop.example", busy)), std::string("Success"));
    QCOMPARE(posted(server, "/writeCompany.php", registration("bob@shop.example", bob)), std::string("Success"));

    // Shared with the client threads, hence atomic: one flag tells them to stop, the other value
    // counts their accepted requests.
    std::atomic<bool> done = false;
    std::atomic<int> othersAnswered = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 16; ++i)
        clients.emplace_back([&, i] {
            auto client = clientFrom(server, fromManyAddresses ? "127.0.1." + std::to_string(i + 1) : "127.0.0.1");
            for (int n = 0; !done; ++n) {
                const auto res = others == "sign-in"
                                     ? client->Post("/customerAuth.php" + cacheBust,
                                                    httplib::Params{{"emailToCheck", "busy@shop.example"},
                                                                    {"passToCheck", busy}})
                                     : client->Post("/writeCompany.php" + cacheBust,
                                                    registration(std::to_string(i) + "-" + std::to_string(n)
                                                                     + "@fresh.example",
                                                                 "pw"));
                // Adds 1 for an accepted request and 0 for a refused or lost one.
                othersAnswered += res && res->status == 200;
            }
        });
    // The others under way first.
    const QDeadlineTimer started(20000);
    // Waits for 16 accepted requests in all, not one from each client. The time limit lets the
    // test go on if they never come, since it still has threads to join.
    while (othersAnswered < 16 && !started.hasExpired())
        std::this_thread::yield();

    auto broker = clientFrom(server, "127.0.0.2");
    // Results are collected and compared only after the threads are joined. A failed check returns
    // from the function at once, and destroying a thread that is still joinable ends the whole
    // program, so no check may stand between their start and the join.
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        const auto res = broker->Post("/writeQuote.php" + cacheBust,
                                      signedFor("bob@shop.example", bob, {{"ProjectType", "Flat Sheet"}}));
        // No reply is kept as 0, so the final comparison prints which of the five tries failed and
        // how.
        statuses.push_back(res ? res->status : 0);
    }
    done = true;
    for (std::thread& client : clients)
        client.join();
    QCOMPARE(statuses, std::vector<int>(5, 200));
}

// A quote record sent again under its request id (the first answer was lost, or the service was
// busy) answers the number the first made and stores nothing more; the id is the account's own.
void ServerHttp::quoteRequestStoredOnce()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string ann = randomPassword().toStdString();
    const std::string bob = randomPassword().toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("ann@shop.example", ann)), std::string("Success"));
    QCOMPARE(posted(server, "/writeCompany.php", registration("bob@shop.example", bob)), std::string("Success"));
    const std::string id = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
    // The customer's address differs from call to call and marks the record, so the listing at the
    // end shows which of the calls were stored.
    const auto record = [&](const std::string& email, const std::string& password, const std::string& requestId,
                            const std::string& customer) {
        httplib::Params form{{"ProjectType", "Flat Sheet"}, {"BrokersCustomerEmail", customer}};
        // An empty id leaves the field out, the case of a client that does not send one.
        if (!requestId.empty())
            form.emplace("requestID", requestId);
        return answer(server, "/writeQuote.php", signedFor(email, password, form));
    };
    const auto first = record("ann@shop.example", ann, id, "first@customer.example");
    QCOMPARE(first.first, 200);
    // Status and quote number are the same as the first time although the customer differs, so the
    // second call was recognised by its id and not by its content.
    QCOMPARE(record("ann@shop.example", ann, id, "again@customer.example"), first);
    // Another id, no id, another account's same id: each a quote of its own.
    const auto other = record("ann@shop.example", ann, "FFFFFFFF-0000-1111-2222-333333333333", "other@customer.example");
    QCOMPARE(other.first, 200);
    QVERIFY(other.second != first.second);
    const auto none = record("ann@shop.example", ann, "", "none@customer.example");
    // Without an id nothing can be recognised as a repeat, so the record gets a number of its own.
    QVERIFY(none.second != first.second && none.second != other.second);
    const auto bobs = record("bob@shop.example", bob, id, "bobs@customer.example");
    QCOMPARE(bobs.first, 200);
    QVERIFY(bobs.second != first.second);
    // A space, 65 characters and a line break. The id in use above has 36 characters; an id of the
    // wrong form is refused and not ignored, since the client would otherwise believe its repeats
    // were recognised.
    for (const std::string& bad : {std::string("a b"), std::string(65, 'A'), std::string("x\r\n")})
        QCOMPARE(record("ann@shop.example", ann, bad, "bad@customer.example"), std::pair(400, std::string("Invalid")));

    const std::string listing =
        answer(server, "/returnCustomersQuoteDatabase.php", signedFor("ann@shop.example", ann, {})).second;
    // Of the two calls with the same id the first one's record is in the listing and the second
    // one's is not: the repeat neither replaced it nor was added.
    QVERIFY(listing.find("first@customer.example") != std::string::npos);
    QVERIFY(listing.find("again@customer.example") == std::string::npos);
    QVERIFY(listing.find("bad@customer.example") == std::string::npos);
}

// A chunked body many times the limit is refused from its headers: the server never holds it.
void ServerHttp::chunkedBodyRefusedBeforeBuffering()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The starting point for the growth measured below. The check that follows catches the -1 of a
    // failed reading.
    const qint64 before = residentKiB(server.pid());
    QVERIFY(before > 0);

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("POST /writeCompany.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\n\r\n");
    const int chunkBytes = 1 << 20;
    // One chunk as it goes over the wire: its size in hexadecimal, here "100000" for 1 MiB, then
    // the data, each with a line break behind it.
    const QByteArray chunk = QByteArray::number(chunkBytes, 16) + "\r\n" + QByteArray(chunkBytes, 'a') + "\r\n";
    // Sixteen times the limit, so a server that kept the body would grow far beyond what the test
    // allows before it reached the end.
    const qint64 bodyBytes = 16 * qint64(brellow::server::maxRequestBytes);
    qint64 sent = 0;
    qint64 peak = before;
    const QDeadlineTimer deadline(60000);
    // Sent for as long as the server takes it and has not answered; its memory watched meanwhile.
    while (sent < bodyBytes && !socket.canReadLine() && socket.state() == QAbstractSocket::ConnectedState
           && !deadline.hasExpired()) {
        socket.write(chunk);
        sent += chunkBytes;
        // Holds back until at most four chunks wait in the socket. Without this the test would
        // pile up the whole body in its own memory, and the count of bytes sent would say nothing
        // about what the server took.
        while (socket.bytesToWrite() > 4 * chunk.size() && socket.state() == QAbstractSocket::ConnectedState
               && !deadline.hasExpired())
            socket.waitForBytesWritten(1000);
        // The highest figure is kept, because memory may be released again before the end. A
        // reading that fails gives -1 and changes nothing.
        peak = std::max(peak, residentKiB(server.pid()));
    }
    // If the server took everything, the closing chunk completes the request. A server that
    // buffers then answers, and the test fails on the checks below instead of waiting for its
    // deadline.
    if (sent >= bodyBytes && socket.state() == QAbstractSocket::ConnectedState)
        socket.write("0\r\n\r\n");
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(int(deadline.remainingTime()));
    // The readings are in KiB and the limit is in bytes. Growth below a single request's limit
    // leaves room for ordinary use of memory and still rules out that even one full body was held.
    QVERIFY2((peak - before) * 1024 < qint64(brellow::server::maxRequestBytes),
             qPrintable(QStringLiteral("the server grew by %1 KiB").arg(peak - before)));
    const QByteArray statusLine = socket.readLine();
    QVERIFY2(statusLine.startsWith("HTTP/1.1 411 "), statusLine.constData());
    // And it goes on serving.
    const auto res = clientFor(server)->Get("/settings/settings.xml");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
}

// Clients that send their headers a line at a time, for ever, are cut off at the request deadline
// and answered 408, and another client is answered although there are more of them than workers.
void ServerHttp::slowClientsAreCutOff()
{
    ServerProcess server;
    // With two workers, the six slow clients below are three times as many as can be served at
    // once. If each kept its worker, the ordinary request would never be answered.
    server.setOption("threads", "2");
    server.setOption("request-deadline-ms", "300");
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        slow.back()->connectToHost(QStringLiteral("127.0.0.1"), server.port());
        QVERIFY(slow.back()->waitForConnected(5000));
        // The headers are left open: the blank line that would end them is never sent.
        slow.back()->write("GET /settings/settings.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    // A header line every 50 ms: well inside any per-read timeout, never the end of the headers.
    QTimer trickle;
    trickle.setInterval(50);
    connect(&trickle, &QTimer::timeout, this, [&] {
        // Sockets that the server has closed are passed over, as writing to them would only raise
        // warnings.
        for (const auto& socket : slow)
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("X-Slow: still here\r\n");
    });
    trickle.start();

    // This client works in the event loop. A blocking call would stop the timer, the slow clients
    // would fall silent, and the test would measure an idle timeout instead of the request
    // deadline.
    QNetworkAccessManager network;
    // Owns the reply, which would otherwise stay with the manager. The relative address resolves
    // because the base URL ends in a slash.
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(server.baseUrl().resolved(QUrl("settings/settings.xml")))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);

    const auto allClosed = [&] {
        return std::all_of(slow.begin(), slow.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allClosed(), 20000);
    // What was received before the close can still be read from a closed socket, so the replies
    // are checked after all six have ended.
    for (const auto& socket : slow)
        QVERIFY2(socket->readAll().startsWith("HTTP/1.1 408 "), "a slow client was not answered 408");
}

// Large bodies read at the same time share a budget; one that does not fit is answered 503 from
// its headers, and fits again once the others are done.
void ServerHttp::bodiesShareAMemoryBudget()
{
    ServerProcess server;
    // Room for one body of 5 MiB but not for two, since together they need 10.
    server.setOption("body-memory-mib", "9");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string big(5u << 20, 'x');
    // Refused by the upload rules once read, so that no attempt stores anything.
    const auto attempt = [&] { return clientFor(server)->Post("/upload.php", logoForm("..", "x.jpg", jpeg + big)); };
    // With nothing else under way the body fits and is read, so the answer is the 403 of the
    // upload rules. Below, 403 therefore means "was read" and 503 "did not fit".
    auto res = attempt();
    QVERIFY(res);
    QCOMPARE(res->status, 403);

    // A body of 5 MiB announced and never sent holds its share while the server waits for it.
    QTcpSocket holder;
    holder.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QVERIFY(holder.waitForConnected(5000));
    holder.write("POST /upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=zz\r\n"
                 "Content-Length: " + QByteArray::number(5 << 20) + "\r\n\r\n--zz");
    QVERIFY(holder.waitForBytesWritten(5000));
    const QDeadlineTimer deadline(10000);
    // The server may not have seen the holder's headers yet, so the first tries can still get 403.
    // The loop repeats until the share is taken or ten seconds are over.
    do {
        res = attempt();
        QVERIFY(res);
    } while (res->status == 403 && !deadline.hasExpired());
    QCOMPARE(res->status, 503);
    QVERIFY(std::stoi(res->get_header_value("Retry-After")) > 0);

    // Closes at once and leaves the announced body unsent. The server has to give back the share
    // of a body it will never get.
    holder.abort();
    const QDeadlineTimer again(10000);
    // The close is noticed with some delay too, so 503 is accepted for a while before 403 has to
    // come back.
    do {
        res = attempt();
        QVERIFY(res);
    } while (res->status == 503 && !again.hasExpired());
    QCOMPARE(res->status, 403);
}

// Failed password checks from one address are limited, sign-ins and settings uploads together;
// past the limit even the right password is refused without a hash. Successful checks never count.
void ServerHttp::failedChecksLimitedPerAddress()
{
    ServerProcess server;
    server.setOption("failed-checks-per-address", "3");
    QVERIFY2(startWithAdmin(server), qPrintable(server.errorString()));
    const std::string email = "eve@shop.example";
    const std::string password = randomPassword().toStdString();
    const std::string admin = m_password.toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration(email, password)), std::string("Success"));

    auto client = clientFor(server);
    // Five sign-ins and one upload with right credentials are already twice the limit of three.
    // They would have used it up if successful checks counted.
    for (int i = 0; i < 5; ++i)
        QVERIFY(signIn(server, email, password).starts_with("[\"eve@shop.example---"));
    QCOMPARE(client->Post("/upload.php", settingsForm("<settings><paper/></settings>", "admin", admin))->status, 200);

    // Three failures of different kinds: a wrong password, an address without an account, and a
    // wrong administrator's password. Only if all of them count together is the limit reached
    // here.
    QCOMPARE(signIn(server, email, "wrong"), std::string(R"(["Error"])"));
    QCOMPARE(signIn(server, "nobody@shop.example", "wrong"), std::string(R"(["Error"])"));
    QCOMPARE(client->Post("/upload.php", settingsForm("<settings><paper/></settings>", "admin", admin + "x"))->status, 401);

    const auto before = uploadedFiles(server.dataDir());
    const httplib::Params right = {{"emailToCheck", email}, {"passToCheck", password}};
    // Both requests carry the right credentials and would be taken otherwise. The settings differ
    // from those stored, so an upload that went through in spite of its status would show in the
    // snapshot.
    for (const auto& res : {client->Post("/customerAuth.php" + cacheBust, right),
                            client->Post("/upload.php", settingsForm("<settings><a/></settings>", "admin", admin))}) {
        QVERIFY(res);
        QCOMPARE(res->status, 429);
        QVERIFY(std::stoi(res->get_header_value("Retry-After")) > 0);
    }
    QCOMPARE(uploadedFiles(server.dataDir()), before);
    // Every other request that checks an account's password is refused the same way.
    for (const char* path : {"/writeCompany.php", "/changeUserDetails.php", "/changeUser.php", "/changePass.php",
                             "/writeQuote.php", "/returnCustomersQuoteDatabase.php", "/emailer/newemailer.php",
                             "/emailer/newemailer2.php", "/emailer/orderEmailer.php"}) {
        // The form has nothing but credentials. That 429 comes back and not a complaint about
        // missing fields shows that the limit is looked at first.
        const auto res = client->Post(path + cacheBust, right);
        QVERIFY2(res, path);
        QVERIFY2(res->status == 429, qPrintable(QStringLiteral("%1: %2").arg(path).arg(res->status)));
    }
    // Other requests from the address go on.
    QCOMPARE(client->Get("/settings/settings.xml")->body, std::string("<settings><paper/></settings>"));
}

// The argon2id cost is a setting that cannot go below the least for passwords; hashes made at
// another cost keep verifying.
void ServerHttp::hashCostIsASetting()
{
    // Each value is one below the least that is taken; 19 and 2 work further down. The service has
    // to refuse to start and name the setting in its error, so that the operator can find it.
    for (const auto& [name, value] : {std::pair("hash-memory-mib", "18"), std::pair("hash-time-cost", "1")}) {
        ServerProcess low;
        low.setOption(name, value);
        QVERIFY(!low.start());
        QVERIFY2(low.errorString().contains(name), qPrintable(low.errorString()));
    }

    ServerProcess server;
    server.setOption("hash-memory-mib", "19");
    server.setOption("hash-time-cost", "2");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string password = randomPassword().toStdString();
    QCOMPARE(posted(server, "/writeCompany.php", registration("fay@shop.example", password)), std::string("Success"));
    // The files are read only after the process has ended, when nothing writes to them any more.
    server.stop();
    const auto stored = [&] {
        QByteArray bytes;
        // In write-ahead mode SQLite may keep committed data in the "-wal" file until it is moved
        // to the database, so both are searched. A file that is not there adds nothing.
        for (const char* suffix : {"", "-wal"}) {
            QFile file(QDir(server.dataDir()).filePath(QStringLiteral("brellow.sqlite") + suffix));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    };
    // The parameters are part of the stored hash. Memory is given there in KiB, so 19 MiB appear
    // as 19 * 1024 = 19456.
    QVERIFY(stored().contains("$argon2id$v=19$m=19456,t=2,p=1$"));

    server.setOption("hash-memory-mib", "24");
    server.setOption("hash-time-cost", "3");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // This account's hash was made at the lower cost. It can still be checked because the cost is
    // read from the hash and not from the current setting.
    QVERIFY(signIn(server, "fay@shop.example", password).starts_with("[\"fay@shop.example---"));
    QCOMPARE(posted(server, "/writeCompany.php", registration("gus@shop.example", password)), std::string("Success"));
    QVERIFY(signIn(server, "gus@shop.example", password).starts_with("[\"gus@shop.example---"));
    server.stop();
    // 24 * 1024 = 24576, from an account registered after the change. New hashes have to follow
    // the setting.
    QVERIFY(stored().contains("$argon2id$v=19$m=24576,t=3,p=1$"));
}

void ServerHttp::logoUploadsLimited_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::vector<LogoUpload>>("uploads");

    const std::string folder = identifier(1);
    // The third logo is refused because its folder already has two; the same logo is then taken in
    // another folder. The limit is for the folder and not for the client.
    QTest::newRow("logos per identifier")
        << "logos-per-id" << "2"
        << std::vector<LogoUpload>{{folder, identifier(11), 100, 200}, {folder, identifier(12), 100, 200},
                                   {folder, identifier(13), 100, 403}, {identifier(2), identifier(13), 100, 200}};
    // Three different folders, so only the number of uploads from the one address can explain the
    // third answer.
    QTest::newRow("uploads per address")
        << "logo-uploads-per-address" << "2"
        << std::vector<LogoUpload>{{identifier(1), identifier(11), 100, 200}, {identifier(2), identifier(12), 100, 200},
                                   {identifier(3), identifier(13), 100, 429}};
    // The first 600 KiB fit into 1 MiB, another 600 would make 1200 of 1024 and are refused, and
    // 300 more make 900 and fit. The last upload also shows that refused bytes are not added to
    // the total.
    QTest::newRow("bytes per address")
        << "logo-mib-per-address" << "1"
        << std::vector<LogoUpload>{{identifier(1), identifier(11), 600 << 10, 200},
                                   {identifier(2), identifier(12), 600 << 10, 429},
                                   {identifier(2), identifier(12), 300 << 10, 200}};
    QTest::newRow("free disk floor") << "min-free-mib" << "1000000000"
                                     << std::vector<LogoUpload>{{identifier(1), identifier(11), 100, 507}};
}

// Each logo limit refuses with its status and writes nothing; what was stored stays served.
void ServerHttp::logoUploadsLimited()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    QFETCH(std::vector<LogoUpload>, uploads);

    ServerProcess server;
    server.setOption(option, value);
    // Below the disk's floor nothing is written, the owner's registration included: the floor
    // comes only after it.
    QTemporaryDir room;
    // The service is told to take its figure for free space from this file, so the test can fill
    // and empty the disk by rewriting it.
    const QString freeBytes = room.filePath(QStringLiteral("free"));
    // Truncating matters: a shorter figure written over a longer one would leave old digits behind
    // it and give a much larger number. The result is false when the file cannot be written
    // completely.
    const auto setFree = [&freeBytes](const QByteArray& figure) {
        QFile file(freeBytes);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(figure) == figure.size();
    };
    // Far above even the largest floor in the rows, which is about 1.05e15 bytes, and still below
    // the largest signed 64-bit number, about 9.22e18.
    QVERIFY(setFree("9000000000000000000"));
    server.setOption(QStringLiteral("free-bytes-file"), freeBytes);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(registerLogoOwner(server));
    // Only this row lowers the free space, to exactly 1 MiB, and only after the account is stored.
    // The other rows keep plenty of room, so that their refusals have no second cause.
    if (option == QLatin1String("min-free-mib"))
        QVERIFY(setFree("1048576"));
    auto client = clientFor(server);
    std::vector<std::string> served;
    for (const LogoUpload& upload : uploads) {
        const std::string name = "LOGO-" + upload.logoId + ".jpg";
        const std::string content = jpeg + std::string(std::size_t(upload.bytes), 'x');
        const auto before = uploadedFiles(server.dataDir());
        const auto res = client->Post("/upload.php", logoForm(upload.folder, name, content));
        QVERIFY(res);
        QCOMPARE(res->status, upload.status);
        if (upload.status == 200) {
            // Kept until the end, so that later refusals are shown to leave earlier logos in
            // place.
            served.push_back("/" + upload.folder + "/" + name);
            continue;
        }
        QVERIFY(!res->body.empty());
        if (upload.status == 429)
            QVERIFY(std::stoi(res->get_header_value("Retry-After")) > 0);
        QCOMPARE(uploadedFiles(server.dataDir()), before);
    }
    for (const std::string& path : served)
        QCOMPARE(client->Get(path)->status, 200);
}

void ServerHttp::logoFolderBelongsToItsFirstAccount_data()
{
    QTest::addColumn<std::vector<OwnedUpload>>("uploads");
    using U = Uploader;
    // An anonymous upload is refused both while the folder has no owner and after it has one. The
    // owner's logo has the number of the first refused one, so that try can't have claimed the
    // name or the folder.
    QTest::newRow("anonymous, before and after the owner")
        << std::vector<OwnedUpload>{{U::Anonymous, 11, 401}, {U::Owner, 11, 200}, {U::Anonymous, 12, 401}};
    QTest::newRow("wrong password") << std::vector<OwnedUpload>{{U::Stranger, 11, 401}, {U::Owner, 11, 200}};
    // The other account is refused logo 12, which the owner then stores: a refused upload leaves
    // its name free.
    QTest::newRow("another account after the owner")
        << std::vector<OwnedUpload>{{U::Owner, 11, 200}, {U::Other, 12, 403}, {U::Owner, 12, 200}};
    // The roles swapped: the account that comes first owns the folder, whichever it is.
    QTest::newRow("the first upload makes the owner")
        << std::vector<OwnedUpload>{{U::Other, 11, 200}, {U::Owner, 12, 403}, {U::Other, 12, 200}};
    // As many as the folder may hold, all refused: the owner's next logo is still taken.
    std::vector<OwnedUpload> filling{{U::Owner, 11, 200}};
    // Identifiers 100 to 124, none of which the owner uses, so the owner's last upload can only
    // fail if the refused ones were counted against the folder.
    for (int i = 0; i < 25; ++i)
        filling.push_back({U::Other, 100 + i, 403});
    filling.push_back({U::Owner, 12, 200});
    QTest::newRow("25 uploads by another account") << filling;
}

// The identifier is public (every quote e-mail shows it): only the account that first uploaded
// into its folder adds logos there; anonymous and wrong credentials are refused as for any
// account request, and nothing of a refused upload is stored.
void ServerHttp::logoFolderBelongsToItsFirstAccount()
{
    QFETCH(std::vector<OwnedUpload>, uploads);
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(registerLogoOwner(server));
    const std::string other = "other@broker.example";
    QCOMPARE(posted(server, "/writeCompany.php", registration(other, "other's password")), std::string("Success"));
    auto client = clientFor(server);
    // The same folder for all uploads of the row, since its ownership is what is tested.
    const std::string folder = identifier(1);
    for (const OwnedUpload& upload : uploads) {
        const std::string name = "LOGO-" + identifier(upload.logo) + ".jpg";
        // Picks the form by who uploads. The switch has no default, so a compiler that checks
        // switches over enumerations can point out a new kind of uploader; the wrong-password case
        // leaves it and takes the return below.
        const auto form = [&] {
            switch (upload.who) {
            case Uploader::Owner: return logoForm(folder, name, jpeg);
            case Uploader::Other: return logoForm(folder, name, jpeg, other, "other's password");
            case Uploader::Anonymous: return logoForm(folder, name, jpeg, "");
            case Uploader::Stranger: break;
            }
            return logoForm(folder, name, jpeg, logoOwner, "a guess");
        }();
        const auto before = uploadedFiles(server.dataDir());
        const auto res = client->Post("/upload.php", form);
        QVERIFY(res);
        QCOMPARE(res->status, upload.status);
        // After a refusal the request only has to be answered. What it finds is not compared,
        // because the snapshot says whether something was stored.
        const auto served = client->Get("/" + folder + "/" + name);
        QVERIFY(served);
        if (upload.status == 200) {
            QCOMPARE(served->body, jpeg);
        } else {
            QCOMPARE(uploadedFiles(server.dataDir()), before);
        }
    }
}

void ServerHttp::ownAndNonMailboxAddressesRefused_data()
{
    QTest::addColumn<std::string>("address");
    QTest::newRow("header injection") << std::string("a@b.example\r\nBcc: x@y.example");
    // A bare line feed without a carriage return. The check has to catch this too and not only the
    // full line ending of the row above.
    QTest::newRow("line feed") << std::string("a@b.example\nBcc: x@y.example");
    QTest::newRow("two mailboxes") << std::string("a@b.example, c@d.example");
    QTest::newRow("display name") << std::string("Ann <ann@b.example>");
    QTest::newRow("no domain") << std::string("ann@");
    QTest::newRow("support, cased and padded") << std::string("Support@Shop.Invalid ");
    QTest::newRow("support in capitals") << std::string(" SUPPORT@SHOP.INVALID");
    QTest::newRow("support with a tab") << std::string("support@shop.invalid\t");
    // A part behind "+" in the local name still counts as the support address, since such mail
    // commonly reaches the same mailbox.
    QTest::newRow("support with a tag") << std::string("support+ann@shop.invalid");
    QTest::newRow("estimating desk") << std::string("Estimating@Shop.Invalid");
    // Matches the shop-sender option set in the test except for its case. It belongs to the
    // service only because of that setting.
    QTest::newRow("shop sender") << std::string("Quotes@Shop.Example");
}

// Neither a registration nor a change of address takes an address that is not one plain mailbox,
// or one of the service's own (support, estimating, the shop sender) in any case or spacing.
void ServerHttp::ownAndNonMailboxAddressesRefused()
{
    QFETCH(std::string, address);
    const std::string kim = "kim@broker.example";
    const std::string password = "kim's password";
    // The first row starts the server and registers the one account; the rows after it find it
    // running. The option has to be set before the start.
    if (!m_own.isRunning()) {
        m_own.setOption("shop-sender", "quotes@shop.example");
        QVERIFY2(m_own.start(), qPrintable(m_own.errorString()));
        QCOMPARE(posted(m_own, "/writeCompany.php", registration(kim, password)), std::string("Success"));
    }
    const std::string refusal = posted(m_own, "/writeCompany.php", registration(address, password));
    // Which of the two words comes back depends on the rule the address breaks, so both are
    // accepted. "Exists" is not, as it would make the address look like someone's account.
    QVERIFY2(refusal == "Invalid" || refusal == "NoMailbox", refusal.c_str());
    QCOMPARE(signIn(m_own, address, password), std::string(R"(["Error"])"));

    const auto moved = answer(m_own, "/changeUser.php", signedFor(kim, password, {{"Old", kim}, {"New", address}}));
    // The change of address is refused with 400 in every row, whatever rule was broken, and the
    // account goes on signing in with its old address.
    QCOMPARE(moved.first, 400);
    QVERIFY(signIn(m_own, kim, password).starts_with("[\"kim@broker.example---"));
    QCOMPARE(signIn(m_own, address, password), std::string(R"(["Error"])"));
}

// Registrations from one client address are limited per hour, answered or refused alike (so the
// answers cannot be used to probe which addresses have accounts); another client is not held up.
void ServerHttp::registrationsLimitedPerAddress()
{
    ServerProcess server;
    server.setOption("registrations-per-address", "10");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (int i = 0; i < 10; ++i) {
        // Fresh addresses and probes of a known one count the same.
        const std::string email = i % 2 ? "probe@broker.example" : "fresh" + std::to_string(i) + "@broker.example";
        const std::string answer = posted(server, "/writeCompany.php", registration(email, "password"));
        QVERIFY2(answer == "Success" || answer == "Exists", answer.c_str());
    }
    const auto refused = clientFor(server)->Post("/writeCompany.php" + cacheBust,
                                                 registration("eleventh@broker.example", "password"));
    QVERIFY(refused);
    QCOMPARE(refused->status, 429);
    QVERIFY(std::stoi(refused->get_header_value("Retry-After")) > 0);
    // The ["Error"] shows that the refused registration stored no account. It also shows that
    // sign-ins are still judged, since a limited one would give "<failed>".
    QCOMPARE(signIn(server, "eleventh@broker.example", "password"), std::string(R"(["Error"])"));
    // The refused address's sign-ins and other requests are not limited by it.
    QVERIFY(signIn(server, "probe@broker.example", "password").starts_with("[\"probe@broker.example---"));

    // The very registration refused above, from another local address. It is taken, so the count
    // belongs to the client and not to the address being registered.
    const auto elsewhere = postFrom(QStringLiteral("127.0.0.2"), server.port(), "/writeCompany.php",
                                    registration("eleventh@broker.example", "password"));
    QCOMPARE(elsewhere.first, 200);
    QVERIFY(signIn(server, "eleventh@broker.example", "password").starts_with("[\"eleventh@broker.example---"));
}

// The link mailed at registration verifies the address once; after a change of address the old
// link proves nothing and the new address gets its own; a made-up token is not known.
void ServerHttp::verificationLinkWorksOnceForItsAddress()
{
    ServerProcess server;
    // An address the test server does not listen on, with a path in front. The mailed link has to
    // show it, so a link made from the incoming request would be recognised.
    server.setOption("public-url", "http://127.0.0.1:1/shop");
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string lee = "Lee@Broker.example";
    const std::string password = "lee's password";
    const QString leeText = QString::fromStdString(lee);
    QCOMPARE(posted(server, "/writeCompany.php", registration(lee, password)), std::string("Success"));
    const QString first = brellow::test::verificationMessage(server, leeText);
    QVERIFY(!first.isEmpty());
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const brellow::test::MailFile mail = brellow::test::readMailFile(file.readAll());
    QCOMPARE(mail.header("from"), QByteArray("support@shop.invalid"));
    QVERIFY(mail.header("cc").isEmpty());
    // The link is made from the public address setting, whatever address the request came to.
    QUrl firstLink = brellow::test::linkIn(first);
    QCOMPARE(firstLink.toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:1/shop/verify"));
    // Turns a mailed link into one that reaches the test server by replacing port and path. The
    // query with the token stays as it was mailed. It takes the port anew on each call.
    const auto here = [&server](QUrl link) {
        link.setPort(server.port());
        link.setPath(QStringLiteral("/verify"));
        return link;
    };
    // The token is kept only as its hash, and never logged.
    const QByteArray token = firstLink.query().mid(6).toUtf8();
    QCOMPARE(token.size(), 64);
    server.stop();
    QFile database(QDir(server.dataDir()).filePath("brellow.sqlite"));
    QVERIFY(database.open(QIODevice::ReadOnly));
    QVERIFY(!database.readAll().contains(token));
    QVERIFY(!server.log().contains(token));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    // Asking again (a change to the same address) mails a new link; the first is void.
    const auto sameAgain = signedFor(lee, password, {{"Old", lee}, {"New", lee}});
    // Both fields name the address the account already has. Because it is not verified yet, this
    // asks for a new link.
    QCOMPARE(answer(server, "/changeUser.php", sameAgain).first, 200);
    const QString second = brellow::test::verificationMessage(server, leeText);
    QVERIFY(second != first);
    // The link was never opened, so 404 can only mean that the newer one has taken its place.
    QCOMPARE(brellow::test::openLink(here(firstLink)), 404);
    const QUrl secondLink = here(brellow::test::linkIn(second));
    // The first opening verifies the address and uses up the token; the second one finds nothing.
    QCOMPARE(brellow::test::openLink(secondLink), 200);
    QCOMPARE(brellow::test::openLink(secondLink), 404);
    // One of the right length, one that looks like a path, and an empty one. None may match, the
    // empty one in particular not an account without a pending link.
    for (const QString& madeUp : {QString(64, QChar('a')), QStringLiteral("../../x"), QString()}) {
        QUrl link = secondLink;
        link.setQuery("token=" + madeUp);
        QCOMPARE(brellow::test::openLink(link), 404);
    }
    // A verified address asked for again stays verified, and nothing is mailed.
    const QStringList outbox = QDir(QDir(server.dataDir()).filePath("outbox")).entryList(QDir::Files);
    QCOMPARE(answer(server, "/changeUser.php", sameAgain).first, 200);
    // The list of files is the same before and after, so the request was answered 200 without a
    // new message.
    QCOMPARE(QDir(QDir(server.dataDir()).filePath("outbox")).entryList(QDir::Files), outbox);

    // A new address gets its own link.
    const std::string moved = "lee@print.example";
    QCOMPARE(answer(server, "/changeUser.php", signedFor(lee, password, {{"Old", lee}, {"New", moved}})).first, 200);
    // Finds the message to the new address, takes the link from it and points it at the test
    // server. That it works shows that verifying the old address did not settle the matter for the
    // new one.
    const QUrl movedLink = here(brellow::test::linkIn(brellow::test::verificationMessage(server, QString::fromStdString(moved))));
    QCOMPARE(brellow::test::openLink(movedLink), 200);
}

// A killed server leaves temporary upload files and may find its folder opened up; the next start
// removes the first and closes the second.
void ServerHttp::fullDiskRefusesEveryWrite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("form");  // 0: registration, 1: account request, 2: settings upload
    QTest::addColumn<QString>("next");  // the account request's New
    // /writeCompany.php appears with form 0 and form 1, because the same path makes an account
    // when a password comes with it and changes the signed-in one otherwise.
    QTest::newRow("registration") << "/writeCompany.php" << 0 << "";
    QTest::newRow("company details") << "/writeCompany.php" << 1 << "";
    QTest::newRow("account details") << "/changeUserDetails.php" << 1 << "";
    QTest::newRow("address change") << "/changeUser.php" << 1 << "ann.new@broker.example";
    QTest::newRow("password change") << "/changePass.php" << 1 << "new password 1";
    QTest::newRow("quote record") << "/writeQuote.php" << 1 << "";
    QTest::newRow("settings upload") << "/upload.php" << 2 << "";
    QTest::newRow("secondary settings upload") << "/mirror/upload.php" << 2 << "";
}

// Below the disk's floor (the free space read from a file here) each write is told as such, 507,
// and nothing is stored; with room again the same request is taken.
void ServerHttp::fullDiskRefusesEveryWrite()
{
    QFETCH(QString, path);
    QFETCH(int, form);
    QFETCH(QString, next);
    QTemporaryDir figures;
    const QString freeBytes = figures.filePath(QStringLiteral("free"));
    const auto setFree = [&freeBytes](const QByteArray& figure) {
        QFile file(freeBytes);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(figure) == figure.size();
    };
    QVERIFY(setFree("10000000000"));
    ServerProcess server;
    // A floor of 1 MiB, against which the figures written to the file below are measured.
    server.setOption(QStringLiteral("min-free-mib"), QStringLiteral("1"));
    server.setOption(QStringLiteral("free-bytes-file"), freeBytes);
    QVERIFY2(startWithAdmin(server), qPrintable(server.errorString()));
    const std::string email = "ann@broker.example";
    const std::string password = "right password";
    QCOMPARE(clientFor(server)->Post("/writeCompany.php" + cacheBust, registration(email, password))->body,
             "Success");
    // The settings already served are sent back in the upload rows, so the content is known to be
    // acceptable and only the space can be the reason for a refusal.
    const auto settings = clientFor(server)->Get("/settings/settings.xml");
    QVERIFY(settings);

    // Sends the row's request, the same both times. The upload is recognised by form 2, the
    // registration by form 0.
    const auto send = [&] {
        const auto client = clientFor(server);
        const std::string target = path.toStdString() + cacheBust;
        if (form == 2)
            return client->Post(target, settingsForm(settings->body, "admin", m_password.toStdString()));
        if (form == 0)
            return client->Post(target, registration("bob@broker.example", password));
        // One form with the fields of all the account requests together: Company for the details,
        // Old and New for the address, User and New for the password, QuotedPrice for the quote.
        // Each path finds its own among them.
        return client->Post(target, httplib::Params{{"emailToCheck", email}, {"passToCheck", password},
                                                    {"User", email}, {"Old", email}, {"New", next.toStdString()},
                                                    {"Company", "Else & Co"}, {"QuotedPrice", "217"}});
    };
    // 4096 bytes above the floor of 1048576, and 507 is still expected: it is not enough for the
    // figure itself to pass the floor, the write has to fit above it.
    QVERIFY(setFree(QByteArray::number((1 << 20) + 4096)));
    const auto full = send();
    QVERIFY(full);
    QCOMPARE(full->status, 507);
    QCOMPARE(full->body, "The service is short of disk space");

    QVERIFY(setFree("10000000000"));
    const auto room = send();
    QVERIFY(room);
    // The request is signed with the original address and password. That it is taken now shows
    // that the refused one had not changed either of them.
    QCOMPARE(room->status, 200);
}

void ServerHttp::startTidiesDataFolder()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string logo = "LOGO-" + logoId + ".jpg";
    QVERIFY(registerLogoOwner(server));
    QCOMPARE(clientFor(server)->Post("/upload.php", logoForm(logoId, logo, jpeg))->status, 200);
    // The leftovers are planted while nothing runs, as a process that was killed would have left
    // them; clearing them is the work of the next start.
    server.stop();

    const QDir data(server.dataDir());
    // One in the settings folder, one directly in the secondary area and one in a logo's folder,
    // so the search has to cover both areas and go below their top level.
    const QStringList leftovers = {"files/settings/.incoming-Ab12Cd", "mirror/.incoming-x1y2z3",
                                   QString::fromStdString("files/" + logoId + "/.incoming-QwErTy")};
    for (const QString& path : leftovers) {
        QFile file(data.filePath(path));
        // The folder may not exist yet, as nothing was uploaded to the secondary area. For one
        // that exists the call succeeds without doing anything.
        QVERIFY(data.mkpath(QFileInfo(file).path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a file");
    }
    const QString database = data.filePath("brellow.sqlite");
    // Opens the folder and the database to other users, so the modes found at the end must have
    // been set by the start and can't be left over from before.
    QVERIFY(::chmod(QFile::encodeName(data.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(database).constData(), 0644) == 0);

    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (const QString& path : leftovers)
        QVERIFY2(!QFile::exists(data.filePath(path)), qPrintable(path));
    // The cleaning must take the leftovers only: a finished logo beside one of them and the
    // settings have to survive it.
    QVERIFY(QFile::exists(data.filePath(QString::fromStdString("files/" + logoId + "/" + logo))));
    QVERIFY(QFile::exists(data.filePath("files/settings/settings.xml")));
    QCOMPARE(modeOf(data.path()), 0700);
    QCOMPARE(modeOf(database), 0600);
}

// The log's size column is the size of the body as served, also when it is sent compressed.
void ServerHttp::logShowsTheBodySizeBeforeCompression()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QFile settings(QDir(server.dataDir()).filePath("files/settings/settings.xml"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The size of the file on disk, which is what the service serves when nothing is compressed.
    const QByteArray size = QByteArray::number(settings.size());

    auto client = clientFor(server);
    // Keeps the client from unpacking the reply. Otherwise the size compared below would be that
    // of the original, and the test could not tell that anything was compressed.
    client->set_decompress(false);
    const auto res = client->Get("/settings/settings.xml", {{"Accept-Encoding", "gzip"}});
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Encoding")), QStringLiteral("gzip"));
    QVERIFY(res->body.size() < std::size_t(settings.size()));
    // The line may be written after the client already has its reply, so it is waited for without
    // its size. The size is checked once the line is there, so a wrong figure fails at once and
    // prints the log.
    QTRY_VERIFY_WITH_TIMEOUT(server.log().contains("GET /settings/settings.xml 200 "), 10000);
    QVERIFY2(server.log().contains("GET /settings/settings.xml 200 " + size + "\n"), server.log().constData());
}

void ServerHttp::repliesCompressedWhereWorthIt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("acceptEncoding");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("settings, as the app asks") << "/settings/settings.xml" << "gzip, deflate, br" << "gzip";
    QTest::newRow("settings, brotli only") << "/settings/settings.xml" << "br" << "";
    // The name gzip is in the header, but a quality of 0 means that the client refuses it. Looking
    // for the word alone would get this wrong.
    QTest::newRow("settings, gzip refused") << "/settings/settings.xml" << "gzip;q=0, br" << "";
    QTest::newRow("settings, nothing asked") << "/settings/settings.xml" << "" << "";
    QTest::newRow("a notice: too small to gain") << "/readNotification.php" << "gzip, deflate, br" << "";
    // A PNG is compressed already, and packing it again would cost time for nothing.
    QTest::newRow("an image") << "/logo/brellow.png" << "gzip, deflate, br" << "";
}

// Compressed with gzip (fast) where the client takes it and it pays, never with brotli (at its
// slowest quality it cost 7-10 ms for the settings file); the body unchanged once decoded.
void ServerHttp::repliesCompressedWhereWorthIt()
{
    QFETCH(QString, path);
    QFETCH(QString, acceptEncoding);
    QFETCH(QString, encoding);
    auto client = clientFor(m_shared);
    // The reference for both branches below, fetched without naming an encoding.
    const auto plain = client->Get(path.toStdString());
    QVERIFY(plain);
    QCOMPARE(plain->status, 200);
    QCOMPARE(QString::fromStdString(plain->get_header_value("Content-Encoding")), QString());
    const httplib::Headers headers = {{"Accept-Encoding", acceptEncoding.toStdString()}};
    client->set_decompress(false);
    const auto raw = client->Get(path.toStdString(), headers);
    QVERIFY(raw);
    QCOMPARE(QString::fromStdString(raw->get_header_value("Content-Encoding")), encoding);
    // Where no compression is expected, the raw body has to be the plain one, and the comparison
    // of sizes below does not apply.
    if (encoding.isEmpty()) {
        QCOMPARE(raw->body, plain->body);
        return;
    }
    QVERIFY(raw->body.size() < plain->body.size());
    // Asks again with the same header and lets the client unpack, so the whole way there and back
    // is compared with the plain body.
    client->set_decompress(true);
    const auto decoded = client->Get(path.toStdString(), headers);
    QVERIFY(decoded);
    QCOMPARE(decoded->body, plain->body);
}

// The listing goes out in chunks as the quotes are read, with or without compression, and reads
// as the whole listing would, for records of awkward values.
void ServerHttp::listingWrittenAsItIsRead()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string ann = "ann@broker.example";
    const std::string password = "listing password";
    QCOMPARE(posted(server, "/writeCompany.php", registration(ann, password)), "Success");
    // Values that contain the listing's own separators or pieces of them, characters that JSON
    // escapes, text beyond ASCII and an empty one. If the service joined or cut records carelessly
    // at the edge of a chunk, one of these would show it.
    const std::vector<std::string> awkward = {"-~-~", "a\\\"/b", "Grüße 😀", "x---y~~~z", "", "\n-\t", "[\"]", "-"};
    std::vector<brellow::server::StoredQuote> stored;
    for (std::size_t n = 0; n < 6; ++n) {
        httplib::Params form;
        brellow::server::StoredQuote quote;
        for (std::size_t i = 0; i < brellow::server::quoteFieldNames.size(); ++i) {
            // The start moves by one with each record, and the field's index is added behind the
            // value, so no two fields of a record are equal: record 1 has "x---y~~~z2" in field 2.
            // The same text goes into the request and into the record kept for the comparison.
            quote.record[i] = awkward[(n + i) % awkward.size()] + std::to_string(i);
            form.emplace(std::string(brellow::server::quoteFieldNames[i]), quote.record[i]);
        }
        const auto [status, number] = answer(server, "/writeQuote.php", signedFor(ann, password, form));
        QCOMPARE(status, 200);
        // The number comes from the service's answer and belongs in the listing, so the expected
        // text can't be built before the quotes are stored.
        quote.number = std::stoll(number);
        stored.push_back(quote);
    }
    // The whole listing made in one piece by the same rules. The test compares the way it is sent
    // with this, byte for byte.
    const std::string expected = brellow::server::quoteListing(stored);
    const httplib::Params credentials = signedFor(ann, password, {});
    for (const char* acceptEncoding : {"", "gzip, deflate, br"}) {
        auto client = clientFor(server);
        client->set_decompress(false);
        const httplib::Headers headers = {{"Accept-Encoding", acceptEncoding}};
        const auto raw = client->Post("/returnCustomersQuoteDatabase.php" + cacheBust, headers, credentials);
        QVERIFY(raw);
        QCOMPARE(raw->status, 200);
        // Chunked transfer means that the service did not know the length beforehand, as it has to
        // be when the quotes are read while the reply is being written.
        QCOMPARE(raw->get_header_value("Transfer-Encoding"), "chunked");
        QCOMPARE(raw->get_header_value("Content-Type"), "application/json");
        QCOMPARE(raw->get_header_value("Content-Encoding"), std::string(*acceptEncoding ? "gzip" : ""));
        client->set_decompress(true);
        // The same request a second time, unpacked by the client where needed. The raw reply above
        // is used for its headers only.
        const auto read = client->Post("/returnCustomersQuoteDatabase.php" + cacheBust, headers, credentials);
        QVERIFY(read);
        QCOMPARE(read->body, expected);
    }
    // The log gives the listing's size before compression.
    QTRY_VERIFY_WITH_TIMEOUT(server.log().count("POST /returnCustomersQuoteDatabase.php 200 ") == 4, 10000);
    // Two encodings with two requests each make the four lines waited for above. The size is that
    // of the listing before packing, so it can be compared with the expected text.
    QVERIFY2(server.log().contains("POST /returnCustomersQuoteDatabase.php 200 "
                                   + QByteArray::number(qsizetype(expected.size())) + "\n"),
             server.log().constData());
}

void ServerHttp::quotesLimitedPerDay()
{
    ServerProcess server;
    server.setOption(QStringLiteral("quotes-per-day"), QStringLiteral("2"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const std::string ann = "ann@broker.example";
    const std::string bob = "bob@broker.example";
    const std::string password = "limit password";
    QCOMPARE(posted(server, "/writeCompany.php", registration(ann, password)), "Success");
    QCOMPARE(posted(server, "/writeCompany.php", registration(bob, password)), "Success");
    const httplib::Params quote = {{"ProjectType", "Flat Sheet"}, {"BrokersCustomerEmail", "cust@client.example"}};
    for (int n = 0; n < 2; ++n)
        QCOMPARE(answer(server, "/writeQuote.php", signedFor(ann, password, quote)).first, 200);
    // Sent through a client of its own because the Retry-After header is needed, which answer does
    // not return.
    const auto refused = clientFor(server)->Post("/writeQuote.php" + cacheBust, signedFor(ann, password, quote));
    QVERIFY(refused);
    QCOMPARE(refused->status, 429);
    QVERIFY(std::stoi(refused->get_header_value("Retry-After")) > 0);
    // Another broker's day is its own.
    QCOMPARE(answer(server, "/writeQuote.php", signedFor(bob, password, quote)).first, 200);
    const std::string listing = posted(server, "/returnCustomersQuoteDatabase.php", signedFor(ann, password, {}));
    // Each record in the listing ends with this separator, so two of them mean two quotes: the
    // refused third one was not stored.
    QCOMPARE(QString::fromStdString(listing).count(QStringLiteral("~~~")), 2);
}

// One address cannot hold every worker: past its connections it is answered 503 at once, while
// another address is served and the address is again once one of its connections ends.
void ServerHttp::connectionsLimitedPerAddress()
{
    ServerProcess server;
    server.setOption(QStringLiteral("connections-per-address"), QStringLiteral("2"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // There is no "Connection: close", so under HTTP/1.1 the connection stays open after the reply
    // and goes on counting against its address.
    const QByteArray request = "GET /readNotification.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Only begins to connect; statusOn waits for it. Binding first chooses the address that the
    // service sees.
    const auto connected = [&](const char* from) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(QString::fromLatin1(from)));
        socket->connectToHost(QStringLiteral("127.0.0.1"), server.port());
        return socket;
    };
    // The status of one request on the socket; 0 when no reply came.
    const auto statusOn = [&](QTcpSocket& socket) {
        if (socket.state() != QAbstractSocket::ConnectedState && !socket.waitForConnected(5000))
            return 0;
        socket.write(request);
        const QDeadlineTimer deadline(10000);
        while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForReadyRead(int(deadline.remainingTime()));
        const QList<QByteArray> words = socket.readLine().split(' ');
        // Throws away the rest of the reply, so that bytes of this one could not be taken for the
        // status of a later request on the same socket.
        socket.readAll();
        return words.size() >= 2 ? words[1].toInt() : 0;
    };
    // Two kept-alive connections, each answered once, stay open.
    auto first = connected("127.0.0.1");
    auto second = connected("127.0.0.1");
    QCOMPARE(statusOn(*first), 200);
    QCOMPARE(statusOn(*second), 200);
    // The two earlier connections are idle but open, and that is enough to fill the limit. The
    // answer is a proper 503 and not just a closed connection.
    auto third = connected("127.0.0.1");
    QCOMPARE(statusOn(*third), 503);
    auto other = connected("127.0.0.2");
    QCOMPARE(statusOn(*other), 200);
    // Ends one of the two. The service notices this a little later, which is why the next line
    // tries repeatedly.
    first->disconnectFromHost();
    first.reset();
    // The expression is evaluated anew on each try, so each one opens a connection of its own. The
    // socket is a temporary and is closed at the end of that try, which keeps failed tries from
    // adding up to the limit themselves.
    QTRY_COMPARE_WITH_TIMEOUT(statusOn(*connected("127.0.0.1")), 200, 10000);
}

// Runs the tests with an event loop but without a display, which timers, sockets and the network
// client here are content with. The moc file is included at the end because the class is declared
// in this source file and not in a header.
QTEST_GUILESS_MAIN(ServerHttp)
#include "tst_serverhttp.moc"
