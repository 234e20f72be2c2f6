/*
 * Runs a whole structure file through obabel and turns the frames that come back into molecules.
 * If the file splits into more records than there are frames, those frames are dropped and each
 * record is queued alone, a MoleculeGathering restoring the file's order. The queue is held by
 * reference between the two rounds, so it must still exist when the first one answers.
 */
#include "batch/converted_input.h"

#include "batch/molecule_gathering.h"
#include "batch/obabel_output.h"
#include "batch/structure_records.h"
#include "tools/tr.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList arguments_for(const QString &format)
{
    return {u"-i"_s + format, u"-oxyz"_s};
}

void read_each_record(const QList<StructureRecord> &records, const QString &format,
    ConversionQueue &queue, std::chrono::milliseconds time_limit, InputDone done)
{
    auto gathering = std::make_shared<MoleculeGathering>(records.size(), std::move(done));
    for (qsizetype index = 0; index < records.size(); ++index) {
        // Kept from the record itself, since a failed conversion returns no frame to take a name
        // from.
        const QString title = title_name(records[index].title);
        queue.convert(arguments_for(format), records[index].text, time_limit,
            [gathering, index, title](const ConversionEnd &end) {
                const ObabelXyz converted = obabel_xyz(end);
                if (!converted.started) {
                    gathering->fail(converted.reason);
                } else if (converted.frames.isEmpty()) {
                    // A refused molecule still fills its place, so the count completes and the
                    // others keep their positions.
                    gathering->put(index,
                        {title, {}, Tr::tr("obabel 无法转换这个分子：%1").arg(converted.reason)});
                } else {
                    const XyzFrame &frame = converted.frames.first();
                    gathering->put(index, {title_name(frame.comment), frame.molecule, {}});
                }
            });
    }
}

} // namespace

void read_converted_input(const QByteArray &bytes, const QString &format, const QString &shown_path,
    ConversionQueue &queue, std::chrono::milliseconds time_limit, InputDone done)
{
    // No time limit here, as the time grows with the number of molecules; `time_limit` applies to
    // single records only.
    queue.convert(arguments_for(format), bytes, std::nullopt,
        [bytes, format, shown_path, &queue, time_limit, done](const ConversionEnd &end) {
            const ObabelXyz converted = obabel_xyz(end);
            if (!converted.started) {
                done({{}, converted.reason});
                return;
            }
            const auto records = split_records(bytes, format);
            // 5 records and 4 frames lead to 5 new conversions. With equal counts, or a format
            // that is not split, the frames stand as they are.
            if (records && records->size() > converted.frames.size()) {
                read_each_record(*records, format, queue, time_limit, done);
                return;
            }
            if (converted.frames.isEmpty()) {
                done({{},
                    Tr::tr("obabel 读不出 %1 中的分子：%2").arg(shown_path, converted.reason)});
                return;
            }
            InputRead read;
            for (const XyzFrame &frame : converted.frames)
                read.molecules.append({title_name(frame.comment), frame.molecule, {}});
            done(read);
        });
}
