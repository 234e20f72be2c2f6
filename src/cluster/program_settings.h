#pragma once

#include <QSettings>

// What Velquin keeps between runs (cluster profiles, followed jobs): one INI file in the user's
// configuration folder, named after the application, e.g. ~/.config/velquin/velquin.ini. The
// names are given here because the program sets no organisation name (it would move the data
// folder), and without one Qt's default settings fall back to "Unknown Organization".
class ProgramSettings final : public QSettings
{
    Q_OBJECT

public:
    ProgramSettings();
};
