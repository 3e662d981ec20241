// Safe file writing; see SafeFile.h.
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

// Permissions for the new file: those of the file it replaces, else the default ones.
mode_t permissionsFor(const struct stat* existing)
{
    if (existing)
        return existing->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a name stands for: a symbolic link's target (followed to its end), else the name.
std::string finalTarget(const std::string& name)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(name, error))
        return name;
    const std::filesystem::path target = std::filesystem::weakly_canonical(name, error);
    return error ? name : target.string();
}

// Flushes the folder holding `name`, so that the new name itself reaches the disk.
void syncFolder(const std::string& name)
{
    std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Fills an open file and brings it to the disk; closes it. False on any failure.
bool fillAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write)
{
    bool ok = write(file);
    ok = std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

// Where no new file can be made beside an existing one (a folder the user may not write to),
// the file itself is rewritten.
bool writeInPlace(const std::string& name, const std::function<bool(std::FILE*)>& write)
{
    std::FILE* file = std::fopen(name.c_str(), "r+b");
    if (!file)
        return false;
    // Truncate only once the file is open for writing: an unwritable file keeps its bytes.
    if (ftruncate(fileno(file), 0) != 0) {
        std::fclose(file);
        return false;
    }
    return fillAndClose(file, write);
}

} // namespace

bool writeFileSafely(const std::string& name, bool replace,
                     const std::function<bool(std::FILE*)>& write)
{
    // A link stays a link: its target is what gets replaced.
    const std::string target = replace ? finalTarget(name) : name;
    struct stat existing;
    const bool exists = replace && stat(target.c_str(), &existing) == 0;

    std::string tempName = target + ".XXXXXX";
    const int fd = mkstemp(&tempName[0]);
    if (fd < 0)
        return exists && (errno == EACCES || errno == EROFS || errno == EPERM) &&
               writeInPlace(target, write);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(tempName.c_str());
        return false;
    }
    // The replaced file's owner too, where this process may give it (as a rule it may not give
    // a file to another user; the permissions still follow).
    bool ok = !exists || fchown(fd, existing.st_uid, existing.st_gid) == 0 || errno == EPERM;
    ok = fchmod(fd, permissionsFor(exists ? &existing : nullptr)) == 0 && ok;
    ok = fillAndClose(file, write) && ok;
    if (ok)
        ok = replace ? std::rename(tempName.c_str(), target.c_str()) == 0
                     : link(tempName.c_str(), target.c_str()) == 0; // fails where the name is taken
    if (!ok || !replace)
        unlink(tempName.c_str());
    if (ok)
        syncFolder(target);
    return ok;
}
