#include "app/notices/noticecleaning.h"

#include "service/replycleaning.h"

#include <algorithm>

namespace brellow {

QStringList noticeFields(const QString& reply)
{
    QString text = quotedString(reply);
    text.replace(QStringLiteral("\\r"), QStringLiteral("<br>"));
    // The string literal's own quotes go; a quote the shop typed shows as typed (its escape
    // would otherwise be left standing, "\\Big\\ news").
    text = text.mid(1, text.size() - 2);
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return text.split(QLatin1Char(','));
}

QString noticeField(const QStringList& fields, qsizetype position)
{
    return fields.value(position);
}

bool isWholeNumber(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

namespace {

QStringView withoutLeadingZeros(QStringView digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

}  // namespace

bool noticeIsNewer(QStringView lastSeen, QStringView serviceNumber)
{
    if (isWholeNumber(lastSeen) && isWholeNumber(serviceNumber)) {
        // By value without converting, so a number of any length compares right: with no
        // leading zeros the longer one is larger, and equal lengths compare digit by digit.
        const QStringView a = withoutLeadingZeros(lastSeen);
        const QStringView b = withoutLeadingZeros(serviceNumber);
        if (a.size() != b.size())
            return a.size() < b.size();
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    return std::lexicographical_compare(lastSeen.begin(), lastSeen.end(), serviceNumber.begin(),
                                        serviceNumber.end(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

}  // namespace brellow
