#pragma once

class Dialogs;
class QString;

// Shows an error box for each of xtb and obabel that is not on the search path; false then.
bool programs_found(Dialogs &dialogs);
// Shows an error box when the folder of drawn molecules could not be had; false then.
bool molecules_folder_ready(Dialogs &dialogs, const QString &path, bool ready);
