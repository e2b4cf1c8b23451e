#pragma once
#include "store/settingsfilerules.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brellow {

class Stores;

// The shop's pricing settings as one file: five sections, one per carried store, each a run of
// name<n>/data<n> pairs.
inline const QString settingsFileName = QStringLiteral("settings.xml");

// Larger replies are refused unread; the real file is a few kilobytes.
inline constexpr qsizetype maxSettingsFileBytes = qsizetype(settingsfile::maxBytes);

// A parsed settings file: the root's child elements (sections) in document order, each with the
// texts of its own child elements in document order. Names of the children are not kept: the
// reader pairs them by position.
struct SettingsDocument
{
    QString root;  // the root element's name; empty for an empty document
    struct Section
    {
        QString name;
        QStringList texts;
    };
    QList<Section> sections;

    // Sections are found by name; when a name occurs twice the first one counts.
    const Section* section(QStringView name) const;
};

// nullopt (install nothing), with the reason in problem when given, for a file that breaks the
// rules of store/settingsfilerules.h: larger than maxSettingsFileBytes; not UTF-8 (it is read as
// UTF-8 whatever its declaration says); not well-formed XML; a DTD or an entity reference other
// than the five predefined ones (refused before any entity is expanded); an element deeper than
// a name or data element, so markup inside one is refused rather than flattened into its text; an
// attribute, a namespace, a processing instruction or an element name outside the plain ASCII
// names; a paper section over the catalogue's limits. Read without recursion, so no nesting can
// exhaust the stack. Zero bytes are an empty document. The root's name is not examined, as the
// section children's are not: a document with another root simply has none of the five sections.
std::optional<SettingsDocument> parseSettingsFile(const QByteArray& bytes, QString* problem = nullptr);

// Whether the document is a settings file at all: its root is `settings` and it holds at least one
// of the five sections. An error page, another document or an empty root is not, and installing
// it would clear the shop's prices on the device.
bool holdsSettings(const SettingsDocument& document);

// Clears the five carried stores and fills them from the document's sections, as texts, in one
// transaction: a process ended half way leaves the previous stores whole. The paper list
// paperArray is installed as a list of texts split on ","; it is returned when the document
// carried one.
std::optional<QStringList> installSettings(const SettingsDocument& document, Stores& stores);

// The file built from the five carried stores: root settings, sections in a fixed order, keys
// in each store's enumeration order with the empty key left out, values as text. Indented by
// two spaces, UTF-8, no XML declaration.
QByteArray buildSettingsFile(Stores& stores);

}  // namespace brellow
