/*
 * Collects one number a line and stops at the first line that is not a number, returning the error
 * without the charges before it.
 */
#include "chem/partial_charges.h"

#include "chem/text_lines.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

PartialChargesRead read_partial_charges(const QByteArray &bytes)
{
    PartialChargesRead read;
    const QList<QByteArrayView> lines = split_lines(bytes);
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QByteArrayView line = lines[at].trimmed();
        // Blank lines hold no charge but still count in the line numbers of errors.
        if (line.isEmpty())
            continue;
        bool ok = false;
        const double charge = line.toDouble(&ok);
        if (!ok)
            return {{}, Tr::tr("第%1行读不出电荷：“%2”").arg(line_number(at), shown_line(line))};
        read.charges.append(charge);
    }
    if (read.charges.isEmpty())
        return {{}, Tr::tr("文件里没有电荷")};
    return read;
}
