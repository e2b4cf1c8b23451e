/*
 * Keeps a service's files under one root folder: the settings file, logos in two areas, and
 * composed messages. Content is written by TemporaryFile under a temporary name in the target's
 * own folder, then renamed over the target (settings) or linked to a new name (logos, messages,
 * default settings), so a reader doesn't meet a partial file. Logo paths are built in logoPath,
 * which yields none for names the upload rules reject. Failed system calls become filesystem_error
 * through errno, which is why several steps save and restore it. prepare creates the folders that
 * later calls build on.
 */
#include "datafolder.h"

#include "defaultsettings.h"

#include <sodium.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace brellow::server {

namespace fs = std::filesystem;

namespace {

// Reads errno for the reported cause, so nothing that could change errno may run between the
// failing call and this one.
[[noreturn]] void failWith(const std::string& what, const fs::path& path)
{
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Shared by TemporaryFile, which creates names with it, and sweepIncompleteUploads, which deletes
// regular files by it. No stored file may have a name that starts this way, or the sweep would
// remove it.
constexpr std::string_view temporaryPrefix = ".incoming-";

// A file with the content, written and flushed to disk under a temporary name in the target's
// folder, so that it can be moved into place in one step.
class TemporaryFile
{
public:
    TemporaryFile(const fs::path& folder, std::string_view content)
    {
        // The temporary file sits in the target's folder because rename and link work only within
        // one file system.
        std::string pattern = (folder / (std::string(temporaryPrefix) + "XXXXXX")).string();
        // mkstemp replaces the six X characters in place, hence the writable buffer, and creates
        // the file exclusively, so concurrent uploads get different names.
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            failWith("cannot create a file", folder);
        m_path = pattern;
        // Served files; mkstemp makes them private to the owner.
        ::fchmod(fd, 0644);
        std::size_t written = 0;
        // A write may take only part of the content. If 4096 of 10000 bytes are taken, the next
        // round starts at offset 4096 with 5904 left. Empty content skips the loop and gives an
        // empty file.
        while (written < content.size()) {
            const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write that returns 0 sets no errno, so it is reported as a full disk; retrying
                // it could loop forever.
                const int error = n < 0 ? errno : ENOSPC;
                ::close(fd);
                discardAndFail(error);
            }
            written += static_cast<std::size_t>(n);
        }
        // The content must reach the disk before the file gets its final name; otherwise a crash
        // could leave that name on an incomplete file.
        if (::fsync(fd) != 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            discardAndFail(error);
        }
        if (::close(fd) != 0)
            discardAndFail(errno);
    }
    ~TemporaryFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Replaces whatever is at the target.
    void replace(const fs::path& target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            failWith("cannot store", target);
        // After the rename the temporary name is gone; the empty path tells the destructor that
        // there is nothing to unlink.
        m_path.clear();
    }

    // Puts the file at the target only if there is none; false when there is one already.
    bool placeNew(const fs::path& target)
    {
        // Unlike rename, link fails when the target exists, so testing and creating are one atomic
        // step and, of two concurrent writers, just one gets true.
        if (::link(m_path.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST)
                return false;
            failWith("cannot store", target);
        }
        return true;  // the temporary name goes in the destructor
    }

private:
    // A constructor that throws runs no destructor: the half-written file goes here.
    [[noreturn]] void discardAndFail(int error)
    {
        const fs::path path = std::move(m_path);
        m_path.clear();
        ::unlink(path.c_str());
        // unlink may have changed errno, so the original error is put back for failWith to read.
        errno = error;
        failWith("cannot write", path);
    }

    fs::path m_path;
};

// A rename or link is only on disk once its folder is.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWith("cannot open", folder);
    const bool synced = ::fsync(fd) == 0;
    // Meaningful only when fsync failed; it is kept across the close so that failWith reports the
    // fsync error.
    const int error = errno;
    ::close(fd);
    errno = error;
    if (!synced)
        failWith("cannot write", folder);
}

}  // namespace

std::optional<std::string> readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal; only a real read error sets bad, and then the
    // partial content is dropped.
    if (in.bad())
        return std::nullopt;
    return content;
}

DataFolder::DataFolder(fs::path root) : m_root(std::move(root)) {}

void DataFolder::prepare() const
{
    fs::create_directories(m_root);
    // The database holds password hashes; a folder left open (or opened since) is closed again.
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::replace);
    for (UploadArea area : {UploadArea::Primary, UploadArea::Mirror})
        fs::create_directories(areaRoot(area));
    fs::create_directories(outbox());
    const fs::path settingsFolder = areaRoot(UploadArea::Primary) / "settings";
    fs::create_directories(settingsFolder);
    const fs::path settings = settingsFolder / "settings.xml";
    // An existing settings file is left alone, so the shop's changes survive a restart. Should one
    // appear after this test, placeNew returns false and that file stays too.
    if (!fs::exists(settings)) {
        TemporaryFile defaults(settingsFolder, defaultSettingsFile());
        defaults.placeNew(settings);
    }
}

fs::path DataFolder::databaseFile() const
{
    return m_root / "brellow.sqlite";
}

void DataFolder::makeDatabasePrivate() const
{
    const std::string database = databaseFile().string();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path file = database + suffix;
        std::error_code missing;
        // symlink_status does not follow links, so permissions are changed only on real files. A
        // journal file that does not exist is simply skipped.
        if (fs::is_regular_file(fs::symlink_status(file, missing)))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
}

std::size_t DataFolder::sweepIncompleteUploads() const
{
    std::size_t removed = 0;
    for (const fs::path& root : {areaRoot(UploadArea::Primary), areaRoot(UploadArea::Mirror), outbox()}) {
        if (!fs::is_directory(root))
            continue;
        // Symbolic links are neither followed nor removed: only what TemporaryFile made goes.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_symlink() || !it->is_regular_file()
                || !it->path().filename().string().starts_with(temporaryPrefix))
                continue;
            if (fs::remove(it->path()))
                ++removed;
        }
    }
    return removed;
}

std::size_t DataFolder::logoCount(UploadArea area, std::string_view folder) const
{
    if (!isIdentifier(folder))
        return 0;
    const fs::path path = areaRoot(area) / fs::path(folder);
    std::error_code error;
    std::size_t count = 0;
    // The error_code overloads don't throw: a missing folder counts as 0, and an error midway ends
    // the loop with the count so far.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        if (isLogoFileName(it->path().filename().string()))
            ++count;
    return count;
}

std::optional<std::uint64_t> DataFolder::freeBytes() const
{
    // The override file is opened again at each call; if it is missing or holds no number, the
    // result is no value rather than the disk's figure.
    if (!m_freeBytesFile.empty()) {
        std::ifstream in(m_freeBytesFile);
        std::uint64_t bytes = 0;
        if (!(in >> bytes))
            return std::nullopt;
        return bytes;
    }
    struct statvfs disk{};
    if (::statvfs(m_root.c_str(), &disk) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000. The cast comes first so that the product is computed in 64 bits.
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

fs::path DataFolder::areaRoot(UploadArea area) const
{
    return m_root / (area == UploadArea::Primary ? "files" : "mirror");
}

std::optional<fs::path> DataFolder::logoPath(UploadArea area, std::string_view folder, std::string_view fileName) const
{
    if (!isIdentifier(folder) || !isLogoFileName(fileName))
        return std::nullopt;
    return areaRoot(area) / fs::path(folder) / fs::path(fileName);
}

std::optional<std::string> DataFolder::readSettings(UploadArea area) const
{
    return readWholeFile(areaRoot(area) / "settings" / "settings.xml");
}

std::optional<std::string> DataFolder::readLogo(UploadArea area, std::string_view folder,
                                                std::string_view fileName) const
{
    const auto path = logoPath(area, folder, fileName);
    return path ? readWholeFile(*path) : std::nullopt;
}

DataFolder::StoreResult DataFolder::store(UploadArea area, const UploadVerdict& verdict, std::string_view content) const
{
    switch (verdict.kind) {
    case UploadKind::Settings: {
        const fs::path folder = areaRoot(area) / "settings";
        fs::create_directories(folder);
        TemporaryFile file(folder, content);
        file.replace(folder / "settings.xml");
        return StoreResult::Stored;
    }
    case UploadKind::Logo: {
        const auto path = logoPath(area, verdict.folder, verdict.fileName);
        // Names that give no path leave the switch and end in the logic_error below, as does
        // UploadKind::None: the caller must pass only allowed verdicts.
        if (!path)
            break;
        fs::create_directories(path->parent_path());
        // Checked first so that a repeated upload writes nothing at all.
        if (fs::exists(*path))
            return StoreResult::AlreadyExists;
        TemporaryFile file(path->parent_path(), content);
        // Two uploads of one logo can both pass the exists test; the link decides, and the later
        // one gets AlreadyExists.
        return file.placeNew(*path) ? StoreResult::Stored : StoreResult::AlreadyExists;
    }
    case UploadKind::None: break;
    }
    throw std::logic_error("store called for an upload that was not allowed");
}

fs::path DataFolder::outbox() const
{
    return m_root / "outbox";
}

fs::path DataFolder::storeMessage(std::string_view message) const
{
    return storeMessage(message, outbox());
}

// The folder must exist already, since it is not created here. The content is written and flushed
// once; only the choice of the final name is repeated.
fs::path DataFolder::storeMessage(std::string_view message, const fs::path& folder) const
{
    TemporaryFile file(folder, message);
    // Sorted by time in a listing; the random part keeps names apart within a second.
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    while (true) {
        unsigned char random[8];
        randombytes_buf(random, sizeof random);
        // Two digits for each of the 8 bytes plus the terminating null: 17 characters.
        char hex[2 * sizeof random + 1];
        sodium_bin2hex(hex, sizeof hex, random, sizeof random);
        const fs::path target = folder / (std::string(stamp) + "-" + hex + ".eml");
        // False means that the name is taken, so another random part is tried; other failures
        // throw and leave the loop.
        if (file.placeNew(target)) {
            // The file's content was flushed when it was written, but its new name is durable only
            // after the folder is flushed too, so this comes before the path is returned.
            syncFolder(folder);
            return target;
        }
    }
}

}  // namespace brellow::server
