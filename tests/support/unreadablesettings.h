/*
 * Builds, in memory, a table of named byte strings that each break one rule for a settings file,
 * from XML structure and text encoding to limits on size and counts. Small builders make the parts
 * that are too long or too binary to write as literals, and unreadableSettingsFiles() puts them
 * together. The limits come from settingsfilerules.h, so the oversized rows move with them.
 */
#pragma once
// Settings files that no installation can read, one of each kind: the app's reader refuses them
// and the service must not store them (test_settingsfileagreement, test_serverhttp).
#include "store/settingsfilerules.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace brellow::testing {

// A settings file whose paper section holds the given key/value pairs.
inline QByteArray paperFile(const QList<QPair<QByteArray, QByteArray>>& pairs)
{
    QByteArray out = "<settings><paper>";
    int n = 0;
    for (const auto& [key, value] : pairs) {
        // The shared index ties a key to its value and counts from 0: the pair paperArray and
        // "A,B" becomes <name0>paperArray</name0><data0>A,B</data0>. Both are inserted unescaped,
        // so markup in them would become part of the file.
        const QByteArray index = QByteArray::number(n++);
        out += "<name" + index + ">" + key + "</name" + index + "><data" + index + ">" + value + "</data" + index + ">";
    }
    return out + "</paper></settings>";
}

// The paper list of that many stocks, each named name + its number.
inline QByteArray paperList(int stocks, const QByteArray& name = "Stock ")
{
    QByteArrayList names;
    // Numbers run from 0, so 3 stocks give "Stock 0,Stock 1,Stock 2", and a count of 0 gives an
    // empty list.
    for (int i = 0; i < stocks; ++i)
        names += name + QByteArray::number(i);
    return names.join(',');
}

// levels elements, each inside the one before, inside a paper section.
inline QByteArray nestedFile(int levels)
{
    return "<settings><paper>" + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels)
           + "</paper></settings>";
}

// A JPEG's first bytes: start of image and a JFIF header.
inline QByteArray jpegBytes()
{
    static const char bytes[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00";
    // The length is passed because the bytes contain NULs, at which a plain C string would end;
    // the 1 taken off is the literal's own terminator.
    return QByteArray(bytes, sizeof bytes - 1);
}

inline QByteArray utf16le(const QString& text, bool byteOrderMark)
{
    QByteArray out = byteOrderMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar c : text) {
        // Low byte first, matching the FF FE mark: "A" (U+0041) becomes 41 00. A character beyond
        // U+FFFF is already two QChars and comes out as its two surrogates.
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

struct NamedFile
{
    const char* name;
    QByteArray file;
};

inline QList<NamedFile> unreadableSettingsFiles()
{
    using namespace settingsfile;
    // One over the limit, the smallest length that has to be refused.
    const int longName = int(maxStockNameLength) + 1;
    const QByteArray tooLong = QByteArray("n").repeated(longName);
    // Ends inside an open comment, so the filler adds size but no content. The closing
    // "--></settings>" has 14 bytes and the filler leaves room for 13, which makes the file one
    // byte too large: with a limit of 1000, 61 + 926 + 14 = 1001.
    const QByteArray padding = "<settings><paper><name0>k</name0><data0>v</data0></paper><!--";
    // Keep a new row to a single fault, or a refusal no longer shows which rule caused it; the
    // overlong name, for instance, sits between the ordinary stocks A and B. The NUL is added as a
    // char, since a literal converted to QByteArray would stop there.
    return {
        {"nested 100,000 levels deep", nestedFile(100000)},
        {"an element inside a data element", "<settings><paper><name0>k</name0><data0>a<b>c</b>d</data0></paper></settings>"},
        {"larger than the limit",
         padding + QByteArray(qsizetype(maxBytes) - padding.size() - 13, 'x') + "--></settings>"},
        {"a DTD", "<!DOCTYPE settings><settings><paper/></settings>"},
        {"an entity declared in a DTD",
         "<!DOCTYPE settings [<!ENTITY a \"b\">]><settings><paper><name0>&a;</name0></paper></settings>"},
        {"an undeclared entity", "<settings><paper><name0>&x;</name0></paper></settings>"},
        {"two roots", "<settings><paper/></settings><settings><paper/></settings>"},
        {"JPEG bytes", jpegBytes()},
        {"a NUL byte", QByteArray("<settings><paper><name0>a") + '\0' + "b</name0></paper></settings>"},
        {"UTF-16 with a byte order mark", utf16le(QStringLiteral("<settings><paper/></settings>"), true)},
        {"UTF-16 without a byte order mark", utf16le(QStringLiteral("<settings><paper/></settings>"), false)},
        {"Latin-1 bytes without a declaration", "<settings><paper><name0>Z\xFCrich</name0></paper></settings>"},
        {"Latin-1 bytes declared as Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><settings><paper><name0>Z\xFCrich</name0></paper></settings>"},
        {"more stocks than the limit", paperFile({{"paperArray", paperList(int(maxStocks) + 1)}})},
        {"a listed stock name over the limit", paperFile({{"paperArray", "A," + tooLong + ",B"}})},
        {"a record key's stock name over the limit", paperFile({{tooLong + "Cost", "0.08"}})},
        {"another root", "<config><paper><name0>k</name0><data0>v</data0></paper></config>"},
        {"no sections", "<settings/>"},
        {"unknown sections only", "<settings><prices><name0>k</name0></prices></settings>"},
        {"empty", ""},
        {"not XML", "<html>Server error<br></html>"},
    };
}

}  // namespace brellow::testing
