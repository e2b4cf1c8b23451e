// One move of a drag on the paper picker over a catalogue of 200 stocks: the drum's rule on its
// own, the picker with its rows, and the picker with its artwork bound to every row (the
// bindings a frame has to evaluate; drawing itself is the render thread's).
#include "app/qmlplugins.h"
#include "support/testcontext.h"
#include "widgets/drum.h"
#include "widgets/scroller.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <benchmark/benchmark.h>

using namespace brellow;

namespace {

constexpr int stockCount = 200;

QStringList catalogue()
{
    QStringList names;
    for (int i = 0; i < stockCount; ++i)
        names << QStringLiteral("%1# %2 %3").arg(60 + i % 7 * 10).arg(i % 2 ? "Gloss" : "Matte").arg(i % 3 ? "Text" : "Cover");
    return names;
}

// The list resting on the middle stock, so every move of the benchmark finds rows to move.
std::vector<drum::Look> restingInTheMiddle()
{
    std::vector<drum::Look> rows = drum::build(stockCount);
    for (int i = 0; i < stockCount / 2; ++i) {
        const drum::Targets t = drum::next(rows);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (t.looks[r])
                rows[r] = *t.looks[r];
    }
    return rows;
}

// A finger going up and down by the most a move counts.
void dragRule(benchmark::State& state)
{
    std::vector<drum::Look> rows = restingInTheMiddle();
    bool up = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drum::drag(rows, up ? drum::Direction::Up : drum::Direction::Down, drum::maxStep));
        up = !up;
    }
}
BENCHMARK(dragRule)->Unit(benchmark::kMicrosecond);

struct Picker
{
    Picker()
    {
        t->paperCatalogue().setNames(catalogue());
        p = host.openPopup<scroller>(t.context());
        const std::vector<drum::Look> middle = restingInTheMiddle();
        for (int i = 0; i < stockCount; ++i)
            p->area()->row(i)->setLook(middle[std::size_t(i)]);
        p->touchDown(400);
    }
    // One move; the finger swings between two heights 25 apart.
    void move()
    {
        up = !up;
        p->touchMove(up ? 375 : 400);
    }
    test::TestContext t;
    Screen host{t.context(), QStringLiteral("Opener"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml"))};
    scroller* p = nullptr;
    bool up = false;
};

void dragMove(benchmark::State& state)
{
    Picker picker;
    for (auto _ : state)
        picker.move();
}
BENCHMARK(dragMove)->Unit(benchmark::kMicrosecond);

void dragMoveDrawn(benchmark::State& state)
{
    Picker picker;
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"screen", QVariant::fromValue<QObject*>(&picker.host)}});
    view.setSource(QUrl(QStringLiteral("qrc:/Brellow/Ui/ScreenView.qml")));
    view.resize(1024, 768);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        picker.move();
}
BENCHMARK(dragMoveDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
