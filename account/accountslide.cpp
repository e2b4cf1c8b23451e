/*
 * Tells a field's preset from what the broker typed by remembering the names of the fields still
 * showing one.
 */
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
    m_showingPreset.insert(name);
    on(name, Event::Release, [this, name] {
        at(name).setText(QString());
        m_showingPreset.remove(name);
        // Handled once: a later tap must not empty what the broker has typed since.
        off(name, Event::Release);
    });
}

QString AccountSlide::typedText(const QString& name) const
{
    return m_showingPreset.contains(name) ? QString() : at(name).text();
}

}  // namespace brellow
