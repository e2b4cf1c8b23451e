#include "app/startscreen/brellowbackground.h"

#include "ui/screen.h"

namespace brellow {

void wireBrellowBackground(Screen& screen)
{
    const QString name = QStringLiteral("bkgrnd");
    screen.on(name, Screen::Event::Click, [&screen, name] {
        // The focus moves to the background first, so a field that had it sees it go, then
        // nothing keeps it.
        screen.clearFocus();
        screen.at(name).setFocused(true);
        screen.clearFocus();
    });
}

}  // namespace brellow
