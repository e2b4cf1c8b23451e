#pragma once
#include <QString>
#include <limits>

namespace brellow {

// The settings screens' class-level values: loaded or set by their screens, kept by the
// application context for the whole run (context.generalSettings(), priceBreaks(),
// additionalOperations()), so other screens read them without the settings screen being open.
// Plain data: the context holds them without knowing the screens.

// GeneralSettings: loaded by every construction of the screen (the start-up's priming pass among
// them).
struct GeneralSettingsValues
{
    double colorClick = std::numeric_limits<double>::quiet_NaN();
    double blackClick = std::numeric_limits<double>::quiet_NaN();
    double minJob = std::numeric_limits<double>::quiet_NaN();
    QString clickSize;
    // Stored as "On" or "Off".
    bool trimming = false;
};

// PriceBreaks.
struct PriceBreaksValues
{
    // Switched on whenever the screen is built (stored as "Yes"); the calculations always use
    // the four ranges.
    bool advancedPricingSwitch = false;
};

// AdditionalOperations: the six names and costs as the screen last read or saved them.
struct AdditionalOperationsValues
{
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    QString AO1N, AO2N, AO3N, AO4N, AO5N, AO6N;
    double AO1C = none, AO2C = none, AO3C = none, AO4C = none, AO5C = none, AO6C = none;

    // Operation n, 1 to 6.
    QString& name(int n)
    {
        QString* names[] = {&AO1N, &AO2N, &AO3N, &AO4N, &AO5N, &AO6N};
        Q_ASSERT(n >= 1 && n <= 6);
        return *names[n - 1];
    }
    double& cost(int n)
    {
        double* costs[] = {&AO1C, &AO2C, &AO3C, &AO4C, &AO5C, &AO6C};
        Q_ASSERT(n >= 1 && n <= 6);
        return *costs[n - 1];
    }
    const QString& name(int n) const { return const_cast<AdditionalOperationsValues*>(this)->name(n); }
    double cost(int n) const { return const_cast<AdditionalOperationsValues*>(this)->cost(n); }
};

}  // namespace brellow
