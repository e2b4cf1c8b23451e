#pragma once

namespace brellow {

class Screen;

// The background clip `brellowBackground` behind a screen's controls: a tap on its element
// `bkgrnd` takes the input focus and then lets it go, which ends text entry in any field and
// puts the on-screen keyboard away. The screen must have the control `bkgrnd`.
void wireBrellowBackground(Screen& screen);

}  // namespace brellow
