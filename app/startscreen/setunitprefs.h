#pragma once
#include "store/storenames.h"
#include "ui/screen.h"

namespace brellow {

// The first-run dialog that asks in which unit the shop's paper stock sizes are given:
// millimetres (metric) or inches (standard). Only the catalogue's sheet sizes are read that way;
// finished sizes, bleed and margin stay in inches. A tap on `metricBtn` or `standardBtn` stores
// the choice under `firstRunUnitPref` in `generalsettings`, detaches both buttons and reports
// the choice; the start screen then removes the dialog. The general settings change it later.
class setUnitPrefs : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SetUnitPrefs)
    QML_UNCREATABLE("Screens are made in C++")
public:
    static inline const QString metric = metricUnits;
    static inline const QString standard = standardUnits;

    explicit setUnitPrefs(AppContext& context, QObject* parent = nullptr);

signals:
    void chosen(const QString& unit);

private:
    void choose(const QString& unit);
};

}  // namespace brellow
