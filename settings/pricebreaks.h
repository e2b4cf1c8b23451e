#pragma once
#include "store/store.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QStringList>

namespace brellow {

// The shop's quantity up-charge tables, one for flat sheets and one for booklets, four ranges
// each: from and to (press sheets), the up-charge at each end of the range, and a set-up amount.
// Every value is kept as the text the administrator typed; the calculations convert it where
// they use it. A save uploads the settings file, so every installation prices with it from its
// next start.
class PriceBreaks : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    static inline const QString switchKey = QStringLiteral("advancedPricingSwitch");

    explicit PriceBreaks(AppContext& context, QObject* parent = nullptr);

    // The forty fields, flat sheets then booklets; each is named as the key it edits.
    static const QStringList& fieldNames();

    // The brand logo badge placed as BRlogo, and the custom-logo slot drawn over it.
    logoMC* badge() const { return m_badge; }
    CustomLogoSlot* logoSlot() const { return m_logoSlot; }

private:
    void save();

    Store m_table;
    Store m_options;
    logoMC* m_badge;
    CustomLogoSlot* m_logoSlot;
};

}  // namespace brellow
