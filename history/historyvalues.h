#pragma once
#include <QList>
#include <QStringList>

namespace brellow {

// The quote history's class-level values: the parsed records of the last listing (each a list of
// fields by position), in the order the list shows them. Emptied when a list is built; the
// details screen looks quotes up here.
struct QuoteHistoryValues
{
    QList<QStringList> quotesArray;
};

}  // namespace brellow
