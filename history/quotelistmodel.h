#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brellow {

// The entries of the quote list, one per shown record: its quote number and customer's address
// as text. The view makes items only for the entries near what it shows, so a broker with
// thousands of quotes costs a screenful of items.
class QuoteListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quote list makes its model")

public:
    enum Role { QuoteNumRole = Qt::UserRole + 1, CustEmailRole };

    explicit QuoteListModel(QObject* parent = nullptr);

    // Replaces every entry with those of the records (field 0 and field 17 of each).
    void setRecords(const QList<QStringList>& records);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // An entry's texts; the empty text outside the list.
    QString quoteNum(int row) const;
    QString custEmail(int row) const;

private:
    struct Entry
    {
        QString quoteNum, custEmail;
    };
    std::vector<Entry> m_entries;
};

}  // namespace brellow
