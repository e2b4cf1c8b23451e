#pragma once
#include "store/store.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QString>
#include <QStringList>
#include <limits>

namespace brellow {

// Class-level values of AdditionalOperations: the six names and costs as the screen last read
// or saved them.
struct AdditionalOperationsValues
{
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    QString AO1N, AO2N, AO3N, AO4N, AO5N, AO6N;
    double AO1C = none, AO2C = none, AO3C = none, AO4C = none, AO5C = none, AO6C = none;

    // Operation n, 1 to 6.
    QString& name(int n);
    double& cost(int n);
    const QString& name(int n) const { return const_cast<AdditionalOperationsValues*>(this)->name(n); }
    double cost(int n) const { return const_cast<AdditionalOperationsValues*>(this)->cost(n); }
};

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
    static inline const QString storeName = QStringLiteral("myadditionaloperations");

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
    void writeMissingDefaults();
    void readClassValues();
    void save();
    void refuse(const QString& field);

    Store m_store;
    logoMC* m_badge;
    CustomLogoSlot* m_logoSlot;
};

}  // namespace brellow
