#pragma once
// A URL-encoded request body read back into its fields, as the service's scripts read it.
#include "service/transport.h"

#include <QByteArray>
#include <QHash>

namespace brellow::test {

inline FormFields formFieldsOf(const QByteArray& body)
{
    FormFields fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray part) { return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' '))); };
        fields.append({decode(pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1))});
    }
    return fields;
}

inline QHash<QString, QString> formMapOf(const QByteArray& body)
{
    QHash<QString, QString> map;
    for (const auto& [name, value] : formFieldsOf(body))
        map.insert(name, value);
    return map;
}

}  // namespace brellow::test
