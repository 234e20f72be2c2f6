/*
 * Maps a RunRecord to the columns of a database row and back by way of one table of columns. Its
 * entries pair a name with a getter and a setter, and names, values and row reading all walk the
 * table in its order, so they agree by position. Overloads of value_of() and read() choose the
 * stored form by the field's C++ type, with helpers for outcomes, texts, lists and times. The two
 * structures, the pane's text and the file list have no column here, so a record read from a row
 * has them empty.
 */
#include "history/run_rows.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A key's position is the number of its RunOutcome, so the list must follow the enum's order:
// queued is at index 7, as is RunOutcome::Queued. The keys themselves are stored, so a changed
// spelling would make rows already written read as Failed.
const QStringList outcome_keys{u"running"_s, u"completed"_s, u"not_converged"_s, u"failed"_s,
    u"stopped"_s, u"interrupted"_s, u"submitted"_s, u"queued"_s, u"fetched"_s, u"out_of_reach"_s};

QVariant value_of(const QString &text)
{
    return stored_text(text);
}
// Kept as 0 or 1; read() takes any other number than 0 as true.
QVariant value_of(bool value)
{
    return int(value);
}
QVariant value_of(int value)
{
    return value;
}
QVariant value_of(qint64 value)
{
    return value;
}
QVariant value_of(double value)
{
    return value;
}
QVariant value_of(const QDateTime &time)
{
    return time_value(time);
}
QVariant value_of(const QStringList &texts)
{
    return text_list(texts);
}
QVariant value_of(RunOutcome outcome)
{
    return outcome_key(outcome);
}
// An absent value becomes a null that still carries the type T. The template stands below the
// plain overloads because, for a built-in type such as double, the call inside it finds only
// overloads declared earlier.
template <typename T> QVariant value_of(const std::optional<T> &value)
{
    return value ? value_of(*value) : QVariant(QMetaType::fromType<T>());
}

void read(const QVariant &value, QString &text)
{
    text = value.toString();
}
void read(const QVariant &value, bool &flag)
{
    flag = value.toInt() != 0;
}
void read(const QVariant &value, int &number)
{
    number = value.toInt();
}
void read(const QVariant &value, qint64 &number)
{
    number = value.toLongLong();
}
void read(const QVariant &value, double &number)
{
    number = value.toDouble();
}
void read(const QVariant &value, QDateTime &time)
{
    time = time_of(value);
}
void read(const QVariant &value, QStringList &texts)
{
    texts = texts_of(value.toString());
}
// A newer program's outcome that this one does not know reads as a failure.
void read(const QVariant &value, RunOutcome &outcome)
{
    // The position found is cast straight to the enum: out_of_reach is at 9 and so becomes
    // OutOfReach.
    const qsizetype index = outcome_keys.indexOf(value.toString());
    outcome = index < 0 ? RunOutcome::Failed : RunOutcome(index);
}
template <typename T> void read(const QVariant &value, std::optional<T> &field)
{
    field.reset();
    // NULL leaves the field absent rather than 0 or false. Otherwise emplace() creates the value,
    // and the overload for its type fills it through the reference.
    if (!value.isNull())
        read(value, field.emplace());
}

// One column of the row: its name, with the functions that take its value from a record and put it
// back.
struct Column
{
    QString name;
    std::function<QVariant(const RunRecord &)> get;
    std::function<void(RunRecord &, const QVariant &)> set;
};

// A column holding the field that `field` picks from a record.
template <typename Field> Column column(const QString &name, Field field)
{
    // One picker serves both ways: given the const record it yields a const reference, given the
    // writable one a reference that read() can fill. It therefore has to return auto &, not a
    // copy. It is captured by value because the two functions outlive this call.
    return {name, [field](const RunRecord &run) { return value_of(field(run)); },
        [field](RunRecord &run, const QVariant &value) { read(value, field(run)); }};
}

const QList<Column> &columns()
{
    // Built on first use and then kept. The order of the entries fixes the order of names and
    // values alike, and a field of a new type needs its own value_of() and read() overloads before
    // it can stand here.
    static const QList<Column> all{
        column(
            u"started"_s, [](auto &r) -> auto & { return r.started; }),
        column(
            u"ended"_s, [](auto &r) -> auto & { return r.ended; }),
        column(
            u"outcome"_s, [](auto &r) -> auto & { return r.outcome; }),
        column(
            u"verdict"_s, [](auto &r) -> auto & { return r.verdict_text; }),
        column(
            u"exit_status"_s, [](auto &r) -> auto & { return r.exit_status; }),
        column(
            u"input_file"_s, [](auto &r) -> auto & { return r.request.input_file; }),
        // The file's name alone, which the list's filter matches.
        {u"input_name"_s,
            [](const RunRecord &run) {
                // Derived from input_file: /data/water.xyz gives water.xyz. The setter does
                // nothing, since input_file already brings back the whole path.
                return value_of(QFileInfo(run.request.input_file).fileName());
            },
            [](RunRecord &, const QVariant &) {}},
        column(
            u"formula"_s, [](auto &r) -> auto & { return r.formula; }),
        column(
            u"atom_count"_s, [](auto &r) -> auto & { return r.atom_count; }),
        column(
            u"method"_s, [](auto &r) -> auto & { return r.request.method; }),
        column(
            u"task"_s, [](auto &r) -> auto & { return r.request.task; }),
        column(
            u"charge"_s, [](auto &r) -> auto & { return r.request.charge; }),
        column(
            u"multiplicity"_s, [](auto &r) -> auto & { return r.request.multiplicity; }),
        column(
            u"solvent"_s, [](auto &r) -> auto & { return r.request.solvent; }),
        column(
            u"convergence"_s, [](auto &r) -> auto & { return r.request.convergence; }),
        column(
            u"molden"_s, [](auto &r) -> auto & { return r.request.molden; }),
        column(
            u"export_format"_s, [](auto &r) -> auto & { return r.request.export_format; }),
        column(
            u"extra_arguments"_s, [](auto &r) -> auto & { return r.request.extra_arguments; }),
        column(
            u"md_text"_s, [](auto &r) -> auto & { return r.request.md_text; }),
        column(
            u"cluster_profile"_s, [](auto &r) -> auto & { return r.request.cluster_profile; }),
        column(
            u"command"_s, [](auto &r) -> auto & { return r.request.command; }),
        column(
            u"job_id"_s, [](auto &r) -> auto & { return r.request.job_id; }),
        column(
            u"total_energy"_s, [](auto &r) -> auto & { return r.figures.total_energy; }),
        column(
            u"gradient_norm"_s, [](auto &r) -> auto & { return r.figures.gradient_norm; }),
        column(
            u"homo_lumo_gap"_s, [](auto &r) -> auto & { return r.figures.homo_lumo_gap; }),
        column(
            u"optimisation_converged"_s,
            [](auto &r) -> auto & { return r.figures.optimisation_converged; }),
        column(
            u"optimisation_cycles"_s,
            [](auto &r) -> auto & { return r.figures.optimisation_cycles; }),
        column(
            u"zero_point_energy"_s, [](auto &r) -> auto & { return r.figures.zero_point_energy; }),
        column(
            u"enthalpy"_s, [](auto &r) -> auto & { return r.figures.enthalpy; }),
        column(
            u"free_energy"_s, [](auto &r) -> auto & { return r.figures.free_energy; }),
        column(
            u"imaginary_count"_s, [](auto &r) -> auto & { return r.figures.imaginary_count; }),
        column(
            u"lowest_wavenumber"_s, [](auto &r) -> auto & { return r.figures.lowest_wavenumber; }),
        column(
            u"md_mean_temperature"_s,
            [](auto &r) -> auto & { return r.figures.md_mean_temperature; }),
        column(
            u"md_target_temperature"_s,
            [](auto &r) -> auto & { return r.figures.md_target_temperature; }),
        column(
            u"md_simulated_ps"_s, [](auto &r) -> auto & { return r.figures.md_simulated_ps; }),
        column(
            u"md_planned_ps"_s, [](auto &r) -> auto & { return r.figures.md_planned_ps; }),
        column(
            u"wall_seconds"_s, [](auto &r) -> auto & { return r.figures.wall_seconds; }),
        column(
            u"run_folder"_s, [](auto &r) -> auto & { return r.run_folder; }),
        column(
            u"batch_id"_s, [](auto &r) -> auto & { return r.batch_id; }),
    };
    return all;
}

} // namespace

const QStringList &run_columns()
{
    static const QStringList names = [] {
        QStringList all;
        for (const Column &column : columns())
            all << column.name;
        return all;
    }();
    return names;
}

// Gives one value for each name in run_columns(), in the same order, so the two lists can be
// paired by index.
QVariantList run_values(const RunRecord &run)
{
    QVariantList values;
    for (const Column &column : columns())
        values << column.get(run);
    return values;
}

// Here `first` is the position of the first run column in the row. With one other column selected
// ahead of them it is 1, so started is read at 1 and ended at 2. The query must select the columns
// without gaps in the order of run_columns(), and must stand on a row.
RunRecord run_from_row(const QSqlQuery &row, int first)
{
    RunRecord run;
    for (int i = 0; i < columns().size(); ++i)
        columns()[i].set(run, row.value(first + i));
    return run;
}

QString outcome_key(RunOutcome outcome)
{
    // A number beyond the list gives an empty text instead of reading past its end.
    return outcome_keys.value(int(outcome));
}

QString stored_text(const QString &text)
{
    // Qt binds a null QString as SQL NULL, so an empty text takes its place; null and empty texts
    // are thus stored alike.
    return text.isNull() ? u""_s : text;
}

QString text_list(const QStringList &texts)
{
    // JSON keeps the borders between entries whatever they contain, so an argument with spaces or
    // quotes comes back as one entry.
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

QStringList texts_of(const QString &list)
{
    QStringList texts;
    // Text that is not a JSON array gives an empty list. An entry that is not a string becomes an
    // empty text, so the others keep their places.
    for (const QJsonValue &text : QJsonDocument::fromJson(list.toUtf8()).array())
        texts << text.toString();
    return texts;
}

QVariant time_value(const QDateTime &time)
{
    // Counted in milliseconds since the start of 1970 in UTC, so one second after it is 1000 and
    // subtracting two stored times gives a duration in milliseconds. An invalid time becomes a
    // null integer, not 0, which would be a real date.
    return time.isValid() ? QVariant(time.toMSecsSinceEpoch())
                          : QVariant(QMetaType::fromType<qint64>());
}

QDateTime time_of(const QVariant &value)
{
    // The instant comes back to the millisecond, but in UTC: the time zone it was given in is not
    // kept.
    return value.isNull() ? QDateTime()
                          : QDateTime::fromMSecsSinceEpoch(value.toLongLong(), QTimeZone::utc());
}
