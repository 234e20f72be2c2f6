/*
 * Turns the end of an obabel run into frames or a reason for the user, testing the time limit
 * first, then the start, the conversion and the XYZ text. `started` is false only when obabel
 * could not be started, which lets callers fail the whole input instead of one molecule.
 */
#include "batch/obabel_output.h"

#include "tools/obabel.h"
#include "tools/tr.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// What obabel said, without the banners and counts around its message: "SMILES string
// contains a character 'X' which is invalid".
QString reason_in(const QString &error_output)
{
    // The group is optional, so blank lines match and are dropped too, as is "1 molecule
    // converted".
    static const QRegularExpression noise(
        uR"(^(=+|\*\*\* Open Babel .*|\d+ molecules? converted)?$)"_s);
    QStringList kept;
    for (const QString &line : error_output.split(u'\n')) {
        const QString text = line.trimmed();
        if (!noise.match(text).hasMatch())
            kept.append(text);
    }
    return kept.isEmpty() ? Tr::tr("obabel 没有说明原因") : kept.join(u' ');
}

} // namespace

ObabelXyz obabel_xyz(const ConversionEnd &end)
{
    const CapturedRun &run = end.run;
    if (end.timed_out) {
        // Milliseconds to seconds with the fraction kept: 2500 reads as 2.5.
        const double seconds = double(end.timed_out->count()) / 1000.0;
        return {{}, Tr::tr("obabel 未能在 %1 秒内完成，已被终止").arg(seconds)};
    }
    if (!run.start_error.isEmpty())
        return {{}, Tr::tr("无法启动 obabel：%1").arg(run.start_error), false};
    if (const auto failure = conversion_failure(run, run.standard_output.size())) {
        const QString reason = reason_in(*failure);
        return {{}, run.crashed ? Tr::tr("obabel 异常结束：%1").arg(reason) : reason};
    }
    const XyzRead read = read_xyz(run.standard_output);
    return {read.frames, read.error};
}

QString title_name(const QString &title)
{
    const QString name = title.trimmed();
    return name == u"*****"_s ? QString() : name;
}
