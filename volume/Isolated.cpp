// Running a library's read in a child process; see Isolated.h.
#include "Isolated.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace {

const std::size_t REASON_BYTES = 4096; // the child's reason, ending with a zero byte
int progressPipe = -1;                 // in the child: where its progress goes

// Reads the child's progress reports until it closes its end of the pipe (it has ended), and
// kills it when it goes `timeLimit` without one; whether it was killed.
bool followChild(pid_t child, int pipe, std::chrono::milliseconds timeLimit,
                 const std::function<void(std::uint64_t)>& progress)
{
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    std::uint64_t report = 0;
    std::size_t got = 0; // bytes of the report read so far
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(child, SIGKILL);
            return true;
        }
        pollfd wait = {pipe, POLLIN, 0};
        const int ready = poll(&wait, 1, int(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the deadline is checked above
        const ssize_t n = read(pipe, reinterpret_cast<char*>(&report) + got, sizeof report - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // the end of the pipe: the child has ended
        got += std::size_t(n);
        if (got == sizeof report) {
            got = 0;
            deadline = std::chrono::steady_clock::now() + timeLimit;
            if (progress)
                progress(report);
        }
    }
}

} // namespace

void reportIsolatedProgress(std::uint64_t done)
{
    if (progressPipe < 0)
        return;
    for (std::size_t sent = 0; sent < sizeof done;) {
        const ssize_t n =
            write(progressPipe, reinterpret_cast<const char*>(&done) + sent, sizeof done - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

std::string runIsolated(void* info, std::size_t infoBytes, unsigned char* out,
                        std::uint64_t outBytes,
                        const std::function<std::string(void* info, unsigned char* out)>& work,
                        std::chrono::milliseconds timeLimit,
                        const std::function<void(std::uint64_t done)>& progress)
{
    const std::size_t total = REASON_BYTES + infoBytes + std::size_t(outBytes);
    void* shared = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return std::string("Not enough memory to read the file: ") + std::strerror(errno) + ".";
    char* reason = static_cast<char*>(shared);
    unsigned char* sharedInfo = static_cast<unsigned char*>(shared) + REASON_BYTES;
    unsigned char* sharedOut = sharedInfo + infoBytes;
    std::memcpy(sharedInfo, info, infoBytes);
    std::strcpy(reason, "The file's reader ended without a result.");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        const std::string why =
            std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        munmap(shared, total);
        return why;
    }

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Ends with the viewer, should the viewer end first.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        close(ends[0]);
        progressPipe = ends[1];
        // Only what the work needs runs here; _exit skips the parent's exit handlers.
        std::string text;
        try {
            text = work(sharedInfo, sharedOut);
        } catch (...) {
            text = "The file cannot be read.";
        }
        const std::size_t n = std::min(text.size(), REASON_BYTES - 1);
        std::memcpy(reason, text.data(), n);
        reason[n] = '\0';
        _exit(0);
    }
    close(ends[1]);
    if (child < 0) {
        const std::string why =
            std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        close(ends[0]);
        munmap(shared, total);
        return why;
    }
    const bool timedOut = followChild(child, ends[0], timeLimit, progress);
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::string result;
    if (timedOut) {
        result = "The file's reader did not finish within " +
                 std::to_string(timeLimit.count() / 1000) + " s: the file is malformed.";
    } else if (WIFSIGNALED(status)) {
        result = "The file's reader stopped on signal " + std::to_string(WTERMSIG(status)) + " (" +
                 strsignal(WTERMSIG(status)) + "): the file is malformed.";
    } else {
        result = reason;
        if (result.empty()) {
            std::memcpy(info, sharedInfo, infoBytes);
            if (outBytes)
                std::memcpy(out, sharedOut, std::size_t(outBytes));
        }
    }
    munmap(shared, total);
    return result;
}
