#pragma once
#include "store/store.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>
#include <memory>

namespace brellow {

class SSIntro;
class setUnitPrefs;

// The main menu, at the bottom of the screen stack for the whole run: flat sheet, booklet, the
// broker's quotes and the settings menu, with the logo badge `SSLogo`. Built once per run; on
// the way it sends the install log once per installation and, on the first run, asks for the
// unit preference and offers the walk-through.
class StartScreen : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* SSLogo READ ssLogoObject CONSTANT)

public:
    explicit StartScreen(AppContext& context, QObject* parent = nullptr);
    ~StartScreen() override;

    // The badge in the top-left corner; the root view re-checks it twice a second.
    logoMC& ssLogo() { return *m_logo; }

    // The unit dialog while it is shown, and the walk-through clip from the screen's construction
    // until it ends; null otherwise.
    setUnitPrefs* unitDialog() const;
    SSIntro* walkThrough() const;

private:
    void sendInstallLog();
    void askUnitPreference();
    void unitChosen(const QString& unit);
    void endWalkThrough();
    void wireButtons();
    void openFlatSheet();
    void openBooklet();
    void openSettings();
    void openQuotes();

    logoMC* ssLogoObject() const { return m_logo; }

    Store m_frSettings;
    Store m_emailSettings;
    Store m_dfn;
    logoMC* m_logo;
    // Built with the screen whether or not it is shown; handed over to the pop-ups when shown.
    std::unique_ptr<SSIntro> m_introClip;
    QPointer<SSIntro> m_intro;
    QPointer<setUnitPrefs> m_unitDialog;
};

}  // namespace brellow
