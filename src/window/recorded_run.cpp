/*
 * Turns a stored run back into what the result views show, or into an input file for a new run.
 * open_recorded_run() rebuilds the verdict and structures from text kept in the record, and takes
 * from the run folder only files whose size and time still match it; the names that fail go into
 * the origin line. reused_input() works from a record the caller already has and prefers the
 * original file to a written copy.
 */
#include "window/recorded_run.h"

#include "calc/xtb_files.h"
#include "tools/tr.h"
#include "window/history_words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// True while the file is as the run left it.
bool unchanged(const QString &folder, const RecordedFile &file)
{
    // Counting milliseconds since the epoch keeps the comparison independent of the time zone
    // either time is expressed in.
    const QFileInfo now(QDir(folder).filePath(file.name));
    return now.exists() && now.size() == file.size
        && now.lastModified().toMSecsSinceEpoch() == file.modified.toMSecsSinceEpoch();
}

VerdictWords recorded_words(const RunRecord &run)
{
    VerdictWords words;
    // Blank lines are dropped, so "A\n\nB" gives the headline A and the single note B. takeFirst()
    // also removes the headline from the list, so the notes do not repeat it.
    QStringList lines = run.verdict_text.split(u'\n', Qt::SkipEmptyParts);
    words.headline = lines.isEmpty() ? outcome_words(run.outcome) : lines.takeFirst();
    words.notes = lines;
    words.status = words.headline;
    return words;
}

QString origin_line(const RunRecord &run, const QStringList &left_out)
{
    QString line = Tr::tr("历史记录：%1 %2（%3，%4）")
                       .arg(run.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s),
                           QFileInfo(run.request.input_file).fileName(), run.request.task,
                           run.request.method);
    // With the folder gone its files all fail the check, so the folder is named once instead of
    // listing each of them.
    if (!run.run_folder.isEmpty() && !QFileInfo(run.run_folder).isDir()) {
        return line
            + Tr::tr("\n运行文件夹 %1 已不存在：只显示历史里记下的结果。")
                  .arg(QDir::toNativeSeparators(run.run_folder));
    }
    if (!left_out.isEmpty()) {
        line += Tr::tr("\n这些文件在这次运行之后改变或被删除了，不再是它的结果，没有显示：")
            + left_out.join(u"、"_s);
    }
    return line;
}

} // namespace

StoreAnswer<RecordedRun> open_recorded_run(const HistoryStore &store, qint64 id)
{
    StoreAnswer<RecordedRun> answer;
    const StoreAnswer<RunRecord> stored = store.run(id);
    if (!stored.ok()) {
        answer.error = stored.error;
        return answer;
    }
    const RunRecord &run = stored.value;
    RecordedRun &shown = answer.value;
    shown.verdict = recorded_words(run);
    shown.result = xtb_result(run.figures);
    shown.input_name = QFileInfo(run.request.input_file).fileName();
    const XyzRead input = read_xyz(run.input_structure.toUtf8());
    // constFirst() needs at least one frame, so this relies on read_xyz() setting an error when it
    // finds none.
    shown.input = input.error.isEmpty() ? StructureRead{input.frames.constFirst().molecule, {}}
                                        : StructureRead{std::nullopt, input.error};

    // The optimised structure is the store's own copy; every other file must still be the run's.
    QStringList own, left_out;
    for (const RecordedFile &file : run.files) {
        // Skipped before the check, so a changed or deleted file of this name is not reported as
        // left out.
        if (file.name == xtb_files::optimised_structure)
            continue;
        if (unchanged(run.run_folder, file))
            own << file.name;
        else
            left_out << file.name;
    }
    // The callback looks names up in `own`, so the loop above has to be finished before this call.
    shown.files = read_run_results(
        run.run_folder, [&own](const QString &name) { return own.contains(name); });
    // Whatever the folder gave is discarded: the structure comes from the record, and stays empty
    // when the record has none or its text does not parse.
    shown.files.optimised.reset();
    if (!run.optimised_structure.isEmpty()) {
        const XyzRead optimised = read_xyz(run.optimised_structure.toUtf8());
        if (optimised.error.isEmpty())
            shown.files.optimised = optimised.frames.constFirst().molecule;
    }
    // The trajectory stays in its file, read a frame at a time as it plays.
    if (own.contains(xtb_files::trajectory))
        shown.trajectory
            = index_trajectory(QDir(run.run_folder).filePath(xtb_files::trajectory)).trajectory;
    shown.origin = origin_line(run, left_out);
    return answer;
}

ReusedInput reused_input(const RunRecord &run, qint64 id, const QString &folder)
{
    const QString &input = run.request.input_file;
    QFile file(input);
    const bool xyz = input.toLower().endsWith(u".xyz"_s);
    // Another format was converted for xtb: only an XYZ file can be held against what xtb got.
    if (file.open(QIODevice::ReadOnly)
        && (!xyz || run.input_structure.isEmpty()
            || QString::fromUtf8(file.readAll()) == run.input_structure))
        return {input, {}};
    // Reached without a recorded structure only when the input could not be opened, because the
    // test above accepts any readable file in that case.
    if (run.input_structure.isEmpty())
        return {{},
            Tr::tr("输入文件 %1 已不存在，历史里也没有它的结构。\n")
                .arg(QDir::toNativeSeparators(input))};
    // Only the last suffix is cut: mol.v2.xyz with id 7 becomes mol.v2-history-7.xyz. The id keeps
    // runs of the same input apart, and reusing one run again replaces its own copy.
    const QString path = QDir(folder).filePath(
        u"%1-history-%2.xyz"_s.arg(QFileInfo(input).completeBaseName()).arg(id));
    const QByteArray bytes = run.input_structure.toUtf8();
    QSaveFile copy(path);
    // QSaveFile puts the file in place only at commit(), so a failed open, short write or failed
    // commit leaves an existing file at this path as it was.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        return {{},
            Tr::tr("无法写入 %1：%2\n").arg(QDir::toNativeSeparators(path), copy.errorString())};
    }
    return {path,
        Tr::tr("输入文件 %1 已不存在或已改变，已把这次运行的输入结构写到 %2。\n")
            .arg(QDir::toNativeSeparators(input), QDir::toNativeSeparators(path))};
}
