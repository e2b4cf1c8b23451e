/*
 * Converts the carried stores to the settings XML and back. Going out, buildSettingsFile writes
 * each store as a section of numbered name and data elements. Coming in, parseSettingsFile checks
 * the bytes and yields a plain document without touching any store, holdsSettings tells whether
 * that document is a settings file, and installSettings replaces the stores' contents with it.
 * Call them in that order, because installing clears the stores before it looks for sections.
 * Names and values are paired by position, so the order of elements matters and their numbers do
 * not.
 */
#include "store/settingsfile.h"

#include "core/numbertext.h"
#include "store/storedatabase.h"
#include "store/storenames.h"
#include "store/stores.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>
#include <string>
#include <vector>

namespace brellow {

namespace {

struct Carried
{
    const char16_t* section;
    // A reference to the name constant, not a copy, so an entry must refer to a string that lives
    // as long as the table.
    const QString& store;
};

// The writer's order of sections, and which store each one carries.
const std::array<Carried, 5> writtenSections{{
    {u"priceBreaks", priceBreaksStore},
    {u"advancedPricing", advancedPricingStore},
    {u"bookletsettings", bookletSettingsStore},
    {u"additionaloperations", additionalOperationsStore},
    {u"paper", paperCatalogueStore},
}};

// The reader's order of sections installed (the stores are cleared in settingsFileStores' order).
const std::array<Carried, 5> installedSections{{
    {u"additionaloperations", additionalOperationsStore},
    {u"paper", paperCatalogueStore},
    {u"priceBreaks", priceBreaksStore},
    {u"advancedPricing", advancedPricingStore},
    {u"bookletsettings", bookletSettingsStore},
}};

QString q(const char16_t* text) { return QString::fromUtf16(text); }

// The stream writer leaves a carriage return raw, which any reader turns into a line feed;
// as a character reference it survives.
void writeText(QXmlStreamWriter& xml, const QString& text)
{
    // For a text of "a", a carriage return and "b", the loop writes "a" and the reference, and the
    // last call writes "b". Without a carriage return the loop is skipped and the last call writes
    // the whole text.
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', from)) {
        xml.writeCharacters(text.mid(from, i - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = i + 1;
    }
    xml.writeCharacters(text.mid(from));
}

}  // namespace

// The result points into this document, so it holds only while the document lives and its sections
// are not changed.
const SettingsDocument::Section* SettingsDocument::section(QStringView name) const
{
    for (const Section& s : sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

std::optional<SettingsDocument> parseSettingsFile(const QByteArray& bytes, QString* problem)
{
    const auto refuse = [problem](const QString& why) -> std::optional<SettingsDocument> {
        // The problem text is written only on refusal; after a success it still holds whatever the
        // caller had in it.
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // Checked before decoding, so an oversized input costs no conversion or parsing.
    if (bytes.size() > maxSettingsFileBytes)
        return refuse(QStringLiteral("larger than %1 bytes").arg(maxSettingsFileBytes));
    SettingsDocument document;
    // The document returned here has no root and no sections, so holdsSettings() turns it down
    // although parsing succeeded.
    if (bytes.isEmpty())
        return document;
    // The file is read as UTF-8 whatever its declaration says; bytes that are not UTF-8 (Latin-1,
    // UTF-16) would come out as replacement characters, so they are refused instead.
    if (!bytes.isValidUtf8())
        return refuse(QStringLiteral("not UTF-8 text"));

    QXmlStreamReader xml(QString::fromUtf8(bytes));
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Declarations are how entity bombs and outside references get in; the real file has none.
            return refuse(QStringLiteral("declares or references entities"));
        case QXmlStreamReader::ProcessingInstruction:
            return refuse(QStringLiteral("holds a processing instruction"));
        case QXmlStreamReader::StartElement: {
            // Counted, never recursed into: the depth of the file cannot reach the stack.
            if (++depth > settingsfile::maxDepth)
                return refuse(QStringLiteral("nested deeper than a settings file (markup inside a name or data element)"));
            const QString name = xml.qualifiedName().toString();
            if (!settingsfile::isPlainElementName(name.toStdString()))
                return refuse(QStringLiteral("an element name that is not a plain ASCII name"));
            if (!xml.attributes().isEmpty() || !xml.namespaceDeclarations().isEmpty())
                return refuse(QStringLiteral("an element with attributes or a namespace"));
            // Level 1 is the root, level 2 opens a section, and level 3 adds a text to the latest
            // section. The text is added at the start tag, so an element with no content still
            // takes its place; otherwise every later name and data in the section would pair up
            // wrongly.
            if (depth == 1)
                document.root = name;
            else if (depth == 2)
                document.sections.append({name, {}});
            else
                document.sections.last().texts.append(QString());
            break;
        }
        case QXmlStreamReader::Characters:
            // Only a name or data element's own text counts; text between elements is layout.
            if (depth == settingsfile::maxDepth)
                document.sections.last().texts.last() += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A syntax error also makes atEnd() true, so the loop ends the same way for broken and
    // complete files and only this check tells them apart.
    if (xml.hasError())
        return refuse(QStringLiteral("not well-formed XML: %1").arg(xml.errorString()));

    // Every section with the paper name is checked, also a repeated one that section() would never
    // return.
    for (const SettingsDocument::Section& section : std::as_const(document.sections)) {
        if (section.name.toStdString() != settingsfile::paperSectionName)
            continue;
        std::vector<std::string> texts;
        texts.reserve(std::size_t(section.texts.size()));
        for (const QString& text : section.texts)
            texts.push_back(text.toStdString());
        if (!settingsfile::isAcceptablePaperSection(texts))
            return refuse(QStringLiteral("a paper catalogue over its limits (at most %1 stocks, each name at most %2 characters)")
                              .arg(settingsfile::maxStocks)
                              .arg(settingsfile::maxStockNameLength));
    }
    return document;
}

bool holdsSettings(const SettingsDocument& document)
{
    if (document.root.toStdString() != settingsfile::rootName)
        return false;
    // One known section is enough; the others may be missing.
    for (const SettingsDocument::Section& section : document.sections)
        if (settingsfile::isSectionName(section.name.toStdString()))
            return true;
    return false;
}

std::optional<QStringList> installSettings(const SettingsDocument& document, Stores& stores)
{
    // The group spans both the clearing and the filling, and has to stay open until the function
    // returns.
    StoreDatabase::Group group(stores.database());
    for (const QString& name : settingsFileStores)
        stores.open(name).clear();

    std::optional<QStringList> paperList;
    for (const Carried& carried : installedSections) {
        const SettingsDocument::Section* section = document.section(q(carried.section));
        // The stores were cleared above, so a section the document lacks leaves its store empty.
        if (!section)
            continue;
        Store store = stores.open(carried.store);
        const bool isPaper = store.name() == paperCatalogueStore;
        const QStringList& texts = section->texts;
        // Texts 0 and 1 form the first pair, 2 and 3 the second. With an odd count, say three, the
        // third text becomes a key with an empty value.
        for (qsizetype i = 0; i < texts.size(); i += 2) {
            store.set(texts[i], i + 1 < texts.size() ? texts[i + 1] : QStringLiteral(""));
            if (!isPaper)
                continue;
            // The catalogue list travels as one text; once split it stays a list.
            if (const auto* text = std::get_if<QString>(store.find(paperListKey))) {
                // "A,B" becomes a list of two. From then on the value is no longer a QString, so
                // the test above fails for the remaining pairs and the list is not split again.
                QStringList list = text->split(u',');
                store.set(paperListKey, list);
            }
        }
        if (isPaper) {
            // get_if accepts a null pointer, so a catalogue without the list key leaves the result
            // at nullopt.
            if (const auto* list = std::get_if<QStringList>(store.find(paperListKey)))
                paperList = *list;
        }
    }
    return paperList;
}

QByteArray buildSettingsFile(Stores& stores)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(QStringLiteral("settings"));
    for (const Carried& carried : writtenSections) {
        // The section is written even for an empty store, so a file built from empty stores still
        // counts as settings for holdsSettings().
        xml.writeStartElement(q(carried.section));
        const Store store = stores.open(carried.store);
        int n = 0;
        for (const QString& key : store.keys()) {
            if (key.isEmpty())
                continue;
            // Counted after the empty key is skipped, so the numbers have no gaps: the keys "",
            // "a" and "b" give name0 for "a" and name1 for "b".
            const QString index = QString::number(n++);
            xml.writeStartElement(QStringLiteral("name") + index);
            writeText(xml, key);
            xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("data") + index);
            // The key comes from the store's own enumeration, so find() has a value to point to.
            // Only its text is written, not its type.
            writeText(xml, toText(*store.find(key)));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Without a declaration the writer still opens with a line break.
    if (out.startsWith('\n'))
        out.remove(0, 1);
    return out;
}

}  // namespace brellow
