#pragma once
#include "ui/appcontext.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brellow {

// What the app's command line asks for, read before any window exists (so --help needs no
// display).
struct AppOptions
{
    Configuration configuration;
    // Empty: the user's application data folder.
    QString dataFolder;
    std::optional<int> quitAfterMs;
    bool helpAsked = false;
    // The options and what they do, as --help prints them.
    QString helpText;
    // Why the command line cannot run (an unknown option, an address the app will not use);
    // empty when it can.
    QString error;
};

// The address of the service's own second upload script: a stand-in named by --service takes the
// settings file there too, so no upload (and no administrator login) goes to the build's address.
QUrl mirrorUploadUrl(const QUrl& serviceBaseUrl);

// Reads the arguments (the program's name first) over the build's configuration. The window
// system's own options (-platform ...) are not among them: the application object takes those
// out first.
AppOptions readAppOptions(const QStringList& arguments, Configuration build);

}  // namespace brellow
