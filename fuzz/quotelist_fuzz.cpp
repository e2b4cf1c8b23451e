// The quote-list reading on any body: records and their fields, with the service's escapes read.
#include "qtsupport.h"

#include "service/replycleaning.h"

using namespace brellow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString reply = replyText(fuzz::bytesOf(data, size));
    const QList<QStringList> listed = quoteListing(reply);
    BRELLOW_FUZZ_CHECK(!listed.isEmpty());
    // Reading an escape only ever shortens it: the fields, separators included, are never longer
    // than the quoted-string form. (A record's removals may still bring separators together in a
    // field, as they always did, so fields are not checked for them.)
    qsizetype read = 0;
    for (const QStringList& fields : listed) {
        BRELLOW_FUZZ_CHECK(!fields.isEmpty());
        read += fields.join(QStringLiteral("---")).size() + 3;
        for (qsizetype i = 0; i <= fields.size(); ++i)
            BRELLOW_FUZZ_CHECK(fieldAt(fields, i).has_value() == (i < fields.size()));
    }
    BRELLOW_FUZZ_CHECK(read - 3 <= quotedString(reply).size());
    // The record reading of the sign-in, on the same body.
    BRELLOW_FUZZ_CHECK(!recordFields(reply).isEmpty());
    return 0;
}
