/*
 * Connects a picture request to a file dialog elsewhere. browse stores the handler and emits a
 * signal; the dialog then reports a file, a cancel or its own detachment, and all three end in
 * answer, which calls the stored handler at most once.
 */
#include "platform/photolibrary.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace brellow {

FileChooserPhotoLibrary::FileChooserPhotoLibrary(QObject* parent) : QObject(parent) {}

bool FileChooserPhotoLibrary::browse(Handler done)
{
    if (!m_attached)
        return false;
    // One choice at a time: a second browse while the chooser is open takes over its answer.
    m_pending = std::move(done);
    emit openRequested();
    return true;
}

QUrl FileChooserPhotoLibrary::startFolder() const
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(!pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath());
}

void FileChooserPhotoLibrary::detachChooser()
{
    // Cleared before answering, so a handler that browses again is refused.
    m_attached = false;
    // An open choice can no longer be answered.
    answer({PhotoChoice::Outcome::Cancelled, {}});
}

void FileChooserPhotoLibrary::chosen(const QUrl& file)
{
    // Unreadable until proven otherwise, which covers remote URLs, failed opens and oversized
    // files.
    PhotoChoice choice{PhotoChoice::Outcome::Unreadable, {}};
    QFile picture(file.toLocalFile());
    if (file.isLocalFile() && picture.open(QIODevice::ReadOnly) && picture.size() <= maxBytes) {
        // The extra byte reveals a file that grew past the limit after the size check.
        choice.bytes = picture.read(maxBytes + 1);
        if (choice.bytes.size() == picture.size() && choice.bytes.size() <= maxBytes)
            choice.outcome = PhotoChoice::Outcome::Picked;
        else
            choice.bytes.clear();
    }
    answer(choice);
}

void FileChooserPhotoLibrary::cancelled()
{
    answer({PhotoChoice::Outcome::Cancelled, {}});
}

void FileChooserPhotoLibrary::answer(const PhotoChoice& choice)
{
    if (!m_pending)
        return;
    // Emptied before the call, so the handler can start a new browse whose own handler stays
    // stored.
    Handler done = std::exchange(m_pending, nullptr);
    done(choice);
}

}  // namespace brellow
