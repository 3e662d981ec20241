// FrameTimer: ticks come from the monotonic steady clock; the C processor clock (1000 ticks a
// second assumed) stands in wherever that clock is not steady.
#include "FrameTimer.h"

#include <chrono>
#include <cstdio>
#include <ctime>

using TickSource = std::chrono::steady_clock;

// Shared by every timer; the first constructor sets it once, and later timers find it above zero
// and skip the set-up.
double FrameTimer::s_secondsPerTick = 0.0;

FrameTimer::FrameTimer() : m_startTime(0.0), m_lastTime(0.0), m_running(false)
{
    if (s_secondsPerTick <= 0.0) {
        // For a steady clock the tick length is its period: a period of 1/1000000000 gives 1e-9
        // seconds a tick.
        if (TickSource::is_steady)
            s_secondsPerTick =
                static_cast<double>(TickSource::period::num) / TickSource::period::den;
        else
            s_secondsPerTick = 0.001;
    }
    start();
}

void FrameTimer::start()
{
    m_running = true;
    m_lastTime = now();
    m_startTime = m_lastTime;
}

double FrameTimer::elapsed() const
{
    return now() - startTime();
}

double FrameTimer::startTime() const
{
    return m_startTime;
}

double FrameTimer::now() const
{
    // While not running, the last recorded time is returned instead of a fresh reading.
    return m_running ? ticks() * s_secondsPerTick : m_lastTime;
}

double FrameTimer::ticks() const
{
    if (TickSource::is_steady)
        return static_cast<double>(TickSource::now().time_since_epoch().count());
    return static_cast<double>(std::clock());
}

std::string frameRateLine(double dt)
{
    // A dt of 0.02 gives 50 and the line "- 050.00 frames/second \r"; a dt of zero or less prints
    // 000.00.
    const double fps = dt > 0.0 ? 1.0 / dt : 0.0;
    char vcLine[64];
    std::snprintf(vcLine, sizeof vcLine, "- %06.2f frames/second \r", fps);
    return vcLine;
}

bool frameRateLineDue(double sinceLastLine, bool toTerminal)
{
    // On a terminal a line is due every frame, since it rewrites itself in place; otherwise only
    // once the interval has passed.
    return toTerminal || sinceLastLine >= FRAME_RATE_LINE_INTERVAL;
}
