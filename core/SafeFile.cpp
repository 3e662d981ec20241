// Safe file writing; see SafeFile.h.
#include "SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Permissions for the new file: those of the file it replaces, else the default ones.
mode_t permissionsFor(const std::string& name, bool replace)
{
    struct stat existing;
    if (replace && stat(name.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool writeFileSafely(const std::string& name, bool replace,
                     const std::function<bool(std::FILE*)>& write)
{
    std::string tempName = name + ".XXXXXX";
    const int fd = mkstemp(&tempName[0]);
    if (fd < 0)
        return false;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(tempName.c_str());
        return false;
    }
    bool ok = fchmod(fd, permissionsFor(name, replace)) == 0 && write(file);
    ok = std::fflush(file) == 0 && !std::ferror(file) && fsync(fd) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = replace ? std::rename(tempName.c_str(), name.c_str()) == 0
                     : link(tempName.c_str(), name.c_str()) == 0; // fails where the name is taken
    if (!ok || !replace)
        unlink(tempName.c_str());
    return ok;
}
