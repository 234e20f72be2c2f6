#pragma once

#include "history/history_store.h"
#include "support/scripted_dialogs.h"
#include "support/settings_folder.h"
#include "window/drawing_bridge.h"
#include "window/input_chooser.h"
#include "window/output_pane.h"
#include "window/run_bar.h"
#include "window/velquin.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// How long a window test waits for the real xtb; the test function's time-out ends a hung run
// first.
inline constexpr int xtb_timeout_ms = 300000;

// Records what the draw button asked for instead of starting a server and a browser.
struct RecordingBridge final : DrawingBridge
{
    std::optional<QString> start_server(const ProgramFolders &folders) override
    {
        servers << folders;
        return failure;
    }
    void open_page() override { ++pages; }

    QList<ProgramFolders> servers;
    int pages = 0;
    std::optional<QString> failure; // why the server cannot listen, when it cannot
};

// A main window on a temporary executable folder, user data folder and settings folder, with
// scripted dialogs and a clock that tests can move.
struct WindowFixture
{
    // `settings_path` and `data_path`: the settings folder and the user data folder (which holds
    // the history) of a window closed before, or of another window, to share them.
    // `login_pauses`: how long cluster runs wait for a login node that does not answer.
    explicit WindowFixture(const QString &settings_path = {}, const QString &data_path = {},
        LoginRetries::Pauses login_pauses = LoginRetries::standard_pauses())
        : user_data_path(data_path.isEmpty() ? user_data.path() : data_path)
    {
        use_settings_folder(settings_path.isEmpty() ? settings_folder.path() : settings_path);
        velquin = std::make_unique<Velquin>(
            &root, dialogs, bridge, folders(),
            [this] { return QDateTime::currentDateTimeUtc().addMSecs(clock_offset_ms); },
            std::move(login_pauses));
        if (velquin->ready())
            dialogs.pane = [this] { return pane(); };
    }

    template <typename T> T *widget(const char *name)
    {
        auto *found = root.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no widget named %s", name);
        return found;
    }

    InputChooser &input() { return velquin->input(); }
    OutputPane *output() { return widget<OutputPane>("output_frame"); }
    // The user writes the task, as a pick from its list.
    void write_task(const QString &task)
    {
        QComboBox *box = combo("task_combo");
        box->setCurrentText(task);
        emit box->activated(box->currentIndex());
    }
    // What the run bar sends when the user asks to stop, whatever the button shows.
    void press_stop() { emit widget<RunBar>("run_bar")->stop_pressed(); }
    void save_log() { widget<QPushButton>("save_button")->click(); }

    ProgramFolders folders() const { return {folder.path(), user_data_path}; }
    QString pane() { return widget<QPlainTextEdit>("output_text")->toPlainText(); }
    QString status() { return widget<QLabel>("status_label")->text(); }
    QComboBox *combo(const char *name) { return widget<QComboBox>(name); }

    QTemporaryDir folder;
    QTemporaryDir user_data;
    QTemporaryDir settings_folder;
    QString user_data_path; // the one in use
    // The window's history, as another window sees it.
    QString history() const { return history_file(folders()); }
    ScriptedDialogs dialogs;
    RecordingBridge bridge;
    qint64 clock_offset_ms = 0;
    QWidget root;
    std::unique_ptr<Velquin> velquin;
};
