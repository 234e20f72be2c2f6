#pragma once

#include "window/dialogs.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <functional>

// Dialogs for tests: records every box, answers each file dialog from a script, and fails the
// test on a file dialog nobody expected.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown
    {
        Box kind;
        QString title;
        QString text;
        QString pane_at_that_moment;
    };
    struct FileRequest
    {
        QString title;
        QStringList filters;
        QString default_suffix;
    };

    void show_box(Box kind, const QString &title, const QString &text) override
    {
        boxes.append({kind, title, text, pane ? pane() : QString()});
    }

    bool confirm(const QString &title, const QString &text, const QString &action) override
    {
        confirmations.append({title, text, action});
        if (confirm_answers.isEmpty()) {
            QTest::qFail(
                "a confirmation was asked that the test did not expect", __FILE__, __LINE__);
            return false;
        }
        return confirm_answers.takeFirst();
    }

    // Several files in one answer are separated by line breaks.
    QStringList open_files(const QString &title, const QStringList &filters) override
    {
        return answer({title, filters, {}}).split(u'\n', Qt::SkipEmptyParts);
    }

    QString save_file(
        const QString &title, const QStringList &filters, const QString &default_suffix) override
    {
        return answer({title, filters, default_suffix});
    }

    std::optional<qsizetype> choose(
        const QString &title, const QString &label, const QStringList &entries) override
    {
        choices.append({title, label, entries});
        if (choice_answers.isEmpty()) {
            QTest::qFail("a choice was asked that the test did not expect", __FILE__, __LINE__);
            return std::nullopt;
        }
        return choice_answers.takeFirst();
    }

    std::optional<ClusterProfile> edit_cluster_profile(
        const ClusterProfile &profile, const QStringList &taken_names) override
    {
        profile_requests.append({profile, taken_names});
        if (profile_answers.isEmpty()) {
            QTest::qFail(
                "a profile dialog opened that the test did not expect", __FILE__, __LINE__);
            return std::nullopt;
        }
        return profile_answers.takeFirst();
    }

    std::optional<ConformerPlan> plan_conformer_search(const ConformerPlan &plan) override
    {
        plan_requests.append(plan);
        if (plan_answers.isEmpty()) {
            QTest::qFail("a conformer search dialog opened that the test did not expect", __FILE__,
                __LINE__);
            return std::nullopt;
        }
        return plan_answers.takeFirst();
    }

    QList<Shown> boxes;
    struct Confirmation
    {
        QString title;
        QString text;
        QString action;
    };
    QList<Confirmation> confirmations;
    QList<bool> confirm_answers; // taken in order
    struct Choice
    {
        QString title;
        QString label;
        QStringList entries;
    };
    QList<Choice> choices;
    QList<std::optional<qsizetype>> choice_answers; // taken in order; nothing is a cancel
    QList<FileRequest> file_requests;
    QStringList file_answers; // taken in order; an empty answer is a cancel
    std::function<QString()> pane; // what the output pane shows, recorded with each box
    struct ProfileRequest
    {
        ClusterProfile shown;
        QStringList taken_names;
    };
    QList<ProfileRequest> profile_requests;
    // Taken in order; nothing is a cancel.
    QList<std::optional<ClusterProfile>> profile_answers;
    QList<ConformerPlan> plan_requests;
    // Taken in order; nothing is a cancel.
    QList<std::optional<ConformerPlan>> plan_answers;

private:
    QString answer(const FileRequest &request)
    {
        file_requests.append(request);
        if (file_answers.isEmpty()) {
            QTest::qFail("a file dialog opened that the test did not expect", __FILE__, __LINE__);
            return {};
        }
        return file_answers.takeFirst();
    }
};
