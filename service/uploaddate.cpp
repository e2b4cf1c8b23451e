/*
 * Formats a time with C-locale names and the UTC offset it carries itself.
 */
#include "service/uploaddate.h"

#include <QLocale>

namespace brellow {

QString uploadDateText(const QDateTime& when)
{
    const int offsetMinutes = when.offsetFromUtc() / 60;
    // The sign is written separately: -210 minutes gives magnitude 210, then 3 and 30, so "-0330".
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    const QLocale c = QLocale::c();
    return c.toString(when, QStringLiteral("ddd MMM d HH:mm:ss")) + QStringLiteral(" GMT")
           + (offsetMinutes < 0 ? u'-' : u'+')
           + QStringLiteral("%1%2")
                 .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                 .arg(magnitude % 60, 2, 10, QLatin1Char('0'))
           + u' ' + QStringLiteral("%1").arg(when.date().year(), 4, 10, QLatin1Char('0'));
}

}  // namespace brellow
