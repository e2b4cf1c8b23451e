#pragma once
#include "quoting/booklet/bookletpricing.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

namespace brellow {

// The class-level values of the booklet entry screen: the booklet as the broker described it.
struct BookletSpecs1Values
{
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double bookletW = nan, bookletH = nan;  // smaller and larger finished side, set by Next
    QString coverPaperName;
    double coverPaperWidth = nan, coverPaperHeigt = nan, coverPaperCost = nan;
    QString insidePaperName;
    double insidePaperWidth = nan, insidePaperHeigt = nan, insidePaperCost = nan;
    std::optional<QString> coverColorName, insideColorName;  // unset: texts built from it show "null"
    double coverColorCost = 0, insideColorCost = 0;
    bool inlineBookletMaking = false;
};

// The class-level values of the booklet quote screen: its choices and the last calculation, which
// the job details and the quote e-mail read.
struct BookletSpecs2Values
{
    QString FSCoating = QStringLiteral("None");  // a null text once the screen is left
    bool perfectBindSwitch = false;
    bool variableSwitch = false;
    bool laminationSwitch = false;
    bool applyToAll = false;  // the apply box: the coating goes on every press sheet
    QStringList AOArray;
    std::optional<BookletCoverSheet> coverSheet;  // fixed when the quote screen opens
    std::optional<BookletQuote> quote;            // the last calculation
};

// The booklet job for the whole run (context.bookletJob()): what the entry screen described and
// what the quote screen chose and computed. Plain data, so the application context holds it
// without knowing the screens.
struct BookletJobValues
{
    BookletSpecs1Values entry;
    BookletSpecs2Values choices;
};

}  // namespace brellow
