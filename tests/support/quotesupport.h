#pragma once
// A fresh installation primed as the app's start primes it, with one flat-sheet job entered: the
// business cards of the worked example unless a test changes them.
#include "quoting/flat/flatsheetvalues.h"
#include "quoting/pricingtables.h"
#include "settings/additionaloperations.h"
#include "settings/generalsettings.h"
#include "settings/pricebreaks.h"
#include "support/testcontext.h"

namespace brellow::test {

inline void primeSettings(AppContext& context)
{
    // Constructing and leaving the settings screens writes their defaults, as at start-up.
    GeneralSettings(context).leave();
    PriceBreaks(context).leave();
    AdditionalOperations(context).leave();
}
inline void primeSettings(TestContext& t) { primeSettings(t.context()); }

inline void saveMarkUp(AppContext& context, double markUp)
{
    Store general = context.stores().open(generalSettingsStore);
    general.set(QStringLiteral("MarkUp"), markUp);
    general.commit();
}
inline void saveMarkUp(TestContext& t, double markUp) { saveMarkUp(t.context(), markUp); }

inline void setAdmin(TestContext& t, const StoredValue& admin)
{
    Store email = t->stores().open(QStringLiteral("EmailSettings"));
    if (isAbsent(admin))
        email.remove(QStringLiteral("admin"));
    else
        email.set(QStringLiteral("admin"), admin);
    email.commit();
}

// 3.5 x 2 on "50# Offset 12x18", full colour front, black back.
inline void enterBusinessCards(AppContext& context)
{
    FlatSheetSpecs1Values& e = context.flatJob().entry;
    e.flatW = 3.5;
    e.flatH = 2;
    e.FSpaperName = QStringLiteral("50# Offset 12x18");
    e.FSpaperWidth = 12;
    e.FSpaperHeigt = 18;
    e.FSpaperCost = 0;
    e.FSfrontClick = 0.43;
    e.FSbackClick = 0.23;
    e.FSfrontColor = QStringLiteral("Full Color");
    e.FSbackColor = QStringLiteral("Black");
    e.zeroBleed = false;
}
inline void enterBusinessCards(TestContext& t) { enterBusinessCards(t.context()); }

}  // namespace brellow::test
