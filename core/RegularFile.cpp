// Looking at files before reading them; see RegularFile.h.
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

// stat follows links, so a link to a regular file passes and a dangling one fails with the
// system's reason ("No such file or directory"). Only S_IFREG gives the empty string; character
// and block devices share one wording, and any type not listed gets the generic refusal.
std::string refuseUnlessRegularFile(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
    const mode_t type = info.st_mode & S_IFMT;
    const char* kind = nullptr;
    switch (type) {
    case S_IFREG: return std::string();
    case S_IFDIR: kind = "a folder"; break;
    case S_IFIFO: kind = "a FIFO (named pipe)"; break;
    case S_IFCHR:
    case S_IFBLK: kind = "a device"; break;
    case S_IFSOCK: kind = "a socket"; break;
    default: return "'" + path + "' is not a regular file.";
    }
    return "'" + path + "' is " + kind + ", not a file.";
}

// The open reads nothing and is closed at once: it only proves that reading is permitted, once the
// type check has passed.
std::string refuseUnlessReadableFile(const std::string& path)
{
    std::string reason = refuseUnlessRegularFile(path);
    if (!reason.empty())
        return reason;
    // Without blocking, should the file have been swapped for a FIFO since.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
    close(fd);
    return std::string();
}

// Missing, unreadable and non-regular paths all give 0, the same as an empty file, so 0 alone does
// not tell a failure.
std::uint64_t regularFileSize(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return std::uint64_t(info.st_size);
}

// pread leaves the descriptor's own offset alone. Each request is capped at 1 << 30 bytes, and the
// loop takes short reads one after another; EINTR is retried and end of file stops it early. For
// count 10 with 6 bytes left past offset, the first pread gives 6, the second 0, and 6 is
// returned.
long long readFileAt(int fd, unsigned char* to, std::uint64_t count, std::uint64_t offset)
{
    std::uint64_t done = 0;
    while (done < count) {
        const ssize_t n =
            pread(fd, to + done, std::size_t(std::min<std::uint64_t>(count - done, 1 << 30)),
                  off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::uint64_t(n);
    }
    return (long long)done;
}

std::string readBoundedFile(const std::string& path, std::uint64_t maxBytes,
                            const std::string& kind, std::vector<std::uint8_t>& bytes)
{
    if (std::string reason = refuseUnlessRegularFile(path); !reason.empty())
        return reason;
    const std::uint64_t size = regularFileSize(path);
    if (size > maxBytes)
        return "'" + path + "' is " + std::to_string(size) + " bytes long; " + kind +
               " is at most " + std::to_string(maxBytes) + " bytes long.";
    // Not blocking: should a FIFO have taken the name since it was looked at, the open returns
    // at once and the read fails.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
    bytes.resize(std::size_t(size));
    const long long got = readFileAt(fd, bytes.data(), size, 0);
    // Saved before close, which may change errno.
    const int readError = errno;
    close(fd);
    if (got < 0)
        return "'" + path + "' cannot be read: " + std::strerror(readError) + ".";
    // A file that shrank after its size was taken yields fewer bytes rather than an error.
    bytes.resize(std::size_t(got));
    return std::string();
}
