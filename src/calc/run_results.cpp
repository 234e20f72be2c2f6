#include "calc/run_results.h"

#include "chem/g98.h"
#include "chem/vibspectrum.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const QString optimised_file = u"xtbopt.xyz"_s;
const QString path_file = u"xtbopt.log"_s;
const QString vibspectrum_file = u"vibspectrum"_s;
const QString g98_file = u"g98.out"_s;
const QString displaced_file = u"xtbhess.xyz"_s;

struct Bytes
{
    QByteArray bytes;
    QString error;
};

Bytes read_bytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, u"无法读取："_s + file.errorString()};
    return {file.readAll(), {}};
}

// Reads the run's file `name` when the run wrote it; a failure goes into `problems`.
class RunFolder
{
public:
    RunFolder(const QString &folder, const std::function<bool(const QString &)> &own,
        QStringList &problems)
        : m_folder(folder)
        , m_own(own)
        , m_problems(problems)
    { }

    QString path(const QString &name) const { return QDir(m_folder).filePath(name); }
    bool written(const QString &name) const { return m_own(name); }

    std::optional<QByteArray> bytes(const QString &name) const
    {
        if (!written(name))
            return std::nullopt;
        const Bytes read = read_bytes(path(name));
        if (!read.error.isEmpty()) {
            problem(name, read.error);
            return std::nullopt;
        }
        return read.bytes;
    }

    void problem(const QString &name, const QString &error) const
    {
        m_problems << name + u'：' + error;
    }

private:
    QString m_folder;
    const std::function<bool(const QString &)> &m_own;
    QStringList &m_problems;
};

// The whole frames of the optimisation log. A stopped run may have left its last frame
// half-written; the frames before it still show the path.
QList<XyzFrame> read_path(const RunFolder &folder)
{
    const std::optional<QByteArray> bytes = folder.bytes(path_file);
    if (!bytes)
        return {};
    TrajectoryStream stream;
    QList<XyzFrame> frames = stream.feed(*bytes);
    const XyzRead rest = stream.finish();
    if (!rest.error.isEmpty())
        folder.problem(path_file, rest.error);
    return frames + rest.frames;
}

} // namespace

QStringList run_result_files()
{
    return {optimised_file, path_file, vibspectrum_file, g98_file, displaced_file};
}

RunResults read_run_results(const QString &folder, const RunFiles &written)
{
    return read_run_results(
        folder, [&written](const QString &name) { return written.written(name); });
}

RunResults read_run_results(
    const QString &folder_path, const std::function<bool(const QString &name)> &own)
{
    RunResults results;
    const RunFolder folder(folder_path, own, results.problems);

    if (const std::optional<QByteArray> bytes = folder.bytes(optimised_file)) {
        const XyzRead read = read_xyz(*bytes);
        if (read.error.isEmpty())
            results.optimised = read.frames.first().molecule;
        else
            folder.problem(optimised_file, read.error);
    }
    results.optimisation_path = read_path(folder);

    if (const std::optional<QByteArray> bytes = folder.bytes(vibspectrum_file)) {
        const VibspectrumRead rows = read_vibspectrum(*bytes);
        if (!rows.error.isEmpty())
            folder.problem(vibspectrum_file, rows.error);
        G98Read g98;
        if (const std::optional<QByteArray> g98_bytes = folder.bytes(g98_file)) {
            g98 = read_g98(*g98_bytes);
            if (!g98.error.isEmpty())
                folder.problem(g98_file, g98.error);
        }
        results.modes = normal_modes(rows.rows, g98.modes);
        results.vibrating = g98.molecule;
    }

    if (folder.written(displaced_file))
        results.displaced_structure = folder.path(displaced_file);
    return results;
}

StructureRead read_structure(const QString &xyz_path)
{
    const Bytes bytes = read_bytes(xyz_path);
    if (!bytes.error.isEmpty())
        return {std::nullopt, bytes.error};
    const XyzRead read = read_xyz(bytes.bytes);
    if (!read.error.isEmpty())
        return {std::nullopt, read.error};
    return {read.frames.first().molecule, {}};
}
