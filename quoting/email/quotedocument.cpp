/*
 * Turns a job's prices, specifications and typed texts into the fields of the stored quote record
 * and the HTML body of the quote e-mail. The functions share no changing state: the sender in
 * quotesend.cpp carries the data from one to the next. The two address functions fill the common
 * document, the record is built and sent, and the reply is read for a quote number. Only then does
 * each copy get its price lines and go through quoteDocumentHtml.
 */
#include "quoting/email/quotedocument.h"

#include "core/identifier.h"
#include "service/replycleaning.h"

#include <QRegularExpression>

namespace brellow {

namespace {

// Plain digits without grouping, so 1250 reads "$1250". The result holds nothing that needs
// escaping.
QString dollars(std::int32_t amount) { return QStringLiteral("$") + QString::number(amount); }

// The alternative held by the variant decides who reads the copy. With two alternatives, std::get
// below cannot throw once get_if has returned null; a third one would need its own branch here.
QString priceLines(const QuotePrices& prices)
{
    const QString open = QStringLiteral("<br> <span style=\"font-weight:bold; font-size:18px;\">");
    const QString close = QStringLiteral("</span>\n");
    // The customer's price is a ready text such as "$217" or "Error", so it is escaped, unlike the
    // broker's numbers.
    if (const auto* customer = std::get_if<CustomerPrice>(&prices))
        return open + QStringLiteral("Price: ") + htmlText(customer->price) + close;
    const auto& broker = std::get<BrokerPrices>(prices);
    const QString unseen = QStringLiteral("<br><i>(Your customer doesn't see this)</i>");
    return open + QStringLiteral("Quoted Price: ") + dollars(broker.quotedPrice) + QStringLiteral("<br>Your Cost: ")
           + dollars(broker.cost) + unseen + QStringLiteral("<br>Profit: ") + dollars(broker.profit) + unseen + close;
}

}  // namespace

FormFields quoteRecordFields(const QuoteProject& project, const QString& markUp, const QString& brokerEmail,
                             const QString& customerEmail)
{
    FormFields fields = project.recordFields;
    // finalQuote is the number and FinalQuote the displayed text; the record takes the number, so
    // "217" without a dollar sign. With a profit of 37, the next field is 180.
    fields.append({QStringLiteral("QuotedPrice"), QString::number(project.finalQuote)});
    // The broker's cost: what the shop bills for the job.
    fields.append({QStringLiteral("PriceToBill"), QString::number(qint64(project.finalQuote) - project.profit)});
    fields.append({QStringLiteral("MarkUp"), markUp});
    fields.append({QStringLiteral("BrokerEmail"), brokerEmail});
    fields.append({QStringLiteral("BrokersCustomerEmail"), customerEmail});
    return fields;
}

// One pass over the input, so the ampersands it inserts are not escaped again. Calling it on text
// already escaped would escape that text twice: apply it once, where the text enters the HTML.
QString htmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString htmlMessage(const QString& text)
{
    // CR LF stands first so that the pair counts as one break; matched singly, it would give two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    // Splitting comes before escaping and the break elements are added last, otherwise they would
    // be escaped too. Two breaks in a row leave an empty line between them, which the join keeps
    // as a blank line.
    QStringList lines = text.split(lineBreak);
    for (QString& line : lines)
        line = htmlText(line);
    return lines.join(QStringLiteral("<br>"));
}

QString quoteDocumentHtml(const QuoteDocument& d)
{
    // The address lands inside a double-quoted attribute, where htmlText's escaping of quotes
    // keeps it from ending the value early.
    const QString logo = htmlText(d.logoAddress);
    const QString divider = QStringLiteral("<tr><td align=\"center\"><img src=\"") + htmlText(d.dividerAddress)
                            + QStringLiteral("\" alt=\"\" width=\"544\" height=\"5\"></td></tr>\n");
    const QString sideCell = QStringLiteral("<td width=\"20\" bgcolor=\"#d9d7d7\"></td>\n");

    QString specifications;
    for (const QString& line : d.specificationLines)
        specifications += QStringLiteral("<br> ") + htmlText(line);
    specifications += QStringLiteral("<br> Additional Operations: <br>") + htmlText(d.additionalOperations);

    const QuoteSender& s = d.sender;
    QString html;
    // The tables opened here are closed by the last piece appended below, so a change to the
    // nesting must be made at both ends.
    html += QStringLiteral("<body>\n<div style=\"width:100%;\" align=\"center\">\n"
                           "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n<tr>\n"
                           "<td align=\"center\" valign=\"top\" bgcolor=\"#2a2a2a\">\n"
                           "<table width=\"600\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n<tr>\n");
    html += sideCell;
    html += QStringLiteral("<td align=\"center\" valign=\"top\" bgcolor=\"#d9d7d7\" style=\"color:#2a2a2a; "
                           "font-family:Arial, Helvetica, sans-serif; font-size:14px;\">\n<br><br><br>\n"
                           "<div style=\"color:#2a2a2a; font-family:Georgia, 'Times New Roman', Times, serif; "
                           "font-size:24px;\"><br></div>\n<br><br>\n");
    html += QStringLiteral("<img src=\"") + logo
            + QStringLiteral("\" width=\"300\" height=\"174\" style=\"display:block;\">\n<br><br><br>\n");
    html += QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n");
    html += divider;
    html += QStringLiteral("<tr><td align=\"center\" height=\"65\" style=\"color:#ffffff; font-family:Arial, "
                           "Helvetica, sans-serif; font-size:28px;\">")
            + htmlText(d.heading) + QStringLiteral("</td></tr>\n");
    html += divider;
    html += QStringLiteral("</table>\n<br><br>\n");
    // The message alone goes through htmlMessage; line breaks inside the other texts do not become
    // break elements.
    html += QStringLiteral("<div style=\"color:#2a2a2a; font-family:Arial, Helvetica, sans-serif; font-size:16px;\">")
            + htmlMessage(d.message) + QStringLiteral("<br><br><br><br><br><b>Project Specifications:</b>")
            + specifications + QStringLiteral("<br><br></div>\n");
    html += priceLines(d.prices);
    html += QStringLiteral("<br><br><br><br>\n");
    html += QStringLiteral("<div style=\"color:#2a2a2a; font-family:Arial, Helvetica, sans-serif; font-size:14px;\"><b>")
            + htmlText(s.company) + QStringLiteral("</b> <br>") + htmlText(s.address) + QStringLiteral("<br>")
            + htmlText(s.town) + QStringLiteral(",") + htmlText(s.stateBox) + QStringLiteral(" ") + htmlText(s.zip)
            + QStringLiteral(" - ") + htmlText(s.country) + QStringLiteral("<br>") + htmlText(s.phone)
            + QStringLiteral("<br><br>.<br><br><br><br></div>\n</td>\n");
    html += sideCell;
    html += QStringLiteral("</tr>\n</table>\n</td>\n</tr>\n</table>\n<br><br>\n</div>\n</body></html>");
    return html;
}

QuoteDocument customerCopy(QuoteDocument common, const QuoteProject& project)
{
    // The document came in by value, so the caller can make both copies from the same common one.
    common.prices = CustomerPrice{project.FinalQuote};
    return common;
}

QuoteDocument brokerCopy(QuoteDocument common, const QuoteProject& project)
{
    // The cost is derived as in the record's PriceToBill: 217 quoted with 37 profit gives 180.
    common.prices = BrokerPrices{project.finalQuote, project.finalQuote - project.profit, project.profit};
    return common;
}

// The paths are appended without a separator, so the base URL has to end in a slash.
QString quoteLogoAddress(const QUrl& serviceBaseUrl, bool customLogoOn, const QString& userId, const QString& logoId)
{
    const QString base = serviceBaseUrl.toString();
    if (customLogoOn && isIdentifier(userId) && isIdentifier(logoId))
        return base + userId + QStringLiteral("/LOGO-") + logoId + QStringLiteral(".jpg");
    return base + QStringLiteral("logo/brellow.png");
}

QString quoteDividerAddress(const QUrl& serviceBaseUrl)
{
    return serviceBaseUrl.toString() + QStringLiteral("images/divider.gif");
}

std::optional<QString> quoteNumber(const QByteArray& reply)
{
    // Cleaning comes first, so a reply that it reduces to nothing counts as empty. Other text is
    // returned without a check that it is numeric.
    const QString number = stripAll(replyText(reply));
    if (number.isEmpty() || isErrorReply(number))
        return std::nullopt;
    return number;
}

}  // namespace brellow
