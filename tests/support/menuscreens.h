#pragma once
#include "app/settingsmenu/settings.h"
#include "ui/appcontext.h"

namespace brellow::test {

// Opens a screen from the settings menu as the finger does: the screen the tap put on top, or null
// when the tap reached no handler or opened another screen.
template <typename T> T* openFromMenu(AppContext& context, Settings& menu, const QString& button)
{
    if (!menu.tap(button))
        return nullptr;
    return qobject_cast<T*>(context.screens().top());
}

}  // namespace brellow::test
