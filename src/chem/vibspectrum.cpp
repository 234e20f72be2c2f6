#include "chem/vibspectrum.h"

#include "chem/text_lines.h"
#include "tools/tr.h"

using namespace Qt::StringLiterals;

VibspectrumRead read_vibspectrum(const QByteArray &bytes)
{
    const QList<QByteArrayView> lines = split_lines(bytes);
    const auto fail = [](const QString &error) { return VibspectrumRead{{}, error}; };
    qsizetype at = 0;
    while (at < lines.size() && lines[at].trimmed() != "$vibrational spectrum")
        ++at;
    if (at == lines.size())
        return fail(Tr::tr("文件里没有“$vibrational spectrum”"));
    VibspectrumRead read;
    for (++at; at < lines.size(); ++at) {
        const QByteArrayView line = lines[at].trimmed();
        if (line.startsWith('#') || line.isEmpty())
            continue;
        if (line.startsWith('$')) {
            if (read.rows.isEmpty())
                return fail(Tr::tr("第%1行之前没有振动模式").arg(line_number(at)));
            // Three rows are a single atom, which only moves as a whole; xtb lists its three
            // translations like vibrations, and its output counts no frequency.
            if (read.rows.size() == 3) {
                for (VibspectrumRow &translation : read.rows)
                    translation.is_vibration = false;
            }
            return read;
        }
        // "mode [symmetry] wavenumber intensity IR Raman": the symmetry is blank for the
        // translations and rotations.
        const QList<QByteArrayView> fields = split_fields(line);
        const qsizetype shift = fields.size() - 5;
        bool ok[3] = {};
        VibspectrumRow row;
        if (shift == 0 || shift == 1) {
            row.mode = fields[0].toInt(&ok[0]);
            row.wavenumber = fields[1 + shift].toDouble(&ok[1]);
            row.ir_intensity = fields[2 + shift].toDouble(&ok[2]);
            row.is_vibration = fields[3 + shift] != "-";
        }
        if (!ok[0] || !ok[1] || !ok[2] || row.mode != read.rows.size() + 1)
            return fail(
                Tr::tr("第%1行读不出振动模式：“%2”").arg(line_number(at), shown_line(line)));
        read.rows.append(row);
    }
    return fail(Tr::tr("文件不完整：没有“$end”"));
}
