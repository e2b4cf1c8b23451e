#pragma once
#include "passwordhash.h"
#include "store/settingsfilerules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brellow::server {

// Upload size limits. The settings file is a few kilobytes; a photo logo can be large.
inline constexpr std::size_t maxSettingsBytes = settingsfile::maxBytes;
inline constexpr std::size_t maxLogoBytes = 8u * 1024u * 1024u;
// The request body limit: the larger file plus room for the form around it.
inline constexpr std::size_t maxRequestBytes = 9u * 1024u * 1024u;

// 36 characters: upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
bool isIdentifier(std::string_view text);

// "LOGO-" + identifier + ".jpg".
bool isLogoFileName(std::string_view name);

enum class ImageKind { None, Jpeg, Png };
ImageKind imageKind(std::string_view content);
// "image/jpeg" or "image/png"; "application/octet-stream" for anything else.
const char* imageContentType(ImageKind kind);

// One part of a multipart form; fileName is empty for a plain field.
struct FormPart
{
    std::string name;
    std::string fileName;
    std::string_view content;
};

// The administrator the settings upload is checked against (password as an argon2id hash).
struct Administrator
{
    std::string user;
    std::string passwordHash;
};

enum class UploadKind { None, Settings, Logo };

// What to do with an upload: status 200 with the place to store it (folder and file name inside
// the upload area), or an error status with a short reason for the reply.
struct UploadVerdict
{
    int status = 400;
    std::string reason;
    UploadKind kind = UploadKind::None;
    std::string folder;
    std::string fileName;

    bool allowed() const { return status == 200; }
};

// The only uploads the service takes:
//  - Directory "settings", file "settings.xml", at most maxSettingsBytes, a file the app reads
//    (settingsFileProblem), sent with the administrator's adminUser and adminPass;
//  - Directory an identifier, file "LOGO-" + identifier + ".jpg", JPEG or PNG content, at most
//    maxLogoBytes.
// Cheap checks come first so that a refused upload never costs a password hash.
UploadVerdict judgeUpload(const std::vector<FormPart>& parts, const std::optional<Administrator>& admin,
                          const HashClaimant& claimant = {});

}  // namespace brellow::server
