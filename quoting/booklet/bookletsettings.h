#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings screen for the booklet binding charges. For now it holds only its back control; the screen itself
// comes with its own work.
class bookletSettings : public Screen
{
    Q_OBJECT
public:
    explicit bookletSettings(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
