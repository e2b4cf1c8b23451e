#pragma once
#include "store/store.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QStringList>

namespace brellow {

// The shop's binding charges for booklets: a charge per book and a set-up charge per job, for
// saddle stitching and for perfect binding. An administrator screen; a save stores the four
// charges as numbers and uploads the settings file, so every installation prices with them from
// its next start. A save with a charge that reads as no number is refused with a message in
// `saveMessage`: nothing is stored or uploaded.
class bookletSettings : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BookletSettings)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    // The four charge fields, each named as its key.
    static const QStringList& chargeFields();

    // The class-level handle through which the booklet quote screen reads the charges.
    static Store bookletsettings(AppContext& context);

    explicit bookletSettings(AppContext& context, QObject* parent = nullptr);

    CustomLogoSlot* logoSlot() const { return m_logoSlot; }

private:
    void save();
    void back();

    CustomLogoSlot* m_logoSlot;
};

}  // namespace brellow
