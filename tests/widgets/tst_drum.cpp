// The drum's rules: the slots a list is built in, the bands of a drag step and its end tests,
// the alignment at release and the arrow steps. Positions are compared exactly.
#include "widgets/drum.h"

#include <QtTest>
#include <optional>
#include <vector>

using namespace brellow;
using drum::Direction;
using drum::Look;
using Rows = std::vector<Look>;
using Targets = std::vector<std::optional<Look>>;

Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Targets)

namespace {

// Rows placed at these positions, each with the look of the nearest slot's opacity and height
// where it stands on one (the look does not matter to where the rows go).
Rows at(std::initializer_list<double> ys)
{
    Rows rows;
    for (double y : ys) {
        Look l{y, 0, 10};
        for (int k = -4; k <= 4; ++k)
            if (drum::slot(k).y == y)
                l = drum::slot(k);
        rows.push_back(l);
    }
    return rows;
}

Look far(double y) { return Look{y, 0, 10}; }

QString describe(const std::optional<Look>& l)
{
    if (!l)
        return QStringLiteral("(stays)");
    return QStringLiteral("(%1, %2, %3)").arg(l->y, 0, 'g', 17).arg(l->opacity).arg(l->height);
}

void compareTargets(const Targets& actual, const Targets& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        QVERIFY2(actual[i] == expected[i],
                 qPrintable(QStringLiteral("row %1: %2, expected %3").arg(i).arg(describe(actual[i]), describe(expected[i]))));
}

std::vector<double> positions(const Rows& rows)
{
    std::vector<double> ys;
    for (const Look& l : rows)
        ys.push_back(l.y);
    return ys;
}

}  // namespace

class Drum : public QObject
{
    Q_OBJECT
private slots:
    void buildsInTheSlots_data();
    void buildsInTheSlots();
    void fingerMoves_data();
    void fingerMoves();
    void bands_data();
    void bands();
    void wholeStepUpFromTheBuiltList();
    void endTests_data();
    void endTests();
    void alignment_data();
    void alignment();
    void arrows_data();
    void arrows();
    void straddlingDragsRestOnSlots_data();
    void straddlingDragsRestOnSlots();
};

void Drum::buildsInTheSlots_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Rows>("expected");
    QTest::newRow("empty") << 0 << Rows{};
    QTest::newRow("one stock") << 1 << Rows{{0, 1, 57.3}};
    QTest::newRow("three") << 3 << Rows{{0, 1, 57.3}, {80, 0.4, 45}, {137.5, 0.2, 25}};
    QTest::newRow("eight: far rows 15 apart")
        << 8
        << Rows{{0, 1, 57.3}, {80, 0.4, 45}, {137.5, 0.2, 25}, {175, 0.1, 10}, {210, 0, 10}, far(225), far(240), far(255)};
}

void Drum::buildsInTheSlots()
{
    QFETCH(int, count);
    QFETCH(Rows, expected);
    QVERIFY(drum::build(count) == expected);
}

void Drum::fingerMoves_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("now");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<int>("distance");
    QTest::newRow("up a little") << 400 << 390 << Direction::Up << 10;
    QTest::newRow("up exactly the most") << 400 << 375 << Direction::Up << 25;
    QTest::newRow("a fast jump up counts 25") << 400 << 100 << Direction::Up << 25;
    QTest::newRow("down one") << 400 << 401 << Direction::Down << 1;
    QTest::newRow("a fast jump down counts 25") << 400 << 700 << Direction::Down << 25;
    QTest::newRow("across zero") << -5 << 12 << Direction::Down << 17;
    QTest::newRow("no move") << 400 << 400 << Direction::Down << 0;
    QTest::newRow("extremes do not overflow") << std::numeric_limits<int>::max() << std::numeric_limits<int>::min()
                                              << Direction::Up << 25;
}

void Drum::fingerMoves()
{
    QFETCH(int, remembered);
    QFETCH(int, now);
    QFETCH(int, distance);
    const drum::FingerMove m = drum::fingerMove(remembered, now);
    QCOMPARE(m.distance, distance);
    if (distance > 0) {
        QFETCH(Direction, direction);
        QCOMPARE(m.direction, direction);
    }
}

// One row's step by the band it stands in. The row is paired with a row far away at the end the
// direction tests, so the end test lets it move.
void Drum::bands_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<int>("d");
    QTest::addColumn<Look>("before");
    QTest::addColumn<Look>("after");
    const auto up = Direction::Up;
    const auto down = Direction::Down;

    // Moving up, rows below the centre brighten and grow; the row on a slot takes the rate of the
    // band below it.
    QTest::newRow("up: centre row") << up << 25 << Look{0, 1, 57.3} << Look{-25, 1.1875, 61.14375};
    QTest::newRow("up: 0 <= y < 80") << up << 25 << Look{40, 0.7, 51.15} << Look{15, 0.8875, 54.99375};
    QTest::newRow("up: first neighbour") << up << 25 << Look{80, 0.4, 45} << Look{62.03125, 0.4625, 51.25};
    QTest::newRow("up: 80 <= y < 137.5, short move") << up << 8 << Look{100, 0.3, 40} << Look{94.25, 0.32, 42};
    QTest::newRow("up: second neighbour") << up << 25 << Look{137.5, 0.2, 25} << Look{125.78125, 0.23125, 29.6875};
    QTest::newRow("up: third neighbour") << up << 25 << Look{175, 0.1, 10} << Look{164.0625, 0.13125, 10};
    QTest::newRow("up: 175 <= y < 210 height becomes 10") << up << 8 << Look{209.5, 0.05, 17} << Look{206, 0.06, 10};
    QTest::newRow("up: fourth neighbour") << up << 25 << Look{210, 0, 10} << Look{205.3125, 0, 10};
    QTest::newRow("up: far row fixes opacity and height") << up << 25 << Look{300, 0.3, 20} << Look{295.3125, 0, 10};
    // Above the centre, moving up fades and shrinks.
    QTest::newRow("up: -80 < y < 0") << up << 25 << Look{-40, 0.7, 51.15} << Look{-65, 0.5125, 47.30625};
    QTest::newRow("up: -137.5 < y <= -80") << up << 25 << Look{-80, 0.4, 45} << Look{-97.96875, 0.3375, 38.75};
    QTest::newRow("up: -175 < y <= -137.5") << up << 25 << Look{-137.5, 0.2, 25} << Look{-149.21875, 0.16875, 20.3125};
    QTest::newRow("up: -210 < y <= -175") << up << 25 << Look{-175, 0.1, 10} << Look{-185.9375, 0.06875, 10};
    QTest::newRow("up: y <= -210") << up << 25 << Look{-210, 0, 10} << Look{-214.6875, 0, 10};

    // Moving down every signed change is reversed; the fixed values stay.
    QTest::newRow("down: centre row") << down << 25 << Look{0, 1, 57.3} << Look{25, 0.8125, 53.45625};
    QTest::newRow("down: first neighbour") << down << 25 << Look{80, 0.4, 45} << Look{97.96875, 0.3375, 38.75};
    QTest::newRow("down: second neighbour") << down << 25 << Look{137.5, 0.2, 25} << Look{149.21875, 0.16875, 20.3125};
    QTest::newRow("down: third neighbour") << down << 25 << Look{175, 0.1, 10} << Look{185.9375, 0.06875, 10};
    QTest::newRow("down: fourth neighbour") << down << 25 << Look{210, 0, 10} << Look{214.6875, 0, 10};
    QTest::newRow("down: -80 < y < 0") << down << 25 << Look{-40, 0.7, 51.15} << Look{-15, 0.8875, 54.99375};
    QTest::newRow("down: first neighbour above") << down << 25 << Look{-80, 0.4, 45} << Look{-62.03125, 0.4625, 51.25};
    QTest::newRow("down: second neighbour above") << down << 25 << Look{-137.5, 0.2, 25} << Look{-125.78125, 0.23125, 29.6875};
    QTest::newRow("down: third neighbour above") << down << 25 << Look{-175, 0.1, 10} << Look{-164.0625, 0.13125, 10};
    QTest::newRow("down: fourth neighbour above") << down << 25 << Look{-210, 0, 10} << Look{-205.3125, 0, 10};
    QTest::newRow("down: far above") << down << 8 << Look{-300, 0.2, 30} << Look{-298.5, 0, 10};
}

void Drum::bands()
{
    QFETCH(Direction, direction);
    QFETCH(int, d);
    QFETCH(Look, before);
    QFETCH(Look, after);
    const Look sentinel{direction == Direction::Up ? 900.0 : -900.0, 0, 10};
    Rows rows = direction == Direction::Up ? Rows{before, sentinel} : Rows{sentinel, before};
    QCOMPARE(drum::drag(rows, direction, d), 2);
    const Look& moved = direction == Direction::Up ? rows.front() : rows.back();
    QVERIFY2(moved.y == after.y, qPrintable(QString::number(moved.y, 'g', 17)));
    QCOMPARE(moved.opacity, after.opacity);
    QCOMPARE(moved.height, after.height);
}

// Two full moves up from a fresh list: the rows on slots take the rates of the bands below
// them, so the spacing drifts.
void Drum::wholeStepUpFromTheBuiltList()
{
    Rows rows = drum::build(7);
    QCOMPARE(drum::drag(rows, Direction::Up, 25), 7);
    QCOMPARE(positions(rows), (std::vector<double>{-25, 62.03125, 125.78125, 164.0625, 205.3125, 220.3125, 235.3125}));
    QCOMPARE(drum::drag(rows, Direction::Up, 25), 7);
    QCOMPARE(positions(rows), (std::vector<double>{-50, 37.03125, 107.8125, 152.34375, 194.375, 215.625, 230.625}));
}

void Drum::endTests_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<int>("d");
    QTest::addColumn<std::vector<double>>("expected");

    QTest::newRow("fresh list: down moves nothing") << drum::build(5) << Direction::Down << 25
                                                    << std::vector<double>{0, 80, 137.5, 175, 210};
    QTest::newRow("resting on the last stock: up moves nothing")
        << at({-210, -175, -137.5, -80, 0}) << Direction::Up << 25 << std::vector<double>{-210, -175, -137.5, -80, 0};
    QTest::newRow("one stock: up moves nothing") << drum::build(1) << Direction::Up << 25 << std::vector<double>{0};
    QTest::newRow("one stock: down moves nothing") << drum::build(1) << Direction::Down << 25 << std::vector<double>{0};
    // The last row moves last: reaching the centre in this step does not stop the others.
    QTest::newRow("up: the last row reaching the centre")
        << at({-70, 10}) << Direction::Up << 10 << std::vector<double>{-80, 0};
    // The first row moves first: once it stands on the centre, the rest keep still.
    QTest::newRow("down: the first row reaching the centre")
        << at({-10, 70, 127.5}) << Direction::Down << 10 << std::vector<double>{0, 70, 127.5};
    QTest::newRow("down: the first row short of the centre")
        << at({-30, 50, 127.5}) << Direction::Down << 10 << std::vector<double>{-20, 60, 134.6875};
    QTest::newRow("down past the start") << at({10, 90}) << Direction::Down << 25 << std::vector<double>{35, 107.96875};
}

void Drum::endTests()
{
    QFETCH(Rows, rows);
    QFETCH(Direction, direction);
    QFETCH(int, d);
    QFETCH(std::vector<double>, expected);
    drum::drag(rows, direction, d);
    QCOMPARE(positions(rows), expected);
}

void Drum::alignment_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("selection");  // -1: none
    QTest::addColumn<Targets>("targets");
    const auto s = [](int k) { return std::optional<Look>(drum::slot(k)); };
    const std::optional<Look> stays;

    QTest::newRow("empty list") << Rows{} << -1 << Targets{};
    QTest::newRow("one stock") << drum::build(1) << 0 << Targets{s(0)};
    QTest::newRow("after two moves up: the second row is within reach")
        << at({-50, 37.03125, 107.8125, 152.34375, 194.375, 215.625, 230.625}) << 1
        << Targets{s(-1), s(0), s(1), s(2), s(3), far(210), far(225)};
    QTest::newRow("reach is inclusive")
        << at({-120, -40.5, 40, 120}) << 2 << Targets{s(-2), s(-1), s(0), s(1)};
    QTest::newRow("two rows within reach: the later wins")
        << at({-120, -40, 40, 120}) << 2 << Targets{s(-2), s(-1), s(0), s(1)};
    // Past an end every row takes its place around the end row as in a built list.
    QTest::newRow("pulled past the start")
        << at({65, 145, 190, 230, 260, 275}) << 0 << Targets{s(0), s(1), s(2), s(3), s(4), far(225)};
    // The last row stands beyond the fourth slot and still takes its neighbour's slot.
    QTest::newRow("pulled past the start, five stocks")
        << at({65, 145, 190, 230, 260}) << 0 << Targets{s(0), s(1), s(2), s(3), s(4)};
    QTest::newRow("pulled far past the start, two stocks") << at({320, 335}) << 0 << Targets{s(0), s(1)};
    QTest::newRow("pushed past the end")
        << at({-300, -260, -230, -190, -150, -70}) << 5 << Targets{far(-225), s(-4), s(-3), s(-2), s(-1), s(0)};
    // The last row itself beyond the fourth slot: it comes back to the centre, and rows bunched
    // up in the drag get one place each.
    QTest::newRow("pushed far past the end")
        << at({-530, -527, -520, -505, -480, -450, -400}) << 6
        << Targets{far(-240), far(-225), s(-4), s(-3), s(-2), s(-1), s(0)};
    QTest::newRow("pushed far past the end, two stocks") << at({-335, -320}) << 1 << Targets{s(-1), s(0)};
    QTest::newRow("far rows: halves round up below the centre")
        << at({0, 80, 137.5, 175, 210, 217.5, 232.5, 247.5, 259}) << 0
        << Targets{s(0), s(1), s(2), s(3), s(4), far(225), far(240), far(255), far(255)};
    QTest::newRow("far rows: halves round up above the centre")
        << at({-251, -247.5, -232.5, -217.5, -210, -175, -137.5, -80, 0}) << 8
        << Targets{far(-255), far(-240), far(-225), far(-210), s(-4), s(-3), s(-2), s(-1), s(0)};
    // Rows straddling the reach with the list neither past its start nor past its end: the row
    // nearest the centre is the selection, every other row takes its place around it.
    QTest::newRow("straddling the reach") << at({-45, 42.03125, 100}) << 1 << Targets{s(-1), s(0), s(1)};
    QTest::newRow("straddling the reach, equally near: the later wins") << at({-45, 45, 100}) << 1
                                                                        << Targets{s(-1), s(0), s(1)};
    QTest::newRow("straddling the reach, far rows placed from the selection")
        << at({-41, 41.25, 110.03125, 156.03125, 194.0625, 217.3125, 262}) << 0
        << Targets{s(0), s(1), s(2), s(3), s(4), far(225), far(240)};
}

void Drum::alignment()
{
    QFETCH(Rows, rows);
    QFETCH(int, selection);
    QFETCH(Targets, targets);
    const drum::Targets t = drum::align(rows);
    QCOMPARE(t.selection.value_or(-1), selection);
    compareTargets(t.looks, targets);
}

void Drum::arrows_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Direction>("way");  // Up: next stock, Down: previous stock
    QTest::addColumn<int>("selection");
    QTest::addColumn<Targets>("targets");
    const auto s = [](int k) { return std::optional<Look>(drum::slot(k)); };
    const std::optional<Look> stays;

    QTest::newRow("next from the first stock") << drum::build(7) << Direction::Up << 1
                                               << Targets{s(-1), s(0), s(1), s(2), s(3), far(210), far(225)};
    QTest::newRow("next on the last stock") << at({-175, -137.5, -80, 0}) << Direction::Up << -1
                                            << Targets{stays, stays, stays, stays};
    QTest::newRow("next on the only stock") << drum::build(1) << Direction::Up << -1 << Targets{stays};
    QTest::newRow("next: -210 and beyond move up 15, off-slot rows stay")
        << at({-225, -210, -175, -100, 0, 100, 212}) << Direction::Up << -1
        << Targets{far(-240), far(-225), s(-4), stays, s(-1), stays, far(197)};
    QTest::newRow("previous from the third stock")
        << at({-137.5, -80, 0, 80, 137.5, 175, 210}) << Direction::Down << 1
        << Targets{s(-1), s(0), s(1), s(2), s(3), s(4), far(225)};
    QTest::newRow("previous on the first stock") << drum::build(4) << Direction::Down << -1
                                                 << Targets{stays, stays, stays, stays};
    QTest::newRow("previous on the only stock") << drum::build(1) << Direction::Down << -1 << Targets{stays};
    QTest::newRow("previous: beyond -210 and from 210 move down 15")
        << at({-225, -210, -150, -80, 100, 205, 210}) << Direction::Down << 3
        << Targets{far(-210), s(-3), stays, s(0), stays, stays, far(225)};
}

void Drum::arrows()
{
    QFETCH(Rows, rows);
    QFETCH(Direction, way);
    QFETCH(int, selection);
    QFETCH(Targets, targets);
    const drum::Targets t = way == Direction::Up ? drum::next(rows) : drum::previous(rows);
    QCOMPARE(t.selection.value_or(-1), selection);
    compareTargets(t.looks, targets);
}

void Drum::straddlingDragsRestOnSlots_data()
{
    QTest::addColumn<int>("stocks");
    QTest::addColumn<int>("centred");  // the row the list rests on before the drag
    QTest::addColumn<Direction>("way");
    QTest::addColumn<int>("move");     // finger travel of each move
    QTest::addColumn<int>("travel");   // in all
    QTest::addColumn<int>("selection");
    QTest::newRow("9 stocks, 121 up in moves of 3") << 9 << 0 << Direction::Up << 3 << 121 << 1;
    QTest::newRow("9 stocks, 41 up in moves of 5") << 9 << 0 << Direction::Up << 5 << 41 << 1;
    QTest::newRow("9 stocks, 41 up in one move of 25 and one of 16") << 9 << 0 << Direction::Up << 25 << 41 << 0;
    QTest::newRow("6 stocks, 41 up in moves of 8") << 6 << 0 << Direction::Up << 8 << 41 << 0;
    QTest::newRow("12 stocks from the fifth, 121 up in moves of 2") << 12 << 4 << Direction::Up << 2 << 121 << 6;
    QTest::newRow("9 stocks from the fifth, 121 down in moves of 2") << 9 << 4 << Direction::Down << 2 << 121 << 2;
    QTest::newRow("9 stocks from the fifth, 122 down in moves of 5") << 9 << 4 << Direction::Down << 5 << 122 << 3;
}

// Whatever drag left the rows straddling the reach, the list comes to rest on a selection with
// every row on its slot or its far place, and stays so through the arrows.
void Drum::straddlingDragsRestOnSlots()
{
    QFETCH(int, stocks);
    QFETCH(int, centred);
    QFETCH(Direction, way);
    QFETCH(int, move);
    QFETCH(int, travel);
    QFETCH(int, selection);

    const auto apply = [](Rows& rows, const drum::Targets& t) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (t.looks[i])
                rows[i] = *t.looks[i];
    };
    // Row s + k on slot k, and beyond the fourth neighbours 15 apart, each on its own side.
    const auto restsOn = [](const Rows& rows, int s) {
        for (int i = 0; i < int(rows.size()); ++i) {
            const int k = i - s;
            const double far = 210 + 15 * (std::abs(k) - 4);
            const Look expected = std::abs(k) <= 4 ? drum::slot(k) : Look{k < 0 ? -far : far, 0, 10};
            if (!(rows[i] == expected))
                return false;
        }
        return true;
    };

    Rows rows = drum::build(stocks);
    for (int i = 0; i < centred; ++i)
        apply(rows, drum::next(rows));
    QVERIFY(restsOn(rows, centred));
    for (int left = travel; left > 0; left -= move)
        drum::drag(rows, way, std::min(move, left));
    for (const Look& r : rows)
        QVERIFY2(std::abs(r.y) > drum::selectReach, "the drag should leave no row within reach");

    const drum::Targets aligned = drum::align(rows);
    QCOMPARE(aligned.selection.value_or(-1), selection);
    apply(rows, aligned);
    QVERIFY(restsOn(rows, selection));

    const drum::Targets forward = drum::next(rows);
    QCOMPARE(forward.selection.value_or(-1), selection + 1);
    apply(rows, forward);
    apply(rows, drum::align(rows));
    QVERIFY(restsOn(rows, selection + 1));

    const drum::Targets back = drum::previous(rows);
    QCOMPARE(back.selection.value_or(-1), selection);
    apply(rows, back);
    apply(rows, drum::align(rows));
    QVERIFY(restsOn(rows, selection));
}

QTEST_GUILESS_MAIN(Drum)
#include "tst_drum.moc"
