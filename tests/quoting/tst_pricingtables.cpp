// The pricing tables: which stored key gives which field, read from the stores or set on tables
// read before.
#include "support/pricingtablefields.h"
#include "quoting/memorystoreview.h"
#include "quoting/pricingtables.h"

#include <QtTest>

using namespace brellow;
using namespace brellow::test;

// Changes one stored key at a time and checks which field of the pricing tables moves. Each row
// names a store, a key and the field expected to change, and the test takes two paths to the same
// result: reading all tables again from the changed stores, and applying the single setting to
// tables read earlier. Both must agree, so a key added to one path and not to the other fails
// here. Keys that no price reads have rows too.
class PricingTablesTest : public QObject
{
    Q_OBJECT
private slots:
    void keyGivesItsField_data();
    void keyGivesItsField();
};

void PricingTablesTest::keyGivesItsField_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");  // empty: no price reads the key

    // Names each row after its store and key, so a failure inside the loops below still tells
    // which key it was.
    const auto row = [](const QString& store, const QString& key, const QString& field) {
        QTest::addRow("%s %s", qPrintable(store), qPrintable(key)) << store << key << field;
    };
    row(generalSettingsStore, QStringLiteral("MarkUp"), QStringLiteral("general.markUp"));
    row(generalSettingsStore, QStringLiteral("bleedAmount"), QStringLiteral("general.bleedAmount"));
    row(generalSettingsStore, QStringLiteral("sheetMargin"), QStringLiteral("general.sheetMargin"));
    // The one key here whose value is a text and not a number; the test chooses its value by this
    // name.
    row(generalSettingsStore, QStringLiteral("firstRunUnitPref"), QStringLiteral("general.metric"));
    for (const auto& [prefix, table] : {std::pair{"FS", "flatRanges"}, std::pair{"Book", "bookletRanges"}}) {
        for (int i = 0; i < 4; ++i) {
            // Keys count from 1 and the arrays from 0: FSMaxRange2 gives flatRanges.maxRange[1].
            const auto range = [&](const char* key, const char* column) {
                row(advancedPricingStore, QStringLiteral("%1%2%3").arg(prefix, key).arg(i + 1),
                    QStringLiteral("%1.%2[%3]").arg(table, column).arg(i));
            };
            // The first range's lower end is left out here and gets a row without a field below.
            if (i > 0)
                range("MinRange", "minRange");
            range("MaxRange", "maxRange");
            range("MaxUpCharge", "maxUpCharge");
            range("MinUpCharge", "minUpCharge");
            range("Setup", "setup");
        }
        // Range 1 starts at one sheet whatever its lower end says.
        row(advancedPricingStore, QStringLiteral("%1MinRange1").arg(prefix), {});
        // There are four ranges with keys; a fifth number must be ignored and not written past the
        // arrays.
        row(advancedPricingStore, QStringLiteral("%1Setup5").arg(prefix), {});
    }
    for (int n = 1; n <= 6; ++n) {
        row(additionalOperationsStore, QStringLiteral("AO%1Cost").arg(n), QStringLiteral("operations[AO%1].cost").arg(n));
        row(additionalOperationsStore, QStringLiteral("AO%1Setup").arg(n), QStringLiteral("operations[AO%1].setup").arg(n));
    }
    row(bookletSettingsStore, QStringLiteral("saddleChargePer"), QStringLiteral("saddleStitch.cost"));
    row(bookletSettingsStore, QStringLiteral("saddleSetup"), QStringLiteral("saddleStitch.setup"));
    row(bookletSettingsStore, QStringLiteral("perfectChargePer"), QStringLiteral("perfectBind.cost"));
    row(bookletSettingsStore, QStringLiteral("perfectSetup"), QStringLiteral("perfectBind.setup"));

    // One past the last operation.
    row(additionalOperationsStore, QStringLiteral("AO7Cost"), {});
    row(generalSettingsStore, QStringLiteral("FSqty"), {});
    // Keys are case-sensitive: this is not MarkUp.
    row(generalSettingsStore, QStringLiteral("markup"), {});
    row(advancedPricingStore, QStringLiteral("MarkUp"), {});  // a pricing key in another store
    row(priceBreaksStore, QStringLiteral("FSSetup1"), {});
}

void PricingTablesTest::keyGivesItsField()
{
    QFETCH(QString, store);
    QFETCH(QString, key);
    QFETCH(QString, field);

    const MemoryStoreView defaults = pricingDefaults();
    const PricingTables before = readPricingTables(defaults);
    // The value must differ from the default, or a key that is read would look like one that is
    // not.
    const StoredValue value = key == u"firstRunUnitPref" ? StoredValue(QStringLiteral("metric")) : StoredValue(1234.5);
    // Holds only the one changed key and takes the rest from the defaults, which therefore have to
    // stay alive as long as it is read.
    MemoryStoreView changed(&defaults);
    changed.set(store, key, value);
    const PricingTables read = readPricingTables(changed);

    // Reading stores that hold the value changes exactly the key's field.
    const QStringList differing = differingFields(before, read);
    if (field.isEmpty()) {
        QCOMPARE(differing, QStringList());
    } else {
        // Exactly one, so a key that also spills into a neighbouring field fails.
        QCOMPARE(differing.size(), 1);
        // The colon ends the field's name, so a longer name with the same beginning does not pass.
        QVERIFY2(differing[0].startsWith(field + u':'), qPrintable(differing[0]));
    }

    // Setting it on the tables read before gives the same tables.
    PricingTables applied = before;
    // The return value says whether the key belongs to a field; for other keys it is false and the
    // tables stay as they were.
    QCOMPARE(applySetting(applied, store, key, value), !field.isEmpty());
    QCOMPARE(differingFields(applied, read), QStringList());
    // The general settings can also be read alone. All other parts are copied from the full read,
    // so any difference comes from that shorter path.
    if (store == generalSettingsStore)
        QCOMPARE(differingFields(PricingTables{readGeneralPricing(changed), read.flatRanges, read.bookletRanges, read.operations,
                                               read.saddleStitch, read.perfectBind},
                                 read),
                 QStringList());
}

QTEST_GUILESS_MAIN(PricingTablesTest)
#include "tst_pricingtables.moc"
