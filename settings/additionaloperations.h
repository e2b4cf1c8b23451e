#pragma once
#include "store/store.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QString>
#include <QStringList>

namespace brellow {

// The shop's six extra operations (three coatings, variable data, folding, lamination): each a
// fixed name, a cost per unit and a set-up amount. A save stores the costs and set-ups as
// numbers and uploads the settings file, so every installation prices with them from its next
// start.
class AdditionalOperations : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    static constexpr int operationCount = 6;

    explicit AdditionalOperations(AppContext& context, QObject* parent = nullptr);

    // Control and key names of operation n, 1 to 6: AO1 shows the name kept under AO1Name.
    static QString nameField(int n);
    static QString nameKey(int n);
    static QString costField(int n);
    static QString setupField(int n);
    // The twelve fields that hold numbers, costs then set-ups.
    static const QStringList& numberFields();

    // The brand logo badge placed as BRlogo, and the custom-logo slot drawn over it.
    logoMC* badge() const { return m_badge; }
    CustomLogoSlot* logoSlot() const { return m_logoSlot; }

private:
    void readClassValues();
    void save();

    Store m_store;
    logoMC* m_badge;
    CustomLogoSlot* m_logoSlot;
};

}  // namespace brellow
