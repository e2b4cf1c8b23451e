// Which uploads the stand-in service takes, and where it puts them.
#include "passwordhash.h"
#include "uploadrules.h"

#include <QtTest>
#include <optional>
#include <string>
#include <vector>

using namespace brellow::server;

namespace {

// Builds upload forms, hands them to the service's upload rules and compares the whole verdict:
// status, kind, folder and file name. Two builders make a good settings form and a logo form, and
// small helpers return a copy with one thing altered, so a refused row differs from an accepted
// one in little but the point it tests. The administrator's password is hashed once before the
// tests and that hash is shared by the rows that have an administrator. No server runs and no file
// is written; the rules are called directly.
struct Part
{
    std::string name;
    // Empty for a plain field. Filedata with an empty file name is refused as an incomplete form.
    std::string fileName;
    std::string content;
};
using Form = std::vector<Part>;

// Capital hexadecimal digits in groups of 8, 4, 4, 4 and 12; the same identifier in lower case is
// refused both as a folder and in a file name.
const std::string logoId = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
const std::string otherId = "FFFFFFFF-0000-1111-2222-333333333333";
// The opening bytes of a JPEG and four letters more, not a whole picture. That it is accepted
// shows that the rules do not decode the image.
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF";
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR";
const std::string adminUser = "admin";
// The inner space matters to the wrong-password row, which adds one at the end and must fail.
const std::string rightPass = "correct horse";

const std::string readable = "<settings><paper/></settings>";

// A user or password of nullopt leaves the field out of the form, whereas an empty string sends
// the field with nothing in it. Both are refused with 401, but they are different forms.
Form settingsForm(std::string content = readable, std::optional<std::string> user = adminUser,
                  std::optional<std::string> pass = rightPass)
{
    Form form = {{"Directory", "", "settings"}, {"Filedata", "settings.xml", std::move(content)}};
    if (user)
        form.push_back({"adminUser", "", *user});
    if (pass)
        form.push_back({"adminPass", "", *pass});
    return form;
}

Form logoForm(const std::string& directory, const std::string& fileName, const std::string& content = jpeg)
{
    return {{"Directory", "", directory}, {"todayDate", "", "Thu Jan 1 2026"}, {"Filedata", fileName, content}};
}

// Takes the form by value, so the caller's form is unchanged and calls can be nested.
Form withFileName(Form form, const std::string& fileName)
{
    for (Part& part : form)
        if (part.name == "Filedata")
            part.fileName = fileName;
    return form;
}

Form withDirectory(Form form, const std::string& directory)
{
    for (Part& part : form)
        if (part.name == "Directory")
            part.content = directory;
    return form;
}

// Removes each part of that name; a name that does not occur leaves the form as it was.
Form without(Form form, const std::string& name)
{
    std::erase_if(form, [&](const Part& part) { return part.name == name; });
    return form;
}

}  // namespace

// Needed for Form and UploadKind to be used as columns of a test table, and it has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(UploadKind)

class UploadRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void identifiers_data();
    void identifiers();
    void uploads_data();
    void uploads();

private:
    // Written once by initTestCase and read by the upload rows, since hashing a password for each
    // row would be slow.
    std::string m_hash;
};

// Qt Test runs this before the other tests, and a failure here skips them, so no upload row meets
// an empty hash.
void UploadRules::initTestCase()
{
    const auto hash = hashPassword(rightPass);
    QVERIFY(hash);
    // The prefix names the algorithm within the encoded hash; the next check makes sure the
    // password itself does not appear in it.
    QVERIFY(hash->starts_with("$argon2id$"));
    QVERIFY(hash->find(rightPass) == std::string::npos);
    m_hash = *hash;
}

// Each invalid text breaks the pattern in its own way, so that a check of length alone, or of
// characters alone, would let some of them through.
void UploadRules::identifiers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("well formed") << QString::fromStdString(logoId) << true;
    QTest::newRow("all digits") << "01234567-8901-2345-6789-012345678901" << true;
    QTest::newRow("lower case") << "0a1b2c3d-4e5f-6789-abcd-ef0123456789" << false;
    // A single small d among capitals is enough to refuse, so the case must be checked for each
    // digit.
    QTest::newRow("one lower-case digit") << "0A1B2C3D-4E5F-6789-ABCd-EF0123456789" << false;
    QTest::newRow("not hexadecimal") << "0A1B2C3G-4E5F-6789-ABCD-EF0123456789" << false;
    // Still 36 characters, all of them allowed, but the first hyphen comes after 7 digits instead
    // of 8.
    QTest::newRow("groups shifted") << "0A1B2C3-D4E5F-6789-ABCD-EF0123456789" << false;
    QTest::newRow("no hyphens") << "0A1B2C3D04E5F06789ABCD0EF0123456789" << false;
    QTest::newRow("one short") << "0A1B2C3D-4E5F-6789-ABCD-EF012345678" << false;
    QTest::newRow("one long") << "0A1B2C3D-4E5F-6789-ABCD-EF01234567890" << false;
    QTest::newRow("braces") << "{0A1B2C3D-4E5F-6789-ABCD-EF012345678}" << false;
    // An accepted identifier becomes the logo's folder name, so a step to the parent folder must
    // not pass as one.
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("empty") << "" << false;
}

void UploadRules::identifiers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isIdentifier(text.toStdString()), valid);
}

void UploadRules::uploads_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<bool>("adminConfigured");
    QTest::addColumn<int>("status");
    QTest::addColumn<UploadKind>("kind");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");

    const QString id = QString::fromStdString(logoId);
    const QString logoName = "LOGO-" + id + ".jpg";
    const std::string logoFile = "LOGO-" + logoId + ".jpg";
    const std::string lowerId = "0a1b2c3d-4e5f-6789-abcd-ef0123456789";
    // A refusal must leave kind, folder and file name empty besides giving its status. An
    // administrator is configured unless the row says otherwise, so a missing one is not what
    // refuses the form.
    const auto refused = [](const char* name, const Form& form, int status, bool admin = true) {
        QTest::newRow(name) << form << admin << status << UploadKind::None << QString() << QString();
    };

    // Accepted.
    QTest::newRow("settings") << settingsForm() << true << 200 << UploadKind::Settings << "settings"
                              << "settings.xml";
    // Spaces after the root element are allowed in XML, so the padded file stays readable and its
    // size alone is tested. The row with maxSettingsBytes + 1 is its counterpart.
    QTest::newRow("settings at the size limit")
        << settingsForm(readable + std::string(maxSettingsBytes - readable.size(), ' ')) << true << 200 << UploadKind::Settings << "settings"
        << "settings.xml";
    QTest::newRow("jpeg logo") << logoForm(logoId, logoFile) << true << 200 << UploadKind::Logo << id << logoName;
    // A PNG is accepted under the .jpg name: the content decides the type and the name has one
    // fixed form.
    QTest::newRow("png logo") << logoForm(logoId, logoFile, png) << true << 200 << UploadKind::Logo << id << logoName;
    // Folder and file name must each hold a valid identifier but need not hold the same one; the
    // verdict keeps both as sent.
    QTest::newRow("logo named for another identifier") << logoForm(otherId, logoFile) << true << 200 << UploadKind::Logo
                                                       << QString::fromStdString(otherId) << logoName;
    // Passes with neither an administrator nor the todayDate field, so neither may become a
    // condition for logos.
    QTest::newRow("logo needs no administrator")
        << without(logoForm(logoId, logoFile), "todayDate") << false << 200 << UploadKind::Logo << id << logoName;
    QTest::newRow("logo at the size limit")
        << logoForm(logoId, logoFile, jpeg + std::string(maxLogoBytes - jpeg.size(), 'x')) << true << 200
        << UploadKind::Logo << id << logoName;

    // Incomplete forms.
    refused("no Directory", without(settingsForm(), "Directory"), 400);
    refused("no Filedata", without(settingsForm(), "Filedata"), 400);
    refused("Filedata without a file name", withFileName(settingsForm(), ""), 400);
    Form twoFolders = logoForm(logoId, logoFile);
    // Either folder would be accepted alone. Two are refused, so that the outcome does not depend
    // on which one is read first.
    twoFolders.push_back({"Directory", "", "settings"});
    refused("two Directory fields", twoFolders, 400);

    // Folders.
    refused("other folder", withDirectory(settingsForm(), "uploads"), 403);
    refused("parent folder", withDirectory(settingsForm(), ".."), 403);
    // The path ends in the right folder, yet is refused: the value is compared as text and not
    // resolved.
    refused("path into settings", withDirectory(settingsForm(), "../settings"), 403);
    refused("nested folder", withDirectory(settingsForm(), "settings/sub"), 403);
    refused("absolute folder", withDirectory(settingsForm(), "/etc"), 403);
    refused("empty folder", withDirectory(settingsForm(), ""), 403);
    refused("folder of a different case", withDirectory(settingsForm(), "Settings"), 403);
    refused("lower-case identifier folder", logoForm(lowerId, logoFile), 403);

    // File names.
    refused("other settings name", withFileName(settingsForm(), "other.xml"), 403);
    refused("settings name with a path", withFileName(settingsForm(), "../settings.xml"), 403);
    refused("settings name with a slash", withFileName(settingsForm(), "x/settings.xml"), 403);
    // A good logo name in the wrong folder, and the next row the reverse: the name is judged
    // together with the folder.
    refused("logo name in the settings folder", withFileName(settingsForm(), logoFile), 403);
    refused("settings name in a logo folder", logoForm(logoId, "settings.xml"), 403);
    refused("logo with lower-case identifier", logoForm(logoId, "LOGO-" + lowerId + ".jpg"), 403);
    refused("logo with lower-case prefix", logoForm(logoId, "logo-" + logoId + ".jpg"), 403);
    refused("logo with another extension", logoForm(logoId, "LOGO-" + logoId + ".png"), 403);
    refused("logo with a path", logoForm(logoId, "../LOGO-" + logoId + ".jpg"), 403);
    refused("logo in a sub-folder", logoForm(logoId, "x/LOGO-" + logoId + ".jpg"), 403);
    refused("logo name without identifier", logoForm(logoId, "LOGO-.jpg"), 403);

    // Contents and sizes.
    refused("logo that is a GIF", logoForm(logoId, logoFile, "GIF89a...."), 400);
    refused("logo cut short", logoForm(logoId, logoFile, "\xFF\xD8"), 400);
    refused("empty logo", logoForm(logoId, logoFile, ""), 400);
    // One byte over maxLogoBytes; the accepted row at the limit is one byte shorter.
    refused("logo too large", logoForm(logoId, logoFile, jpeg + std::string(maxLogoBytes - jpeg.size() + 1, 'x')), 413);
    // Nothing but spaces, which is no readable settings file either. The 413 shows that the size
    // is checked before the content.
    refused("settings too large", settingsForm(std::string(maxSettingsBytes + 1, ' ')), 413);
    refused("settings with a DTD", settingsForm("<!DOCTYPE settings [<!ENTITY x \"y\">]><settings>&x;</settings>"),
            400);
    refused("settings with a lower-case DTD", settingsForm("<!doctype settings><settings/>"), 400);
    // The element b lies a fourth level down, one deeper than the app's reader takes.
    refused("settings the app cannot read", settingsForm("<settings><paper><a><b/></a></paper></settings>"), 400);
    // Well formed and readable by the app, but refused for its value: a price may not be negative.
    refused("settings with a negative price",
            settingsForm("<settings><bookletsettings><a>saddleSetup</a><b>-50</b></bookletsettings></settings>"), 400);
    // Checked before the credentials, so that a refused file never costs a password hash.
    refused("unreadable settings, wrong password", settingsForm("<settings/>", adminUser, "wrong"), 400);

    // Credentials.
    refused("no credentials", settingsForm(readable, std::nullopt, std::nullopt), 401);
    refused("no user", settingsForm(readable, std::nullopt, rightPass), 401);
    refused("no password", settingsForm(readable, adminUser, std::nullopt), 401);
    // Differs from the right password by a trailing space, so the password must not be trimmed
    // before it is checked.
    refused("wrong password", settingsForm(readable, adminUser, "correct horse "), 401);
    refused("empty password", settingsForm(readable, adminUser, ""), 401);
    // The user name is compared with its case, unlike the e-mail addresses of customers.
    refused("wrong user", settingsForm(readable, "Admin", rightPass), 401);
    // The credentials are right, but there is no administrator to match them. The answer is 403
    // and not 401, as no other password would help.
    refused("no administrator configured", settingsForm(), 403, false);
}

void UploadRules::uploads()
{
    QFETCH(Form, form);
    QFETCH(bool, adminConfigured);
    QFETCH(int, status);
    QFETCH(UploadKind, kind);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);

    std::vector<FormPart> parts;
    for (const Part& part : form)
        parts.push_back({part.name, part.fileName, part.content});
    // Left empty when the row has no administrator, which is a different case from an
    // administrator with wrong credentials.
    std::optional<Administrator> admin;
    if (adminConfigured)
        admin = Administrator{adminUser, m_hash};

    const UploadVerdict verdict = judgeUpload(parts, admin);
    QCOMPARE(verdict.status, status);
    QCOMPARE(verdict.allowed(), status == 200);
    // A reason is required for accepted uploads as well as refused ones.
    QVERIFY(!verdict.reason.empty());
    QCOMPARE(verdict.kind, kind);
    QCOMPARE(QString::fromStdString(verdict.folder), folder);
    QCOMPARE(QString::fromStdString(verdict.fileName), fileName);
}

QTEST_GUILESS_MAIN(UploadRules)
#include "tst_uploadrules.moc"
