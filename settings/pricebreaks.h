#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings screen for the quantity up-charge ranges. For now it holds only its back control; the screen itself
// comes with its own work.
class PriceBreaks : public Screen
{
    Q_OBJECT
public:
    explicit PriceBreaks(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
