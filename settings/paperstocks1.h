#pragma once
#include "platform/timer.h"
#include "settings/deletescreen.h"
#include "settings/paperstockinfo.h"
#include "store/store.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>
#include <QStringList>

namespace brellow {

// The shop's paper stock catalogue: the list of stocks (sorted by character code), a tap on a
// stock edits it, a long press removes it from the list, and the add button adds one. Records
// are never removed: a deleted or renamed stock's record stays in the store and in the settings
// file, and comes back when its name is added again. Every change that writes a record or
// shortens the list uploads the settings file; the line at the foot tells how that went.
class PaperStocks1 : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList rowDetails READ rowDetails NOTIFY rowsChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    // A press on the list held this long or longer is a long press (delete), shorter a tap (edit).
    static constexpr qint64 longPressMs = 1000;

    explicit PaperStocks1(AppContext& context, QObject* parent = nullptr);
    ~PaperStocks1() override;

    // The stock names as listed, and each one's size and cost line.
    const QStringList& rows() const { return m_rows; }
    const QStringList& rowDetails() const { return m_rowDetails; }
    // The selected row, -1 for none.
    int selectedRow() const { return m_selectedRow; }

    // A finger comes down on the list: the row under it (-1 below the last row) is selected,
    // then the press reaches `paperStocks`. The release and click follow on the control itself.
    Q_INVOKABLE void pressRow(int row);
    // The list took the finger for scrolling: no click will come, the press decides nothing and
    // the row it selected is let go.
    Q_INVOKABLE void cancelPress();

    logoMC* badge() const { return m_badge; }
    CustomLogoSlot* logoSlot() const { return m_logoSlot; }
    // The pop-ups while shown, else null.
    paperStockInfo* stockPopup() const { return m_info; }
    deleteScreen* deleteConfirmation() const { return m_confirm; }

    // Cancels a press in progress besides the usual leave steps.
    void leave() override;

signals:
    void rowsChanged();
    void selectedRowChanged();

private:
    // Returns the list it stored.
    QStringList writeDefaultCatalogue();
    void showList();
    // The unit of the sheet sizes on a row and in the pop-up: the installation's preference.
    QString sizeUnit() const;
    void select(int row);
    void listClicked();
    void openAdd();
    void openEdit();
    void openDelete();
    int workPosition() const;
    void writeRecord(const paperStockInfo::Texts& texts);
    void saveAdd();
    void saveEdit();
    void confirmDelete();
    // A save the administrator login was refused for: the stock pop-up says so.
    void refuseInPopup();
    void closePopups();
    // The list, sorted, becomes the catalogue's and is stored.
    void storeList(QStringList list);
    bool popupShown() const { return m_info || m_confirm; }

    Store m_store;
    logoMC* m_badge;
    CustomLogoSlot* m_logoSlot;
    Timer m_pressTimer;
    bool m_pressPending = false;
    QStringList m_rows;
    QStringList m_rowDetails;
    int m_selectedRow = -1;
    // The list position the open pop-up works on: the row selected when it opened.
    int m_workRow = -1;
    QString m_workName;
    QPointer<paperStockInfo> m_info;
    QPointer<deleteScreen> m_confirm;
};

}  // namespace brellow
