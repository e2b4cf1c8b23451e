#include "account/reginitial.h"

namespace brellow {

regInitial::regInitial(AppContext& context, Control& place, QObject* parent)
    : AccountSlide(context, place, QStringLiteral("regInitial"), QUrl(QStringLiteral("qrc:/Brellow/Account/regInitial.qml")),
                   parent)
{
    addControls({QStringLiteral("contBtn"), QStringLiteral("cancelBtn")});
}

}  // namespace brellow
