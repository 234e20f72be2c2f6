/*
 * Builds the WHERE and ORDER BY parts of a query on runs from the filter and the chosen order.
 * Column names and directions are fixed text written into the SQL, while the user's filter travels
 * only as bound values, one for each placeholder.
 */
#include "history/run_list.h"

using namespace Qt::StringLiterals;

namespace {

QString order_keys(RunOrder order)
{
    switch (order) {
    case RunOrder::Started:
        return u"started"_s;
    case RunOrder::Molecule:
        return u"input_name COLLATE NOCASE, formula"_s;
    case RunOrder::Method:
        return u"method"_s;
    case RunOrder::Task:
        return u"task"_s;
    case RunOrder::Solvent:
        return u"solvent"_s;
    case RunOrder::Verdict:
        return u"verdict"_s;
    case RunOrder::Energy:
        return u"total_energy"_s;
    case RunOrder::Duration:
        return u"ended - started"_s;
    case RunOrder::Location:
        return u"cluster_profile, job_id"_s;
    }
    return u"started"_s;
}

// LIKE's own signs in the user's text stand for themselves.
QString like_pattern(const QString &text)
{
    QString escaped = text;
    // The backslash is doubled first, or the ones put before % and _ would be doubled too. The
    // text 5%_a ends up as %5\%\_a%.
    escaped.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + escaped + u'%';
}

} // namespace

RunSelection run_selection(const RunListQuery &query)
{
    RunSelection selection;
    const QString filter = query.filter.trimmed();
    if (!filter.isEmpty()) {
        const QStringList searched{
            u"input_name"_s, u"formula"_s, u"method"_s, u"task"_s, u"verdict"_s};
        QStringList tests;
        for (const QString &column : searched) {
            tests << column + u" LIKE ? ESCAPE '\\'"_s;
            selection.values << like_pattern(filter);
        }
        // The tests are joined by OR without parentheses, so a further AND condition would need
        // them around the whole group.
        selection.where = u" WHERE "_s + tests.join(u" OR "_s);
    }
    const QString direction = query.order == Qt::AscendingOrder ? u" ASC"_s : u" DESC"_s;
    // Split because SQL applies DESC only to the term it follows. Molecule descending gives
    // input_name COLLATE NOCASE DESC, formula DESC, id DESC.
    QStringList keys = order_keys(query.order_by).split(u", "_s);
    // Runs with equal keys in the order they were recorded, turned with the list.
    keys << u"id"_s;
    for (QString &key : keys)
        key += direction;
    selection.order = u" ORDER BY "_s + keys.join(u", "_s);
    return selection;
}
