// The quote history with a broker of 10,000 quotes: reading the listing into the list's records
// and model, and scrolling the list with its artwork attached (one move of the finger, one frame
// of a glide), with the number of live entry items the view holds.
#include "app/qmlplugins.h"
#include "history/listscrolling.h"
#include "history/quotelisting.h"
#include "history/quotelistmodel.h"
#include "history/yourquotes.h"
#include "service/replycleaning.h"
#include "store/storenames.h"
#include "support/testcontext.h"
#include "account/accountrecord.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <benchmark/benchmark.h>

using namespace brellow;

namespace {

constexpr int quoteCount = 10000;

// The listing as the shop sends it: one JSON string, records of 18 fields each followed by "~~~",
// slashes escaped.
QByteArray listing(int count)
{
    QByteArray text = "[\"";
    for (int i = 0; i < count; ++i) {
        QByteArrayList f(18);
        f[0] = QByteArray::number(1000 + i);
        f[1] = i % 3 ? "Flat Sheet" : "Booklet";
        f[2] = "Front: Full Color, Back: Black";
        f[3] = "100# C2S Cover 12x18";
        f[4] = "3.5 x 2";
        f[5] = "No";
        f[6] = "Folding,Lamination";
        f[7] = "Gloss Coating";
        f[8] = "N\\/A";
        f[9] = "1000";
        f[10] = "24";
        f[11] = "21";
        f[12] = "48";
        f[13] = "217";
        f[14] = "155";
        f[15] = "40";
        f[16] = "ann@print.example";
        f[17] = "customer" + QByteArray::number(i) + "@printbuyer.example";
        text += f.join("---") + "~~~";
    }
    return text + "\"]";
}

void parseAndModel(benchmark::State& state)
{
    const QString reply = replyText(listing(quoteCount));
    for (auto _ : state) {
        auto model = std::make_unique<QuoteListModel>();
        ListedQuotes listed = listedQuotes(quoteListing(reply));
        model->setRecords(listed.records);
        benchmark::DoNotOptimize(model->rowCount());
        // Freeing the last listing is not part of reading the next.
        state.PauseTiming();
        model.reset();
        listed = {};
        state.ResumeTiming();
    }
    state.counters["quotes"] = quoteCount;
}
BENCHMARK(parseAndModel)->Unit(benchmark::kMillisecond);

// The list screen with its listing in, drawn on the stage.
struct DrawnList
{
    DrawnList()
    {
        Store email = t->stores().open(emailSettingsStore);
        email.set(yourEmailKey, QStringLiteral("ann@print.example"));
        email.commit();
        Store dfn = t->stores().open(installLogStore);
        dfn.set(yourQuotes::hintShownKey, QStringLiteral("Yes"));
        dfn.commit();
        t.credentials.write(accountPasswordKey, QStringLiteral("benchmark-password"));
        screen = t->screens().open<yourQuotes>(t.context());
        t.transport.complete(0, listing(quoteCount));
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setInitialProperties({{"screen", QVariant::fromValue<QObject*>(screen)}});
        view.setSource(QUrl(QStringLiteral("qrc:/Brellow/Ui/ScreenView.qml")));
        view.resize(1024, 768);
        view.show();
        QCoreApplication::processEvents();
        // Into the middle of the list, so no move meets a limit.
        screen->at(QStringLiteral("quoteBtns")).setY(yourQuotes::placedY - 100.0 * (quoteCount / 2));
        QCoreApplication::processEvents();
    }
    QQuickItem* list() const { return view.rootObject()->findChild<QQuickItem*>(QStringLiteral("quoteListing")); }
    // The view brought up to date for the list's new position, as before a frame is drawn: its
    // entries placed, made and reused.
    void layOut()
    {
        QCoreApplication::processEvents();
        if (QQuickItem* l = list())
            l->ensurePolished();
    }
    int liveEntries() const
    {
        QQuickItem* list = this->list();
        if (!list)
            return -1;
        int n = 0;
        for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
            n += child->objectName() == QLatin1String("quoteBtn") && child->isVisible();
        return n;
    }

    test::TestContext t;
    yourQuotes* screen = nullptr;
    QQuickView view;
};

// One move of the finger, swinging 25 units up and down, and the view's update for it.
void listMove(benchmark::State& state)
{
    DrawnList d;
    d.screen->touchDown(400);
    bool up = false;
    int most = 0;
    for (auto _ : state) {
        up = !up;
        d.t.clock.advance(16);
        d.screen->touchMove(up ? 375 : 400);
        d.layOut();
        most = std::max(most, d.liveEntries());
    }
    state.counters["liveEntriesMost"] = most;
}
BENCHMARK(listMove)->Unit(benchmark::kMicrosecond);

// One frame of a flick's glide (600 units over 0.7 s) and the view's update for it; a new flick,
// alternately down and up, starts when one ends.
void glideFrame(benchmark::State& state)
{
    DrawnList d;
    bool down = false;
    int most = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        if (!d.t->glides().isGliding(&d.screen->at(QStringLiteral("quoteBtns")), "y")) {
            state.PauseTiming();
            down = !down;
            d.screen->touchDown(400);
            d.t.clock.advance(10);
            d.screen->touchUp(down ? 420 : 380, -1);
            state.ResumeTiming();
        }
        d.t.clock.advance(1000 / 60);
        d.layOut();
        ++frames;
        most = std::max(most, d.liveEntries());
    }
    state.counters["liveEntriesMost"] = most;
}
BENCHMARK(glideFrame)->Unit(benchmark::kMicrosecond);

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
