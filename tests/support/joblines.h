/*
 * Builds the JSON job lines for the tests. Two functions return complete worked examples, the
 * helpers take a job by value, change that copy and return it, and line() turns the result into
 * bytes. Calls therefore nest, as in line(without(flatJob(), "quantity")), and one row's change
 * never reaches another's job.
 */
#pragma once
// Job lines for the brellow-quote tests: the worked examples as JSON objects, changed per row.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brellow::test {

// Business cards 3.5 by 2 on a 12 by 18 sheet, 1000, gloss coating.
inline QJsonObject flatJob()
{
    // Sizes are JSON numbers but quantity is a string, so a row that replaces a field also chooses
    // its JSON type.
    return QJsonObject{{"job", "flat"},          {"flatW", 3.5},           {"flatH", 2},
                       {"FSpaperWidth", 12},     {"FSpaperHeigt", 18},     {"FSpaperCost", 0},
                       {"FSfrontColor", "Full Color"}, {"FSbackColor", "Black"}, {"zeroBleed", "No"},
                       {"quantity", "1000"},     {"FSCoating", "Gloss Coating"}, {"variableSwitch", "No"},
                       {"foldingSwitch", "No"},  {"laminationSwitch", "No"}};
}

// Saddle-stitched 8.5 by 11, 16 pages, 500 books.
inline QJsonObject bookletJob()
{
    return QJsonObject{{"job", "booklet"},           {"bookletW", 8.5},          {"bookletH", 11},
                       {"coverPaperWidth", 12},      {"coverPaperHeigt", 18},    {"coverPaperCost", 0},
                       {"insidePaperCost", "0.00"},  {"coverColorName", "Full Color"}, {"insideColorName", "Black"},
                       {"inlineBookletMaking", "No"}, {"quantity", "500"},       {"pages", "16"},
                       {"perfectBindSwitch", "No"},  {"FSCoating", "None"},      {"applyToAll", "No"},
                       {"variableSwitch", "No"},     {"laminationSwitch", "No"}};
}

inline QJsonObject with(QJsonObject job, const QString& key, const QJsonValue& value)
{
    // A value already under the key is replaced; a new key is added.
    job.insert(key, value);
    return job;
}

// The job with each of the changes' fields set.
inline QJsonObject with(QJsonObject job, const QJsonObject& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        job.insert(it.key(), it.value());
    return job;
}

inline QJsonObject without(QJsonObject job, const QString& key)
{
    job.remove(key);
    return job;
}

inline QJsonObject withMarkUp(QJsonObject job, const QJsonValue& markUp)
{
    // The whole settings object is replaced, not merged, so settings given by an earlier with()
    // are lost.
    return with(std::move(job), "settings", QJsonObject{{"generalsettings", QJsonObject{{"MarkUp", markUp}}}});
}

// Compact output has no line breaks, which keeps one job on one line; the caller adds the line
// end.
inline QByteArray line(const QJsonObject& job) { return QJsonDocument(job).toJson(QJsonDocument::Compact); }

}  // namespace brellow::test
