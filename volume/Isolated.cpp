// Running a library's read in a child process; see Isolated.h.
#include "Isolated.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

const std::size_t REASON_BYTES = 4096; // the child's reason, ending with a zero byte
// Waits for the child, killing it when it runs past the limit; its status.
int waitForChild(pid_t child, std::chrono::milliseconds timeLimit, bool& timedOut)
{
    const auto start = std::chrono::steady_clock::now();
    auto pause = std::chrono::microseconds(200);
    int status = 0;
    timedOut = false;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR))
            return status;
        if (!timedOut && std::chrono::steady_clock::now() - start > timeLimit) {
            kill(child, SIGKILL);
            timedOut = true;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
}

} // namespace

std::string runIsolated(void* info, std::size_t infoBytes, unsigned char* out,
                        std::uint64_t outBytes,
                        const std::function<std::string(void* info, unsigned char* out)>& work,
                        std::chrono::milliseconds timeLimit)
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

    const pid_t child = fork();
    if (child == 0) {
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
    if (child < 0) {
        const std::string why =
            std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        munmap(shared, total);
        return why;
    }
    bool timedOut = false;
    const int status = waitForChild(child, timeLimit, timedOut);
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
