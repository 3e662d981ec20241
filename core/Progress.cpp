// Progress lines of long steps; see Progress.h.
#include "Progress.h"

#include "Console.h"
#include "FrameTimer.h"

#include <unistd.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
const double REDRAW_INTERVAL = 0.1;    // seconds between redraws of the window
const double TERMINAL_INTERVAL = 0.05; // seconds between lines on a terminal: as fast as one reads

void (*redrawHandler)(const std::string&) = nullptr; // set by the application at start-up
Clock::time_point lastLine;   // when the progress line was last written; reportProgress
Clock::time_point lastRedraw; // when the window was last drawn; reportProgress

double secondsSince(Clock::time_point then)
{
    return std::chrono::duration<double>(Clock::now() - then).count();
}

} // namespace

void setProgressRedrawHandler(void (*handler)(const std::string& line))
{
    redrawHandler = handler;
}

void redrawWhileWaiting(const std::string& line)
{
    if (!redrawHandler || secondsSince(lastRedraw) < REDRAW_INTERVAL)
        return;
    lastRedraw = Clock::now();
    redrawHandler(line);
}

void reportProgress(const std::string& what, std::uint64_t done, std::uint64_t total)
{
    const bool toTerminal = stdoutIsTerminal();
    if (total == 0)
        return; // nothing to wait for
    const bool last = done >= total;
    // The first report of a step is always written, so that the step is named at once.
    const double interval = toTerminal ? TERMINAL_INTERVAL : FRAME_RATE_LINE_INTERVAL;
    const bool write = last || done == 0 || secondsSince(lastLine) >= interval;
    const bool redraw = redrawHandler && (last || secondsSince(lastRedraw) >= REDRAW_INTERVAL);
    if (!write && !redraw)
        return;
    const std::string text =
        what + " (" + std::to_string(done) + " of " + std::to_string(total) + ") ...";
    if (write) {
        printInPlace("\r- " + text);
        lastLine = Clock::now();
        if (last)
            logEmptyLine();
    }
    if (redraw) {
        lastRedraw = Clock::now();
        redrawHandler(text);
    }
}

bool percentReportDue(int percent, int lastPercent, bool toTerminal)
{
    return toTerminal || lastPercent < 0 || percent >= 100 || percent / 10 > lastPercent / 10;
}

bool stdoutIsTerminal()
{
    static const bool terminal = isatty(STDOUT_FILENO) == 1;
    return terminal;
}
