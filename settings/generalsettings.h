#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings screen for the broker's mark-up, allowances and click charges. For now it holds only its back control; the screen itself
// comes with its own work.
class GeneralSettings : public Screen
{
    Q_OBJECT
public:
    explicit GeneralSettings(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
