#pragma once
// Sessions of the program: the user's work captured from the application state into a Session
// (view/Session.h) and saved, and a session file opened and applied, through the file dialogs
// ("Save Session...", "Open Session...") or from the command line ("-session <file>").
#include "../view/Session.h"

#include <string>

// "Save Session...": saves under the chosen name (".json" appended when it has no extension).
void saveSession();
// "Open Session...": opens the chosen session file.
void openSession();

// Saves the program's session as `fileName`, the data set's path given relative to the file's
// folder where it lies under it; a failure leaves an old file as it was. Progress and errors on
// the console.
void saveSessionFile(const std::string& fileName);
// Reads and applies the session file `fileName`; a file that cannot be read or is malformed is
// refused with its reason (the line at fault), the program's state left as it was.
void openSessionFile(const std::string& fileName);

// The program's session, the data set's path given for a session file in the absolute folder
// `sessionFolder`.
Session captureSession(const std::string& sessionFolder);
// Shows `session` of a file in the absolute folder `sessionFolder`: its data set opened (unless
// it is shown already), then everything else over it. Where the data set is missing or refused,
// what belongs to it (the slices, the turned planes, the zoom and pan, the slab's thickness, the
// clipping plane and the 3D view's framing) stays as it was, and the console says so. The 3D view
// is cast anew.
void applySession(const Session& session, const std::string& sessionFolder);
