#pragma once
// Writing a file so that a failure leaves nothing half-written under its name: the bytes go to
// a new file beside it and reach the disk before the new file takes the name; then the folder
// is flushed too.
#include <cstdio>
#include <functional>
#include <string>

// `write` fills the new file and says whether it succeeded. With `replace` the new file takes
// the place of an existing one and keeps its permissions and, where the process may set it,
// its owner; a symbolic link stays a link and its target is replaced. Where no new file can be
// made beside an existing one (a folder the user may not write to), the file is rewritten in
// place instead; only then can a failed write leave it changed. Without `replace`, the name
// must be free (an existing file is left alone and the write fails). A new name gets the
// permissions of any newly created file (0666 less the umask). False, with nothing changed
// under `name` (but for the in-place case), on any failure.
bool writeFileSafely(const std::string& name, bool replace,
                     const std::function<bool(std::FILE*)>& write);
