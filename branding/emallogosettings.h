#pragma once
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QByteArray>
#include <QStringList>

namespace brellow {

class howToGetLogo;
struct PhotoChoice;

// A logo the broker picked, kept whether or not its screen is still there: written to the private
// storage under a new identifier (or, where it cannot be written, the earlier identifier kept),
// uploaded to the installation's folder on the service, decoded as the shared custom logo and
// switched on.
enum class PickedLogo { Kept, NotWritten, NotAnImage };
PickedLogo keepPickedLogo(AppContext& context, const QByteArray& bytes);


// The broker's e-mail details and logo: the company block of the quote e-mails' footer, the phone
// number and the default message (eight fields named as their keys of `EmailSettings`), and the
// broker's own logo, which replaces the brand logo on every screen and in the e-mails.
//
// Building the screen creates the installation's `UserID` when it has none (the start-up builds
// it once at every start for that) and, at the first build, stores the fields as placed (empty
// details, the default message) and the switch "false". A detail stored as one of its presets
// (as earlier versions stored them) shows empty. Each field empties at its first touch of an
// opening; `generalSave` stores the eight texts and nothing else.
//
// A logo pick shows `howToGetLogo`, then the photo library; the chosen bytes are kept unchanged
// as "LOGO-" + a new `currentLogoID` + ".jpg", uploaded into the `UserID` folder of the service
// (its outcome is never awaited) and decoded once for the badges. Only a file that decodes turns
// the custom logo on; any other leaves the switch as it was, and `logoMessage` says the file could
// not be read as an image. The reset turns the switch off and keeps every file.
class emalLogoSettings : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EmalLogoSettings)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    // As its base class, which is what the artwork draws.
    Q_PROPERTY(brellow::logoMC* largeBadge READ largeBadgeView CONSTANT)

public:
    // The eight fields, each named as the key it shows and saves, in the order they are saved.
    static const QStringList fieldNames;
    // What each field holds as placed on the screen, the stored values of the first build: the
    // default message in its field, nothing in the seven details.
    static QString placedText(const QString& field);
    // The preset an empty detail field shows in its place, drawn as a placeholder and never a value
    // (none for the message, which holds its default).
    static QString placeholder(const QString& field);
    Q_INVOKABLE QString placeholderOf(const QString& field) const { return placeholder(field); }
    // Said in `logoMessage` when a pick brings no logo.
    static inline const QString notAnImageText = QStringLiteral("That file could not be read as an image.");
    static inline const QString notKeptText = QStringLiteral("Your logo could not be kept on this device.");

    explicit emalLogoSettings(AppContext& context, QObject* parent = nullptr);
    ~emalLogoSettings() override;

    logoMC* badge() const { return m_badge; }
    logoMC2* largeBadge() const { return m_largeBadge; }
    logoMC* largeBadgeView() const { return m_largeBadge; }
    // The instructions while they are shown, else null.
    howToGetLogo* instructions() const { return m_instructions; }

private:
    void firstBuild();
    void wireField(const QString& name);
    void save();
    void back();
    void showInstructions();
    void closeInstructions();
    void browse();
    void choiceArrived(const PhotoChoice& choice);
    void placeLogo(const QByteArray& bytes);
    void showKeptLogo();
    void reset();
    // The two logo controls as the switch stands: the pick offered, or the reset.
    void offerPick();
    void offerReset();
    void say(const QString& text);

    logoMC* m_badge;
    logoMC2* m_largeBadge;
    howToGetLogo* m_instructions = nullptr;
};

}  // namespace brellow
