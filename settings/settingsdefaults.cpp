/*
 * Builds the default texts for the shop's settings and the default paper stock names. Each
 * function fills a static local list on its first call and returns a reference to that same
 * constant list from then on, so the reference stays valid while the program runs. Short lists are
 * written out; the two with numbered keys are generated in loops.
 */
#include "settings/settingsdefaults.h"

namespace brellow {

const QList<DefaultText>& generalSettingsDefaults()
{
    static const QList<DefaultText> list{
        {QStringLiteral("trimming"), QStringLiteral("Off")},      {QStringLiteral("MarkUp"), QStringLiteral("0")},
        {QStringLiteral("colorClick"), QStringLiteral(".045")},   {QStringLiteral("blackClick"), QStringLiteral(".01")},
        {QStringLiteral("minJobCharge"), QStringLiteral("125")},  {QStringLiteral("bleedAmount"), QStringLiteral(".125")},
        {QStringLiteral("sheetMargin"), QStringLiteral(".25")},   {QStringLiteral("clickSize"), QStringLiteral("No")},
    };
    return list;
}

// PriceBreaks names its controls after these keys and cuts the prefix off by its length, 2 for
// "FS" and otherwise 4, so a changed prefix or column name must be changed there too.
const QList<DefaultText>& advancedPricingDefaults()
{
    static const QList<DefaultText> list = [] {
        const char* minRange[] = {"1", "250", "1000", "2000"};
        const char* maxRange[] = {"249", "999", "1999", "6000"};
        // The up-charge at the start of each range; minUpCharge holds the one at its end. Range 1
        // falls from .21 at 1 to .19 at 249, and range 2 starts at that same .19.
        const char* maxUpCharge[] = {".21", ".19", ".17", ".15"};
        const char* minUpCharge[] = {".19", ".17", ".15", ".13"};
        QList<DefaultText> out;
        for (const char* prefix : {"FS", "Book"}) {
            const auto add = [&](const char* name, const char* const* values) {
                // The pointer carries no length, so every array passed needs four values. With
                // "FS" and "MinRange", i = 0 gives FSMinRange1 with "1".
                for (int i = 0; i < 4; ++i)
                    out.append({QLatin1String(prefix) + QLatin1String(name) + QString::number(i + 1),
                                QLatin1String(values[i])});
            };
            const char* setup[] = {"45", "45", "45", "45"};
            add("MinRange", minRange);
            add("MaxRange", maxRange);
            add("MaxUpCharge", maxUpCharge);
            add("MinUpCharge", minUpCharge);
            add("Setup", setup);
        }
        return out;
    }();
    return list;
}

const QList<DefaultText>& additionalOperationsDefaults()
{
    static const QList<DefaultText> list = [] {
        const char* names[] = {"Gloss Coating", "Lustrel", "UV Coating", "Variable Data", "Folding", "Lamination"};
        const char* costs[] = {".08", ".05", ".08", ".06", ".05", ".04"};
        QList<DefaultText> out;
        // Names and costs pair up by index: i = 0 gives AO1Name "Gloss Coating" and AO1Cost ".08".
        for (int i = 0; i < 6; ++i) {
            const QString n = QStringLiteral("AO") + QString::number(i + 1);
            out.append({n + QStringLiteral("Name"), QLatin1String(names[i])});
            out.append({n + QStringLiteral("Cost"), QLatin1String(costs[i])});
        }
        // A second loop keeps the set-up amounts behind all twelve names and costs.
        for (int i = 0; i < 6; ++i)
            out.append({QStringLiteral("AO") + QString::number(i + 1) + QStringLiteral("Setup"), QStringLiteral("75")});
        return out;
    }();
    return list;
}

const QList<DefaultText>& bookletSettingsDefaults()
{
    static const QList<DefaultText> list{
        {QStringLiteral("saddleChargePer"), QStringLiteral("0.75")},
        {QStringLiteral("perfectChargePer"), QStringLiteral("1.00")},
        {QStringLiteral("saddleSetup"), QStringLiteral("50")},
        {QStringLiteral("perfectSetup"), QStringLiteral("75")},
    };
    return list;
}

// PaperStocks1 derives record keys from these names. A comma in one would split it wherever the
// list is read from text.
const QStringList& defaultPaperStocks()
{
    static const QStringList list{
        QStringLiteral("100# C2S Cover 12x18"),   QStringLiteral("80# C2S Cover 12x18"),
        QStringLiteral("50# Offset 12x18"),       QStringLiteral("60# Offset 12x18"),
        QStringLiteral("70# Offset 12x18"),       QStringLiteral("80# Offset 12x18"),
        QStringLiteral("100# Gloss Enamel 12x18"), QStringLiteral("70# Gloss Enamel 12x18"),
        QStringLiteral("60# Gloss Enamel 12x18"),
    };
    return list;
}

}  // namespace brellow
