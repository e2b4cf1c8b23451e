#pragma once
#include "uploadrules.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brellow::server {

// The two places uploads go: the service's own files and the secondary upload's copy.
enum class UploadArea { Primary, Mirror };

// The service's data folder:
//   brellow.sqlite              administrator, accounts, install log, notices
//   files/settings/settings.xml the shop's settings file (starts as the defaults)
//   files/<id>/LOGO-<id>.jpg    uploaded logos
//   mirror/...                  the same layout, written by the secondary upload
// Paths are only ever made from names that the upload rules accept.
class DataFolder
{
public:
    explicit DataFolder(std::filesystem::path root);

    // Creates the folders and, where there is none yet, the default settings file.
    // Throws std::filesystem::filesystem_error or std::runtime_error.
    void prepare() const;

    std::filesystem::path databaseFile() const;

    std::optional<std::string> readSettings(UploadArea area) const;
    // Only for a folder that is an identifier and a name of the form LOGO-<identifier>.jpg.
    std::optional<std::string> readLogo(UploadArea area, std::string_view folder, std::string_view fileName) const;

    enum class StoreResult { Stored, AlreadyExists };
    // Stores an allowed upload. The settings file is replaced at once (written beside it, then
    // renamed), so readers see the old or the new file, never a part. A logo is never replaced.
    StoreResult store(UploadArea area, const UploadVerdict& verdict, std::string_view content) const;

private:
    std::filesystem::path areaRoot(UploadArea area) const;
    std::optional<std::filesystem::path> logoPath(UploadArea area, std::string_view folder,
                                                  std::string_view fileName) const;

    std::filesystem::path m_root;
};

}  // namespace brellow::server
