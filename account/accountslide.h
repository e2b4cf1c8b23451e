#pragma once
#include "ui/screen.h"

#include <QSet>

namespace brellow {

// One slide of the sign-in dialog: a screen of its own, drawn over the dialog at the place the
// dialog keeps for it (a control of the dialog: the slide is hidden by making that place fully
// transparent and moving it out of view).
class AccountSlide : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::Control* place READ place CONSTANT)

public:
    // The presets of the artwork that the rules read.
    static inline const QString emailPreset = QStringLiteral("email address");
    static inline const QString passwordPreset = QStringLiteral("password");

    AccountSlide(AppContext& context, Control& place, const QString& className, const QUrl& view,
                 QObject* parent = nullptr);

    Control* place() const { return &m_place; }
    // Whether the slide is in view.
    bool isShown() const { return m_place.opacity() > 0; }
    // What the broker typed into the field: the empty text while it still shows its preset.
    QString typedText(const QString& name) const;

protected:
    // A field showing its preset, which it drops at its first tap so the broker types afresh.
    void presetField(const QString& name, const QString& preset);

private:
    Control& m_place;
    QSet<QString> m_showingPreset;
};

}  // namespace brellow
