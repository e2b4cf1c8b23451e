// The quantity up-charge: which range a sheet count falls in and the amount on its line, with the
// shop's default ranges (1-249, 250-999, 1000-1999, 2000-6000, then the open range above).
#include "quoting/memorystoreview.h"
#include "quoting/pricingtables.h"
#include "quoting/upchargerange.h"

#include <QtTest>
#include <cmath>

using namespace brellow;

class UpChargeRange : public QObject
{
    Q_OBJECT

private slots:
    void amountOnTheRangesLine_data()
    {
        QTest::addColumn<double>("sheets");
        QTest::addColumn<double>("amount");
        // Range 1 runs from .21 at one sheet down to .19 at 249.
        QTest::newRow("48 sheets, range 1") << 48.0 << 0.21 + (0.19 - 0.21) / 248 * 47 + 45;
        QTest::newRow("range 1's upper end") << 249.0 << 0.19 + 45;
        QTest::newRow("range 2's lower end") << 250.0 << 0.19 + 45;
        QTest::newRow("range 4's upper end") << 6000.0 << 0.13 + 45;
        // Above range 4 the charge stays at range 4's lower-end value, not its upper-end one.
        QTest::newRow("10000 sheets, open range") << 10000.0 << 45.15;
        QTest::newRow("just above range 4") << 6001.0 << 45.15;
    }
    void amountOnTheRangesLine()
    {
        QFETCH(double, sheets);
        QFETCH(double, amount);
        const UpCharge up = upCharge(readPricingTables(pricingDefaults()).flatRanges, sheets);
        QVERIFY2(std::abs(up.amount - amount) < 1e-9, qPrintable(QString::number(up.amount, 'g', 17)));
        QCOMPARE(up.setup, 45.0);
    }

    // A count between two ranges matches none: no amount and no set-up.
    void gapBetweenRangesHasNoCharge()
    {
        MemoryStoreView stores = pricingDefaults();
        stores.set(advancedPricingStore, QStringLiteral("FSMinRange4"), StoredValue(2500.0));
        const UpCharge up = upCharge(readPricingTables(stores).flatRanges, 2200);
        QVERIFY(std::isnan(up.amount));
        QVERIFY(std::isnan(up.setup));
    }
};

QTEST_GUILESS_MAIN(UpChargeRange)
#include "tst_upchargerange.moc"
