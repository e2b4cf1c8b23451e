#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings screen for the extra operations' charges. For now it holds only its back control; the screen itself
// comes with its own work.
class AdditionalOperations : public Screen
{
    Q_OBJECT
public:
    explicit AdditionalOperations(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
