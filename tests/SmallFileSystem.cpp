// Small tmpfs file systems for tests; see SmallFileSystem.h.
#include "SmallFileSystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Appended to the mount folder, so the filler lives at the top of the tmpfs.
const char* const FILLER = "/filler";

} // namespace

SmallFileSystem::SmallFileSystem(const std::string& folder, std::size_t bytes) : m_folder(folder)
{
    // Without root, the object stays unmounted and whyNot() gives the reason for a skipped test.
    if (geteuid() != 0) {
        m_whyNot = "mounting a small file system needs root";
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!m_mounted)
        m_whyNot = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

bool SmallFileSystem::fill()
{
    const int fd = open((m_folder + FILLER).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    // Writes 4096-byte blocks until a write fails or writes nothing.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // Counts as full only when the write that stopped the loop failed with ENOSPC; any other stop
    // returns false.
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

void SmallFileSystem::makeRoom()
{
    unlink((m_folder + FILLER).c_str());
}
