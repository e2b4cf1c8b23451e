// The quote command on any job line: the line parser (with its "settings" overrides), the pricing
// and the output line. Whatever the line, exactly one line of JSON comes out.
#include "qtsupport.h"

#include "cli/pricingsource.h"
#include "cli/quotecommand.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

using namespace brellow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ensureApplication();
    static const std::unique_ptr<PricingSource> source = PricingSource::defaults();
    static QuoteCommand command(source->view());

    const QByteArrayView line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A reader of its own, and the command's reader that keeps its buffers from line to line.
    const ParsedLine parsed = parseQuoteRequest(line);
    BRELLOW_FUZZ_CHECK(parsed.request.has_value() == parsed.problem.isEmpty());

    std::string out;
    const bool quoted = command.quoteLine(line, out);
    BRELLOW_FUZZ_CHECK(!out.empty() && out.back() == '\n');
    BRELLOW_FUZZ_CHECK(out.find('\n') == out.size() - 1);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    BRELLOW_FUZZ_CHECK(error.error == QJsonParseError::NoError && json.isObject());
    BRELLOW_FUZZ_CHECK(quoted != json.object().contains(QStringLiteral("error")));
    return 0;
}
