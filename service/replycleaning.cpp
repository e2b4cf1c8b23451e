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

// Where sequence first occurs in text from `from` on, or -1: the first character by the
// vectorised character search, the rest compared in place. Listings run to megabytes, and Qt's
// general search is several times slower on these short sequences.
qsizetype findSequence(QStringView text, QStringView sequence, qsizetype from = 0)
{
    if (sequence.isEmpty())
        return from <= text.size() ? from : -1;
    const QChar first = sequence.front();
    const QStringView rest = sequence.mid(1);
    for (qsizetype at = text.indexOf(first, from); at >= 0; at = text.indexOf(first, at + 1))
        if (text.mid(at + 1).startsWith(rest))
            return at;
    return -1;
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
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // A run of characters that stay as they are goes in whole.
        qsizetype run = i;
        while (run < n) {
            const char16_t u = data[run].unicode();
            if (u < 0x20 || u == u'"' || u == u'\\' || QChar::isSurrogate(u))
                break;
            ++run;
        }
        if (run > i) {
            out.append(data + i, run - i);
            i = run;
            if (i == n)
                break;
        }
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
    const qsizetype at = findSequence(text, sequence);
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
    static const QString separator = QStringLiteral("~~~");
    QStringList records;
    qsizetype from = 0;
    for (qsizetype at = findSequence(text, separator); at >= 0; at = findSequence(text, separator, from)) {
        records.append(text.mid(from, at - from));
        from = at + separator.size();
    }
    records.append(text.mid(from));
    return records;
}

QList<QStringList> quoteListing(const QString& reply)
{
    const QStringList records = quoteListRecords(reply);
    QList<QStringList> out;
    out.reserve(records.size());
    for (QString record : records) {
        // Every sequence holds a backslash or a double quote: a record with neither keeps its text.
        if (record.contains(QLatin1Char('\\')) || record.contains(QLatin1Char('"')))
            for (const QString& step : quoteRecordSteps)
                removeFirst(record, step);
        out.append(splitFields(record));
    }
    return out;
}

QStringList splitFields(const QString& cleaned)
{
    // As QString::split with the empty pieces kept.
    static const QString separator = QStringLiteral("---");
    QStringList fields;
    qsizetype from = 0;
    for (qsizetype at = findSequence(cleaned, separator); at >= 0; at = findSequence(cleaned, separator, from)) {
        fields.append(cleaned.mid(from, at - from));
        from = at + separator.size();
    }
    fields.append(cleaned.mid(from));
    return fields;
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
