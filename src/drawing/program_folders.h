#pragma once

#include <QString>

// The folders Velquin's programs work from. The window hands its own to the drawing server it
// starts, and both compute the `molecules` folder from them with the same function.
struct ProgramFolders
{
    QString executable_dir; // the folder that holds the running program
    QString user_data_dir; // the user's own data folder for Velquin; empty when there is none

    bool operator==(const ProgramFolders &) const = default;
};

// Gives the running application Velquin's name, which its user data folder is named after.
// Both programs call it first, so the window and the stand-alone server share that folder.
void name_application();

// The running program's folders; call name_application() first.
ProgramFolders running_program_folders();

// The folder of drawn molecules, with any missing parents created.
struct MoleculesFolder
{
    QString path; // the folder in use; when none could be had, the last one tried
    bool ready = false; // the folder exists and takes new files
};

// `molecules` beside the executable when the program runs from a build folder or a copy of one
// (its drawing page lies beside it, or nowhere) and the folder can be created and written
// there, so such a folder keeps its molecules with it; otherwise `molecules` in the user's data
// folder: always for an installed program (its page in ../share/velquin), whoever runs it.
MoleculesFolder molecules_folder(const ProgramFolders &folders);

// The drawing page's resource folder, which holds templates/ and static/: the executable's own
// folder when the page lies there (a build folder or a copied one), otherwise ../share/velquin
// from it when the page lies there (an installed tree, wherever its prefix), otherwise the
// executable's folder, so that the missing page is reported there.
QString resource_folder(const QString &executable_dir);
