#include "account/accountslide.h"

namespace brellow {

AccountSlide::AccountSlide(AppContext& context, Control& place, const QString& className, const QUrl& view,
                           QObject* parent)
    : Screen(context, className, view, parent), m_place(place)
{
}

void AccountSlide::presetField(const QString& name, const QString& preset)
{
    at(name).setText(preset);
    on(name, Event::Release, [this, name] {
        at(name).setText(QString());
        off(name, Event::Release);
    });
}

}  // namespace brellow
