#pragma once

#include "drawing/program_folders.h"
#include "window/language.h"

#include <optional>

// What the draw button asks of the world outside the window: the drawing server and the
// browser. Tests replace it so that no server binds the fixed port and no browser opens.
class DrawingBridge
{
public:
    virtual ~DrawingBridge() = default;
    // Starts the drawing server on a background thread that does not keep the program alive;
    // why it cannot listen when it cannot (its port taken, say).
    virtual std::optional<QString> start_server(const ProgramFolders &folders) = 0;
    // Asks the desktop to open the drawing page; the outcome is not reported.
    virtual void open_page() = 0;
};

// The drawing page's address; the page shows its words in `language`.
QString drawing_page_address(Language language);

// The real server on 127.0.0.1:5000 and the user's default browser.
class DesktopDrawingBridge final : public DrawingBridge
{
public:
    explicit DesktopDrawingBridge(Language language)
        : m_language(language)
    { }
    std::optional<QString> start_server(const ProgramFolders &folders) override;
    void open_page() override;

private:
    Language m_language;
};
