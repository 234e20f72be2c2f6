#pragma once

#include "drawing/program_folders.h"

#include <QPushButton>

class DrawingBridge;
class Dialogs;

// The button "绘制分子": starts the drawing server once and opens the page in the browser.
class DrawingLauncher final : public QPushButton
{
    Q_OBJECT

public:
    DrawingLauncher(
        DrawingBridge &bridge, Dialogs &dialogs, ProgramFolders folders, QWidget *parent = nullptr);

    void launch();

signals:
    // The page has been opened: its exports are to be watched for.
    void page_opened();
    void message(const QString &text);

private:
    DrawingBridge &m_bridge;
    Dialogs &m_dialogs;
    const ProgramFolders m_folders;
    bool m_server_started = false;
};
