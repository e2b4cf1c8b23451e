// The quote-list reading on any body: the first six steps of the standard chain, the split into
// records on "~~~", each record's fields, and the whole reading with its per-record removals.
#include "qtsupport.h"

#include "service/replycleaning.h"

using namespace brellow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString reply = replyText(fuzz::bytesOf(data, size));
    const QStringList records = quoteListRecords(reply);
    BRELLOW_FUZZ_CHECK(!records.isEmpty());
    // Six removals, of 18 characters in all, from the quoted-string form.
    const qsizetype quotedSize = quotedString(reply).size();
    const qsizetype joinedSize = records.join(QStringLiteral("~~~")).size();
    BRELLOW_FUZZ_CHECK(joinedSize >= quotedSize - 18 && joinedSize <= quotedSize);
    for (const QString& record : records) {
        BRELLOW_FUZZ_CHECK(!record.contains(QStringLiteral("~~~")));
        const QStringList fields = splitFields(record);
        for (qsizetype i = 0; i <= fields.size(); ++i)
            BRELLOW_FUZZ_CHECK(fieldAt(fields, i).has_value() == (i < fields.size()));
        (void)isErrorReply(record);
    }
    // The whole reading: one field list per record, each record only ever shorter for its removals.
    const QList<QStringList> listed = quoteListing(reply);
    BRELLOW_FUZZ_CHECK(listed.size() == records.size());
    for (qsizetype i = 0; i < listed.size(); ++i)
        BRELLOW_FUZZ_CHECK(listed.at(i).join(QStringLiteral("---")).size() <= records.at(i).size());
    return 0;
}
