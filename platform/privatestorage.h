#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace brellow {

// The application's private storage folder. Files are addressed by plain names ("settings.xml",
// "LOGO-<id>.jpg"); a name with a path separator or a leading dot is refused, so no stored value
// can reach outside the folder.
class PrivateStorage
{
public:
    explicit PrivateStorage(QString folder);

    const QString& folder() const { return m_folder; }
    static bool isPlainName(const QString& name);
    // Full path of a plain name, or an empty text for any other name.
    QString pathOf(const QString& name) const;

    // Replaces the file with bytes; the file appears whole or not at all.
    bool write(const QString& name, const QByteArray& bytes);
    std::optional<QByteArray> read(const QString& name) const;
    bool remove(const QString& name);
    bool exists(const QString& name) const;
    // A null image when the file is missing or is not an image. With a size, the image is decoded
    // to exactly that size (stretched), without holding the full-size picture where the format
    // allows (JPEG); pictures of up to maxDecodePixels decode that way in any format.
    static constexpr qint64 maxDecodePixels = 8192LL * 8192;
    QImage loadImage(const QString& name, QSize size = {}) const;

private:
    QString m_folder;
};

}  // namespace brellow
