#pragma once
#include "ui/screen.h"

namespace brellow {

// The first-run dialog that asks whether the broker works in metric or standard units. A tap on
// `metricBtn` or `standardBtn` stores the choice under `firstRunUnitPref` in `generalsettings`,
// detaches both buttons and reports the choice; the start screen then removes the dialog.
class setUnitPrefs : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SetUnitPrefs)
    QML_UNCREATABLE("Screens are made in C++")
public:
    static inline const QString metric = QStringLiteral("metric");
    static inline const QString standard = QStringLiteral("standard");

    explicit setUnitPrefs(AppContext& context, QObject* parent = nullptr);

signals:
    void chosen(const QString& unit);

private:
    void choose(const QString& unit);
};

}  // namespace brellow
