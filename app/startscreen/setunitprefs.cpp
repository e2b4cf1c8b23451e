#include "app/startscreen/setunitprefs.h"

#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

setUnitPrefs::setUnitPrefs(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("setUnitPrefs"),
             QUrl(QStringLiteral("qrc:/Brellow/App/StartScreen/setUnitPrefs.qml")), parent)
{
    addControls({QStringLiteral("metricBtn"), QStringLiteral("standardBtn")});
    on(QStringLiteral("metricBtn"), Event::Release, [this] { choose(metric); });
    on(QStringLiteral("standardBtn"), Event::Release, [this] { choose(standard); });
}

void setUnitPrefs::choose(const QString& unit)
{
    Store general = context().stores().open(generalSettingsStore);
    general.set(unitPreferenceKey, unit);
    general.commit();
    // One answer only: a second tap while the dialog is on its way out does nothing.
    off(QStringLiteral("metricBtn"), Event::Release);
    off(QStringLiteral("standardBtn"), Event::Release);
    emit chosen(unit);
}

}  // namespace brellow
