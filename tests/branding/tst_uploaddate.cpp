// The date text of a logo upload.
#include "service/uploaddate.h"

#include <QTimeZone>
#include <QtTest>

using namespace brellow;

class UploadDate : public QObject
{
    Q_OBJECT
private slots:
    void dateText_data();
    void dateText();
    void systemLanguageChangesNothing();
};

// Qt Test pairs this with dateText by the _data suffix and runs dateText once for each row. The
// column names must match those dateText fetches.
void UploadDate::dateText_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTC") << QDateTime(QDate(2026, 12, 23), QTime(19, 44, 55), Qt::UTC)
                         << "Wed Dec 23 19:44:55 GMT+0000 2026";
    // The day takes no leading zero, while hours, minutes and seconds keep two digits.
    QTest::newRow("single-digit day, midnight")
        << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0), Qt::UTC) << "Thu Jan 1 00:00:00 GMT+0000 2026";
    QTest::newRow("west of Greenwich") << QDateTime(QDate(2026, 7, 4), QTime(9, 5, 7), Qt::OffsetFromUTC, -5 * 3600)
                                       << "Sat Jul 4 09:05:07 GMT-0500 2026";
    QTest::newRow("half-hour offset east")
        << QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59), Qt::OffsetFromUTC, 5 * 3600 + 1800)
        << "Sun Mar 15 23:59:59 GMT+0530 2026";
    // The offset is -(3 * 3600 + 1800) = -12600 seconds and must read -0330, one sign for hours
    // and minutes together.
    QTest::newRow("half-hour offset west")
        << QDateTime(QDate(2026, 11, 2), QTime(12, 30, 0), Qt::OffsetFromUTC, -(3 * 3600 + 1800))
        << "Mon Nov 2 12:30:00 GMT-0330 2026";
    // Berlin is two hours ahead of UTC in June, so the offset depends on the date as well as the
    // zone.
    QTest::newRow("zone with summer time") << QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0), QTimeZone("Europe/Berlin"))
                                           << "Mon Jun 1 08:00:00 GMT+0200 2026";
}

void UploadDate::dateText()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(uploadDateText(when), text);
}

void UploadDate::systemLanguageChangesNothing()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = uploadDateText(QDateTime(QDate(2026, 12, 23), QTime(19, 44, 55), Qt::UTC));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // German as the default for later tests.
    QLocale::setDefault(before);
    QCOMPARE(text, QString("Wed Dec 23 19:44:55 GMT+0000 2026"));
}

QTEST_GUILESS_MAIN(UploadDate)
#include "tst_uploaddate.moc"
