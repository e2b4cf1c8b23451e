#include "service/replycleaning.h"

#include <array>

namespace brellow {

namespace {

// The eleven removals of the standard chain, in order.
const std::array<QString, 11> standardSteps = {
    QStringLiteral("\\\",\\\""),  // \",\"
    QStringLiteral("\\\"]\""),    // \"]"
    QStringLiteral("\"[\\\""),    // "[\"
    QStringLiteral("\\\\/"),      // \\/   (an escaped slash, once quoted)
    QStringLiteral("\\"),
    QStringLiteral("\""),
    QStringLiteral(",\\"),
    QStringLiteral("\"\""),
    QStringLiteral("\\\"\""),     // \""
    QStringLiteral("\""),
    QStringLiteral("\\"),
};

constexpr std::size_t quoteListSteps = 6;

// What each record of the quote list loses after the split, in order.
const std::array<QString, 6> quoteRecordSteps = {
    QStringLiteral("\\"),
    QStringLiteral("\""),
    QStringLiteral(",\\"),
    QStringLiteral("\\\\/"),
    QStringLiteral("\\"),
    QStringLiteral("\""),
};

void appendUnicodeEscape(QString& out, char16_t unit)
{
    out += QStringLiteral("\\u");
    out += QStringLiteral("%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
}

}  // namespace

QString replyText(const QByteArray& body)
{
    return QString::fromUtf8(body);
}

QString quotedString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c < 0x20) {
                appendUnicodeEscape(out, c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out += text.at(i);
                out += text.at(++i);
            } else if (QChar::isSurrogate(c)) {
                // A lone surrogate is escaped, as JSON.stringify does, so the result stays valid text.
                appendUnicodeEscape(out, c);
            } else {
                out += QChar(c);
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

void removeFirst(QString& text, QStringView sequence)
{
    const qsizetype at = text.indexOf(sequence);
    if (at >= 0)
        text.remove(at, sequence.size());
}

QString standardChain(const QString& reply)
{
    QString text = quotedString(reply);
    for (const QString& step : standardSteps)
        removeFirst(text, step);
    return text;
}

QString stripAll(const QString& reply)
{
    QString text = quotedString(reply);
    text.remove(QLatin1Char('\\'));
    text.remove(QLatin1Char('"'));
    return text;
}

QStringList quoteListRecords(const QString& reply)
{
    QString text = quotedString(reply);
    for (std::size_t i = 0; i < quoteListSteps; ++i)
        removeFirst(text, standardSteps[i]);
    return text.split(QStringLiteral("~~~"));
}

QList<QStringList> quoteListing(const QString& reply)
{
    const QStringList records = quoteListRecords(reply);
    QList<QStringList> out;
    out.reserve(records.size());
    for (QString record : records) {
        for (const QString& step : quoteRecordSteps)
            removeFirst(record, step);
        out.append(splitFields(record));
    }
    return out;
}

QStringList splitFields(const QString& cleaned)
{
    return cleaned.split(QStringLiteral("---"));
}

std::optional<QString> fieldAt(const QStringList& fields, qsizetype position)
{
    if (position < 0 || position >= fields.size())
        return std::nullopt;
    return fields.at(position);
}

bool isErrorReply(const QString& cleaned)
{
    return cleaned == QLatin1String("Error");
}

bool isSuccessReply(const QString& cleaned)
{
    return cleaned == QLatin1String("Success");
}

}  // namespace brellow
