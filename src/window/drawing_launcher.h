#pragma once

#include "drawing/program_folders.h"

#include <QDateTime>
#include <QPushButton>
#include <functional>

class DrawingBridge;
class Dialogs;

// The button "绘制分子": starts the drawing server once, opens the page in the browser, and
// watches the `molecules` folder until a freshly drawn molecule arrives.
class DrawingLauncher final : public QPushButton
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // `molecules` is the folder the server writes to; `clock` gives the current time.
    DrawingLauncher(DrawingBridge &bridge, Dialogs &dialogs, ProgramFolders folders,
        QString molecules, Clock clock, QWidget *parent = nullptr);

    void launch();

signals:
    // A molecule exported from the page after the press.
    void drawn(const QString &xyz_path);
    void message(const QString &text);

private:
    void look();

    DrawingBridge &m_bridge;
    Dialogs &m_dialogs;
    const ProgramFolders m_folders;
    const QString m_molecules;
    const Clock m_clock;
    bool m_server_started = false;
    bool m_watching = false;
};
