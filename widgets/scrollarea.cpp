/*
 * Holds one row object per stock name and moves the rows by copying their looks out, letting the
 * drum functions compute new ones and applying the results. A drag step sets looks directly, while
 * arrows and alignment pass through glideTo(), which records the selection and starts timed
 * glides. The selection and the last touch coordinate sit in the context's picker values, so list
 * areas on the same context share them.
 */
#include "widgets/scrollarea.h"

#include "ui/appcontext.h"

#include <cmath>
#include <limits>

namespace brellow {

namespace {

// These keys tell a row's three glides apart. glideRow() and stopGlides() must use the same set,
// or a glide would go on after the row was to be held.
const QByteArray yKey = QByteArrayLiteral("y");
const QByteArray opacityKey = QByteArrayLiteral("opacity");
const QByteArray heightKey = QByteArrayLiteral("height");
const QString keyPrefix = QStringLiteral("index");

// A touch coordinate truncated to a whole unit; coordinates no screen can deliver are refused.
std::optional<int> wholeUnit(double y)
{
    // The bound keeps the cast below within int, whose limit is about 2.1e9; the finite test
    // catches NaN, which would pass the comparison.
    if (!std::isfinite(y) || std::abs(y) > 1e9)
        return std::nullopt;
    return int(std::trunc(y));
}

}  // namespace

scrollArea::scrollArea(AppContext& context, const QStringList& source, QObject* parent)
    : QObject(parent), m_context(context), m_source(source)
{
    values().returnData = source.isEmpty() ? std::nullopt : std::optional<QString>(source.first());
    const std::vector<drum::Look> built = drum::build(int(source.size()));
    m_rows.reserve(built.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        m_rows.push_back(new scrollerText(keyPrefix + QString::number(i), source[int(i)], built[i], this));
    // The number of rows is fixed from here on, so touchMove() can index the scratch buffer by row
    // without resizing it.
    m_scratch.resize(m_rows.size());
}

scrollArea::~scrollArea()
{
    // The glides hold the rows; they must not outlive them.
    for (scrollerText* r : m_rows)
        stopGlides(r);
}

PickerValues& scrollArea::values() const { return m_context.picker(); }

scrollerText* scrollArea::row(int i) const
{
    return i >= 0 && i < count() ? m_rows[std::size_t(i)] : nullptr;
}

scrollerText* scrollArea::row(const QString& key) const
{
    if (!key.startsWith(keyPrefix))
        return nullptr;
    bool ok = false;
    const QStringView digits = QStringView(key).mid(keyPrefix.size());
    const int i = digits.toInt(&ok);
    // "index01" or "index+1" name no row.
    if (!ok || QString::number(i) != digits)
        return nullptr;
    return row(i);
}

std::vector<drum::Look> scrollArea::looks() const
{
    std::vector<drum::Look> out;
    out.reserve(m_rows.size());
    for (const scrollerText* r : m_rows)
        out.push_back(r->look());
    return out;
}

QList<QObject*> scrollArea::rowObjects() const
{
    QList<QObject*> list;
    list.reserve(count());
    for (scrollerText* r : m_rows)
        list << r;
    return list;
}

std::optional<QString> scrollArea::returnData() const { return values().returnData; }

std::optional<QString> scrollArea::returnData(AppContext& context)
{
    return context.picker().returnData;
}

int scrollArea::origYCord() const { return values().origYCord; }

// Takes effect when a glide starts, not when it ends. Names are compared, not indexes, so moving
// between two rows of the same name emits nothing.
void scrollArea::select(int i)
{
    const std::optional<QString> name = m_source[i];
    if (values().returnData == name)
        return;
    values().returnData = name;
    emit selectionChanged();
}

// The drum matches rows to slots by exact position: a row in mid-glide at 60, say, gets no target
// and carries on with the glide it has.
void scrollArea::nextStock() { glideTo(drum::next(looks()), stepGlideMs); }

void scrollArea::previousStock() { glideTo(drum::previous(looks()), stepGlideMs); }

void scrollArea::alignRows() { glideTo(drum::align(looks()), alignGlideMs); }

void scrollArea::touchDown(double y)
{
    if (const std::optional<int> at = wholeUnit(y))
        values().origYCord = *at;
}

void scrollArea::touchMove(double y)
{
    const std::optional<int> now = wholeUnit(y);
    if (!now)
        return;
    const drum::FingerMove step = drum::fingerMove(values().origYCord, *now);
    // Remembered in full even when the step is capped: from 400 to 360 the rows get 25 units of
    // travel, and the other 15 are dropped, not caught up by the next move.
    values().origYCord = *now;
    if (step.distance == 0 || m_rows.empty())
        return;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_scratch[i] = m_rows[i]->look();
    const int moved = drum::drag(m_scratch, step.direction, step.distance);
    // Rows past this leading run keep both their look and their running glides.
    for (int i = 0; i < moved; ++i) {
        scrollerText* r = m_rows[std::size_t(i)];
        // The finger holds the row: a glide still running must not pull it back.
        stopGlides(r);
        r->setLook(m_scratch[std::size_t(i)]);
    }
}

void scrollArea::glideTo(const drum::Targets& targets, qint64 durationMs)
{
    if (targets.selection)
        select(*targets.selection);
    for (std::size_t i = 0; i < targets.looks.size(); ++i)
        if (targets.looks[i])
            glideRow(m_rows[i], *targets.looks[i], durationMs);
}

void scrollArea::glideRow(scrollerText* row, const drum::Look& to, qint64 durationMs)
{
    Glides& glides = m_context.glides();
    auto one = [&](const QByteArray& key, double from, double target, void (scrollerText::*set)(qreal)) {
        // A row already where it is sent needs no glide, unless an older one would move it on.
        if (from == target && !glides.isGliding(row, key))
            return;
        glides.glide(row, key, from, target, durationMs, [row, set](double v) { (row->*set)(v); });
    };
    one(yKey, row->y(), to.y, &scrollerText::setY);
    one(opacityKey, row->opacity(), to.opacity, &scrollerText::setOpacity);
    one(heightKey, row->height(), to.height, &scrollerText::setHeight);
}

void scrollArea::stopGlides(scrollerText* row)
{
    Glides& glides = m_context.glides();
    glides.stop(row, yKey);
    glides.stop(row, opacityKey);
    glides.stop(row, heightKey);
}

}  // namespace brellow
