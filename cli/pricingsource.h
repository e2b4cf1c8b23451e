#pragma once
#include "quoting/memorystoreview.h"

#include <QString>
#include <memory>

namespace brellow {

class StoreDatabase;
class Stores;

// Where brellow-quote takes its pricing stores from: the defaults of a fresh installation, a
// settings file as the shop service serves it, or the stores of an app installation.
class PricingSource
{
public:
    ~PricingSource();

    static std::unique_ptr<PricingSource> defaults();
    // The file's stores as the app installs them at start-up (a key the file lacks is missing),
    // with the general settings, which the file does not carry, at their defaults.
    static std::unique_ptr<PricingSource> settingsFile(const QString& path, QString* problem);
    // DIR/stores.sqlite as the app left it; only read.
    static std::unique_ptr<PricingSource> storeFolder(const QString& folder, QString* problem);

    const StoreView& view() const { return *m_view; }

private:
    PricingSource();

    std::unique_ptr<StoreDatabase> m_database;
    std::unique_ptr<Stores> m_stores;
    std::unique_ptr<MemoryStoreView> m_view;
};

}  // namespace brellow
