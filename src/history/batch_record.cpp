/*
 * Turns a batch's run settings and its molecules' states into text and back. Settings pass through
 * a compact JSON object whose keys are spelled out in both the writer and the reader, so a new
 * field must be added to both to survive. States pass through one table that is searched in either
 * direction.
 */
#include "history/batch_record.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QString settings_text(const RunRequest &settings)
{
    const QJsonObject object{{u"method"_s, settings.method}, {u"task"_s, settings.task},
        {u"charge"_s, settings.charge}, {u"multiplicity"_s, settings.multiplicity},
        {u"solvent"_s, settings.solvent}, {u"convergence"_s, settings.convergence},
        {u"molden"_s, settings.molden}, {u"export_format"_s, settings.export_format},
        {u"extra_arguments"_s, settings.extra_arguments}, {u"md_text"_s, settings.md_text},
        {u"place"_s, settings.place}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

RunRequest settings_of(const QString &text)
{
    // Text that is not a JSON object gives an empty object here, not an error.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    RunRequest settings;
    const auto take = [&object](const QString &key, QString &field) {
        // A missing key leaves the field's default from RunRequest, while a key whose value is not
        // a string sets the field to empty.
        if (object.contains(key))
            field = object.value(key).toString();
    };
    take(u"method"_s, settings.method);
    take(u"task"_s, settings.task);
    take(u"charge"_s, settings.charge);
    take(u"multiplicity"_s, settings.multiplicity);
    take(u"solvent"_s, settings.solvent);
    take(u"convergence"_s, settings.convergence);
    // Unlike the text fields, a missing key gives false here, whatever the default is.
    settings.molden = object.value(u"molden"_s).toBool();
    take(u"export_format"_s, settings.export_format);
    take(u"extra_arguments"_s, settings.extra_arguments);
    take(u"md_text"_s, settings.md_text);
    take(u"place"_s, settings.place);
    return settings;
}

namespace {

const QList<std::pair<BatchEntry::State, QString>> &state_keys()
{
    using State = BatchEntry::State;
    // These keys end up in stored rows. Renaming one makes rows already written with the old key
    // read back as Waiting.
    static const QList<std::pair<State, QString>> keys{{State::Waiting, u"waiting"_s},
        {State::Running, u"running"_s}, {State::Done, u"done"_s},
        {State::NotConverged, u"not_converged"_s}, {State::Failed, u"failed"_s},
        {State::Refused, u"refused"_s}, {State::Stopped, u"stopped"_s}};
    return keys;
}

} // namespace

QString state_key(BatchEntry::State state)
{
    for (const auto &[known, key] : state_keys()) {
        if (known == state)
            return key;
    }
    return {};
}

BatchEntry::State state_of_key(const QString &key)
{
    for (const auto &[state, known] : state_keys()) {
        if (known == key)
            return state;
    }
    // A state a later version wrote: run it again.
    return BatchEntry::State::Waiting;
}
