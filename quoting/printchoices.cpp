/*
 * Translates the entry screens' texts into click charges and coatings, and a coating back into its
 * text. Matching is exact, letter case and spaces included.
 */
#include "quoting/printchoices.h"

namespace brellow {

std::optional<double> colorClickCharge(QStringView colorName)
{
    if (colorName == u"Full Color")
        return fullColorClick;
    if (colorName == u"Black")
        return blackClick;
    // A known choice that costs nothing, distinct from the nullopt of an unknown text.
    if (colorName == u"None" || colorName == u"null")
        return 0.0;
    return std::nullopt;
}

std::optional<Coating> coatingFromText(QStringView text)
{
    if (text == u"None")
        return Coating::None;
    if (text == u"Gloss Coating")
        return Coating::Gloss;
    if (text == u"Ultra Gloss Coating")
        return Coating::UltraGloss;
    if (text == u"UV Coating")
        return Coating::UV;
    return std::nullopt;
}

QString coatingText(Coating coating)
{
    switch (coating) {
    case Coating::Gloss:
        return QStringLiteral("Gloss Coating");
    case Coating::UltraGloss:
        return QStringLiteral("Ultra Gloss Coating");
    case Coating::UV:
        return QStringLiteral("UV Coating");
    // None shares the final return, which also covers a value outside the enumerators.
    case Coating::None:
        break;
    }
    return QStringLiteral("None");
}

}  // namespace brellow
