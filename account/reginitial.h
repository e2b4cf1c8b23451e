#pragma once
#include "account/accountslide.h"

namespace brellow {

// The welcome slide of the sign-in dialog: continue to the log-in, or cancel.
class regInitial : public brellow::AccountSlide
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegInitial)
    QML_UNCREATABLE("Screens are made in C++")
public:
    regInitial(AppContext& context, Control& place, QObject* parent = nullptr);
};

}  // namespace brellow
