/*
 * Runs the program under test as a forked child in a fresh temporary directory, piping its
 * standard output and error to two reader threads that append to shared strings under one mutex.
 * Tests poll those strings, or search the X window tree by title, until a deadline passes, and
 * read pixels straight from the screen. Pointer and key input go through the external xdotool
 * command, while closing sends a WM_DELETE_WINDOW client message. Every window query uses the
 * display opened in the constructor, which start() requires. waitForExit() reaps the child and
 * joins the readers, and the destructor kills and reaps a child still running.
 */
#include "NimbaraProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Fractions below a millisecond are truncated; e.g. 0.5 gives now plus 500 ms.
Clock::time_point deadline(double seconds)
{
    return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000.0));
}

void pauseBriefly()
{
    // The poll interval of every wait loop, so a 30-second wait checks about 600 times.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes = {};
    // A failed attribute query counts as not shown.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The first shown window under parent whose title starts with (or, when exact, is) text.
Window findWindowTitled(Display* display, Window parent, const std::string& text, bool exact)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name) {
        // Prefix mode compares only text.size() characters, so "Volume Visualisation - skull.dat"
        // matches "Volume Visualisation"; exact mode needs the whole title equal.
        const bool match =
            exact ? text == name : std::strncmp(name, text.c_str(), text.size()) == 0;
        XFree(name);
        // A matching title on a window that is not viewable does not end the search; its children
        // are still searched.
        if (match && isViewable(display, parent))
            return parent;
    }
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    // A failed tree query, e.g. for a window destroyed meanwhile, gives 0 for this branch.
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    // Depth first: the first child subtree holding a match ends the loop.
    for (unsigned i = 0; i < count && !found; ++i)
        found = findWindowTitled(display, children[i], text, exact);
    if (children)
        XFree(children);
    return found;
}

} // namespace

namespace {
// X errors (a window that went away, say) fail the check that caused them, not the run.
int ignoreXError(Display*, XErrorEvent* event)
{
    // Returning instead of exiting keeps the test process alive; the failing call reports its own
    // failure to the caller.
    std::fprintf(stderr, "X error %d on request %d\n", event->error_code, event->request_code);
    return 0;
}
} // namespace

NimbaraProcess::NimbaraProcess()
{
    XSetErrorHandler(ignoreXError);
    // mkdtemp rewrites the XXXXXX in the buffer itself, so vcDir then holds the created path; on
    // failure the work directory is /tmp.
    char vcDir[] = "/tmp/nimbara-e2e-XXXXXX";
    m_workDir = mkdtemp(vcDir) ? vcDir : "/tmp";
    // A null display is rejected later by start().
    m_display = XOpenDisplay(nullptr);
}

NimbaraProcess::~NimbaraProcess()
{
    // After waitForExit() has reaped the child, m_pid is -1 and nothing is killed. Killing comes
    // before joining because the readers only return once the pipes' write ends close, which the
    // child's death brings about.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_outReader.joinable())
        m_outReader.join();
    if (m_errReader.joinable())
        m_errReader.join();
    if (m_display)
        XCloseDisplay(m_display);
    std::system(("rm -rf '" + m_workDir + "'").c_str());
}

void NimbaraProcess::setEnv(const std::string& name, const std::string& value)
{
    // Applied in order after the fixed variables in start(), so a later entry for the same name
    // wins, and a test can override NO_AT_BRIDGE.
    m_env.emplace_back(name, value);
}

void NimbaraProcess::start(const std::vector<std::string>& args, bool withShaders)
{
    // A fatal assertion returns from start() alone, leaving m_pid at -1 and no reader threads.
    ASSERT_NE(m_display, nullptr) << "end-to-end tests need an X display (xvfb-run)";
    if (withShaders) {
        // Shaders come from the directory of m_binary; copy_file throws if one is missing or
        // already in the work directory, e.g. on a second start().
        const std::string binaryDir = std::filesystem::path(m_binary).parent_path();
        for (const char* shader : {"vertex.sh", "fragment.sh"})
            std::filesystem::copy_file(binaryDir + "/" + shader, m_workDir + "/" + shader);
    }
    int outPipe[2], errPipe[2];
    ASSERT_EQ(pipe(outPipe), 0);
    ASSERT_EQ(pipe(errPipe), 0);
    m_pid = fork();
    ASSERT_GE(m_pid, 0);
    if (m_pid == 0) {
        // In the child, the pipes' write ends replace stdout and stderr and the read ends are
        // closed, so only the parent reads them.
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        // Exit code 127 marks a child that could not enter the work directory or exec the binary;
        // waitForExit() then returns 127.
        if (chdir(m_workDir.c_str()) != 0)
            _exit(127);
        // No session bus, as on a bare machine (the program keeps GTK's settings in memory
        // then); no accessibility bus to look for.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("GSETTINGS_BACKEND");
        setenv("NO_AT_BRIDGE", "1", 1);
        for (const auto& variable : m_env)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        // argv points into m_binary and args, which live until execv replaces the process; argv[0]
        // is the binary path and the list ends with nullptr as execv requires.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(m_binary.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(m_binary.c_str(), argv.data());
        _exit(127);
    }
    // Closing the parent's write ends lets the readers see end of file once the child's copies
    // close.
    close(outPipe[1]);
    close(errPipe[1]);
    // The lambdas capture this, so the object must outlive the threads; the destructor and
    // waitForExit() join them.
    m_outReader = std::thread([this, fd = outPipe[0]] { readInto(fd, m_out); });
    m_errReader = std::thread([this, fd = errPipe[0]] { readInto(fd, m_err); });
}

void NimbaraProcess::readInto(int fd, std::string& buffer)
{
    char chunk[4096];
    ssize_t n;
    // Stops at end of file (0) or an error (-1); each chunk is appended under m_mutex, so out()
    // and err() only ever see whole chunks.
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
}

std::string NimbaraProcess::out()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_out;
}

std::string NimbaraProcess::err()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_err;
}

bool NimbaraProcess::waitFor(const std::string& text, const std::string& which, double seconds)
{
    const auto end = deadline(seconds);
    while (Clock::now() < end) {
        // Any value of which other than "out" means standard error. The whole buffer is searched,
        // so text written before the call counts too.
        if ((which == "out" ? out() : err()).find(text) != std::string::npos)
            return true;
        pauseBriefly();
    }
    // With seconds at 0 the loop may not run, so the text is not even checked once.
    return false;
}

bool NimbaraProcess::waitForOut(const std::string& text, double seconds)
{
    return waitFor(text, "out", seconds);
}

bool NimbaraProcess::waitForErr(const std::string& text, double seconds)
{
    return waitFor(text, "err", seconds);
}

Window NimbaraProcess::waitForWindow(double seconds)
{
    const auto end = deadline(seconds);
    while (Clock::now() < end) {
        const Window window = findWindowTitled(m_display, DefaultRootWindow(m_display),
                                               "Volume Visualisation", false);
        if (window)
            return window;
        pauseBriefly();
    }
    return 0;
}

Window NimbaraProcess::waitForTitled(const std::string& title, double seconds)
{
    const auto end = deadline(seconds);
    while (Clock::now() < end) {
        const Window window =
            findWindowTitled(m_display, DefaultRootWindow(m_display), title, true);
        if (window) {
            // Give the dialog a moment to take input.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return window;
        }
        pauseBriefly();
    }
    return 0;
}

bool NimbaraProcess::hasWindowTitled(const std::string& title)
{
    return findWindowTitled(m_display, DefaultRootWindow(m_display), title, true) != 0;
}

Window NimbaraProcess::panel(Window window)
{
    Window root = 0, up = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    // Takes the first child XQueryTree reports, the lowest in stacking order; 0 if there is none
    // or the query fails.
    if (XQueryTree(m_display, window, &root, &up, &children, &count) && count > 0)
        found = children[0];
    if (children)
        XFree(children);
    return found;
}

std::string NimbaraProcess::windowTitle(Window window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(m_display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::vector<NimbaraProcess::Geometry> NimbaraProcess::childGeometries(Window window)
{
    std::vector<Geometry> geometries;
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(m_display, window, &root, &up, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            geometries.push_back(geometry(children[i]));
        if (children)
            XFree(children);
    }
    return geometries;
}

NimbaraProcess::Geometry NimbaraProcess::geometry(Window window)
{
    XWindowAttributes attributes = {};
    // On failure the zeroed attributes give an all-zero Geometry.
    XGetWindowAttributes(m_display, window, &attributes);
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

unsigned long NimbaraProcess::pixel(Window window, int x, int y)
{
    XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    // Keeping the low 24 bits gives 0xRRGGBB on a 24-bit TrueColor visual; ~0ul lies outside that
    // range, so it marks a failed read.
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

std::vector<unsigned long> NimbaraProcess::region(Window window, int x, int y, int width,
                                                  int height)
{
    std::vector<unsigned long> colours;
    XImage* image =
        XGetImage(m_display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return colours;
    // Row-major: pixel (column, row) lands at index row * width + column; a failed read gives an
    // empty vector.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            colours.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return colours;
}

bool NimbaraProcess::click(Window window, int x, int y)
{
    // mousemove --window takes coordinates relative to that window.
    return xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                   std::to_string(y) + " click 1");
}

bool NimbaraProcess::drag(Window window, int x0, int y0, int x1, int y1, int button)
{
    const std::string id = std::to_string(window);
    const std::string b = std::to_string(button);
    bool ok = xdotool("mousemove --window " + id + " " + std::to_string(x0) + " " +
                      std::to_string(y0) + " mousedown " + b);
    // Each step moves to i/8 of the way with integer division; from x0 = 10 to x1 = 50 the x
    // values are 15, 20, ..., 50. The first failing call ends the loop and skips mouseup.
    const int steps = 8;
    for (int i = 1; i <= steps && ok; ++i)
        ok = xdotool("mousemove --window " + id + " " + std::to_string(x0 + (x1 - x0) * i / steps) +
                     " " + std::to_string(y0 + (y1 - y0) * i / steps));
    return ok && xdotool("mouseup " + b);
}

bool NimbaraProcess::key(const std::string& name)
{
    // --delay 50 spaces the keys of a sequence such as "Delete Return" 50 ms apart.
    return xdotool("key --delay 50 " + name);
}

bool NimbaraProcess::type(const std::string& text)
{
    return xdotool("type --delay 50 '" + text + "'");
}

bool NimbaraProcess::xdotool(const std::string& arguments)
{
    // timeout kills a stuck xdotool; only an exit status of 0 gives true, and its output is
    // discarded.
    return std::system(("timeout 10 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool NimbaraProcess::pressKey(Window window, const std::string& name)
{
    // The key is sent only after the pointer reaches (100, 100) inside the window.
    return xdotool("mousemove --window " + std::to_string(window) + " 100 100") && key(name);
}

void NimbaraProcess::closeWindow(Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The WM_PROTOCOLS message carries the WM_DELETE_WINDOW atom in l[0] and a timestamp in l[1];
    // XFlush sends it at once since no further request follows.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

int NimbaraProcess::waitForExit(double seconds)
{
    const auto end = deadline(seconds);
    while (Clock::now() < end) {
        int status = 0;
        // WNOHANG makes this a poll; setting m_pid to -1 keeps the destructor from signalling the
        // reaped pid, and joining makes out() hold all output.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            if (m_outReader.joinable())
                m_outReader.join();
            if (m_errReader.joinable())
                m_errReader.join();
            // A child ended by a signal gives -1, as a timeout does.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        pauseBriefly();
    }
    return -1;
}
