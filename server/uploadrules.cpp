/*
 * Decides whether an uploaded form may be stored and under which folder and name, without storing
 * anything itself. judgeUpload picks out the Directory and Filedata parts, and the folder then
 * selects one of two sets of rules: settings, which end in the password check of judgeCredentials,
 * or logos. The first rule that fails returns its status and reason at once, so the order of the
 * tests decides which reply a doubly wrong upload gets. An accepted verdict holds its own copies
 * of folder and file name.
 */
#include "uploadrules.h"

#include "passwordhash.h"
#include "settingscheck.h"


namespace brellow::server {

namespace {

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

UploadVerdict refuse(int status, std::string reason)
{
    UploadVerdict verdict;
    verdict.status = status;
    verdict.reason = std::move(reason);
    return verdict;
}

UploadVerdict accept(UploadKind kind, std::string_view folder, std::string_view fileName)
{
    UploadVerdict verdict;
    verdict.status = 200;
    verdict.reason = "Success";
    verdict.kind = kind;
    verdict.folder = folder;
    verdict.fileName = fileName;
    return verdict;
}

// The one part of that name; refuses a form that carries it twice.
struct Lookup
{
    const FormPart* part = nullptr;
    bool duplicated = false;
};

// Keeps the first match and only flags later ones, leaving the refusal to the caller. The pointer
// leads into the caller's vector, and is null when no part has the name.
Lookup findPart(const std::vector<FormPart>& parts, std::string_view name)
{
    Lookup found;
    for (const FormPart& part : parts) {
        if (part.name != name)
            continue;
        if (found.part)
            found.duplicated = true;
        else
            found.part = &part;
    }
    return found;
}

UploadVerdict judgeCredentials(const std::vector<FormPart>& parts, const std::optional<Administrator>& admin,
                               const HashClaimant& claimant)
{
    // Without a configured administrator there is no hash to check against, so settings uploads
    // are refused whatever credentials they carry.
    if (!admin)
        return refuse(403, "No administrator is configured");
    const Lookup user = findPart(parts, "adminUser");
    const Lookup pass = findPart(parts, "adminPass");
    if (!user.part || !pass.part || user.duplicated || pass.duplicated)
        return refuse(401, "Administrator credentials required");
    // The hash is checked whatever the user name, so the reply time tells nothing about it.
    const bool passOk = passwordMatches(pass.part->content, admin->passwordHash, claimant);
    const bool userOk = user.part->content == admin->user;
    if (!passOk || !userOk)
        return refuse(401, "Wrong administrator credentials");
    return accept(UploadKind::Settings, "settings", "settings.xml");
}

}  // namespace

bool isIdentifier(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The hyphens sit where the groups of 8, 4, 4 and 4 digits end: 8, then 8+1+4 = 13, 18 and
        // 23. The length test above keeps these positions in range.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text[i] != '-' : !isUpperHex(text[i]))
            return false;
    }
    return true;
}

bool isLogoFileName(std::string_view name)
{
    constexpr std::string_view prefix = "LOGO-";
    constexpr std::string_view suffix = ".jpg";
    // The exact length, 5 + 36 + 4 = 45, is tested first, so prefix and suffix cannot overlap and
    // the middle is exactly the 36 characters of the identifier.
    return name.size() == prefix.size() + 36 + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix)
           && isIdentifier(name.substr(prefix.size(), 36));
}

ImageKind imageKind(std::string_view content)
{
    // Only the leading bytes decide; the rest of the image is not decoded. Content shorter than a
    // signature simply fails to match it.
    if (content.starts_with("\xFF\xD8\xFF"))
        return ImageKind::Jpeg;
    if (content.starts_with("\x89PNG\r\n\x1A\n"))
        return ImageKind::Png;
    return ImageKind::None;
}

const char* imageContentType(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Jpeg: return "image/jpeg";
    case ImageKind::Png: return "image/png";
    case ImageKind::None: break;
    }
    return "application/octet-stream";
}

UploadVerdict judgeUpload(const std::vector<FormPart>& parts, const std::optional<Administrator>& admin,
                          const HashClaimant& claimant)
{
    const Lookup directory = findPart(parts, "Directory");
    const Lookup file = findPart(parts, "Filedata");
    if (!directory.part || directory.duplicated)
        return refuse(400, "One Directory field is required");
    // An empty file name marks a plain field, so a Filedata sent as ordinary text is refused here
    // too.
    if (!file.part || file.duplicated || file.part->fileName.empty())
        return refuse(400, "One Filedata file is required");

    const std::string_view folder = directory.part->content;
    const std::string_view name = file.part->fileName;
    const std::string_view content = file.part->content;

    if (folder == "settings") {
        if (name != "settings.xml")
            return refuse(403, "File name not allowed");
        // Size comes before the parse, so settingsFileProblem never works on more than
        // maxSettingsBytes.
        if (content.size() > maxSettingsBytes)
            return refuse(413, "Settings file too large");
        // A file the installations cannot read would fail every start once served.
        if (const auto problem = settingsFileProblem(content))
            return refuse(400, "Settings file refused: " + *problem);
        return judgeCredentials(parts, admin, claimant);
    }
    // An identifier consists of hexadecimal digits and hyphens only, so a folder that passes can
    // hold no slash or dot. The name "settings" is not an identifier, so the two branches never
    // compete.
    if (isIdentifier(folder)) {
        if (!isLogoFileName(name))
            return refuse(403, "File name not allowed");
        if (content.size() > maxLogoBytes)
            return refuse(413, "Logo too large");
        // The file name ends in .jpg even when the content is a PNG, so the type has to come from
        // the bytes.
        if (imageKind(content) == ImageKind::None)
            return refuse(400, "Logo must be a JPEG or PNG image");
        return accept(UploadKind::Logo, folder, name);
    }
    return refuse(403, "Folder not allowed");
}

}  // namespace brellow::server
