/*
 * Turns touches and clicks on the pop-up's controls into calls on its list area. A press on the
 * touch area installs the move and release handlers that make up one drag; the release takes them
 * off again and aligns the rows. An arrow click steps the drum and starts two timers, one to align
 * the rows and one to unlock the arrow.
 */
#include "widgets/scroller.h"

#include "ui/appcontext.h"

namespace brellow {

namespace {
const QString goLeft = QStringLiteral("goLeft");
const QString goRight = QStringLiteral("goRight");
const QString doneBtn = QStringLiteral("doneBtn");
}  // namespace

scroller::scroller(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("scroller"), QUrl(QStringLiteral("qrc:/Brellow/Widgets/scroller.qml")), parent),
      m_area(new scrollArea(context, context.paperCatalogue().names(), this))
{
    addControls({goLeft, goRight, doneBtn, QStringLiteral("bar1"), QStringLiteral("bar2"), QStringLiteral("bar3"),
                 touchArea});
    at(doneBtn).setText(QStringLiteral("Done"));
    for (const char* bar : {"bar1", "bar2", "bar3"})
        at(QString::fromLatin1(bar)).setActive(false);

    Control& touch = at(touchArea);
    touch.setX(drumX);
    // 312 - 900 puts the top at -588 and the height of 2960 puts the bottom at 2372, so a drag can
    // run well outside the 560-unit sheet.
    touch.setY(centreLineY - touchAboveCentre);
    touch.setWidth(touchWidth);
    touch.setHeight(touchHeight);
    on(touchArea, Event::Press, [this] {
        // The press handler is given no position, so touchDown() must store it in m_pointerY
        // beforehand.
        m_area->touchDown(m_pointerY);
        onMove(touchArea, [this](QPointF to) {
            m_pointerY = to.y();
            m_area->touchMove(to.y());
        });
        on(touchArea, Event::Release, [this] { endDrag(); });
    });

    m_left = Arrow{goLeft, &scrollArea::previousStock, nullptr, nullptr};
    m_right = Arrow{goRight, &scrollArea::nextStock, nullptr, nullptr};
    wireArrow(m_left);
    wireArrow(m_right);

    // A drag that ends over a control still ends.
    for (const QString& name : {goLeft, goRight, doneBtn})
        on(name, Event::Release, [this] { release(touchArea); });

    on(doneBtn, Event::Click, [this] { finish(); });
}

scroller::~scroller() { context().glides().stopAll(this); }

// The click handler keeps a reference to the arrow, so it must be a member that is already filled
// in. After a click the alignment starts at 200 ms and glides for 500, ending at 700, before the
// arrow unlocks at 1000.
void scroller::wireArrow(Arrow& arrow)
{
    Clock& clock = context().clock();
    const QString name = arrow.name;
    arrow.unlock = std::make_unique<Timer>(clock, arrowLockMs, Timer::Mode::OneShot,
                                           [this, name] { at(name).setActive(true); });
    arrow.align = std::make_unique<Timer>(clock, arrowAlignMs, Timer::Mode::OneShot, [this] { m_area->alignRows(); });
    on(name, Event::Click, [this, &arrow] {
        (m_area->*arrow.step)();
        at(arrow.name).setActive(false);
        arrow.unlock->start();
        arrow.align->start();
    });
}

void scroller::endDrag()
{
    off(touchArea, Event::Move);
    off(touchArea, Event::Release);
    m_area->alignRows();
}

void scroller::finish()
{
    // The opener's own handling follows on done(); the pop-up stops answering its controls.
    for (const QString& name : {goLeft, goRight, doneBtn}) {
        off(name, Event::Click);
        off(name, Event::Release);
    }
    off(touchArea, Event::Move);
    off(touchArea, Event::Release);
    // Emitted last, since the opener may remove the pop-up in answer.
    emit done();
}

void scroller::slideIn()
{
    // The sheet's position starts out at rest, so it is first put below the stage, at 768, and
    // then glides to 208.
    setY(sheetHiddenY);
    context().glides().glideProperty(this, "y", sheetRestingY, slideMs);
}

void scroller::setY(qreal y)
{
    if (y == m_y)
        return;
    m_y = y;
    emit yChanged();
}

void scroller::touchDown(qreal stageY)
{
    m_pointerY = stageY;
    press(touchArea);
}

void scroller::touchMove(qreal stageY) { move(touchArea, QPointF(0, stageY)); }

void scroller::touchUp() { release(touchArea); }

}  // namespace brellow
