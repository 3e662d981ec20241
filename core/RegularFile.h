#pragma once
// Files are looked at before they are read: a FIFO, a device or a socket would block a read
// forever or never end, and a folder is no file.
#include <cstdint>
#include <string>
#include <vector>

// Empty when `path` names a regular file (links followed); otherwise a one-line reason that
// names the path: missing, a folder, a FIFO, a device, a socket.
std::string refuseUnlessRegularFile(const std::string& path);

// As refuseUnlessRegularFile, and the file must also open for reading: otherwise the system's
// reason, "'<path>' cannot be opened: Permission denied.".
std::string refuseUnlessReadableFile(const std::string& path);

// Size in bytes of the regular file at `path`; 0 when it cannot be told.
std::uint64_t regularFileSize(const std::string& path);

// Reads up to `count` bytes at `offset` of the open file `fd` into `to`, as many as there are;
// the number read, or -1 (errno says why).
long long readFileAt(int fd, unsigned char* to, std::uint64_t count, std::uint64_t offset);

// The bytes of the file at `path`, read only when it is a regular file of at most `maxBytes`:
// anything else is refused before a byte is read, so that a FIFO cannot block and a huge file
// cannot take the memory. Empty when read; otherwise the reason, naming the path and, for a file
// too long, `kind` ("a \".tff\" file").
std::string readBoundedFile(const std::string& path, std::uint64_t maxBytes,
                            const std::string& kind, std::vector<std::uint8_t>& bytes);
