#pragma once
#include "core/mailbox.h"

#include <QString>

namespace brellow {

// The mailbox rule for what the broker typed (UTF-8, so a non-ASCII address is refused as the
// service refuses it).
inline bool isMailbox(const QString& text)
{
    return parseMailbox(text.toStdString()).address.has_value();
}

}  // namespace brellow
