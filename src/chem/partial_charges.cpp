#include "chem/partial_charges.h"

#include "chem/text_lines.h"

using namespace Qt::StringLiterals;

PartialChargesRead read_partial_charges(const QByteArray &bytes)
{
    PartialChargesRead read;
    const QList<QByteArrayView> lines = split_lines(bytes);
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QByteArrayView line = lines[at].trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const double charge = line.toDouble(&ok);
        if (!ok)
            return {{}, u"第%1行读不出电荷：“%2”"_s.arg(line_number(at), shown_line(line))};
        read.charges.append(charge);
    }
    if (read.charges.isEmpty())
        return {{}, u"文件里没有电荷"_s};
    return read;
}
