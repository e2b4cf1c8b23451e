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

// The quoted-string form of text without its enclosing quotes, appended to out.
void appendQuoted(QString& out, QStringView text)
{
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
}

// A service reply in the form the chains work on, its JSON escapes read: the quoted-string form of
// the text between the escapes, each escape standing as the character it means. An escape of a
// character that a removal or a split looks for, or of a control character, stands as a NUL (the
// quoted-string form holds none: it escapes every control character), so no removal or split can
// take it; the characters it stands for are held, in order, in `held`.
struct EscapesRead
{
    QString text;
    QString held;
};

constexpr QChar heldMark = QChar(0);

bool takenByTheSteps(char16_t c)
{
    switch (c) {
    case u'\\': case u'"': case u',': case u'/': case u'[': case u']': case u'-': case u'~': return true;
    default: return c < 0x20;
    }
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The code unit written as four hexadecimal digits after the "\u" at text[at], or none.
std::optional<char16_t> unicodeEscape(QStringView text, qsizetype at)
{
    if (at + 6 > text.size() || text.at(at) != u'\\' || text.at(at + 1) != u'u')
        return std::nullopt;
    unsigned unit = 0;
    for (qsizetype k = at + 2; k < at + 6; ++k) {
        const int digit = hexDigit(text.at(k).unicode());
        if (digit < 0)
            return std::nullopt;
        unit = unit * 16 + unsigned(digit);
    }
    return char16_t(unit);
}

struct Escape
{
    QString meant;
    qsizetype length;
};

// The escape at reply[at] ("\" and one of " \ / b f n r t, or "\u" and four hexadecimal digits,
// two of them for a character past U+FFFF): what it means and how long it is. A backslash that
// starts no escape is none and stays a character of the text, as the chain always read it.
std::optional<Escape> escapeAt(QStringView reply, qsizetype at)
{
    if (at + 1 >= reply.size())
        return std::nullopt;
    switch (reply.at(at + 1).unicode()) {
    case u'"': return Escape{QStringLiteral("\""), 2};
    case u'\\': return Escape{QStringLiteral("\\"), 2};
    case u'/': return Escape{QStringLiteral("/"), 2};
    case u'b': return Escape{QStringLiteral("\b"), 2};
    case u'f': return Escape{QStringLiteral("\f"), 2};
    case u'n': return Escape{QStringLiteral("\n"), 2};
    case u'r': return Escape{QStringLiteral("\r"), 2};
    case u't': return Escape{QStringLiteral("\t"), 2};
    default: break;
    }
    const auto unit = unicodeEscape(reply, at);
    if (!unit)
        return std::nullopt;
    if (QChar::isHighSurrogate(*unit)) {
        const auto low = unicodeEscape(reply, at + 6);
        if (low && QChar::isLowSurrogate(*low)) {
            const QChar pair[2] = {QChar(*unit), QChar(*low)};
            return Escape{QString(pair, 2), 12};
        }
    }
    // Half a pair means no character: read as the replacement character, as invalid UTF-8 is.
    if (QChar::isSurrogate(*unit))
        return Escape{QString(QChar::ReplacementCharacter), 6};
    return Escape{QString(QChar(*unit)), 6};
}

EscapesRead readEscapes(const QString& reply)
{
    EscapesRead read;
    read.text.reserve(reply.size() + 2);
    read.text += QLatin1Char('"');
    const qsizetype n = reply.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype backslash = reply.indexOf(QLatin1Char('\\'), i);
        const qsizetype stop = backslash < 0 ? n : backslash;
        appendQuoted(read.text, QStringView(reply).mid(i, stop - i));
        if (backslash < 0)
            break;
        const auto escape = escapeAt(reply, backslash);
        if (!escape) {
            read.text += QStringLiteral("\\\\");
            i = backslash + 1;
            continue;
        }
        const QString& meant = escape->meant;
        if (meant.size() == 1 && takenByTheSteps(meant.front().unicode())) {
            read.text += heldMark;
            read.held += meant;
        } else {
            read.text += meant;
        }
        i = backslash + escape->length;
    }
    read.text += QLatin1Char('"');
    return read;
}

// The field with each held character back in its place; next counts the held characters used.
void restoreHeld(QString& field, const QString& held, qsizetype& next)
{
    for (qsizetype at = field.indexOf(heldMark); at >= 0; at = field.indexOf(heldMark, at + 1))
        field[at] = next < held.size() ? held.at(next++) : QChar(QChar::ReplacementCharacter);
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
    appendQuoted(out, text);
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

QList<QStringList> quoteListing(const QString& reply)
{
    EscapesRead read = readEscapes(reply);
    for (std::size_t i = 0; i < quoteListSteps; ++i)
        removeFirst(read.text, standardSteps[i]);
    static const QString separator = QStringLiteral("~~~");
    QList<QStringList> out;
    qsizetype next = 0;
    for (qsizetype from = 0;;) {
        const qsizetype at = findSequence(read.text, separator, from);
        QString record = read.text.mid(from, at < 0 ? -1 : at - from);
        // Every sequence holds a backslash or a double quote: a record with neither keeps its text.
        if (record.contains(QLatin1Char('\\')) || record.contains(QLatin1Char('"')))
            for (const QString& step : quoteRecordSteps)
                removeFirst(record, step);
        QStringList fields = splitFields(record);
        for (QString& field : fields)
            restoreHeld(field, read.held, next);
        out.append(std::move(fields));
        if (at < 0)
            return out;
        from = at + separator.size();
    }
}

QStringList recordFields(const QString& reply)
{
    EscapesRead read = readEscapes(reply);
    for (const QString& step : standardSteps)
        removeFirst(read.text, step);
    QStringList fields = splitFields(read.text);
    qsizetype next = 0;
    for (QString& field : fields)
        restoreHeld(field, read.held, next);
    return fields;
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
