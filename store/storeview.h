#pragma once
#include "core/storedvalue.h"

#include <QString>

namespace brellow {

// Read-only access to the stores by name, for code that reads many keys at once (the pricing):
// answers come from memory, never from the database. The pointer is valid until the next write
// to that store; nullptr means the key is absent.
class StoreView
{
public:
    virtual ~StoreView() = default;
    virtual const StoredValue* find(const QString& store, const QString& key) const = 0;

    // The value, or an absent value.
    StoredValue value(const QString& store, const QString& key) const
    {
        const StoredValue* v = find(store, key);
        return v ? *v : StoredValue{};
    }
};

}  // namespace brellow
