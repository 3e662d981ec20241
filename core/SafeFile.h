#pragma once
// Writing a file so that a failure leaves the file under its name as it was: the bytes go to a
// new file beside it, under a short name of its own (".nimbara-" and six characters), and reach
// the disk before the new file takes the name; then the folder is flushed too.
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

// Writes `bytes` as the file `name`. No error when written; otherwise the system's reason, with
// nothing changed under `name`.
//
// With `replace` the new file takes the place of an existing one and keeps its permissions and,
// where the process may set it, its owner. A symbolic link stays a link and the file at the end
// of its chain is written, made new when the link dangles. Where no new file can be made beside
// an existing one (a folder the user may not write to), the file is rewritten in place, but only
// once room for all of the bytes is reserved, so that it cannot be left cut short for want of
// space; a later failure of the device itself is the one case that can change it.
//
// Without `replace` the name must be free: any entry under it, a dangling link included, is
// left alone and the write fails. A new name gets the permissions of any newly created file
// (0666 less the umask).
std::error_code writeFileSafely(const std::string& name, bool replace,
                                const std::vector<std::uint8_t>& bytes);
