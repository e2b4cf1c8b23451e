// Every pricing screen refuses what no price can be made from (store/pricingvaluerule.h): the
// message names the field, nothing is stored and nothing is uploaded; a "-" typed into a field
// that takes digits only is dropped with the reason on the screen.
#include "quoting/booklet/bookletsettings.h"
#include "settings/additionaloperations.h"
#include "settings/generalsettings.h"
#include "settings/numberfields.h"
#include "settings/paperstockinfo.h"
#include "settings/paperstocks1.h"
#include "settings/pricebreaks.h"
#include "support/dropdeleted.h"
#include "support/storedump.h"
#include "support/testcontext.h"

#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;
using pricingvalue::Problem;

Q_DECLARE_METATYPE(Problem)

namespace {

// A pricing screen open on its field, as a finger reaches it.
struct Opened
{
    std::unique_ptr<Screen> screen;
    Screen* form = nullptr;  // where the field, Save and the message are: the screen or its pop-up
    QString saveName;
};

Opened open(TestContext& t, const QString& which)
{
    Opened o;
    if (which == "general settings") {
        o.screen = std::make_unique<GeneralSettings>(t.context());
        o.saveName = "generalSave";
    } else if (which == "price breaks") {
        o.screen = std::make_unique<PriceBreaks>(t.context());
        o.saveName = "saveBtn";
    } else if (which == "additional operations") {
        o.screen = std::make_unique<AdditionalOperations>(t.context());
        o.saveName = "AOSave";
    } else if (which == "booklet finishing") {
        o.screen = std::make_unique<bookletSettings>(t.context());
        o.saveName = "generalSave";
    } else {
        // A new stock, or the first stock edited on a tap.
        auto* stocks = new PaperStocks1(t.context());
        o.screen.reset(stocks);
        if (which == "new paper stock") {
            stocks->tap("paperAddBtn");
            paperStockInfo* p = stocks->stockPopup();
            p->typeText("Name", "Felt");
            p->typeText("Width", "12");
            p->typeText("Height", "18");
        } else {
            stocks->pressRow(0);
            stocks->release("paperStocks");
            stocks->click("paperStocks");
        }
        o.form = stocks->stockPopup();
        o.saveName = "saveBtn";
    }
    if (!o.form)
        o.form = o.screen.get();
    return o;
}

bool shown(const Control& c) { return c.isVisible() && c.opacity() > 0; }

}  // namespace

class PricingValues : public QObject
{
    Q_OBJECT
private slots:
    void refusedOnEveryScreen_data();
    void refusedOnEveryScreen();
    void typedMinusIsExplained_data();
    void typedMinusIsExplained();
};

void PricingValues::refusedOnEveryScreen_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");  // how the screen names the field
    QTest::addColumn<QString>("value");
    QTest::addColumn<Problem>("problem");

    struct Field
    {
        const char* which;
        const char* field;
        const char* label;
    };
    const Field fields[] = {
        {"general settings", "MarkUpEntry", "Mark-up"},
        {"price breaks", "FSSetup1", "Flat sheets, range 1 (set-up)"},
        {"price breaks", "BookMaxRange4", "Booklets, range 4 (to)"},
        {"additional operations", "AO1Setup", "Gloss Coating (set-up)"},
        {"additional operations", "AO6Cost", "Lamination (cost per unit)"},
        {"booklet finishing", "saddleSetup", "Saddle stitching (set-up per job)"},
        {"new paper stock", "Cost", "Cost"},
        {"paper stock edited", "Width", "Width"},
    };
    // The field shows the value: typed, or stored before this rule (a "-" cannot be typed).
    const std::pair<const char*, Problem> values[] = {
        {"", Problem::empty},
        {"-5000", Problem::negative},
        {"2147483648", Problem::tooLarge},
        {"99999999999999999999999999999999", Problem::tooLarge},
    };
    for (const Field& f : fields)
        for (const auto& [value, problem] : values) {
            // The mark-up takes three characters.
            if (QString(f.field) == "MarkUpEntry" && problem == Problem::tooLarge)
                continue;
            QTest::addRow("%s, %s \"%s\"", f.which, f.field, value) << f.which << f.field << f.label << value << problem;
        }
    // A stock needs a sheet: the new stock's preset 0 x 0, and an edited size of 0.
    QTest::newRow("new paper stock at its preset width") << "new paper stock" << "Width" << "Width" << "0"
                                                         << Problem::notAboveZero;
    QTest::newRow("paper stock edited to height 0.0") << "paper stock edited" << "Height" << "Height" << "0.0"
                                                      << Problem::notAboveZero;
    QTest::newRow("paper stock edited to an empty height") << "paper stock edited" << "Height" << "Height" << ""
                                                           << Problem::empty;
}

void PricingValues::refusedOnEveryScreen()
{
    QFETCH(QString, which);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(Problem, problem);
    TestContext t;
    t->settingsPublisher().setAdminCredentials("shopadmin", "Test-Only-Pa55");
    Opened o = open(t, which);
    QVERIFY(o.form);
    const QStringList stored = testing::dump(t->stores(), testing::carriedStoreNames + QStringList{"generalsettings"});

    o.form->at(field).setText(value);
    QVERIFY(o.form->tap(o.saveName));
    test::dropDeleted();

    const Control& message = o.form->at("saveMessage");
    QVERIFY(shown(message));
    QVERIFY(message.isWarning());
    QCOMPARE(message.text(), pricingValueMessage(label, problem, value));
    QVERIFY2(message.text().startsWith(label + ": ") && message.text().endsWith("Nothing was saved."),
             qPrintable(message.text()));
    QCOMPARE(testing::dump(t->stores(), testing::carriedStoreNames + QStringList{"generalsettings"}), stored);
    QCOMPARE(t.transport.count(), std::size_t(0));
    // The pop-up stays open with what was typed, to be put right.
    if (auto* stocks = qobject_cast<PaperStocks1*>(o.screen.get()))
        QCOMPARE(stocks->stockPopup(), o.form);
    QCOMPARE(o.form->at(field).text(), value);
}

void PricingValues::typedMinusIsExplained_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("field");
    QTest::newRow("general settings") << "general settings" << "MarkUpEntry";
    QTest::newRow("additional operations") << "additional operations" << "AO3Cost";
    QTest::newRow("booklet finishing") << "booklet finishing" << "perfectChargePer";
    QTest::newRow("new paper stock") << "new paper stock" << "Height";
    QTest::newRow("paper stock edited") << "paper stock edited" << "Cost";
}

void PricingValues::typedMinusIsExplained()
{
    QFETCH(QString, which);
    QFETCH(QString, field);
    TestContext t;
    Opened o = open(t, which);
    QVERIFY(o.form);
    const Control& message = o.form->at("saveMessage");

    QVERIFY(o.form->typeText(field, "-25"));
    QCOMPARE(o.form->at(field).text(), QString("25"));
    QVERIFY(shown(message));
    QVERIFY(message.isWarning());
    QCOMPARE(message.text(), negativeSignText);

    // Typed a key at a time, the digits after the "-" follow: the reason stays.
    QVERIFY(o.form->typeText(field, "256"));
    QVERIFY(shown(message));
    QCOMPARE(message.text(), negativeSignText);
    QCOMPARE(t.transport.count(), std::size_t(0));
}

QTEST_MAIN(PricingValues)
#include "tst_pricingvalues.moc"
