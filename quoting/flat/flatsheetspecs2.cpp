#include "quoting/flat/flatsheetspecs2.h"

namespace brellow {

FlatSheetSpecs2::FlatSheetSpecs2(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("FlatSheetSpecs2"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Flat/FlatSheetSpecs2.qml")), parent)
{
    addControls({QStringLiteral("FSBack2"), QStringLiteral("StartOverBtn")});
    on(QStringLiteral("FSBack2"), Event::Click, [this] { emit closeRequested(); });
    on(QStringLiteral("StartOverBtn"), Event::Click, [this] { emit startOverRequested(); });
}

}  // namespace brellow
