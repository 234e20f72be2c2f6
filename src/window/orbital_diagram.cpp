/*
 * Draws orbital energies as short horizontal lines, in one column or in two for an open shell,
 * beside an energy axis. The layout is worked out afresh from m_levels, the chosen level and the
 * widget's size: shown_range() picks the levels, energy_range() the scale, level_line() the
 * rectangle. Painting and mouse clicks use the same rectangles, so a click finds what is drawn.
 * Clicks and arrow keys only emit chosen(); the highlight moves when set_chosen() is called.
 */
#include "window/orbital_diagram.h"

#include "tools/tr.h"
#include "window/shown_number.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Levels shown below the HOMO and above the LUMO.
constexpr int levels_around_frontier = 8;
constexpr double axis_width = 46;
// Also the strip above the plot that holds the axis title and the spin letters.
constexpr double margin = 14;
const QColor occupied_colour(25, 55, 150);
const QColor virtual_colour(150, 150, 160);
const QColor chosen_colour(230, 120, 0);

// A tick step of 1, 2 or 5 times a power of ten that gives about `ticks` ticks over `span`.
double tick_step(double span, int ticks)
{
    // The span must be above zero for the logarithm; energy_range() sees to that. A span of 2.5
    // with 6 ticks gives 0.417, a power of 0.1 and so a step of 0.5.
    const double rough = span / ticks;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    // Reached when the rough step is above 5 powers: 7.2 becomes 10.
    return 10 * power;
}

} // namespace

OrbitalDiagram::OrbitalDiagram(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(150, 200);
    // Lets the widget take the keyboard by Tab or click; keyPressEvent() depends on it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Tr::tr("轨道能级图"));
}

void OrbitalDiagram::set_levels(const OrbitalLevels &levels)
{
    m_levels = levels;
    // An index into the former levels could lie outside the new ones.
    m_chosen = -1;
    update();
}

void OrbitalDiagram::set_chosen(Spin spin, int index)
{
    // The index must be −1 or lie within that spin's levels, since shown_range() includes it
    // without checking it against the list.
    m_chosen_spin = spin;
    m_chosen = index;
    update();
}

QList<Spin> OrbitalDiagram::columns() const
{
    if (m_levels.open_shell())
        return {Spin::alpha, Spin::beta};
    return {Spin::alpha};
}

std::pair<int, int> OrbitalDiagram::shown_range(Spin spin) const
{
    const QList<OrbitalLevel> &levels = m_levels.of(spin);
    // Without a HOMO, −1 makes the range start at the lowest level. With the HOMO at 20 of 100
    // levels the range is 12 to 29. An empty list gives 0 to −1, over which the loops do not run.
    const int homo = m_levels.homo(spin).value_or(-1);
    int first = std::max(0, homo - levels_around_frontier);
    int last = std::min(int(levels.size()) - 1, homo + 1 + levels_around_frontier);
    // Stretched to the chosen level, so that one picked far from the frontier is still drawn.
    if (spin == m_chosen_spin && m_chosen >= 0) {
        first = std::min(first, m_chosen);
        last = std::max(last, m_chosen);
    }
    return {first, last};
}

std::pair<double, double> OrbitalDiagram::energy_range() const
{
    double low = 0, high = 0;
    bool any = false;
    // Taken over both spins, so that the columns share one axis and can be compared.
    for (Spin spin : columns()) {
        const auto [first, last] = shown_range(spin);
        for (int at = first; at <= last; ++at) {
            const double energy = m_levels.of(spin)[at].energy_ev;
            low = any ? std::min(low, energy) : energy;
            high = any ? std::max(high, energy) : energy;
            any = true;
        }
    }
    // At least 0.5 eV at each end, so the range is never zero, even for a single level, and y_of()
    // can divide by it. Levels from −30 to 10 eV get 1.6 eV of padding.
    const double pad = std::max(0.5, (high - low) * 0.04);
    return {low - pad, high + pad};
}

double OrbitalDiagram::y_of(double energy_ev) const
{
    const auto [low, high] = energy_range();
    const double top = margin, bottom = height() - margin;
    // Turned over, because y grows downwards: the lowest energy lands at the bottom.
    return bottom - (energy_ev - low) / (high - low) * (bottom - top);
}

QRectF OrbitalDiagram::column_area(int column) const
{
    // A widget 260 wide has 200 left for the columns, 100 each for two spins.
    const double width = (this->width() - axis_width - margin) / columns().size();
    return QRectF(axis_width + column * width, margin, width, height() - 2 * margin);
}

QRectF OrbitalDiagram::level_line(Spin spin, int index) const
{
    const int column = int(columns().indexOf(spin));
    const auto [first, last] = shown_range(spin);
    // A level that is not shown has a null rectangle.
    if (column < 0 || index < first || index > last)
        return {};
    // Degenerate levels share the line's room side by side.
    const QList<OrbitalLevel> &levels = m_levels.of(spin);
    // Relies on levels sorted by rising energy. Each is compared with its neighbour, so a group
    // can span more than the limit in total. The walk covers the whole list, not just the shown
    // range, so a level's place does not depend on where that range ends.
    int start = index, end = index;
    while (
        start > 0 && levels[start].energy_ev - levels[start - 1].energy_ev < degenerate_within_ev)
        --start;
    while (end + 1 < levels.size()
        && levels[end + 1].energy_ev - levels[end].energy_ev < degenerate_within_ev)
        ++end;
    const QRectF area = column_area(column);
    // The lines take the column's left part; the names of HOMO and LUMO go to their right.
    const double room = area.width() * 0.55;
    const double gap = 4;
    const int count = end - start + 1;
    // In a column 100 wide, two degenerate levels get (55 − 4) / 2 = 25.5 each, and the second
    // starts 29.5 after the first.
    const double length = (room - gap * (count - 1)) / count;
    const double left = area.left() + 8 + (index - start) * (length + gap);
    // Centred on the energy, so callers can take the level's height from center().
    return QRectF(left, y_of(levels[index].energy_ev) - 1.5, length, 3);
}

void OrbitalDiagram::paint_axis(QPainter &painter) const
{
    const auto [low, high] = energy_range();
    // Six is only a target: a range from −31.6 to 11.6 gets a step of 10 and ticks from −30 to 10.
    const double step = tick_step(high - low, 6);
    // As many decimals as the step has: 0.5 eV apart gives "−10.5".
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    painter.setPen(Qt::black);
    const double x = axis_width - 6;
    painter.drawLine(QPointF(x, margin), QPointF(x, height() - margin));
    // Starts at the first multiple of the step inside the range, so the labels are round numbers.
    for (double tick = std::ceil(low / step) * step; tick <= high; tick += step) {
        const double y = y_of(tick);
        painter.drawLine(QPointF(x - 4, y), QPointF(x, y));
        const QString text = shown_number(tick, decimals);
        painter.drawText(QRectF(0, y - 8, x - 6, 16), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.drawText(QRectF(0, 0, axis_width, margin), Qt::AlignLeft | Qt::AlignTop, u"E / eV"_s);
}

void OrbitalDiagram::paint_column(QPainter &painter, Spin spin, const QRectF &area) const
{
    const QList<OrbitalLevel> &levels = m_levels.of(spin);
    const auto [first, last] = shown_range(spin);
    for (int at = first; at <= last; ++at) {
        const QRectF line = level_line(spin, at);
        const bool chosen = spin == m_chosen_spin && at == m_chosen;
        // The chosen line is 5 high instead of 3, so that it stands out by more than its colour.
        painter.fillRect(line.adjusted(0, chosen ? -1 : 0, 0, chosen ? 1 : 0),
            chosen                      ? chosen_colour
                : levels[at].occupied() ? occupied_colour
                                        : virtual_colour);
    }
    const std::optional<int> homo = m_levels.homo(spin);
    const std::optional<int> lumo = m_levels.lumo(spin);
    painter.setPen(Qt::black);
    // The lines end at 8 plus the same 55 percent, so the names start 4 to their right.
    const double text_left = area.left() + 12 + area.width() * 0.55;
    for (const std::optional<int> &frontier : {homo, lumo}) {
        if (!frontier)
            continue;
        const double y = level_line(spin, *frontier).center().y();
        painter.drawText(QRectF(text_left, y - 9, area.right() - text_left, 18),
            Qt::AlignLeft | Qt::AlignVCenter, levels[*frontier].name);
    }
    // A gap must come with both a HOMO and a LUMO, as both are dereferenced here. The LUMO is
    // higher on the screen, so the dashes run from its lower edge to the HOMO's upper one.
    if (const std::optional<double> gap = m_levels.gap_ev(spin)) {
        const double top = level_line(spin, *lumo).bottom() + 2;
        const double bottom = level_line(spin, *homo).top() - 2;
        const double x = area.left() + 4 + area.width() * 0.3;
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        painter.setPen(Qt::black);
        const QString text = u"%1 eV"_s.arg(*gap, 0, 'f', 2);
        painter.drawText(QRectF(x + 4, (top + bottom) / 2 - 9, area.right() - x - 4, 18),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (m_levels.open_shell()) {
        painter.drawText(QRectF(area.left(), 0, area.width() * 0.6, margin), Qt::AlignCenter,
            spin == Spin::alpha ? u"α"_s : u"β"_s);
    }
}

void OrbitalDiagram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Painted white whatever the palette, to suit the fixed black of axis and text.
    painter.fillRect(rect(), Qt::white);
    if (m_levels.alpha.isEmpty())
        return;
    paint_axis(painter);
    const QList<Spin> spins = columns();
    for (int column = 0; column < spins.size(); ++column)
        paint_column(painter, spins[column], column_area(column));
}

void OrbitalDiagram::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // The nearest level within a few pixels of the click.
    double nearest = 6;
    std::optional<std::pair<Spin, int>> hit;
    for (Spin spin : columns()) {
        const auto [first, last] = shown_range(spin);
        for (int at = first; at <= last; ++at) {
            // Three pixels more at each end make short lines easier to hit; the height of the
            // centre is unchanged.
            const QRectF line = level_line(spin, at).adjusted(-3, 0, 3, 0);
            const double distance = std::abs(line.center().y() - event->position().y());
            // Neighbours in a degenerate group overlap once widened; being equally near, the first
            // one found is kept.
            if (event->position().x() >= line.left() && event->position().x() <= line.right()
                && distance < nearest) {
                nearest = distance;
                hit = std::pair(spin, at);
            }
        }
    }
    if (hit)
        emit chosen(hit->first, hit->second);
}

void OrbitalDiagram::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    // Up goes to the next index, over the whole list and not just the shown range, which widens
    // once the new level is chosen.
    const int next = m_chosen + step;
    // Other keys, a missing choice and a step past either end go to the base class, so that a
    // parent widget may still use them.
    if (step == 0 || m_chosen < 0 || next < 0 || next >= m_levels.of(m_chosen_spin).size()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit chosen(m_chosen_spin, next);
}
