/*
 * Turns the command line into the app's options by laying its values over the build's
 * configuration. Help is worked out first, then each option is checked in turn, and the first
 * problem fills the error text and ends the reading. The configuration is handed over only at the
 * end, so after an error it is still default-made and callers must look at the error before using
 * it.
 */
#include "app/root/appoptions.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace brellow {

namespace {

// QUrl lowercases the scheme while parsing, so HTTP in capitals passes too; the host test refuses
// a scheme with no host after it.
bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

}  // namespace

QUrl mirrorUploadUrl(const QUrl& serviceBaseUrl)
{
    // Resolving replaces whatever follows the base path's last slash: /shop/ gives
    // /shop/mirror/upload.php, but /shop would give /mirror/upload.php, hence the slash that
    // --service insists on.
    return serviceBaseUrl.resolved(QUrl(QStringLiteral("mirror/upload.php")));
}

AppOptions readAppOptions(const QStringList& arguments, Configuration build)
{
    AppOptions result;
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quotes print jobs from the shop's prices."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show these options."));
    options.addOption(help);
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("End the app after <ms> milliseconds."), QStringLiteral("ms"));
    options.addOption(quitAfter);
    const QCommandLineOption dataFolder(QStringLiteral("data"),
                                        QStringLiteral("Keep the app's state (its stores, logo and downloads) in <dir> "
                                                       "instead of the user's application data folder."),
                                        QStringLiteral("dir"));
    options.addOption(dataFolder);
    const QCommandLineOption serviceUrl(QStringLiteral("service"),
                                        QStringLiteral("Talk to the shop service at <url> (http or https, ending with a "
                                                       "slash) instead of the build's address; the settings file's "
                                                       "second upload goes to its mirror/upload.php."),
                                        QStringLiteral("url"));
    options.addOption(serviceUrl);
    const QCommandLineOption secondaryUpload(QStringLiteral("secondary-upload"),
                                             QStringLiteral("Send the settings file's second upload to <url> (http or "
                                                            "https) instead."),
                                             QStringLiteral("url"));
    options.addOption(secondaryUpload);
    // Read before any application object exists, which is where the parser would take the
    // program's name from.
    result.helpText = options.helpText().replace(QStringLiteral("<executable_name>"),
                                                 QFileInfo(arguments.value(0, QStringLiteral("brellow-fennix"))).fileName());

    // parse() reports a bad command line through its result, where process() would print the
    // message and end the program itself.
    const bool parsed = options.parse(arguments);
    // Asked for beside anything else (even an option the parser does not know), help answers.
    result.helpAsked = options.isSet(help);
    if (!parsed) {
        result.error = options.errorText();
        return result;
    }
    if (!options.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Unexpected argument: %1").arg(options.positionalArguments().constFirst());
        return result;
    }
    if (options.isSet(quitAfter)) {
        bool ok = false;
        const int ms = options.value(quitAfter).toInt(&ok);
        // 0 is a valid delay; -5, 5s and a number too large for int are refused.
        if (!ok || ms < 0) {
            result.error = QStringLiteral("--quit-after needs a number of milliseconds");
            return result;
        }
        result.quitAfterMs = ms;
    }
    // An empty value leaves the default folder in force, because main() tests for emptiness.
    if (options.isSet(dataFolder))
        result.dataFolder = options.value(dataFolder);

    if (options.isSet(serviceUrl)) {
        // StrictMode makes a malformed address invalid instead of repairing it.
        const QUrl url(options.value(serviceUrl), QUrl::StrictMode);
        if (!isWebAddress(url) || !url.path().endsWith(u'/')) {
            result.error = QStringLiteral("--service needs an http or https address ending with a slash");
            return result;
        }
        build.serviceBaseUrl = url;
        // The build's secondary belongs to the build's service: credentials go only where the
        // broker or the build pointed.
        build.secondaryUploadUrl = mirrorUploadUrl(url);
    }
    // Handled after --service so that an address given here replaces the mirror derived there,
    // whichever order the two have on the command line.
    if (options.isSet(secondaryUpload)) {
        const QUrl url(options.value(secondaryUpload), QUrl::StrictMode);
        if (!isWebAddress(url)) {
            result.error = QStringLiteral("--secondary-upload needs an http or https address");
            return result;
        }
        build.secondaryUploadUrl = url;
    }
    result.configuration = std::move(build);
    return result;
}

}  // namespace brellow
