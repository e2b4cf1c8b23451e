/*
 * Turns stored values into strings marked with their kind, so that a test can compare whole stores
 * as one string list and tell a number from a text with the same digits.
 */
#pragma once
// Store contents as lines a test table can spell out: "store.key=T:text", "N:75", L["A",""].
#include "core/numbertext.h"
#include "store/stores.h"

#include <QMetaType>
#include <QStringList>

namespace brellow::testing {

inline const QStringList carriedStoreNames{QStringLiteral("myadditionaloperations"), QStringLiteral("paperpage1"),
                                           QStringLiteral("pricebreaks"), QStringLiteral("advancedPricing"),
                                           QStringLiteral("bookletsettings")};

inline QString render(const StoredValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return u"T:"_qs + *text;
    if (const auto* number = std::get_if<double>(&value))
        return u"N:"_qs + numberQText(*number);
    if (const auto* list = std::get_if<QStringList>(&value)) {
        QStringList quoted;
        for (const QString& s : *list)
            quoted.append(u'"' + s + u'"');
        return u"L["_qs + quoted.join(u',') + u']';
    }
    // Left for a value that holds none of the three kinds; an empty text gives "T:" and an empty
    // list "L[]", so neither reads as absent.
    return QStringLiteral("absent");
}

// Lines keep the order of names and, within a store, that of keys(); a store without keys adds
// none.
inline QStringList dump(Stores& stores, const QStringList& names = carriedStoreNames)
{
    QStringList lines;
    for (const QString& name : names) {
        const Store store = stores.open(name);
        for (const QString& key : store.keys())
            lines.append(name + u'.' + key + u'=' + render(store.get(key)));
    }
    return lines;
}

}  // namespace brellow::testing

Q_DECLARE_METATYPE(brellow::StoredValue)
