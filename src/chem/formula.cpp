/*
 * Counts the atoms by symbol in a sorted map, then moves the entries out of it into the text, so
 * the order of removal is the order of the formula.
 */
#include "chem/formula.h"

#include "chem/elements.h"

#include <map>

QString hill_formula(const Molecule &molecule)
{
    std::map<QString, int> counts; // by symbol, in alphabetical order
    for (const Atom &atom : molecule.atoms) {
        const Element *known = element(atom.atomic_number);
        ++counts[known ? QString::fromLatin1(known->symbol) : QStringLiteral("X")];
    }
    QString formula;
    const auto write = [&](const QString &symbol) {
        const auto found = counts.find(symbol);
        if (found == counts.end())
            return;
        formula += symbol;
        if (found->second > 1)
            formula += QString::number(found->second);
        // The loop below passes a reference to the key inside this entry, so erasing has to come
        // last.
        counts.erase(found);
    };
    if (counts.contains(QStringLiteral("C"))) {
        write(QStringLiteral("C"));
        write(QStringLiteral("H"));
    }
    while (!counts.empty())
        write(counts.begin()->first);
    return formula;
}
