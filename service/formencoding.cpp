#include "service/formencoding.h"

#include "core/numbertext.h"

namespace brellow {

QByteArray formEncode(const QString& text)
{
    // toPercentEncoding keeps exactly the unreserved set; the space is excluded from escaping
    // here only to become "+" below.
    QByteArray out = text.toUtf8().toPercentEncoding(QByteArrayLiteral(" "));
    out.replace(' ', '+');
    return out;
}

QByteArray formEncode(const FormFields& fields)
{
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += formEncode(name);
        out += '=';
        out += formEncode(value);
    }
    return out;
}

QString formNumber(double value)
{
    return numberQText(value);
}

}  // namespace brellow
