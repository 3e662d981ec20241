#pragma once
// Drives the real nimbara binary on the X display as a user would: starts it in a temporary
// working directory, collects its standard output and error, finds its window, sends keys and
// pointer events through xdotool, closes the window, waits for the exit code. Every wait is
// bounded.
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// X11 types stay out of this header: its macros clash with GoogleTest.
struct _XDisplay;
using Window = unsigned long; // X window id

class NimbaraProcess {
public:
    NimbaraProcess();
    ~NimbaraProcess(); // kills the program if it still runs

    const std::string& workDir() const { return m_workDir; }

    // An environment variable for the program, set before start().
    void setEnv(const std::string& name, const std::string& value);
    // Another copy of the program to start, set before start().
    void setBinary(const std::string& path) { m_binary = path; }

    // Starts the binary with the given arguments in workDir(), with the shader pair beside it
    // copied there unless told otherwise.
    void start(const std::vector<std::string>& args = {}, bool withShaders = true);

    std::string out();
    std::string err();

    // Waits until standard output (or error) contains text; false on timeout.
    bool waitForOut(const std::string& text, double seconds = 30.0);
    bool waitForErr(const std::string& text, double seconds = 30.0);

    // The top-level window whose title starts with "Volume Visualisation"; 0 on timeout.
    Window waitForWindow(double seconds = 30.0);
    // A window whose title is exactly `title` (a dialog); 0 on timeout.
    Window waitForTitled(const std::string& title, double seconds = 30.0);
    // Whether a window titled exactly `title` exists now.
    bool hasWindowTitled(const std::string& title);
    std::string windowTitle(Window window);
    // The control panel: the main window's sub-window.
    Window panel(Window window);

    // Children of a window (the control panel's sub-window) with their geometry.
    struct Geometry {
        int x, y, width, height;
    };
    std::vector<Geometry> childGeometries(Window window);
    Geometry geometry(Window window);

    // The 0xRRGGBB colour of a pixel of a window, read from the screen.
    unsigned long pixel(Window window, int x, int y);
    // The colours of a rectangle of a window, row by row.
    std::vector<unsigned long> region(Window window, int x, int y, int width, int height);

    // Runs "xdotool <arguments>" with a time limit; true when it succeeded.
    bool xdotool(const std::string& arguments);

    // Moves the pointer over the window (keys go to the window under the pointer) and presses
    // a key, e.g. "Escape".
    bool pressKey(Window window, const std::string& key);
    // A left click at a position of a window.
    bool click(Window window, int x, int y);
    // A drag between two positions of a window, in small steps, with the left button or
    // another (3 the right).
    bool drag(Window window, int x0, int y0, int x1, int y1, int button = 1);
    // Keys for the window under the pointer: a key name ("Return", "ctrl+l") or text.
    bool key(const std::string& name);
    bool type(const std::string& text);

    // Asks the window to close, as a window manager's close box does.
    void closeWindow(Window window);

    // Waits for the program to end; its exit code, or -1 on timeout or a signal.
    int waitForExit(double seconds = 30.0);

private:
    bool waitFor(const std::string& text, const std::string& which, double seconds);
    void readInto(int fd, std::string& buffer);

    std::string m_workDir;
    std::string m_binary = NIMBARA_BINARY;
    std::vector<std::pair<std::string, std::string>> m_env;
    _XDisplay* m_display = nullptr;
    pid_t m_pid = -1;
    std::mutex m_mutex;
    std::string m_out, m_err;
    std::thread m_outReader, m_errReader;
};
