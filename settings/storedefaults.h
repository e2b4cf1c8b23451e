#pragma once
#include "settings/settingsdefaults.h"

#include <QStringList>

namespace brellow {

class Store;
class StoreDatabase;

// Writes each default whose key the store lacks, in one transaction: a start ended half way
// leaves no half-filled table behind, and a stored value, even 0 or the empty text, stays.
// Returns the keys it wrote.
QStringList writeMissingDefaults(Store& store, const QList<DefaultText>& defaults, StoreDatabase& database);

}  // namespace brellow
