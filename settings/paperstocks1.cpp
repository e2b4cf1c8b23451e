#include "settings/paperstocks1.h"

#include "settings/deletescreen.h"
#include "settings/papercatalogue.h"
#include "settings/paperstockinfo.h"
#include "settings/settingsdefaults.h"
#include "settings/shopsettingssave.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString listName = QStringLiteral("paperStocks");
const QString addName = QStringLiteral("paperAddBtn");
const QString backName = QStringLiteral("PSBack");
const QString statusName = QStringLiteral("saveMessage");

// Only refusals are shown this way; the uploads' outcomes go through publishShopSettings().
void showRefusal(Control& control, const QString& text)
{
    control.setText(text);
    control.setWarning(true);
    control.setVisible(true);
    control.setOpacity(1);
}

// A record's text as its field shows it: a key the record lacks shows empty, to be typed.
QString fieldText(const StoredValue& value) { return isAbsent(value) ? QString() : toText(value); }

// The stored list as the catalogue's list. Installs store a list; a text (from an older file)
// is read the way an install would split it.
QStringList listOf(const StoredValue& value)
{
    if (const auto* list = std::get_if<QStringList>(&value))
        return *list;
    return toText(value).split(QLatin1Char(','));
}

}  // namespace

PaperStocks1::PaperStocks1(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("PaperStocks1"), QUrl(QStringLiteral("qrc:/Brellow/Settings/PaperStocks1.qml")),
             parent),
      m_store(context.stores().open(paperCatalogueStore)),
      m_badge(new logoMC(context, this)),
      m_logoSlot(new CustomLogoSlot(this)),
      m_pressTimer(context.clock(), longPressMs, Timer::Mode::OneShot)
{
    addControls({listName, addName, backName, statusName});
    addLogoBadge(m_logoSlot);
    // How the last change's upload went; text only, it takes no touches.
    at(statusName).setActive(false);
    at(statusName).setVisible(false);

    // The stored list, else the one the run already has; a first run lists the defaults.
    QStringList names = context.paperCatalogue().names();
    if (const StoredValue* stored = m_store.find(paperListKey))
        names = listOf(*stored);
    if (!m_store.contains(paperFirstRunKey))
        names = writeDefaultCatalogue();

    // Tap or long press: the press starts the count, the click that completes it decides.
    on(listName, Event::Press, [this] {
        m_pressPending = true;
        m_pressTimer.start();
    });
    on(listName, Event::Click, [this] { listClicked(); });
    on(addName, Event::Release, [this] { openAdd(); });
    on(backName, Event::Click, [this] {
        leave();
        emit closeRequested();
    });

    sortPaperStocks(names);
    context.paperCatalogue().setNames(names);
    showList();
}

PaperStocks1::~PaperStocks1() = default;

QStringList PaperStocks1::writeDefaultCatalogue()
{
    QStringList list = defaultPaperStocks();
    // Stored in the order the screen lists it, as every later change stores it.
    sortPaperStocks(list);
    StoreDatabase::Group group(context().database());
    for (const QString& stock : defaultPaperStocks()) {
        const PaperRecordKeys keys = paperRecordKeys(stock);
        m_store.set(keys.name, stock);
        m_store.set(keys.width, defaultPaperWidth);
        m_store.set(keys.height, defaultPaperHeight);
        m_store.set(keys.cost, defaultPaperCost);
    }
    m_store.set(paperListKey, list);
    m_store.set(paperFirstRunKey, QStringLiteral("No"));
    m_store.commit();
    return list;
}

void PaperStocks1::leave()
{
    m_pressTimer.stop();
    m_pressPending = false;
    Screen::leave();
}

void PaperStocks1::showList()
{
    m_rows = context().paperCatalogue().names();
    m_rowDetails.clear();
    const QString unit = sizeUnit();
    for (const QString& stock : m_rows) {
        const PaperRecordKeys keys = paperRecordKeys(stock);
        m_rowDetails << paperStockSummary(m_store.get(keys.width), m_store.get(keys.height), m_store.get(keys.cost),
                                          unit);
    }
    emit rowsChanged();
    if (m_selectedRow >= m_rows.size())
        select(-1);
}

QString PaperStocks1::sizeUnit() const
{
    return sheetSizeUnit(context().stores().open(generalSettingsStore).get(unitPreferenceKey));
}

void PaperStocks1::select(int row)
{
    const int selected = row >= 0 && row < m_rows.size() ? row : -1;
    if (selected != m_selectedRow) {
        m_selectedRow = selected;
        emit selectedRowChanged();
    }
}

void PaperStocks1::pressRow(int row)
{
    // The list lies under an open pop-up, and takes nothing while it takes no touches.
    if (popupShown() || !at(listName).takesTouches() || !hasHandler(listName, Event::Press))
        return;
    select(row);
    press(listName);
}

void PaperStocks1::cancelPress()
{
    if (!m_pressPending)
        return;
    m_pressPending = false;
    m_pressTimer.stop();
    select(-1);
}

void PaperStocks1::listClicked()
{
    if (!m_pressPending)
        return;
    m_pressPending = false;
    const bool longPress = !m_pressTimer.isActive();
    m_pressTimer.stop();
    if (longPress) {
        openDelete();
    } else {
        openEdit();
        select(-1);
    }
}

int PaperStocks1::workPosition() const
{
    // The row the pop-up was opened on, unless the list changed under it (a settings install
    // arriving meanwhile): then the same name wherever it now is, or nothing.
    const QStringList& list = context().paperCatalogue().names();
    if (m_workRow >= 0 && m_workRow < list.size() && list.at(m_workRow) == m_workName)
        return m_workRow;
    return list.indexOf(m_workName);
}

void PaperStocks1::openAdd()
{
    if (popupShown())
        return;
    m_info = openPopup<paperStockInfo>(
        context(), QStringLiteral("New paper stock"),
        paperStockInfo::Texts{QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.0")}, sizeUnit());
    connect(m_info, &paperStockInfo::saveRequested, this, &PaperStocks1::saveAdd);
    connect(m_info, &Screen::closeRequested, this, &PaperStocks1::closePopups);
}

void PaperStocks1::openEdit()
{
    if (m_selectedRow < 0 || popupShown())
        return;
    m_workRow = m_selectedRow;
    m_workName = m_rows.at(m_selectedRow);
    const PaperRecordKeys keys = paperRecordKeys(m_workName);
    // The Name key holds the list name; a stock without a record still shows its own name.
    const StoredValue name = m_store.get(keys.name);
    m_info = openPopup<paperStockInfo>(context(), QStringLiteral("Edit paper stock"),
                                       paperStockInfo::Texts{isAbsent(name) ? m_workName : toText(name),
                                                             fieldText(m_store.get(keys.width)),
                                                             fieldText(m_store.get(keys.height)),
                                                             fieldText(m_store.get(keys.cost))},
                                       sizeUnit());
    connect(m_info, &paperStockInfo::saveRequested, this, &PaperStocks1::saveEdit);
    connect(m_info, &Screen::closeRequested, this, &PaperStocks1::closePopups);
}

void PaperStocks1::openDelete()
{
    if (m_selectedRow < 0 || popupShown())
        return;
    m_workRow = m_selectedRow;
    m_workName = m_rows.at(m_selectedRow);
    m_confirm = openPopup<deleteScreen>(context(), m_workName);
    connect(m_confirm, &deleteScreen::confirmed, this, &PaperStocks1::confirmDelete);
    connect(m_confirm, &Screen::closeRequested, this, &PaperStocks1::closePopups);
}

void PaperStocks1::writeRecord(const paperStockInfo::Texts& texts)
{
    const PaperRecordKeys keys = paperRecordKeys(texts.name);
    m_store.set(keys.name, texts.name);
    m_store.set(keys.width, texts.width);
    m_store.set(keys.height, texts.height);
    m_store.set(keys.cost, texts.cost);
}

void PaperStocks1::storeList(QStringList list)
{
    sortPaperStocks(list);
    context().paperCatalogue().setNames(list);
    m_store.set(paperListKey, list);
    m_store.commit();
}

void PaperStocks1::saveAdd()
{
    const paperStockInfo::Texts texts = m_info->texts();
    // One more than the settings file may list would never reach the other installations.
    if (const QString full = catalogueFullProblem(context().paperCatalogue().names().size()); !full.isEmpty()) {
        showRefusal(m_info->at(QStringLiteral("saveMessage")), full);
        return;
    }
    // A name with a record already (listed, or deleted earlier) is listed again with that
    // record; what was typed is dropped. The list travels in the settings file, so it goes up
    // either way.
    const bool known = m_store.contains(paperRecordKeys(texts.name).name);
    auto write = [this, texts, known] {
        {
            StoreDatabase::Group group(context().database());
            QStringList list = context().paperCatalogue().names();
            list.append(texts.name);
            if (!known)
                writeRecord(texts);
            storeList(list);
        }
        closePopups();
        showList();
    };
    saveShopSettings(*this, statusName, write, [this] { refuseInPopup(); });
}

void PaperStocks1::saveEdit()
{
    const paperStockInfo::Texts texts = m_info->texts();
    saveShopSettings(
        *this, statusName,
        [this, texts] {
            {
                StoreDatabase::Group group(context().database());
                QStringList list = context().paperCatalogue().names();
                const int position = workPosition();
                if (position >= 0)
                    list.removeAt(position);
                list.append(texts.name);
                // Under the name typed: a renamed stock's old record stays where it was.
                writeRecord(texts);
                storeList(list);
            }
            closePopups();
            showList();
        },
        [this] { refuseInPopup(); });
}

void PaperStocks1::confirmDelete()
{
    auto write = [this] {
        {
            StoreDatabase::Group group(context().database());
            QStringList list = context().paperCatalogue().names();
            const int position = workPosition();
            if (position >= 0)
                list.removeAt(position);
            // Only the list entry goes; the record stays for the day the name is added again.
            storeList(list);
        }
        select(-1);
        closePopups();
        showList();
    };
    // The confirmation has done its part either way; the list says what happened.
    saveShopSettings(*this, statusName, write, [this] {
        select(-1);
        closePopups();
        showRefusal(at(statusName), loginRefusedText);
    });
}

void PaperStocks1::refuseInPopup()
{
    // The pop-up stays with what was typed, so Save can be pressed again.
    if (m_info)
        showRefusal(m_info->at(QStringLiteral("saveMessage")), loginRefusedText);
}

void PaperStocks1::closePopups()
{
    if (paperStockInfo* info = m_info) {
        m_info = nullptr;
        removePopup(info);
    }
    if (deleteScreen* confirm = m_confirm) {
        m_confirm = nullptr;
        removePopup(confirm);
    }
}

}  // namespace brellow
