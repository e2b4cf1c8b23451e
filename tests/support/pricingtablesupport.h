#pragma once
// What the pricing screens' tests look at after a save: the settings uploads the transport
// double recorded, and the values the uploaded file carries.
#include "store/settingsfile.h"
#include "support/testcontext.h"

#include <QString>
#include <optional>
#include <vector>

namespace brellow::test {

// Uploads of the settings file to the service itself (base + "upload.php"), one per save.
inline std::vector<Request> primarySettingsUploads(TestContext& t)
{
    std::vector<Request> out;
    const QUrl primary = t->configuration().serviceBaseUrl.resolved(QUrl(QStringLiteral("upload.php")));
    for (const auto& sent : t.transport.sent()) {
        const Request& r = sent.request;
        if (r.isMultipart() && r.file->fileName == settingsFileName && r.url.adjusted(QUrl::RemoveQuery) == primary)
            out.push_back(r);
    }
    return out;
}

// All uploads of the settings file, to the service and to the secondary address.
inline int settingsUploadCount(TestContext& t)
{
    int n = 0;
    for (const auto& sent : t.transport.sent())
        n += sent.request.isMultipart() && sent.request.file->fileName == settingsFileName;
    return n;
}

// The text the uploaded file holds under key in section; nullopt when the key is not there.
inline std::optional<QString> uploadedValue(const Request& upload, const QString& section, const QString& key)
{
    const std::optional<SettingsDocument> doc = parseSettingsFile(upload.file->content);
    if (!doc)
        return std::nullopt;
    const SettingsDocument::Section* s = doc->section(section);
    if (!s)
        return std::nullopt;
    for (qsizetype i = 0; i + 1 < s->texts.size(); i += 2)
        if (s->texts[i] == key)
            return s->texts[i + 1];
    return std::nullopt;
}

}  // namespace brellow::test
