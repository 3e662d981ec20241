// Safe file writing; see SafeFile.h.
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const int MAX_LINKS = 40; // links followed in a chain, as the kernel does

std::error_code systemError(int value)
{
    return std::error_code(value, std::generic_category());
}

std::error_code lastError()
{
    return systemError(errno);
}

// Permissions for the new file: those of the file it replaces, else the default ones.
mode_t permissionsFor(const struct stat* existing)
{
    if (existing)
        return existing->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a name stands for: the end of its chain of symbolic links, which need not exist (a
// dangling link), else the name itself.
std::error_code finalTarget(const std::string& name, std::string& target)
{
    target = name;
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        struct stat entry;
        if (lstat(target.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return {};
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return error;
        // A relative link is read from its own folder; an absolute one replaces the path.
        target = (fs::path(target).parent_path() / next).string();
    }
    return systemError(ELOOP);
}

// Flushes the folder holding `name`, so that the new name itself reaches the disk.
void syncFolder(const std::string& name)
{
    fs::path folder = fs::path(name).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A new, empty file in the folder of `target`, open for writing; its name in `tempName`. The
// folder is the same so that the rename putting it in place is atomic; the name is short so
// that it fits wherever the target's fits, however long that is (up to 255 bytes).
int makeFileBeside(const std::string& target, std::string& tempName)
{
    tempName = (fs::path(target).parent_path() / ".nimbara-XXXXXX").string();
    return mkostemp(&tempName[0], O_CLOEXEC);
}

// Writes all of the bytes from the file's current offset.
std::error_code writeAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? lastError() : systemError(EIO);
        done += std::size_t(written);
    }
    return {};
}

// Brings an open file to the disk and closes it; the first error of the three steps, if any.
std::error_code finish(int fd, std::error_code error)
{
    if (!error && fsync(fd) != 0)
        error = lastError();
    if (close(fd) != 0 && !error)
        error = lastError();
    return error;
}

// Where no new file can be made beside an existing one, the file itself is rewritten, but only
// once room for every new byte is reserved: a write that runs out of space half-way would leave
// it cut short. Refused, with the old bytes as they were, when the room cannot be had.
std::error_code rewriteInPlace(const std::string& target, off_t oldSize,
                               const std::vector<std::uint8_t>& bytes)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    if (!bytes.empty()) {
        const int reserved = posix_fallocate(fd, 0, off_t(bytes.size()));
        if (reserved != 0) {
            // The reservation may have lengthened the file with zeros before it ran out: its
            // old length back, and with it the old file.
            const bool restored = ftruncate(fd, oldSize) == 0;
            close(fd);
            return systemError(restored ? reserved : errno);
        }
    }
    std::error_code error = writeAll(fd, bytes);
    if (!error && ftruncate(fd, off_t(bytes.size())) != 0)
        error = lastError();
    return finish(fd, error);
}

} // namespace

std::error_code writeFileSafely(const std::string& name, bool replace,
                                const std::vector<std::uint8_t>& bytes)
{
    // A link stays a link: the file at its end is what gets written.
    std::string target = name;
    if (replace)
        if (const std::error_code error = finalTarget(name, target))
            return error;
    struct stat existing;
    const bool exists = replace && stat(target.c_str(), &existing) == 0;

    std::string tempName;
    const int fd = makeFileBeside(target, tempName);
    if (fd < 0) {
        const int reason = errno;
        if (exists && (reason == EACCES || reason == EPERM))
            return rewriteInPlace(target, existing.st_size, bytes);
        return systemError(reason);
    }
    // The replaced file's owner too, where this process may give it (as a rule it may not give
    // a file to another user; the permissions still follow).
    std::error_code error;
    if (exists && fchown(fd, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
        error = lastError();
    if (!error && fchmod(fd, permissionsFor(exists ? &existing : nullptr)) != 0)
        error = lastError();
    if (!error)
        error = writeAll(fd, bytes);
    error = finish(fd, error);
    // link() fails where the name is taken, by anything.
    if (!error && (replace ? std::rename(tempName.c_str(), target.c_str())
                           : link(tempName.c_str(), target.c_str())) != 0)
        error = lastError();
    if (error || !replace)
        unlink(tempName.c_str());
    if (!error)
        syncFolder(target);
    return error;
}
