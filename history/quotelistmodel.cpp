/*
 * Turns listing records into two ready texts per row, in the order given, and serves them by role
 * to the view or by row number to C++ callers.
 */
#include "history/quotelistmodel.h"

#include "history/quotelisting.h"

namespace brellow {

QuoteListModel::QuoteListModel(QObject* parent) : QAbstractListModel(parent) {}

void QuoteListModel::setRecords(const QList<QStringList>& records)
{
    // The reset brackets the whole exchange, so an attached view reads count and rows afresh. A
    // record too short for a field gives an empty text.
    beginResetModel();
    m_entries.clear();
    m_entries.reserve(std::size_t(records.size()));
    for (const QStringList& r : records)
        m_entries.push_back({quoteFieldText(r, quoteField::number), quoteFieldText(r, quoteField::customerEmail)});
    endResetModel();
}

int QuoteListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is one of the list's own rows, and a row has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant QuoteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_entries.size())
        return {};
    const Entry& e = m_entries[std::size_t(index.row())];
    switch (role) {
    case QuoteNumRole: return e.quoteNum;
    case CustEmailRole: return e.custEmail;
    default: return {};
    }
}

QHash<int, QByteArray> QuoteListModel::roleNames() const
{
    return {{QuoteNumRole, "quoteNum"}, {CustEmailRole, "custEmail"}};
}

QString QuoteListModel::quoteNum(int row) const
{
    return row >= 0 && std::size_t(row) < m_entries.size() ? m_entries[std::size_t(row)].quoteNum : QString();
}

QString QuoteListModel::custEmail(int row) const
{
    return row >= 0 && std::size_t(row) < m_entries.size() ? m_entries[std::size_t(row)].custEmail : QString();
}

}  // namespace brellow
