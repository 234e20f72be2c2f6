#pragma once

#include "support/scripted_dialogs.h"
#include "window/drawing_bridge.h"
#include "window/velquin.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// Records what the draw button asked for instead of starting a server and a browser.
struct RecordingBridge final : DrawingBridge
{
    void start_server(const QString &executable_dir) override { servers << executable_dir; }
    void open_page() override { ++pages; }

    QStringList servers;
    int pages = 0;
};

// A main window on a temporary executable folder, with scripted dialogs and a clock that tests
// can move.
struct WindowFixture
{
    WindowFixture()
    {
        velquin = std::make_unique<Velquin>(&root, dialogs, bridge, folder.path(),
            [this] { return QDateTime::currentDateTimeUtc().addMSecs(clock_offset_ms); });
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

    QString pane() { return widget<QPlainTextEdit>("output_text")->toPlainText(); }
    QString status() { return widget<QLabel>("status_label")->text(); }
    QComboBox *combo(const char *name) { return widget<QComboBox>(name); }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    RecordingBridge bridge;
    qint64 clock_offset_ms = 0;
    QWidget root;
    std::unique_ptr<Velquin> velquin;
};
