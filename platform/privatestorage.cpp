#include "platform/privatestorage.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace brellow {

PrivateStorage::PrivateStorage(QString folder) : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
    // The broker's name, address and phone live here: the owner's only, at every start (a
    // folder made by an older version, or by a lax umask, is tightened too). A folder others may
    // write in is a shared one (a --data pointing at /tmp), never the app's to close: its files
    // are private all the same.
    if (!(QFile::permissions(m_folder) & QFileDevice::WriteOther))
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool PrivateStorage::isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(0));
}

QString PrivateStorage::pathOf(const QString& name) const
{
    return isPlainName(name) ? m_folder + u'/' + name : QString();
}

bool PrivateStorage::write(const QString& name, const QByteArray& bytes)
{
    const QString path = pathOf(name);
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

std::optional<QByteArray> PrivateStorage::read(const QString& name) const
{
    const QString path = pathOf(name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool PrivateStorage::remove(const QString& name)
{
    const QString path = pathOf(name);
    return !path.isEmpty() && QFile::remove(path);
}

bool PrivateStorage::exists(const QString& name) const
{
    const QString path = pathOf(name);
    return !path.isEmpty() && QFile::exists(path);
}

QImage PrivateStorage::loadImage(const QString& name, QSize size) const
{
    const QString path = pathOf(name);
    if (path.isEmpty())
        return {};
    // A format that cannot scale while it decodes (PNG) passes through the full size once: such
    // pictures are allowed up to maxDecodePixels, past Qt's general limit, since only the small
    // image is kept. The limit is Qt's, for the whole app; logos are all the app decodes.
    static const bool limitRaised = [] {
        constexpr int neededMiB = int(maxDecodePixels * 4 / (1024 * 1024)) + 1;
        const int limitMiB = QImageReader::allocationLimit();
        if (limitMiB != 0 && limitMiB < neededMiB)
            QImageReader::setAllocationLimit(neededMiB);
        return true;
    }();
    Q_UNUSED(limitRaised);
    QImageReader reader(path);
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

}  // namespace brellow
