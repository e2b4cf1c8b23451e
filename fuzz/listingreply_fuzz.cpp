// The service's quote listing on any stored values: the input is cut at each zero byte into the
// 17 fields of a quote (a value the service would not store is left empty), stored as two quotes.
// Split on the separators, the listing has two records of 18 fields whose values unescape to what
// was stored; read by the app's quote-list reading, every value comes back as stored. The same
// values as an account record read back through the sign-in's reading.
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
    for (qsizetype r = 0; r < 2; ++r) {
        const QStringList& appFields = records[r];
        BRELLOW_FUZZ_CHECK(appFields.size() == 18);
        for (std::size_t i = 0; i < quote.record.size(); ++i)
            BRELLOW_FUZZ_CHECK(appFields[qsizetype(i) + 1].toStdString() == quote.record[i]);
    }

    Account account;
    account.email = quote.record[0];
    account.company = quote.record[1];
    account.address = quote.record[2];
    account.city = quote.record[3];
    account.state = quote.record[4];
    account.country = quote.record[5];
    account.zip = quote.record[6];
    account.phone = quote.record[7];
    account.name = quote.record[8];
    const QStringList signIn = recordFields(replyText(QByteArray::fromStdString(signInReply(&account))));
    BRELLOW_FUZZ_CHECK(signIn.size() == 10);
    for (int i = 0; i < 8; ++i)
        BRELLOW_FUZZ_CHECK(signIn[i].toStdString() == quote.record[std::size_t(i)]);
    BRELLOW_FUZZ_CHECK(signIn[8].isEmpty() && signIn[9].toStdString() == quote.record[8]);
    return 0;
}
