// The cleaning of the service's replies on any body: the quoted-string form (which must read back
// as the same text through a JSON parser, as JSON.stringify's output does), the standard chain,
// strip-all, the field split and the two sentinel checks.
#include "qtsupport.h"

#include "service/replycleaning.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace brellow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString reply = replyText(fuzz::bytesOf(data, size));

    const QString quoted = quotedString(reply);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson((u'[' + quoted + u']').toUtf8(), &error);
    BRELLOW_FUZZ_CHECK(error.error == QJsonParseError::NoError);
    BRELLOW_FUZZ_CHECK(json.array().size() == 1 && json.array().at(0).toString() == reply);

    const QString cleaned = standardChain(reply);
    // Eleven removals, of 27 characters in all.
    BRELLOW_FUZZ_CHECK(cleaned.size() >= quoted.size() - 27 && cleaned.size() <= quoted.size());
    const QString stripped = stripAll(reply);
    BRELLOW_FUZZ_CHECK(!stripped.contains(u'\\') && !stripped.contains(u'"'));

    const QStringList fields = splitFields(cleaned);
    BRELLOW_FUZZ_CHECK(!fields.isEmpty());
    BRELLOW_FUZZ_CHECK(fields.join(QStringLiteral("---")) == cleaned);
    for (qsizetype i = -1; i <= fields.size(); ++i)
        BRELLOW_FUZZ_CHECK(fieldAt(fields, i).has_value() == (i >= 0 && i < fields.size()));
    (void)isErrorReply(cleaned);
    (void)isSuccessReply(cleaned);
    return 0;
}
