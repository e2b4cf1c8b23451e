// The settings-file reader on any bytes; and for every file it accepts, the write-read round trip:
// the document installed into the stores and written back with buildSettingsFile must read and
// install to the same stores.
#include "qtsupport.h"

#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/storenames.h"
#include "store/stores.h"

#include <algorithm>

using namespace brellow;

namespace {

// Two in-memory databases kept for the process: installSettings clears the carried stores first,
// so nothing of one input is left for the next. They are never destroyed: Qt's registry of SQL
// connections is gone before the process's own static objects are.
struct Installation
{
    StoreDatabase database{QStringLiteral(":memory:")};
    Stores stores{database};
};

Installation& installation(int which)
{
    static Installation* kept[2] = {};
    if (!kept[which]) {
        kept[which] = new Installation;
        BRELLOW_FUZZ_CHECK(kept[which]->database.isOpen());
    }
    return *kept[which];
}

// The writer leaves out the empty key, so the first installation's empty key is not compared.
bool sameStores(Stores& first, Stores& second)
{
    for (const QString& name : settingsFileStores) {
        const Store a = first.open(name);
        const Store b = second.open(name);
        QStringList keys = a.keys();
        keys.removeAll(QString());
        if (keys != b.keys())
            return false;
        for (const QString& key : keys)
            if (*a.find(key) != *b.find(key))
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ensureApplication();
    const std::optional<SettingsDocument> document = parseSettingsFile(fuzz::bytesOf(data, size));
    if (!document)
        return 0;
    (void)holdsSettings(*document);

    Installation& first = installation(0);
    const std::optional<QStringList> paperList = installSettings(*document, first.stores);
    const QByteArray written = buildSettingsFile(first.stores);

    const std::optional<SettingsDocument> reread = parseSettingsFile(written);
    BRELLOW_FUZZ_CHECK(reread.has_value());
    BRELLOW_FUZZ_CHECK(holdsSettings(*reread));
    Installation& second = installation(1);
    const std::optional<QStringList> rereadPaperList = installSettings(*reread, second.stores);
    BRELLOW_FUZZ_CHECK(sameStores(first.stores, second.stores));
    // The written file always carries the paper section; the list reads back as it was installed.
    if (paperList)
        BRELLOW_FUZZ_CHECK(rereadPaperList == paperList);
    return 0;
}
