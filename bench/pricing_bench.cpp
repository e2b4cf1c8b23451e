// One flat-sheet and one booklet quote in process, and one job line of brellow-quote: plain, with a
// few settings of its own, and with a settings object that sets nothing.
#include "cli/quotecommand.h"
#include "quoting/booklet/bookletpricing.h"
#include "quoting/flat/flatpricing.h"
#include "quoting/memorystoreview.h"

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>

using namespace brellow;

namespace {

FlatSheetJob businessCards()
{
    FlatSheetJob j;
    j.flatW = 3.5;
    j.flatH = 2;
    j.FSpaperWidth = 12;
    j.FSpaperHeigt = 18;
    j.FSfrontClick = 0.43;
    j.FSbackClick = 0.23;
    j.quantity = 1000;
    j.FSCoating = Coating::Gloss;
    j.variableSwitch = true;
    return j;
}

BookletJob perfectBound()
{
    BookletJob j;
    j.bookletW = 5.5;
    j.bookletH = 8.5;
    j.coverPaperWidth = 12;
    j.coverPaperHeigt = 18;
    j.coverColorCost = 0.43;
    j.insideColorCost = 0.23;
    j.quantity = 250;
    j.pages = 48;
    j.perfectBindSwitch = true;
    j.FSCoating = Coating::Gloss;
    j.applyToAll = true;
    return j;
}

// The calculation from settings already read: layout, counts, prices and the result texts.
void flatQuote(benchmark::State& state)
{
    const MemoryStoreView stores = pricingDefaults();
    const PricingTables tables = readPricingTables(stores);
    const FlatSheetJob job = businessCards();
    for (auto _ : state) {
        FlatSheetQuote q = priceFlatSheet(job, flatSheetLayout(job, tables.general), tables);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(flatQuote);

void bookletQuote(benchmark::State& state)
{
    const MemoryStoreView stores = pricingDefaults();
    const PricingTables tables = readPricingTables(stores);
    const BookletJob job = perfectBound();
    for (auto _ : state) {
        BookletQuote q = priceBooklet(job, bookletCoverSheet(job, tables.general), tables);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(bookletQuote);

// As a screen calculates: every setting read from the stores at that moment, then the price.
void flatQuoteReadingStores(benchmark::State& state)
{
    const MemoryStoreView stores = pricingDefaults();
    const FlatSheetJob job = businessCards();
    for (auto _ : state) {
        FlatSheetQuote q = priceFlatSheet(job, flatSheetLayout(job, stores), stores);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(flatQuoteReadingStores);

void bookletQuoteReadingStores(benchmark::State& state)
{
    const MemoryStoreView stores = pricingDefaults();
    const BookletJob job = perfectBound();
    for (auto _ : state) {
        BookletQuote q = priceBooklet(job, bookletCoverSheet(job, stores), stores);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(bookletQuoteReadingStores);

const char flatLine[] =
    R"({"job":"flat","flatW":3.5,"flatH":2,"FSpaperWidth":12,"FSpaperHeigt":18,"FSpaperCost":0,"FSfrontColor":"Full Color",)"
    R"("FSbackColor":"Black","zeroBleed":"No","quantity":"1000","FSCoating":"Gloss Coating","variableSwitch":"No",)"
    R"("foldingSwitch":"No","laminationSwitch":"No"})";
const char bookletLine[] =
    R"({"job":"booklet","bookletW":8.5,"bookletH":11,"coverPaperWidth":12,"coverPaperHeigt":18,"coverPaperCost":0,)"
    R"("insidePaperCost":0,"coverColorName":"Full Color","insideColorName":"Black","inlineBookletMaking":"No",)"
    R"("quantity":"500","pages":"16","perfectBindSwitch":"No","FSCoating":"None","applyToAll":"No","variableSwitch":"No",)"
    R"("laminationSwitch":"No"})";
// The flat line with a "settings" object of its own.
std::string flatLineWith(const char* settings)
{
    std::string line(flatLine);
    line.pop_back();
    return line + R"(,"settings":)" + settings + '}';
}
// A few keys of three stores, as a script pricing a job under other terms sends them.
const std::string flatLineWithSettings =
    flatLineWith(R"({"generalsettings":{"MarkUp":40},"advancedPricing":{"FSSetup1":"50"},"myadditionaloperations":{"AO1Cost":0.05}})");
// A store named without keys: priced as the plain line.
const std::string flatLineWithEmptySettings = flatLineWith(R"({"generalsettings":{}})");

// One line of the command without its process: read the JSON, price, write the JSON.
void quoteLine(benchmark::State& state, std::string_view line)
{
    const MemoryStoreView stores = pricingDefaults();
    QuoteCommand command(stores);
    const QByteArrayView input(line.data(), qsizetype(line.size()));
    std::string out;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(command.quoteLine(input, out));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(quoteLine, flat, flatLine);
BENCHMARK_CAPTURE(quoteLine, booklet, bookletLine);
BENCHMARK_CAPTURE(quoteLine, flatWithSettings, flatLineWithSettings);
BENCHMARK_CAPTURE(quoteLine, flatWithEmptySettings, flatLineWithEmptySettings);

}  // namespace

BENCHMARK_MAIN();
