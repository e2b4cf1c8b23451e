#pragma once
#include "uploadrules.h"

#include <cstddef>
#include <cstdint>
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
//   outbox/<time>-<random>.eml  e-mails composed, without a relay
//   outbox/pending|sent|failed/ with a relay: the mail queue (mailqueue.h)
// Paths are only ever made from names that the upload rules accept.
class DataFolder
{
public:
    explicit DataFolder(std::filesystem::path root);

    // Creates the folders and, where there is none yet, the default settings file, and makes the
    // folder private to its owner (0700) however it was left.
    // Throws std::filesystem::filesystem_error or std::runtime_error.
    void prepare() const;

    std::filesystem::path databaseFile() const;
    // The database and its journal files readable by the owner only (0600); they hold password
    // hashes. For every start, not only the one that creates them.
    void makeDatabasePrivate() const;

    // Removes the temporary files of uploads that a killed server left half-written; returns how
    // many. Only while no server writes to the folder.
    std::size_t sweepIncompleteUploads() const;

    // How many logos the identifier folder holds (0 for a name that is no identifier).
    std::size_t logoCount(UploadArea area, std::string_view folder) const;
    // Bytes free to the service on the folder's disk; no value when that cannot be told.
    std::optional<std::uint64_t> freeBytes() const;
    // For tests: the free bytes are read from this file (a decimal number) at each call instead
    // of from the disk, so a test can move the figure while the service runs.
    void readFreeBytesFrom(std::filesystem::path file) { m_freeBytesFile = std::move(file); }

    std::optional<std::string> readSettings(UploadArea area) const;
    // Only for a folder that is an identifier and a name of the form LOGO-<identifier>.jpg.
    std::optional<std::string> readLogo(UploadArea area, std::string_view folder, std::string_view fileName) const;

    enum class StoreResult { Stored, AlreadyExists };
    // Stores an allowed upload. The settings file is replaced at once (written beside it, then
    // renamed), so readers see the old or the new file, never a part. A logo is never replaced.
    StoreResult store(UploadArea area, const UploadVerdict& verdict, std::string_view content) const;

    std::filesystem::path outbox() const;
    // Writes a message into the outbox under a new name, all at once (a reader sees the whole
    // message or none, and it is on disk when this returns); returns its path. Throws like prepare().
    std::filesystem::path storeMessage(std::string_view message) const;
    // The same into a folder of the outbox (the mail queue's).
    std::filesystem::path storeMessage(std::string_view message, const std::filesystem::path& folder) const;

private:
    std::filesystem::path areaRoot(UploadArea area) const;
    std::optional<std::filesystem::path> logoPath(UploadArea area, std::string_view folder,
                                                  std::string_view fileName) const;

    std::filesystem::path m_root;
    std::filesystem::path m_freeBytesFile;
};

// A file's whole content; none when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace brellow::server
