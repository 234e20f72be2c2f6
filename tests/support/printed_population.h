#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What xtb printed of a molecule's partial charges and Wiberg bond orders, read from its recorded
// output: the tests compare what Velquin shows with these.
struct PrintedPopulation
{
    QList<double> charges; // the column "q", three decimals
    QHash<QPair<int, int>, double> bond_orders; // atoms from 0, the lower first; three decimals
};

inline PrintedPopulation printed_population(const QString &output)
{
    PrintedPopulation printed;
    const QStringList lines = output.split(u'\n');
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].contains(QStringLiteral("covCN")))
        ++at;
    for (++at; at < lines.size() && !lines[at].trimmed().isEmpty(); ++at)
        printed.charges << lines[at].simplified().split(u' ').at(4).toDouble();

    while (at < lines.size() && !lines[at].contains(QStringLiteral("Wiberg bond orders for each")))
        ++at;
    static const QRegularExpression pair(QStringLiteral("(\\d+)\\s+[A-Z][a-z]?\\s+(\\d+\\.\\d+)"));
    int atom = -1;
    for (at += 5; at < lines.size() && !lines[at].startsWith(QStringLiteral(" ---")); ++at) {
        QString partners = lines[at];
        if (const qsizetype dashes = partners.indexOf(QStringLiteral("--")); dashes >= 0) {
            atom = partners.simplified().split(u' ').at(0).toInt() - 1;
            partners = partners.mid(dashes + 2);
        }
        for (const QRegularExpressionMatch &match : pair.globalMatch(partners)) {
            const int other = match.captured(1).toInt() - 1;
            printed.bond_orders.insert(
                {std::min(atom, other), std::max(atom, other)}, match.captured(2).toDouble());
        }
    }
    return printed;
}
