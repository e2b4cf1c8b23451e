#pragma once
#include <functional>

namespace brellow {

class Screen;
class regWindow;

// The way into the broker's account from a screen's button: when no password is held, the
// sign-in dialog over that screen (one at a time); when one is held, what the button leads to
// (the account details, the quote history). The credential storage may answer after the call; a
// screen gone by then opens nothing.
void openAccountEntry(Screen& from, std::function<void()> whenSignedIn = {});

// The sign-in dialog over the screen, removed from it when it closes; the one already open
// there, if any.
regWindow* openRegWindow(Screen& from);

}  // namespace brellow
