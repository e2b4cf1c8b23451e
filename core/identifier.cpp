/*
 * Makes and checks identifiers: 128 random bits written as 32 hexadecimal digits with four hyphens
 * between them.
 */
#include "core/identifier.h"

#include <QRandomGenerator>

namespace brellow {

QString newIdentifier()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    static constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(36);
    int nibble = 0;
    for (quint32 w : words) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            // nibble counts digits, not characters: hyphens after 8, 12, 16 and 20 digits land at
            // text positions 8, 13, 18 and 23, the ones isIdentifier tests. Change both together.
            if (nibble == 8 || nibble == 12 || nibble == 16 || nibble == 20)
                out += u'-';
            out += QChar(hex[(w >> shift) & 0xF]);
            ++nibble;
        }
    }
    return out;
}

bool isIdentifier(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace brellow
