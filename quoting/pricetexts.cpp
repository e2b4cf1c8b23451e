/*
 * Formats prices, counts and sheet sizes for display. Whole numbers are written into a small stack
 * buffer and fractional amounts into a std::string, so the QString is made once, from the finished
 * characters.
 */
#include "quoting/pricetexts.h"

#include "core/numbertext.h"

#include <charconv>
#include <string>

namespace brellow {

QString nothingFitsText(bool metric)
{
    QString text = QStringLiteral("nothing fits on this sheet");
    if (metric)
        text += QStringLiteral(". The shop's paper sizes are read in millimetres (the units are set in General Settings)");
    return text;
}

namespace {

QString integerText(std::int32_t value, bool dollar)
{
    // The longest text, "$-2147483648", has 12 characters, so to_chars cannot run out of room and
    // its error code needs no check. No terminator is written; the length comes from res.ptr.
    char buf[16];
    char* p = buf;
    if (dollar)
        *p++ = '$';
    const auto res = std::to_chars(p, buf + sizeof buf, value);
    return QString::fromLatin1(buf, res.ptr - buf);
}

}  // namespace

QString dollarText(std::int32_t dollars) { return integerText(dollars, true); }

QString countText(std::int32_t count) { return integerText(count, false); }

QString dollarText(double amount)
{
    std::string text(1, '$');
    appendNumberText(text, amount);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString pressSheetCaption(double width, double height, double margin, double bleed)
{
    return QStringLiteral("Sheet %1 x %2, margin %3, bleed %4")
        .arg(roundedNumberText(width, 3), roundedNumberText(height, 3), roundedNumberText(margin, 3),
             roundedNumberText(bleed, 3));
}

}  // namespace brellow
