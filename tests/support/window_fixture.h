#pragma once

#include "support/scripted_dialogs.h"
#include "window/velquin.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// A main window on a temporary executable folder, with scripted dialogs.
struct WindowFixture
{
    WindowFixture()
    {
        velquin = std::make_unique<Velquin>(&root, dialogs, folder.path());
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
    QWidget root;
    std::unique_ptr<Velquin> velquin;
};
