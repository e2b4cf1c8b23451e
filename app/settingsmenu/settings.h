#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings menu: leads to every settings screen, the broker's account and the support
// e-mail. The shop's four pricing screens stay hidden until administrator mode is unlocked.
class Settings : public Screen
{
    Q_OBJECT
public:
    explicit Settings(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
