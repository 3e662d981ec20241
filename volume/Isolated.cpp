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
#include <vector>

namespace {

const std::size_t REASON_BYTES = 4096;     // the longest reason the child hands back
const std::size_t HELD_ERRORS = 64 * 1024; // the child's standard error kept: its last bytes
const int PIPE_BYTES = 1 << 20;            // asked for the pipe's buffer: fewer wake-ups
const long long WAKE_MS = 100;             // the longest wait between calls of `waiting`
int channel = -1;                          // in the child: the pipe to the parent

// What the child sends, each message a header and its bytes.
enum Kind : std::uint32_t {
    PROGRESS = 1, // a: units done; no bytes
    VALUES = 2,   // a: offset in `out`, b: bytes, then the values
    RESULT = 3,   // a: bytes of the reason, b: bytes of the information, then both
};

struct Message {
    std::uint32_t kind = 0;
    std::uint32_t unused = 0;
    std::uint64_t a = 0, b = 0;
};

bool writeAll(int fd, const void* data, std::uint64_t bytes)
{
    const char* from = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = write(fd, from, std::size_t(std::min<std::uint64_t>(bytes, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        from += n;
        bytes -= std::uint64_t(n);
    }
    return true;
}

bool sendMessage(Kind kind, std::uint64_t a, std::uint64_t b)
{
    Message message;
    message.kind = kind;
    message.a = a;
    message.b = b;
    return channel >= 0 && writeAll(channel, &message, sizeof message);
}

// How following the child ended.
enum class Ending {
    Ended,    // it closed its end of the pipe: it has ended
    TimedOut, // no sign of life within the time limit: killed
    Beyond,   // values for outside `out`: killed
    Garbled,  // a message no child of ours sends: killed
};

// Where the parent puts what comes through the pipe: a message's header, then its bytes.
struct Receiver {
    unsigned char* out = nullptr;
    std::uint64_t outBytes = 0;
    std::size_t infoBytes = 0;
    Message header;
    std::size_t headerGot = 0;
    unsigned char* into = nullptr; // where the current message's bytes go
    std::uint64_t left = 0;        // bytes of it still to come
    bool inResult = false;
    std::vector<unsigned char> result; // the reason, then the information
    std::uint64_t reasonBytes = 0;
    bool resultComplete = false;
};

// Keeps the last HELD_ERRORS bytes of what the child writes on standard error.
void holdErrors(int fd, std::string& held, bool& open)
{
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return;
    // An error, the end (0), or nothing more for now (EAGAIN, when not blocking): done.
    if (n <= 0) {
        open = false;
        return;
    }
    held.append(buffer, std::size_t(n));
    if (held.size() > HELD_ERRORS)
        held.erase(0, held.size() - HELD_ERRORS);
}

// Reads the child's messages until it closes its end of the pipe (it has ended), the values
// going straight to their place in `out`; kills it when it goes `timeLimit` without a sign of
// life or sends what no child of ours sends.
Ending followChild(pid_t child, int pipe, int errors, Receiver& r,
                   std::chrono::milliseconds timeLimit,
                   const std::function<void(std::uint64_t)>& progress,
                   const std::function<void()>& waiting, std::string& held)
{
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool errorsOpen = errors >= 0;
    const auto stop = [&](Ending ending) {
        kill(child, SIGKILL);
        return ending;
    };
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return stop(Ending::TimedOut);
        pollfd wait[2] = {{pipe, POLLIN, 0}, {errorsOpen ? errors : -1, POLLIN, 0}};
        const int ready = poll(wait, 2, int(std::min<long long>(left.count(), WAKE_MS)));
        if (waiting)
            waiting();
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the deadline is checked above
        if (wait[1].revents)
            holdErrors(errors, held, errorsOpen);
        if (!wait[0].revents)
            continue;
        ssize_t n;
        if (r.left > 0) {
            n = read(pipe, r.into, std::size_t(std::min<std::uint64_t>(r.left, 1 << 30)));
        } else {
            n = read(pipe, reinterpret_cast<char*>(&r.header) + r.headerGot,
                     sizeof r.header - r.headerGot);
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Ending::Ended; // the end of the pipe: the child has ended
        if (r.left > 0) {
            r.into += n;
            r.left -= std::uint64_t(n);
            deadline = std::chrono::steady_clock::now() + timeLimit; // values arrive: alive
            if (r.left == 0 && r.inResult)
                r.resultComplete = true;
            continue;
        }
        r.headerGot += std::size_t(n);
        if (r.headerGot < sizeof r.header)
            continue;
        r.headerGot = 0;
        deadline = std::chrono::steady_clock::now() + timeLimit;
        const Message& m = r.header;
        switch (m.kind) {
        case PROGRESS:
            if (progress)
                progress(m.a);
            break;
        case VALUES:
            if (m.a > r.outBytes || m.b > r.outBytes - m.a)
                return stop(Ending::Beyond);
            r.into = r.out + m.a;
            r.left = m.b;
            break;
        case RESULT:
            if (r.inResult || m.a >= REASON_BYTES || m.b != r.infoBytes)
                return stop(Ending::Garbled);
            r.inResult = true;
            r.reasonBytes = m.a;
            r.result.resize(std::size_t(m.a + m.b));
            r.into = r.result.data();
            r.left = m.a + m.b;
            r.resultComplete = r.left == 0;
            break;
        default: return stop(Ending::Garbled);
        }
    }
}

} // namespace

void reportIsolatedProgress(std::uint64_t done)
{
    sendMessage(PROGRESS, done, 0);
}

bool sendIsolatedValues(std::uint64_t offset, const void* values, std::uint64_t bytes)
{
    return sendMessage(VALUES, offset, bytes) && writeAll(channel, values, bytes);
}

void releasePages(void* memory, std::uint64_t bytes)
{
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0 || !memory)
        return;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first =
        (start + std::uintptr_t(page) - 1) / std::uintptr_t(page) * std::uintptr_t(page);
    const std::uintptr_t end = (start + bytes) / std::uintptr_t(page) * std::uintptr_t(page);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

std::string runIsolated(void* info, std::size_t infoBytes, unsigned char* out,
                        std::uint64_t outBytes, const std::function<std::string(void* info)>& work,
                        std::chrono::milliseconds timeLimit,
                        const std::function<void(std::uint64_t done)>& progress,
                        const std::function<void()>& waiting)
{
    int ends[2], errorEnds[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
    if (pipe2(errorEnds, O_CLOEXEC) != 0) {
        const std::string why =
            std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        close(ends[0]);
        close(ends[1]);
        return why;
    }
    fcntl(ends[1], F_SETPIPE_SZ, PIPE_BYTES); // a smaller buffer only costs wake-ups
    // The values' memory is taken again page by page as they arrive.
    releasePages(out, outBytes);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Ends with the viewer, should the viewer end first.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        close(ends[0]);
        close(errorEnds[0]);
        dup2(errorEnds[1], STDERR_FILENO);
        close(errorEnds[1]);
        channel = ends[1];
        // Only what the work needs runs here; _exit skips the parent's exit handlers.
        std::string text;
        try {
            text = work(info);
        } catch (...) {
            text = "The file cannot be read.";
        }
        text.resize(std::min(text.size(), REASON_BYTES - 1));
        if (sendMessage(RESULT, text.size(), infoBytes) &&
            writeAll(channel, text.data(), text.size()))
            writeAll(channel, info, infoBytes);
        _exit(0);
    }
    close(ends[1]);
    close(errorEnds[1]);
    if (child < 0) {
        const std::string why =
            std::string("The file's reader cannot be started: ") + std::strerror(errno) + ".";
        close(ends[0]);
        close(errorEnds[0]);
        return why;
    }
    Receiver receiver;
    receiver.out = out;
    receiver.outBytes = out ? outBytes : 0;
    receiver.infoBytes = infoBytes;
    std::string held;
    const Ending ending =
        followChild(child, ends[0], errorEnds[0], receiver, timeLimit, progress, waiting, held);
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // What the child wrote on standard error before it ended (without waiting for more,
    // should anything it started still hold the pipe).
    fcntl(errorEnds[0], F_SETFL, O_NONBLOCK);
    for (bool open = true; open;)
        holdErrors(errorEnds[0], held, open);
    close(errorEnds[0]);

    std::string result;
    bool own = false; // the work's own reason
    if (ending == Ending::TimedOut) {
        result = "The file's reader did not finish within " +
                 std::to_string(timeLimit.count() / 1000) + " s: the file is malformed.";
    } else if (ending == Ending::Beyond) {
        result = "The file's reader handed over values past the end of their buffer.";
    } else if (WIFSIGNALED(status)) {
        result = "The file's reader stopped on signal " + std::to_string(WTERMSIG(status)) + " (" +
                 strsignal(WTERMSIG(status)) + "): the file is malformed.";
    } else if (ending == Ending::Garbled || !receiver.resultComplete) {
        result = "The file's reader ended without a result.";
    } else {
        own = true;
        result.assign(reinterpret_cast<const char*>(receiver.result.data()),
                      std::size_t(receiver.reasonBytes));
        if (result.empty() && infoBytes)
            std::memcpy(info, receiver.result.data() + receiver.reasonBytes, infoBytes);
    }
    if (!own && !held.empty())
        writeAll(STDERR_FILENO, held.data(), held.size());
    return result;
}
