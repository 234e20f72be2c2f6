/*
 * Parses xtb's bond order lines into ordered index pairs, giving up all of them at the first bad
 * line, and sorts bond orders into four drawings.
 */
#include "chem/bond_orders.h"

#include "chem/text_lines.h"
#include "tools/tr.h"

#include <utility>

using namespace Qt::StringLiterals;

BondOrdersRead read_bond_orders(const QByteArray &bytes)
{
    BondOrdersRead read;
    const QList<QByteArrayView> lines = split_lines(bytes);
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QList<QByteArrayView> fields = split_fields(lines[at].trimmed());
        if (fields.isEmpty())
            continue;
        // Stays false unless the line has exactly three fields, so one test below catches a wrong
        // field count and unreadable numbers alike.
        bool ok[3] = {};
        BondOrder pair;
        if (fields.size() == 3) {
            pair.first = fields[0].toInt(&ok[0]) - 1;
            pair.second = fields[1].toInt(&ok[1]) - 1;
            pair.order = fields[2].toDouble(&ok[2]);
        }
        if (!ok[0] || !ok[1] || !ok[2] || pair.first < 0 || pair.second < 0
            || pair.first == pair.second) {
            return {
                {}, Tr::tr("第%1行读不出键级：“%2”").arg(line_number(at), shown_line(lines[at]))};
        }
        // Keeps first < second: "2 1 0.97" is read as 1 and 0 and stored as 0 and 1.
        if (pair.first > pair.second)
            std::swap(pair.first, pair.second);
        read.orders.append(pair);
    }
    return read;
}

BondDrawing bond_drawing(double wiberg_order)
{
    // Halfway between the whole orders, except that a conjugated single bond (butadiene's
    // middle bond, near 1.1–1.2) still reads as single.
    if (wiberg_order >= 2.5)
        return BondDrawing::Triple;
    if (wiberg_order >= 1.75)
        return BondDrawing::Double;
    if (wiberg_order >= 1.3)
        return BondDrawing::Delocalised;
    return BondDrawing::Single;
}
