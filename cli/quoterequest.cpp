/*
 * Turns one JSON line into a QuoteRequest or a text that says what is wrong with it.
 * QuoteRequestReader::read parses the line, picks the job kind, lets a FieldReader fill the job
 * struct and then reads the optional settings. Problems travel as texts, and an empty text means
 * success, so a problem must never be empty. Fields that no reader asks for are ignored without a
 * problem.
 */
#include "cli/quoterequest.h"

#include <simdjson.h>

#include <string_view>

namespace brellow {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Number of a text field, read as a stored text is. Short ASCII texts (a quantity, "8.5") are
// converted without building a QString.
double textNumber(std::string_view text)
{
    // A text of up to 64 bytes is widened here; the size test has to come first because it keeps
    // the loop inside buf.
    char16_t buf[64];
    if (text.size() <= std::size(buf)) {
        bool ascii = true;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            ascii = ascii && c < 0x80;
            buf[i] = c;
        }
        if (ascii)
            return textToNumber(QStringView(buf, qsizetype(text.size())));
    }
    return textToNumber(fromUtf8(text));
}

// Reads the fields of one job object; the first problem found is kept and ends the reading.
class FieldReader
{
public:
    explicit FieldReader(object o) : m_object(o) {}

    // Success is the absence of a problem text. After a failure the getters still return
    // placeholders such as 0 or false, so a job may be used only once this has been checked.
    bool ok() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // A JSON number, or a text converted as a stored value is ("" is 0, "abc" NaN).
    double number(const char* name)
    {
        element v;
        if (!field(name, v))
            return 0;
        double number;
        // get_double also takes JSON integers and converts them, so 500 and 500.0 read alike. A
        // null, a boolean, an array or an object passes neither this test nor the text one and is
        // a problem.
        if (v.get_double().get(number) == simdjson::SUCCESS)
            return number;
        std::string_view text;
        if (v.get_string().get(text) == simdjson::SUCCESS)
            return textNumber(text);
        fail(name, u"must be a number or a text");
        return 0;
    }

    bool yesNo(const char* name)
    {
        const auto text = string(name);
        // text is an optional, and an empty one equals neither word, so a missing or non-text
        // field also ends in fail. The comparison is exact: "yes" is refused.
        if (text == "Yes")
            return true;
        if (text != "No")
            fail(name, u"must be \"Yes\" or \"No\"");
        return false;
    }

    double colorCharge(const char* name)
    {
        if (const auto text = string(name)) {
            if (const auto charge = colorClickCharge(fromUtf8(*text)))
                return *charge;
        }
        // Reached for a missing field, a value that is not a text and an unknown name alike; for a
        // missing field the earlier, more precise problem stays.
        fail(name, u"must be \"Full Color\", \"Black\" or \"None\"");
        return 0;
    }

    Coating coating(const char* name)
    {
        element v;
        if (!field(name, v))
            return Coating::None;
        // A null counts as no coating, but the field itself must be there: leaving it out is a
        // problem.
        if (v.is_null())
            return Coating::None;
        std::string_view text;
        if (v.get_string().get(text) == simdjson::SUCCESS) {
            if (const auto coating = coatingFromText(fromUtf8(text)))
                return *coating;
        }
        fail(name, u"must be \"None\", \"Gloss Coating\", \"Ultra Gloss Coating\" or \"UV Coating\"");
        return Coating::None;
    }

    void fail(const char* name, QStringView why)
    {
        // Only the first problem is stored, so callers may report a failure without checking
        // whether field() has already done so.
        if (ok())
            m_problem = QStringLiteral("field \"%1\" %2").arg(QLatin1StringView(name), why);
    }

private:
    bool field(const char* name, element& out)
    {
        // Once a problem is kept, later fields are not looked up. The job readers can therefore
        // run straight to their end without a test after each field.
        if (!ok())
            return false;
        // With a duplicated key the first one counts: {"quantity":1,"quantity":2} reads 1.
        if (m_object.at_key(name).get(out) != simdjson::SUCCESS) {
            m_problem = QStringLiteral("missing field \"%1\"").arg(QLatin1StringView(name));
            return false;
        }
        return true;
    }

    // The field's text; nullopt when it is missing (the problem is kept) or not a text.
    std::optional<std::string_view> string(const char* name)
    {
        element v;
        std::string_view text;
        // A value that is not a text leaves no problem behind, so a caller that gets nullopt must
        // call fail itself.
        if (!field(name, v) || v.get_string().get(text) != simdjson::SUCCESS)
            return std::nullopt;
        return text;
    }

    object m_object;
    QString m_problem;
};

// The order of the reads decides which problem is reported: if flatW and quantity are both bad,
// the text names flatW. The colour names are turned into their click charges here, so the job
// carries numbers instead of names.
FlatSheetJob readFlatJob(FieldReader& f)
{
    FlatSheetJob j;
    j.flatW = f.number("flatW");
    j.flatH = f.number("flatH");
    j.FSpaperWidth = f.number("FSpaperWidth");
    j.FSpaperHeigt = f.number("FSpaperHeigt");
    j.FSpaperCost = f.number("FSpaperCost");
    j.FSfrontClick = f.colorCharge("FSfrontColor");
    j.FSbackClick = f.colorCharge("FSbackColor");
    j.zeroBleed = f.yesNo("zeroBleed");
    j.quantity = f.number("quantity");
    j.FSCoating = f.coating("FSCoating");
    j.variableSwitch = f.yesNo("variableSwitch");
    j.foldingSwitch = f.yesNo("foldingSwitch");
    j.laminationSwitch = f.yesNo("laminationSwitch");
    return j;
}

BookletJob readBookletJob(FieldReader& f)
{
    BookletJob j;
    j.bookletW = f.number("bookletW");
    j.bookletH = f.number("bookletH");
    j.coverPaperWidth = f.number("coverPaperWidth");
    j.coverPaperHeigt = f.number("coverPaperHeigt");
    j.coverPaperCost = f.number("coverPaperCost");
    j.insidePaperCost = f.number("insidePaperCost");
    j.coverColorCost = f.colorCharge("coverColorName");
    j.insideColorCost = f.colorCharge("insideColorName");
    j.inlineBookletMaking = f.yesNo("inlineBookletMaking");
    j.quantity = f.number("quantity");
    j.pages = f.number("pages");
    j.perfectBindSwitch = f.yesNo("perfectBindSwitch");
    j.FSCoating = f.coating("FSCoating");
    j.applyToAll = f.yesNo("applyToAll");
    j.variableSwitch = f.yesNo("variableSwitch");
    j.laminationSwitch = f.yesNo("laminationSwitch");
    // The quote screen switches lamination off whenever the coating goes on every sheet.
    if (f.ok() && j.applyToAll && j.laminationSwitch)
        f.fail("laminationSwitch", u"cannot be \"Yes\" while \"applyToAll\" is \"Yes\"");
    return j;
}

// The name of the store as the stores spell it (shared, not copied); nullptr for a store that
// settings may not name.
const QString* overridableStore(std::string_view name)
{
    for (const QString* store : {&generalSettingsStore, &advancedPricingStore, &additionalOperationsStore, &bookletSettingsStore}) {
        if (QLatin1StringView(name.data(), qsizetype(name.size())) == *store)
            return store;
    }
    return nullptr;
}

// "settings": {store: {key: number | text | null}}.
QString readSettings(element settings, QList<StoreOverride>& out)
{
    // Entries are appended to out as they are read, so a problem halfway leaves the earlier ones
    // in it. The caller must then drop the list, as read does by returning no request.
    object stores;
    if (settings.get_object().get(stores) != simdjson::SUCCESS)
        return QStringLiteral("\"settings\" must be an object of stores");
    for (const simdjson::dom::key_value_pair s : stores) {
        const QString* known = overridableStore(s.key);
        if (!known)
            return QStringLiteral("unknown store \"%1\" in settings (generalsettings, advancedPricing, "
                                  "myadditionaloperations or bookletsettings)")
                .arg(fromUtf8(s.key));
        const QString& store = *known;
        object keys;
        if (s.value.get_object().get(keys) != simdjson::SUCCESS)
            return QStringLiteral("settings.%1 must be an object of keys").arg(store);
        for (const simdjson::dom::key_value_pair k : keys) {
            // Starts as the variant's first alternative, absent. A null matches neither branch
            // below and leaves it so, which makes the key read as missing.
            StoredValue value;
            double number;
            std::string_view text;
            // The JSON type is kept: 5 is stored as a number and "5" as a text, without the
            // conversion that FieldReader::number does.
            if (k.value.get_double().get(number) == simdjson::SUCCESS)
                value = number;
            else if (k.value.get_string().get(text) == simdjson::SUCCESS)
                value = fromUtf8(text);
            else if (!k.value.is_null())
                return QStringLiteral("settings.%1.%2 must be a number, a text or null").arg(store, fromUtf8(k.key));
            // A key given twice yields two entries in the order of the line; nothing is merged
            // here.
            out.append({store, fromUtf8(k.key), std::move(value)});
        }
    }
    return {};
}

}  // namespace

struct QuoteRequestReader::Parser
{
    // Owns the memory of the last parsed document. Elements and string views point into it and are
    // invalid after the next parse, so whatever a request keeps is copied into a QString or a
    // number first.
    simdjson::dom::parser parser;
};

QuoteRequestReader::QuoteRequestReader() : m_parser(std::make_unique<Parser>()) {}
// Defined here, not in the header, because unique_ptr can delete a Parser only where its type is
// complete.
QuoteRequestReader::~QuoteRequestReader() = default;

ParsedLine QuoteRequestReader::read(QByteArrayView line)
{
    if (line.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("empty line: a job is one JSON object")};
    element doc;
    // simdjson reads a little past the end of its input. By default this overload copies the line
    // to a padded buffer where needed, so the caller owes no spare bytes.
    const simdjson::error_code error = m_parser->parser.parse(line.data(), size_t(line.size())).get(doc);
    if (error != simdjson::SUCCESS)
        return {std::nullopt, QStringLiteral("not valid JSON: %1").arg(QLatin1StringView(simdjson::error_message(error)))};
    object o;
    if (doc.get_object().get(o) != simdjson::SUCCESS)
        return {std::nullopt, QStringLiteral("not a JSON object")};

    element kind;
    if (o.at_key("job").get(kind) != simdjson::SUCCESS)
        return {std::nullopt, QStringLiteral("missing field \"job\"")};
    std::string_view job;
    if (kind.get_string().get(job) != simdjson::SUCCESS)
        return {std::nullopt, QStringLiteral("field \"job\" must be \"flat\" or \"booklet\"")};

    QuoteRequest request;
    FieldReader fields(o);
    if (job == "flat")
        request.job = readFlatJob(fields);
    else if (job == "booklet")
        request.job = readBookletJob(fields);
    else
        return {std::nullopt, QStringLiteral("unknown job \"%1\" (flat or booklet)").arg(fromUtf8(job))};
    // Has to come before the request is used, since a failed read leaves placeholders in the job.
    // It also means a job problem is reported ahead of a settings problem.
    if (!fields.ok())
        return {std::nullopt, fields.problem()};

    // Leaving "settings" out is fine, but "settings": null is present and not an object, so
    // readSettings refuses it.
    element settings;
    if (o.at_key("settings").get(settings) == simdjson::SUCCESS) {
        const QString problem = readSettings(settings, request.settings);
        if (!problem.isEmpty())
            return {std::nullopt, problem};
    }
    return {std::move(request), {}};
}

// Builds a new parser on every call, so a loop over many lines does better with one
// QuoteRequestReader. The result holds its own copies and outlives the reader.
ParsedLine parseQuoteRequest(QByteArrayView line)
{
    QuoteRequestReader reader;
    return reader.read(line);
}

}  // namespace brellow
