#pragma once
// A fresh installation primed as the app's start primes it, booklet charges included, with one
// booklet entered: the saddle-stitched 8.5 x 11 of the worked example unless a test changes it.
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/booklet/bookletsettings.h"
#include "support/quotesupport.h"

namespace brellow::test {

inline void primeBookletSettings(AppContext& context)
{
    primeSettings(context);
    bookletSettings(context).leave();
}
inline void primeBookletSettings(TestContext& t) { primeBookletSettings(t.context()); }

// 8.5 x 11, both stocks "50# Offset 12x18" at 0.00 a sheet, full colour cover, black inside,
// made off-line.
inline void enterBooklet(AppContext& context, double width = 8.5, double height = 11)
{
    BookletSpecs1Values& e = context.bookletJob().entry;
    e.bookletW = width;
    e.bookletH = height;
    e.coverPaperName = e.insidePaperName = QStringLiteral("50# Offset 12x18");
    e.coverPaperWidth = e.insidePaperWidth = 12;
    e.coverPaperHeigt = e.insidePaperHeigt = 18;
    e.coverPaperCost = e.insidePaperCost = 0;
    e.coverColorName = QStringLiteral("Full Color");
    e.coverColorCost = 0.43;
    e.insideColorName = QStringLiteral("Black");
    e.insideColorCost = 0.23;
    e.inlineBookletMaking = false;
}
inline void enterBooklet(TestContext& t, double width = 8.5, double height = 11) { enterBooklet(t.context(), width, height); }

}  // namespace brellow::test
