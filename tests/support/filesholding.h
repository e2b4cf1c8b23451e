#pragma once
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

namespace brellow::test {

// Every file under the folder (an installation's private folder, the stores' database and its journal
// included) that holds the text, as UTF-8 or UTF-16.
inline QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found.append(path);
    }
    return found;
}


}  // namespace brellow::test
