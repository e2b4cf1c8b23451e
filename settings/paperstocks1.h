#pragma once
#include "ui/screen.h"

namespace brellow {

// The settings screen for the shop's paper stock catalogue. For now it holds only its back control; the screen itself
// comes with its own work.
class PaperStocks1 : public Screen
{
    Q_OBJECT
public:
    explicit PaperStocks1(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
