#pragma once
#include <QDateTime>
#include <QString>

namespace brellow {

// The date text a logo upload carries (`todayDate`), in the long-standing form the service reads:
// weekday and month abbreviations, the day of the month, hours:minutes:seconds, "GMT" with the
// signed offset in hours and minutes, and the year, e.g. "Wed Dec 23 19:44:55 GMT+0000 2026".
// English names whatever the system's language.
QString uploadDateText(const QDateTime& when);

}  // namespace brellow
