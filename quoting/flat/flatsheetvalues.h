#pragma once
#include "quoting/flat/flatpricing.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace brellow {

// The class-level values of the flat-sheet entry screen: the job as the broker described it.
struct FlatSheetSpecs1Values
{
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double flatW = nan, flatH = nan;
    QString FSpaperName;
    double FSpaperWidth = nan, FSpaperHeigt = nan, FSpaperCost = nan;
    double FSfrontClick = 0, FSbackClick = 0;
    std::optional<QString> FSfrontColor, FSbackColor;  // unset: texts built from it show "null"
    bool zeroBleed = false;
};

// The class-level values of the flat-sheet quote screen: its choices and the last calculation,
// which the job details and the quote e-mail read.
struct FlatSheetSpecs2Values
{
    QString FSCoating = QStringLiteral("None");
    bool variableSwitch = false;
    bool foldingSwitch = false;
    bool laminationSwitch = false;
    QStringList AOArray;
    std::optional<FlatSheetLayout> layout;  // fixed when the quote screen opens
    std::optional<FlatSheetQuote> quote;    // the last calculation
};

// The flat-sheet job for the whole run (context.flatJob()): what the entry screen described and
// what the quote screen chose and computed. Plain data, so the application context holds it
// without knowing the screens.
struct FlatJobValues
{
    FlatSheetSpecs1Values entry;
    FlatSheetSpecs2Values choices;
};

}  // namespace brellow
