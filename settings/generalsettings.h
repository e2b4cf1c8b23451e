#pragma once
#include "core/storedvalue.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

namespace brellow {

// The broker's own settings: the mark-up that turns the shop's price into the quoted price, kept
// on this device only (a save uploads nothing). Building the screen writes the missing defaults
// of `generalsettings` (allowances, click charges, flags) and loads the class-level values
// (context.generalSettings()).
//
// The mark-up is typed into `MarkUpEntry`, the numeric single-line field laid over `MarkUp`; its
// text is copied into `MarkUp` at every key release, every touch release on the screen and at
// Save. A save whose mark-up is no number is refused with a message in `saveMessage`; a save
// that goes through shows `savedMessage` until the next edit.
//
// `unitPrefSwitch` is the two-way switch of the unit preference (on: metric, off: standard), the
// choice the first-run dialog asked for; a release flips it and Save stores it. While the store
// has no `firstRunUnitPref` (not asked yet) it shows standard, and a Save that leaves the switch
// untouched keeps the key missing, so the first-run dialog still asks at the next start.
class GeneralSettings : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    // The mark-up entry takes at most this many characters: the largest mark-up is 999.
    static constexpr int markUpChars = 3;

    explicit GeneralSettings(AppContext& context, QObject* parent = nullptr);

    CustomLogoSlot* logoSlot() const { return m_logoSlot; }

    // A touch ended somewhere on the screen, whatever it was on.
    Q_INVOKABLE void stageReleased();

    // The form in which the mark-up entry shows a stored mark-up: its shortest decimal, without
    // the leading zero where that alone would not fit the entry (0.55 shows ".55").
    static QString markUpEntryText(const StoredValue& stored);

private:
    void loadClassValues();
    void reloadCharges();
    void copyEntry();
    void flipUnits();
    void save();
    void back();

    CustomLogoSlot* m_logoSlot;
    // The switch was flipped since the screen opened: Save then stores what it shows.
    bool m_unitsTouched = false;
};

}  // namespace brellow
