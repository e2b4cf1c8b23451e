// The service's quote listing on any stored values: the input is cut at each zero byte into the
// 17 fields of a quote (a value the service would not store is left empty), stored as two quotes.
// Split on the separators, the listing has two records of 18 fields whose values unescape to what
// was stored; read by the app's quote-list cleaning, it still has 18 fields in each record, and
// field 17 is what the service takes the app to show.
#include "qtsupport.h"

#include "accounts.h"
#include "quotelisting.h"
#include "service/replycleaning.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <string>

using namespace brellow;
using namespace brellow::server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    StoredQuote quote;
    quote.number = 1000;
    std::size_t from = 0;
    for (std::string& value : quote.record) {
        if (from > input.size())
            break;
        const std::size_t end = std::min(input.find('\0', from), input.size());
        value = input.substr(from, end - from);
        if (!isRecordValue(value))
            value.clear();
        from = end + 1;
    }
    StoredQuote second = quote;
    second.number = 1001;
    const std::string listing = quoteListing({quote, second});

    const QString text = QString::fromStdString(listing);
    BRELLOW_FUZZ_CHECK(text.startsWith(QStringLiteral("[\"")) && text.endsWith(QStringLiteral("\"]")));
    const QStringList rawRecords = text.mid(2, text.size() - 4).split(QStringLiteral("~~~"));
    BRELLOW_FUZZ_CHECK(rawRecords.size() == 3 && rawRecords.last().isEmpty());
    const QStringList fields = rawRecords.first().split(QStringLiteral("---"));
    BRELLOW_FUZZ_CHECK(fields.size() == 18);
    for (std::size_t i = 0; i < quote.record.size(); ++i) {
        const QJsonDocument one = QJsonDocument::fromJson(("[\"" + fields[qsizetype(i) + 1] + "\"]").toUtf8());
        BRELLOW_FUZZ_CHECK(one.array().at(0).toString().toStdString() == quote.record[i]);
    }

    const QList<QStringList> records = quoteListing(replyText(QByteArray::fromStdString(listing)));
    BRELLOW_FUZZ_CHECK(records.size() == 3);
    const auto shown = shownCustomerAddresses(listing);
    BRELLOW_FUZZ_CHECK(shown.size() == 2);
    for (qsizetype r = 0; r < 2; ++r) {
        const QStringList& appFields = records[r];
        BRELLOW_FUZZ_CHECK(appFields.size() == 18);
        BRELLOW_FUZZ_CHECK(appFields[17].toStdString() == shown[std::size_t(r)]);
    }
    return 0;
}
