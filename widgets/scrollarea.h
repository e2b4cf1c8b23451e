#pragma once
#include "widgets/drum.h"
#include "widgets/pickervalues.h"
#include "widgets/scrollertext.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brellow {

class AppContext;

// The picker's list area: one row per stock on a drum whose centre row is the selection. It
// follows the finger while a drag lasts, and glides its rows into their slots when the drag
// ends or an arrow steps it. A newly built list replaces the selection of the previous one.
class scrollArea : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScrollArea)
    QML_UNCREATABLE("The list area belongs to its picker")
    Q_PROPERTY(QList<QObject*> rows READ rowObjects CONSTANT)
    Q_PROPERTY(QString returnData READ returnDataText NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)

public:
    static constexpr qint64 alignGlideMs = 500;
    static constexpr qint64 stepGlideMs = 700;

    // Builds the list from the stock names in their order: the first is selected and centred.
    scrollArea(AppContext& context, const QStringList& source, QObject* parent = nullptr);
    ~scrollArea() override;

    int count() const { return int(m_rows.size()); }
    scrollerText* row(int i) const;
    // The row under its key in the list ("index0" is the first stock), or null.
    scrollerText* row(const QString& key) const;
    std::vector<drum::Look> looks() const;

    // The selected stock's name; no value for an empty list.
    std::optional<QString> returnData() const;
    // The same, read from the class-level value: it outlives the pop-up.
    static std::optional<QString> returnData(AppContext& context);
    QString returnDataText() const { return returnData().value_or(QString()); }
    bool hasSelection() const { return returnData().has_value(); }
    int origYCord() const;

    // The list's class-level operations: the arrows call the first two, the end of a drag the
    // third.
    void nextStock();
    void previousStock();
    void alignRows();

    // A drag: the finger touches down at vertical coordinate y (stage units), then moves.
    void touchDown(double y);
    void touchMove(double y);

signals:
    void selectionChanged();

private:
    QList<QObject*> rowObjects() const;
    PickerValues& values() const;
    void select(int i);
    void glideTo(const drum::Targets& targets, qint64 durationMs);
    void glideRow(scrollerText* row, const drum::Look& to, qint64 durationMs);
    void stopGlides(scrollerText* row);

    AppContext& m_context;
    QStringList m_source;
    std::vector<scrollerText*> m_rows;
    std::vector<drum::Look> m_scratch;  // reused by every drag step
};

}  // namespace brellow
