// The cluster profiles and followed cluster jobs of the history store.
#include "history/history_store.h"
#include "history/profile_text.h"
#include "history/run_rows.h"
#include "history/statements.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// A row of this name in store_events marks the takeover as done. take_over_settings both looks it
// up and inserts it, so with another spelling the next start would take the settings entries over
// a second time.
const QString settings_taken_over = u"settings_taken_over"_s;

bool profile_exists(Statements &sql, const QString &name)
{
    // A row found gives 1, which is not null, so a null answer stands for no such name.
    return !sql.single(u"SELECT 1 FROM cluster_profiles WHERE name = ?"_s, {name}).isNull();
}

// Adds the job unless one of its folder is there; gives whether it was added.
bool insert_job(Statements &sql, const FollowedJob &job, std::optional<qint64> run_id)
{
    // job_folder is UNIQUE, so OR IGNORE skips a second job of the same folder without an error
    // and leaves the stored row as it was. It does not cover foreign keys: a run_id that names no
    // run still fails. Without a run a typed NULL is bound, and link_followed_job can fill it in
    // later.
    const QSqlQuery &insert
        = sql.run(u"INSERT OR IGNORE INTO followed_jobs"
                  " (job_folder, job_id, input_folder, uploaded, profile, run_id, stop_requested)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {job.job_folder, stored_text(job.job_id), stored_text(job.input_folder),
                text_list(job.uploaded), profile_text(job.profile),
                run_id ? QVariant(*run_id) : QVariant(QMetaType::fromType<qint64>()),
                int(job.stop_requested)});
    // An ignored insert affects 0 rows, an added one 1. The count tells this only when the
    // statement itself ran, hence the check of ok() first.
    return sql.ok() && insert.numRowsAffected() > 0;
}

// The name is stored twice over: lookups go by the name column, while profiles() reads only the
// profile text. Both are therefore written from the same profile, here and in update_profile.
bool insert_profile(Statements &sql, const ClusterProfile &profile)
{
    const QSqlQuery &insert
        = sql.run(u"INSERT OR IGNORE INTO cluster_profiles (name, profile) VALUES (?, ?)"_s,
            {profile.name, profile_text(profile)});
    return sql.ok() && insert.numRowsAffected() > 0;
}

} // namespace

StoreAnswer<QList<ClusterProfile>> HistoryStore::profiles() const
{
    StoreAnswer<QList<ClusterProfile>> answer;
    // An unavailable store refuses before the lambda runs, so the list stays empty and only the
    // error tells that from a store without profiles.
    answer.error = read([&](Statements &sql) {
        // The id gives the order of adding. update_profile leaves it alone, so an edited or
        // renamed profile keeps its place in the list.
        QSqlQuery &rows = sql.run(u"SELECT profile FROM cluster_profiles ORDER BY id"_s);
        while (rows.next())
            answer.value << profile_of(rows.value(0).toString());
    });
    return answer;
}

StoreError HistoryStore::add_profile(const ClusterProfile &profile)
{
    return write([&](Statements &sql) {
        // To SQLite an ignored duplicate is no error, so it is turned into Exists here.
        if (!insert_profile(sql, profile))
            sql.fail(store_error(StoreError::Kind::Exists));
    });
}

StoreError HistoryStore::update_profile(const QString &name, const ClusterProfile &profile)
{
    return write([&](Statements &sql) {
        // Only a rename is checked, since a profile saved under its own name would find its own
        // row. Renaming "a" to "b" while "b" is there answers Exists, rather than a bare SQL error
        // from the UNIQUE column.
        if (profile.name != name && profile_exists(sql, profile.name)) {
            sql.fail(store_error(StoreError::Kind::Exists));
            return;
        }
        // An UPDATE that matches no row succeeds in SQLite, so the row count has to be checked.
        // HistoryProfileStore::put looks for NotFound to add the profile anew.
        sql.expect_rows(
            sql.run(u"UPDATE cluster_profiles SET name = ?, profile = ? WHERE name = ?"_s,
                {profile.name, profile_text(profile), name}));
    });
}

StoreError HistoryStore::remove_profile(const QString &name)
{
    return write([&](Statements &sql) {
        sql.expect_rows(sql.run(u"DELETE FROM cluster_profiles WHERE name = ?"_s, {name}));
    });
}

StoreAnswer<QList<StoredJob>> HistoryStore::followed_jobs() const
{
    StoreAnswer<QList<StoredJob>> answer;
    answer.error = read([&](Statements &sql) {
        // The values below are read by position, so a change in the order of these columns must be
        // made in both places.
        QSqlQuery &rows = sql.run(u"SELECT job_folder, job_id, input_folder, uploaded, profile,"
                                  " run_id, stop_requested FROM followed_jobs ORDER BY id"_s);
        while (rows.next()) {
            StoredJob stored;
            stored.job.job_folder = rows.value(0).toString();
            stored.job.job_id = rows.value(1).toString();
            stored.job.input_folder = rows.value(2).toString();
            stored.job.uploaded = texts_of(rows.value(3).toString());
            stored.job.profile = profile_of(rows.value(4).toString());
            // toLongLong would turn NULL into 0, a run id like any other. The column is NULL for a
            // job not yet linked, and again once its run is deleted (ON DELETE SET NULL).
            if (!rows.value(5).isNull())
                stored.run_id = rows.value(5).toLongLong();
            stored.job.stop_requested = rows.value(6).toBool();
            answer.value << stored;
        }
    });
    return answer;
}

StoreError HistoryStore::add_followed_job(const FollowedJob &job, std::optional<qint64> run_id)
{
    return write([&](Statements &sql) {
        // HistoryFollowedJobStore::add relies on Exists to know that it should fill in the id of
        // the job already there.
        if (!insert_job(sql, job, run_id))
            sql.fail(store_error(StoreError::Kind::Exists));
    });
}

StoreError HistoryStore::complete_followed_job(const QString &job_folder, const QString &job_id)
{
    return write([&](Statements &sql) {
        // Only the id changes: a stop requested or a run linked before the id was known is kept.
        sql.expect_rows(sql.run(u"UPDATE followed_jobs SET job_id = ? WHERE job_folder = ?"_s,
            {stored_text(job_id), job_folder}));
    });
}

StoreError HistoryStore::request_job_stop(const QString &job_folder)
{
    return write([&](Statements &sql) {
        // Asking twice does no harm: SQLite counts a matched row as changed even when it already
        // holds 1. The row stays until remove_followed_job.
        sql.expect_rows(sql.run(
            u"UPDATE followed_jobs SET stop_requested = 1 WHERE job_folder = ?"_s, {job_folder}));
    });
}

StoreError HistoryStore::link_followed_job(const QString &job_folder, qint64 run_id)
{
    return write([&](Statements &sql) {
        // The run has to be in runs already, or the foreign key refuses the change.
        sql.expect_rows(sql.run(
            u"UPDATE followed_jobs SET run_id = ? WHERE job_folder = ?"_s, {run_id, job_folder}));
    });
}

StoreError HistoryStore::remove_followed_job(const QString &job_folder)
{
    return write([&](Statements &sql) {
        // The reference goes from the job to its run, so the run itself stays in the history.
        sql.expect_rows(sql.run(u"DELETE FROM followed_jobs WHERE job_folder = ?"_s, {job_folder}));
    });
}

StoreAnswer<SettingsTakeover> HistoryStore::take_over_settings(QSettings &settings)
{
    StoreAnswer<SettingsTakeover> answer;
    SettingsTakeover &takeover = answer.value;
    // The lookup, the entries and the mark share one write transaction: a failure keeps none of
    // them, and a later start tries again.
    answer.error = write([&](Statements &sql) {
        // Several windows may start at once: the first to hold the lock takes the entries over.
        takeover.earlier
            = !sql.single(u"SELECT 1 FROM store_events WHERE name = ?"_s, {settings_taken_over})
                   .isNull();
        // A failed lookup also gives null and would pass for "not taken over yet", so ok() is
        // checked as well.
        if (!sql.ok() || takeover.earlier)
            return;
        // Each insert adds 1 or 0 to the count: of three profiles, one with a name already stored,
        // 2 are counted and the stored one is kept.
        for (const ClusterProfile &profile : load_cluster_profiles(settings))
            takeover.profiles += insert_profile(sql, profile);
        for (const FollowedJob &job : load_followed_jobs(settings))
            takeover.jobs += insert_job(sql, job, std::nullopt);
        // The mark is written even when the settings held no entries, so later windows stop at the
        // lookup.
        sql.run(u"INSERT INTO store_events (name, at) VALUES (?, ?)"_s,
            {settings_taken_over, QDateTime::currentMSecsSinceEpoch()});
    });
    // The counts grew before the commit, so after a failure they would tell of entries that were
    // not kept.
    if (answer.error)
        answer.value = {};
    return answer;
}
