#include "batch/smiles_input.h"

#include "batch/molecule_gathering.h"
#include "batch/obabel_output.h"
#include "batch/smiles_lines.h"
#include "tools/tr.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Starting obabel and reading its force field take longer than building a small molecule: 1000
// SMILES took 105 s with an obabel for each, 9 s in one obabel and 15 s in groups of twenty, which
// still keep a few obabel busy at once.
constexpr qsizetype smiles_per_obabel = 20;

QStringList smiles_build_arguments()
{
    return {u"-ismi"_s, u"-oxyz"_s, u"--gen3d"_s};
}

struct SmilesGroup
{
    qsizetype first = 0; // the place of the group's first SMILES in the file's
    QList<SmilesLine> lines;
};

void build_alone(qsizetype index, const SmilesLine &line, ConversionQueue &queue,
    std::chrono::milliseconds time_limit, const std::shared_ptr<MoleculeGathering> &gathering)
{
    queue.convert(smiles_build_arguments(), line.smiles.toUtf8() + '\n', time_limit,
        [gathering, index, line](const ConversionEnd &end) {
            const ObabelXyz converted = obabel_xyz(end);
            if (!converted.started) {
                gathering->fail(converted.reason);
            } else if (converted.frames.isEmpty()) {
                const QString refusal = Tr::tr("obabel 无法从 SMILES “%1” 生成三维结构：%2")
                                            .arg(line.smiles, converted.reason);
                gathering->put(index, {line.name, {}, refusal});
            } else {
                gathering->put(index, {line.name, converted.frames.first().molecule, {}});
            }
        });
}

void build_group(const SmilesGroup &group, ConversionQueue &queue,
    std::chrono::milliseconds time_limit, const std::shared_ptr<MoleculeGathering> &gathering)
{
    // The title obabel writes as each molecule's comment is the SMILES' place in the group.
    QByteArray input;
    for (qsizetype at = 0; at < group.lines.size(); ++at)
        input += group.lines[at].smiles.toUtf8() + ' ' + QByteArray::number(at) + '\n';
    queue.convert(smiles_build_arguments(), input, time_limit,
        [group, &queue, time_limit, gathering](const ConversionEnd &end) {
            const ObabelXyz converted = obabel_xyz(end);
            if (!converted.started) {
                for (qsizetype at = 0; at < group.lines.size(); ++at)
                    gathering->fail(converted.reason);
                return;
            }
            QList<bool> built(group.lines.size(), false);
            for (const XyzFrame &frame : converted.frames) {
                bool is_place = false;
                const qsizetype at = frame.comment.trimmed().toLongLong(&is_place);
                if (!is_place || at < 0 || at >= group.lines.size() || built[at])
                    continue;
                built[at] = true;
                gathering->put(group.first + at, {group.lines[at].name, frame.molecule, {}});
            }
            for (qsizetype at = 0; at < group.lines.size(); ++at) {
                if (!built[at])
                    build_alone(group.first + at, group.lines[at], queue, time_limit, gathering);
            }
        });
}

} // namespace

void read_smiles_input(const QByteArray &bytes, ConversionQueue &queue,
    std::chrono::milliseconds time_limit, InputDone done)
{
    const QList<SmilesLine> lines = read_smiles_lines(bytes);
    if (lines.isEmpty()) {
        done({});
        return;
    }
    auto gathering = std::make_shared<MoleculeGathering>(lines.size(), std::move(done));
    for (qsizetype first = 0; first < lines.size(); first += smiles_per_obabel)
        build_group({first, lines.mid(first, smiles_per_obabel)}, queue, time_limit, gathering);
}
