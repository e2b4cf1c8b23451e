#pragma once
#include "quoting/flat/flatpricing.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace brellow {

// The class-level values of the flat-sheet entry screen: the job as the broker described it.
// They outlive the screen (context.shared<FlatSheetSpecs1Values>()).
struct FlatSheetSpecs1Values
{
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double flatW = nan, flatH = nan;
    QString FSpaperName;
    double FSpaperWidth = nan, FSpaperHeigt = nan, FSpaperCost = nan;
    double FSfrontClick = 0, FSbackClick = 0;
    std::optional<QString> FSfrontColor, FSbackColor;  // unset: texts built from it show "null"
    QString zeroBleed = QStringLiteral("No");
};

// The class-level values of the flat-sheet quote screen: its choices and the last calculation,
// which the job details and the quote e-mail read (context.shared<FlatSheetSpecs2Values>()).
struct FlatSheetSpecs2Values
{
    QString FSCoating = QStringLiteral("None");
    QString variableSwitch = QStringLiteral("No");
    QString foldingSwitch = QStringLiteral("No");
    QString laminationSwitch = QStringLiteral("No");
    QStringList AOArray;
    std::optional<FlatSheetLayout> layout;  // fixed when the quote screen opens
    std::optional<FlatSheetQuote> quote;    // the last calculation
};

}  // namespace brellow
