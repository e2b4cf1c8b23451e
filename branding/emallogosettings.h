#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings screen for the broker's e-mail details and logo. For now it holds only its back control; the screen itself
// comes with its own work.
class emalLogoSettings : public Screen
{
    Q_OBJECT
public:
    explicit emalLogoSettings(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
