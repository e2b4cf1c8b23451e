#pragma once
#include "ui/screen.h"

namespace brellow {

// The instructions shown before the photo library opens: what makes a good logo and where it
// will show. `NextBtn` goes on to the picker, `BackBtn` closes them and nothing else happens.
class howToGetLogo : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HowToGetLogo)
    QML_UNCREATABLE("Screens are made in C++")

public:
    explicit howToGetLogo(AppContext& context, QObject* parent = nullptr);

signals:
    // NextBtn was released. BackBtn asks to close (closeRequested).
    void nextRequested();
};

}  // namespace brellow
