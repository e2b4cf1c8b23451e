#pragma once
#include "service/transport.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <variant>

namespace brellow {

// The quote e-mail's rules, once for every kind of job: the quote record the service stores, the
// HTML document the customer and the broker receive, the logo's address and the reading of the
// quote number. What depends on the kind of job (a flat sheet, a booklet, a stored quote sent
// again) comes in as data: the record's project fields and the document's specification lines.

// One job as the quote e-mail describes it, taken at the moment of sending.
struct QuoteProject
{
    // The record's fields that describe the job, ProjectType to Quantity, in the record's order.
    FormFields recordFields;
    // The document's lines under "Project Specifications:", each as it reads ("Finished Size:
    // 3.5 x 2", ..., "Coating: Gloss Coating"), and the operations shown under "Additional
    // Operations: ".
    QStringList specificationLines;
    QString additionalOperations;
    // The prices: the quoted price, the broker's profit, and the result text of the quote screen
    // ("$217", or "Error"), which the customer's copy shows.
    std::int32_t finalQuote = 0;
    std::int32_t profit = 0;
    QString FinalQuote;
};

// The quote record: the project's fields, then the prices and the two addresses typed in the
// e-mail pop-up. markUp is the stored mark-up as text.
FormFields quoteRecordFields(const QuoteProject& project, const QString& markUp, const QString& brokerEmail,
                             const QString& customerEmail);

// The broker's company as the sender block of the document shows it.
struct QuoteSender
{
    QString company, address, town, stateBox, zip, phone, country;
};

// The price lines: the customer sees one price text; the broker the quoted price, the cost and
// the profit, marked as unseen by the customer.
struct CustomerPrice
{
    QString price;  // after "Price: "
};
struct BrokerPrices
{
    std::int32_t quotedPrice = 0, cost = 0, profit = 0;
};
using QuotePrices = std::variant<CustomerPrice, BrokerPrices>;

// Everything one copy of the document shows. Every text is inserted as text (escaped for HTML):
// a stock name or message holding markup reads as typed and never changes the e-mail.
struct QuoteDocument
{
    QString logoAddress;     // a full address: a mail client resolves nothing relative
    QString dividerAddress;  // likewise
    QString heading;         // "Quote #1000"
    QString message;         // as typed; each of its line breaks stays a line break
    QStringList specificationLines;
    QString additionalOperations;
    QuotePrices prices;
    QuoteSender sender;
};

// The HTML text of the document: a body element only, ended by the closing body and html tags.
QString quoteDocumentHtml(const QuoteDocument& document);

// The customer's and the broker's copy of one quote; they differ only in their price lines.
QuoteDocument customerCopy(QuoteDocument common, const QuoteProject& project);
QuoteDocument brokerCopy(QuoteDocument common, const QuoteProject& project);

// Text for HTML element content and attribute values: & < > " ' as character references.
QString htmlText(const QString& text);
// The broker's message: as htmlText, and each line break (CR LF, CR, LF, or a Unicode line or
// paragraph separator) as a line break element.
QString htmlMessage(const QString& text);

// The logo image's address: the broker's uploaded logo (folder UserID, file "LOGO-" + logo id +
// ".jpg") while the custom logo is on, otherwise the brand logo "logo/brellow.png"; both under the
// service base URL. Identifiers not of the identifier form never make an address: the brand logo
// is shown instead.
QString quoteLogoAddress(const QUrl& serviceBaseUrl, bool customLogoOn, const QString& userId, const QString& logoId);
// The divider image under the service base URL.
QString quoteDividerAddress(const QUrl& serviceBaseUrl);

// The quote number in a writeQuote.php reply: the reply after the strip-all cleaning. No value
// when it gives none (empty after cleaning, or the "Error" sentinel).
std::optional<QString> quoteNumber(const QByteArray& reply);

}  // namespace brellow
