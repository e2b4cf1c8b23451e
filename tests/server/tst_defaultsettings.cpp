// The settings file a new stand-in service serves is the shop's defaults as the app knows them:
// installed on a device, it holds exactly what the settings screens write into empty stores.
#include "defaultsettings.h"
#include "settings/settingsdefaults.h"
#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/stores.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace brellow;

namespace {

using Texts = QMap<QString, QString>;

// Ordered by key, so two maps compare equal whatever the order of their sources; a key listed
// twice would keep its last text.
QMap<QString, QString> asMap(const QList<DefaultText>& defaults)
{
    QMap<QString, QString> map;
    for (const DefaultText& d : defaults)
        map.insert(d.key, d.text);
    return map;
}

// Values are turned into text, the form the defaults have, so both sides can be compared directly.
QMap<QString, QString> asMap(const Store& store)
{
    QMap<QString, QString> map;
    for (const QString& key : store.keys())
        map.insert(key, toText(store.get(key)));
    return map;
}

}  // namespace

class DefaultSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The folder outlives them, so
    // later runs reopen the same stores.sqlite and install the settings over what is there; a test
    // that wrote to a store could affect the next one.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_database = std::make_unique<StoreDatabase>(m_dir.filePath(QStringLiteral("stores.sqlite")));
        m_stores = std::make_unique<Stores>(*m_database);
        const std::string file = server::defaultSettingsFile();
        const auto document = parseSettingsFile(QByteArray::fromStdString(file));
        QVERIFY(document);
        installSettings(*document, *m_stores);
    }
    void cleanup()
    {
        // The stores were built on the database, so they go before it. The members' order gives
        // the same sequence on destruction, with the folder last.
        m_stores.reset();
        m_database.reset();
    }

    void pricingTablesMatchTheScreensDefaults_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<Texts>("defaults");
        QTest::newRow("up-charge ranges") << QStringLiteral("advancedPricing") << asMap(advancedPricingDefaults());
        QTest::newRow("additional operations")
            << QStringLiteral("myadditionaloperations") << asMap(additionalOperationsDefaults());
        QTest::newRow("binding") << QStringLiteral("bookletsettings") << asMap(bookletSettingsDefaults());
    }
    void pricingTablesMatchTheScreensDefaults()
    {
        QFETCH(QString, store);
        QFETCH(Texts, defaults);
        // Whole maps are compared, so a key too many fails just as a missing or differing one
        // does.
        QCOMPARE(asMap(m_stores->open(store)), defaults);
    }

    void catalogueIsTheDefaultCatalogue()
    {
        QMap<QString, QString> expected;
        // The order matters only for paperArray, which joins the names into one text. The entries
        // for the single stocks land in a map and need no sorting.
        QStringList sorted = defaultPaperStocks();
        std::sort(sorted.begin(), sorted.end());
        for (const QString& stock : defaultPaperStocks()) {
            // Each stock has four entries whose keys are its name followed by Name, Width, Height
            // or Cost.
            expected.insert(stock + QStringLiteral("Name"), stock);
            expected.insert(stock + QStringLiteral("Width"), defaultPaperWidth);
            expected.insert(stock + QStringLiteral("Height"), defaultPaperHeight);
            expected.insert(stock + QStringLiteral("Cost"), defaultPaperCost);
        }
        expected.insert(QStringLiteral("paperArray"), sorted.join(QLatin1Char(',')));
        expected.insert(QStringLiteral("firstRunNewPaper"), QStringLiteral("No"));
        QCOMPARE(asMap(m_stores->open(QStringLiteral("paperpage1"))), expected);
    }

    // The price-breaks screen turns advanced pricing on at every construction.
    void advancedPricingIsOn()
    {
        const QMap<QString, QString> expected{{QStringLiteral("advancedPricingSwitch"), QStringLiteral("Yes")}};
        // The switch has to be the store's one entry, since the comparison would also show any
        // other key.
        QCOMPARE(asMap(m_stores->open(QStringLiteral("pricebreaks"))), expected);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<StoreDatabase> m_database;
    std::unique_ptr<Stores> m_stores;
};

QTEST_GUILESS_MAIN(DefaultSettingsTest)
#include "tst_defaultsettings.moc"
