// brellow-quote: the app's pricing engine on the command line. JSON jobs in, JSON quotes out.
#include "cli/pricingsource.h"
#include "cli/quotecommand.h"
#include "cli/quotejson.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace brellow;

namespace {

// Printed as it stands by --help. The example belongs to the default tables and has to be worked
// out again when a default it uses changes. Its numbers hang together: 1000 pieces at 21 a sheet
// need 47.6, so 48 sheets; 155 marked up by 40 percent is 217; the profit is 217 - 155 = 62; and
// 155 / 48 is the price per sheet.
const char usage[] = R"(Usage: brellow-quote [--settings FILE | --store DIR]

Prices print jobs as the app does. Reads JSON Lines on standard input, one job per line, and
writes one JSON object per line on standard output, in the same order.

Pricing tables:
  (neither)        the defaults of a fresh installation
  --settings FILE  a settings.xml as the shop service serves it, installed as the app installs
                   it (a key the file lacks is missing); the broker's general settings (MarkUp,
                   bleedAmount, sheetMargin) are not in the file and keep their defaults
  --store DIR      the stores of an app installation, DIR/stores.sqlite, only read
  --help           this text

A flat-sheet job has the fields
  "job":"flat", flatW, flatH, FSpaperWidth, FSpaperHeigt, FSpaperCost, FSfrontColor,
  FSbackColor, zeroBleed, quantity, FSCoating, variableSwitch, foldingSwitch, laminationSwitch
a booklet job
  "job":"booklet", bookletW, bookletH, coverPaperWidth, coverPaperHeigt, coverPaperCost,
  insidePaperCost, coverColorName, insideColorName, inlineBookletMaking, quantity, pages,
  perfectBindSwitch, FSCoating, applyToAll, variableSwitch, laminationSwitch
Every field is required. Sizes, costs, quantity and pages are JSON numbers or texts, read as a
stored value is ("" is 0, a text that is no number is NaN). Colours: "Full Color", "Black",
"None". FSCoating: "None" (or null), "Gloss Coating", "Ultra Gloss Coating", "UV Coating". The other
fields: "Yes" or "No" (lamination cannot be "Yes" with applyToAll "Yes"). Sizes are in inches;
sheet sizes in millimetres when generalsettings.firstRunUnitPref is "metric".

An optional "settings" object sets store values for that line only, over the tables:
  "settings":{"generalsettings":{"MarkUp":40},"advancedPricing":{"FSSetup1":"50"}}
Stores: generalsettings, advancedPricing, myadditionaloperations, bookletsettings; a value is
a number, a text, or null for a missing key.

A quote has numberOut, sheetsRequired, Quote (the shop's price to the broker), finalQuote (the
quoted price), profit, FinalQuote, pricePerSheet, AOArray, UpChargeSetup and, for booklets,
totalCoverCost and totalInsideCost. FinalQuote is "Error" (flat) or "ERROR" (booklet) when
nothing fits or the price cannot be computed; then profit is 0 and pricePerSheet is null (the
app keeps its previous text). A flat-sheet profit is null where the app keeps the previous one
(a piece laid out on a smaller sheet, possible only with a negative bleed or margin). Numbers
JSON cannot hold are the texts "NaN" and "Infinity".
A line that cannot be read gives {"error":"..."} and the next line goes on.

Exit status: 0 when every line gave a quote, 1 when a line gave an error object, 2 when the
arguments or the tables could not be used.

Example:
  echo '{"job":"flat","flatW":3.5,"flatH":2,"FSpaperWidth":12,"FSpaperHeigt":18,"FSpaperCost":0,"FSfrontColor":"Full Color","FSbackColor":"Black","zeroBleed":"No","quantity":"1000","FSCoating":"Gloss Coating","variableSwitch":"No","foldingSwitch":"No","laminationSwitch":"No","settings":{"generalsettings":{"MarkUp":40}}}' | brellow-quote
  {"numberOut":21,"sheetsRequired":"48","Quote":155,"finalQuote":217,"profit":62,"FinalQuote":"$217","pricePerSheet":"$3.2291666666666665","AOArray":[],"UpChargeSetup":45}
)";

// Goes to standard error, so a program reading the quotes on standard output never meets this
// text. Returns the exit status, which lets main report and end in one statement.
int fail(const QString& problem)
{
    std::fprintf(stderr, "brellow-quote: %s\nTry brellow-quote --help.\n", qPrintable(problem));
    return 2;
}

// One write may take only part of the bytes, as a pipe can, so the loop goes on from where the
// last one stopped until nothing is left. An empty text succeeds without a write.
bool writeAll(const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        // A signal came before any byte was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, or the loop could turn forever without progress.
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// A job is a few hundred bytes; a longer line is refused without holding all of it.
constexpr size_t maxLineBytes = 1 << 20;

// Quotes every complete line read so far and writes the answers before waiting for more input,
// so a program that sends one line and waits gets its answer, and a long stream goes in blocks.
int run(QuoteCommand& command)
{
    std::string input;
    std::string output;
    bool allPriced = true;
    // Outlives a single read, since the rest of a refused line may take many blocks to go by.
    bool skippingLongLine = false;
    char buf[1 << 16];
    bool atEnd = false;
    const auto refuseLongLine = [&] {
        appendErrorJson(output, QStringLiteral("line longer than %1 bytes").arg(maxLineBytes));
        allPriced = false;
    };
    while (!atEnd) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // The loop is not left here: the pass below must still answer a last line that came
        // without a line feed.
        if (n <= 0)
            atEnd = true;
        else
            input.append(buf, size_t(n));

        size_t start = 0;
        for (;;) {
            size_t end = input.find('\n', start);
            if (skippingLongLine) {
                // The refused line has not ended yet, so all that was read belongs to it and is
                // dropped.
                if (end == std::string::npos) {
                    start = input.size();
                    break;
                }
                skippingLongLine = false;
                start = end + 1;
                continue;
            }
            if (end == std::string::npos) {
                // Refused as soon as it is too long, not when it ends, so the buffer holds at most
                // 1048576 bytes of an unfinished line plus one read of 65536.
                if (input.size() - start > maxLineBytes) {
                    refuseLongLine();
                    skippingLongLine = true;
                    start = input.size();
                    break;
                }
                // An unfinished line waits for the next read. At the end of input, nothing left
                // over means that every line has had its answer.
                if (!atEnd || start == input.size())
                    break;
                end = input.size();  // a last line without its line feed
            }
            // A line can also pass the limit and end within the same read. Its end is known here,
            // so nothing has to be skipped afterwards.
            if (end - start > maxLineBytes) {
                refuseLongLine();
            } else {
                size_t stop = end;
                // Lines ending in CR LF are read as well; the CR has already counted toward the
                // limit above.
                if (stop > start && input[stop - 1] == '\r')
                    --stop;
                // The call has to stand left of the &&: the other way round, one bad line would
                // keep all later lines from being quoted.
                allPriced = command.quoteLine(QByteArrayView(input.data() + start, qsizetype(stop - start)), output) && allPriced;
            }
            // Steps over the line feed, or stays at the very end after a last line without one,
            // where the next turn finds nothing and stops.
            start = end < input.size() ? end + 1 : end;
        }
        // Only an unfinished line can remain, now at the front of the buffer, where the next read
        // continues it.
        input.erase(0, start);
        if (!output.empty()) {
            if (!writeAll(output))
                return 1;
            output.clear();
        }
    }
    return allPriced ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString settingsPath;
    QString storeFolder;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // An option without a value after it falls through to the failure below. The value is
        // taken whatever it looks like, and a repeated option keeps its last value.
        if ((arg == u"--settings" || arg == u"--store") && i + 1 < args.size()) {
            (arg == u"--settings" ? settingsPath : storeFolder) = args[++i];
            continue;
        }
        return fail(QStringLiteral("unknown or incomplete argument %1").arg(arg));
    }
    if (!settingsPath.isEmpty() && !storeFolder.isEmpty())
        return fail(QStringLiteral("--settings and --store exclude each other"));

    QString problem;
    // The defaults need no file and never come back null; the other two say why in problem when
    // they do.
    std::unique_ptr<PricingSource> source = !settingsPath.isEmpty() ? PricingSource::settingsFile(settingsPath, &problem)
                                            : !storeFolder.isEmpty() ? PricingSource::storeFolder(storeFolder, &problem)
                                                                     : PricingSource::defaults();
    if (!source)
        return fail(problem);

    QuoteCommand command(source->view());
    return run(command);
}
