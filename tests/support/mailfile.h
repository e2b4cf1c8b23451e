/*
 * Splits a multipart/alternative message into headers and decoded parts for tests to compare.
 * readMailFile() cuts the text at the first blank line, reads the headers, takes the boundary from
 * the content type and then treats each piece between boundaries the same way. Problems are told
 * in the error field: those of the outer frame end the reading at once, while a bad header line or
 * part is noted and the rest is still read.
 */
#pragma once
// A message in Internet message format read back as a mail client would: its headers (names in
// lower case; a repeated header keeps every value) and the decoded text of each part of a
// multipart body, by content type ("text/plain", "text/html").
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>

namespace brellow::test {

struct MailFile
{
    QMultiMap<QByteArray, QByteArray> headers;
    // Keyed by media type alone, so a second part of the same type replaces the first.
    QMap<QByteArray, QString> parts;
    QMap<QByteArray, QByteArray> partCharsets;
    QString error;  // empty when the message read cleanly

    // For a repeated header this gives the value inserted last; use headers.values() to see them
    // all.
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

namespace mailfile_detail {

// Gathers each header in name and value and stores it only when the next one starts or the block
// ends, because folded lines may still add to it. The block must end in CRLF: the empty piece that
// split() leaves after it is no error.
inline QMultiMap<QByteArray, QByteArray> readHeaders(const QByteArray &block, QString &error)
{
    QMultiMap<QByteArray, QByteArray> headers;
    QList<QByteArray> lines = block.split('\n');
    QByteArray name, value;
    const auto flush = [&] {
        if (!name.isEmpty())
            headers.insert(name.toLower(), value.trimmed());
        name.clear();
        value.clear();
    };
    for (QByteArray line : lines) {
        if (!line.endsWith('\r')) {
            if (!line.isEmpty())
                error = QStringLiteral("a header line without CRLF");
        } else {
            line.chop(1);
        }
        if (line.isEmpty())
            continue;
        // A folded line joins the value with one space. With no header open, name is empty and the
        // next flush() throws the text away.
        if (line.startsWith(' ') || line.startsWith('\t')) {
            value += ' ' + line.trimmed();
            continue;
        }
        flush();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            error = QStringLiteral("a header line without a name: ") + QString::fromUtf8(line);
            continue;
        }
        name = line.left(colon);
        value = line.mid(colon + 1);
    }
    flush();
    return headers;
}

// Finds one parameter of a header value: boundary in 'multipart/alternative; boundary="abc"' gives
// abc, without the quotes. The name must be passed in lower case, as only the header's side is
// lowered.
inline QByteArray parameter(const QByteArray &headerValue, const QByteArray &name)
{
    for (const QByteArray &piece : headerValue.split(';')) {
        const QByteArray p = piece.trimmed();
        if (p.toLower().startsWith(name + '=')) {
            QByteArray v = p.mid(name.size() + 1);
            if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2)
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

inline QByteArray mediaType(const QByteArray &headerValue)
{
    return headerValue.split(';').first().trimmed().toLower();
}

}  // namespace mailfile_detail

inline MailFile readMailFile(const QByteArray &message)
{
    using namespace mailfile_detail;
    MailFile mail;
    const qsizetype split = message.indexOf("\r\n\r\n");
    if (split < 0) {
        mail.error = QStringLiteral("no end of headers");
        return mail;
    }
    // The two extra bytes keep the last header's own CRLF, which readHeaders() asks for.
    mail.headers = readHeaders(message.left(split + 2), mail.error);
    const QByteArray body = message.mid(split + 4);
    const QByteArray type = mail.header("content-type");
    if (mediaType(type) != "multipart/alternative") {
        mail.error = QStringLiteral("not multipart/alternative: ") + QString::fromUtf8(type);
        return mail;
    }
    const QByteArray boundary = "\r\n--" + parameter(type, "boundary");
    // Four bytes are just the CRLF and the two dashes, which means the header named no boundary.
    if (boundary.size() <= 4 || !body.contains(boundary + "--")) {
        mail.error = QStringLiteral("no closing boundary");
        return mail;
    }
    // The first boundary may follow the headers at once, so it too is looked for after a CRLF.
    const QByteArray withinBoundaries = "\r\n" + body;
    QList<QByteArray> pieces;
    qsizetype at = withinBoundaries.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        // Two dashes after the boundary mark the closing one; text after it is ignored.
        if (withinBoundaries.mid(start, 2) == "--")
            break;
        const qsizetype next = withinBoundaries.indexOf(boundary, start);
        // Skips the CRLF that ends the boundary line and stops before the CRLF that belongs to the
        // next boundary, so a part's content gains no line end.
        pieces.append(withinBoundaries.mid(start + 2, next < 0 ? -1 : next - start - 2));
        at = next;
    }
    for (const QByteArray &piece : pieces) {
        const qsizetype end = piece.indexOf("\r\n\r\n");
        if (end < 0) {
            mail.error = QStringLiteral("a part without headers");
            continue;
        }
        QString partError;
        const auto headers = readHeaders(piece.left(end + 2), partError);
        if (!partError.isEmpty())
            mail.error = partError;
        QByteArray content = piece.mid(end + 4);
        if (headers.value("content-transfer-encoding").toLower() == "base64")
            content = QByteArray::fromBase64(content);
        const QByteArray partType = headers.value("content-type");
        mail.parts.insert(mediaType(partType), QString::fromUtf8(content));
        mail.partCharsets.insert(mediaType(partType), parameter(partType, "charset").toLower());
    }
    return mail;
}

}  // namespace brellow::test
