#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brellow {

// A key and the text its screen writes when the key is missing.
struct DefaultText
{
    QString key;
    QString text;
};

// The defaults of the shop and broker settings, each list in the order its screen writes it.
// The screens write them at construction; the quote command prices with them when it is given
// no tables of its own.

// generalsettings: trimming, the six values of the mark-up screen, then clickSize.
const QList<DefaultText>& generalSettingsDefaults();
// advancedPricing: the forty up-charge range values, flat sheets then booklets.
const QList<DefaultText>& advancedPricingDefaults();
// myadditionaloperations: names and costs of the six operations, then their set-up amounts.
const QList<DefaultText>& additionalOperationsDefaults();
// bookletsettings: saddleChargePer, perfectChargePer, saddleSetup, perfectSetup.
const QList<DefaultText>& bookletSettingsDefaults();

// The nine stocks of the default paper catalogue, in the order they are first listed; each is
// 12 by 18 at a cost of "0.00".
const QStringList& defaultPaperStocks();
inline const QString defaultPaperWidth = QStringLiteral("12");
inline const QString defaultPaperHeight = QStringLiteral("18");
inline const QString defaultPaperCost = QStringLiteral("0.00");

}  // namespace brellow
