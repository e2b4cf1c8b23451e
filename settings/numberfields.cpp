#include "settings/numberfields.h"

#include "core/storedvalue.h"
#include "ui/screen.h"

#include <cmath>

namespace brellow {

QString firstFieldNotANumber(const Screen& screen, const QStringList& fields)
{
    for (const QString& name : fields) {
        const QString& text = screen.at(name).text();
        if (std::isnan(textToNumber(text)))
            return name;
    }
    return {};
}

QString notANumberMessage(const QString& typed)
{
    return QStringLiteral("\u201C") + typed + QStringLiteral("\u201D is not a number. Nothing was saved.");
}

}  // namespace brellow
