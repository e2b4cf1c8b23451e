#pragma once
#include <QString>
#include <QStringView>
#include <optional>

namespace brellow {

// Click charge per printed side of one press sheet, in dollars, fixed in the application (the
// click values of the general settings take no part in a price).
inline constexpr double fullColorClick = 0.43;
inline constexpr double blackClick = 0.23;

// The charge for a colour as the entry screens name it: "Full Color", "Black", and "None" or
// "null" (no colour chosen) for 0; nullopt for any other text.
std::optional<double> colorClickCharge(QStringView colorName);

// The coating of a quote screen; at most one applies.
enum class Coating { None, Gloss, UltraGloss, UV };

// "None", "Gloss Coating", "Ultra Gloss Coating", "UV Coating"; nullopt for any other text.
std::optional<Coating> coatingFromText(QStringView text);
QString coatingText(Coating coating);

}  // namespace brellow
