/*
 * Flattens the pricing tables into a list of named numbers and compares two such lists.
 * tableFields() adds the fields in a fixed order and number whatever their values, and
 * differingFields() relies on that to pair the two lists by index. A field left out of
 * tableFields() is never compared, so one added to the tables needs a line there too.
 */
#pragma once
// The pricing tables field by field, by name, for tests that compare two readings.
#include "quoting/pricingtables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <utility>

namespace brellow::test {

// Every field of the tables with its name ("flatRanges.setup[1]", "operations[AO6].cost"); the
// unit preference as 1 (metric) or 0.
inline QList<std::pair<QString, double>> tableFields(const PricingTables& t)
{
    QList<std::pair<QString, double>> f;
    const auto add = [&](const QString& name, double value) { f.append({name, value}); };
    add(QStringLiteral("general.markUp"), t.general.markUp);
    add(QStringLiteral("general.bleedAmount"), t.general.bleedAmount);
    add(QStringLiteral("general.sheetMargin"), t.general.sheetMargin);
    add(QStringLiteral("general.metric"), t.general.metric ? 1 : 0);
    // Pointers let both range tables share one loop without being copied. With four ranges of five
    // fields each, they give 40 entries.
    for (const auto& [name, table] : {std::pair{QStringLiteral("flatRanges"), &t.flatRanges},
                                      std::pair{QStringLiteral("bookletRanges"), &t.bookletRanges}}) {
        for (int i = 0; i < 4; ++i) {
            const QString at = QStringLiteral("[%1]").arg(i);
            add(name + QStringLiteral(".minRange") + at, table->minRange[i]);
            add(name + QStringLiteral(".maxRange") + at, table->maxRange[i]);
            add(name + QStringLiteral(".maxUpCharge") + at, table->maxUpCharge[i]);
            add(name + QStringLiteral(".minUpCharge") + at, table->minUpCharge[i]);
            add(name + QStringLiteral(".setup") + at, table->setup[i]);
        }
    }
    for (int i = 0; i < operationCount; ++i) {
        // The label takes its number from OperationCharges::number(), not from the loop index, so
        // it follows the numbering used there.
        const QString at = QStringLiteral("operations[AO%1]").arg(OperationCharges::number(Operation(i)));
        add(at + QStringLiteral(".cost"), t.operations[Operation(i)].cost);
        add(at + QStringLiteral(".setup"), t.operations[Operation(i)].setup);
    }
    add(QStringLiteral("saddleStitch.cost"), t.saddleStitch.cost);
    add(QStringLiteral("saddleStitch.setup"), t.saddleStitch.setup);
    add(QStringLiteral("perfectBind.cost"), t.perfectBind.cost);
    add(QStringLiteral("perfectBind.setup"), t.perfectBind.setup);
    return f;
}

// The names of the fields that differ, each with both values; NaN equals NaN.
inline QStringList differingFields(const PricingTables& a, const PricingTables& b)
{
    const auto fa = tableFields(a);
    const auto fb = tableFields(b);
    QStringList out;
    for (qsizetype i = 0; i < fa.size(); ++i) {
        const double x = fa[i].second, y = fb[i].second;
        // NaN is unequal even to itself, so a plain comparison would report a field that is NaN on
        // both sides. NaN against a number still counts as a difference, shown in the form
        // "general.markUp: nan / 10".
        if (!(x == y || (std::isnan(x) && std::isnan(y))))
            out.append(QStringLiteral("%1: %2 / %3").arg(fa[i].first).arg(x).arg(y));
    }
    return out;
}

}  // namespace brellow::test
