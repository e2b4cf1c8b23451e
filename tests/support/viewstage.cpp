/*
 * Shows one screen in a real QQuickView and lets a test find, measure, click, type into and
 * photograph what is drawn. The constructor loads the QML; after that nearly everything starts
 * from element(), which searches the visual tree afresh on each call, so no item pointer is kept
 * while loaders replace items. Measurements are mapped to scene coordinates, the same ones the
 * simulated mouse uses. Input and screenshots depend on delivered events, which settle() and the
 * options control.
 */
#include "support/viewstage.h"

#include "ui/screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace brellow::test {

ViewStage::ViewStage(Screen& screen, const QString& screenshotDir)
    : ViewStage(screen, screenshotDir, Options())
{
}

ViewStage::ViewStage(Screen& screen, const QString& screenshotDir, Options options)
    : m_screenshotDir(screenshotDir), m_options(std::move(options))
{
    // Any warning while the stage stands fails the test: a QML one, and the screen's own (an
    // element naming a control the screen does not have).
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    // Connected before setSource(), since loading the QML can already raise warnings.
    QObject::connect(view.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
        for (const auto& w : list)
            if (!m_options.keepWarning || m_options.keepWarning(w))
                warnings << w.toString();
    });
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties count only if set before setSource() creates the root object. The view
    // gets a bare pointer, so the screen must outlive the stage.
    view.setInitialProperties({{"screen", QVariant::fromValue<QObject*>(&screen)}});
    view.setSource(QUrl(QStringLiteral("qrc:/Brellow/Ui/ScreenView.qml")));
    view.resize(1024, 768);
    view.show();
}

QQuickItem* ViewStage::element(const QString& name) const
{
    // The last one met in drawing order is the one on top.
    QQuickItem* found = nullptr;
    // Each match overwrites the one before, so the walk has to run to its end. Hidden items are
    // found too; a caller that cares must check visibility itself.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == name)
            found = item;
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    if (view.rootObject())
        walk(view.rootObject());
    return found;
}

QPoint ViewStage::centre(const QString& name) const
{
    QQuickItem* item = element(name);
    // An item at (40, 696) of 180 x 56 gives (130, 724). The answer for a missing one lies outside
    // the window, so it cannot be mistaken for a real place.
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint(-1, -1);
}

bool ViewStage::isTouchTarget(const QString& name) const
{
    const QQuickItem* item = element(name);
    return item && item->width() >= 44 && item->height() >= 44;
}

QPointF ViewStage::centreOf(const QString& name) const
{
    QQuickItem* item = element(name);
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF();
}

QRectF ViewStage::drawn(const QString& name) const
{
    QQuickItem* item = element(name);
    // Mapping the whole rectangle brings in the scale of the item and its parents: 100 x 40 at
    // scale 0.5 gives 50 x 20.
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

QStringList ViewStage::drawnOver(const QString& name) const
{
    QStringList over;
    QQuickItem* target = element(name);
    if (!target)
        return {QStringLiteral("<missing %1>").arg(name)};
    const QRectF box = drawn(name);
    const QRectF stage(0, 0, view.width(), view.height());
    std::function<void(QQuickItem*, QRectF)> walk = [&](QQuickItem* item, QRectF shown) {
        // Leaves out the whole subtree: children of a hidden or fully transparent item are not
        // drawn either, and the target's own content does not count.
        if (item == target || !item->isVisible() || item->opacity() <= 0)
            return;
        const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const bool holdsTarget = item->isAncestorOf(target);
        const bool fillsStage = own.contains(stage);
        // Ancestors and backdrops are not reported, but their children are still walked. Boxes
        // that only share an edge do not intersect.
        if (!holdsTarget && !fillsStage && own.width() > 0 && own.height() > 0
            && shown.intersected(own).intersects(box))
            over.append(item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                     : item->objectName());
        // Narrowed after the item's own test, because clipping affects only what it holds. If it
        // clips at x = 100, a child from 90 to 150 counts only up to 100. shown is passed by
        // value, so siblings are unaffected.
        if (item->clip())
            shown = shown.intersected(own);
        for (QQuickItem* child : item->childItems())
            walk(child, shown);
    };
    if (view.rootObject())
        walk(view.rootObject(), stage);
    return over;
}

QString ViewStage::shownText(const QString& name) const
{
    QQuickItem* field = element(name);
    if (!field)
        return QStringLiteral("<missing>");
    // Looks at direct children only and matches by class name, which also accepts types derived
    // from the text input.
    for (QQuickItem* child : field->childItems())
        if (child->inherits("QQuickTextInput"))
            return child->property("text").toString();
    return QStringLiteral("<no input>");
}

void ViewStage::click(const QString& name)
{
    // Must come before the lookup, as pending events may move, create or delete the element.
    if (m_options.processEventsBeforeClick)
        QCoreApplication::processEvents();
    QQuickItem* item = element(name);
    // On failure this returns from click() only; the calling test function runs on.
    if (m_options.clickNeedsElement)
        QVERIFY2(item, qPrintable(name));
    const QPoint at = item ? centre(name) : QPoint();
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    if (m_options.settleAfterClick)
        settle();
}

void ViewStage::type(const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(&view, *c);
}

void ViewStage::clearField()
{
    // Backspace removes what stands before the cursor, so the cursor goes to the end first.
    QTest::keyClick(&view, Qt::Key_End);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&view, Qt::Key_Backspace);
}

void ViewStage::retype(const QString& name, const char* text)
{
    click(name);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // The first typed key replaces the selection; an empty text types none, so the selection has
    // to be deleted explicitly.
    if (!*text)
        QTest::keyClick(&view, Qt::Key_Backspace);
    type(text);
}

void ViewStage::settle()
{
    QCoreApplication::processEvents();
    // processEvents() alone can leave deleteLater() objects waiting for the event loop, so their
    // deletion is forced here. The first pass lets loaders finish, and the last handles what the
    // deletions caused.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QImage ViewStage::shot(const QString& fileName)
{
    if (m_options.settleBeforeShot)
        settle();
    else
        QCoreApplication::processEvents();
    QImage image = view.grabWindow();
    // save() does not create folders; mkpath() also succeeds when the folder is already there.
    QDir().mkpath(m_screenshotDir);
    image.save(m_screenshotDir + QLatin1Char('/') + fileName);
    return image;
}

int colourCount(const QImage& image, int step)
{
    QSet<QRgb> colours;
    // step must be above 0 or the loop never advances. At 1024 x 768 a step of 6 reads 171 x 128
    // pixels; a null image gives 0.
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

}  // namespace brellow::test
