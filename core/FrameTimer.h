#pragma once
// High-resolution timer in seconds, used by the display to measure the frame rate.
#include <string>

class FrameTimer {
public:
    FrameTimer();
    ~FrameTimer() = default;

    void start();
    double elapsed() const;   // seconds since the last start()
    double startTime() const; // seconds, as taken by the last start()
    double now() const;       // current time, seconds
    double ticks() const;     // raw count of the tick source

private:
    double m_startTime; // seconds, time of the last start()
    double m_lastTime;  // seconds, reported by now() while not running
    bool m_running;     // false only between construction and the first start()

    static double s_secondsPerTick; // shared by all timers, fixed by the first one built
};

// The console line "- %06.2f frames/second \r" for a frame interval of dt seconds
// (rate 0 when dt is not positive).
std::string frameRateLine(double dt);

const double FRAME_RATE_LINE_INTERVAL = 1.0; // seconds between frame-rate lines off a terminal

// Whether the frame-rate line is written after a frame, sinceLastLine seconds after the last
// one (infinite before the first): after every frame on a terminal, where the line rewrites
// itself in place; elsewhere (a log file, a pipe) at most once per FRAME_RATE_LINE_INTERVAL,
// so that a hundred frames a second do not fill it.
bool frameRateLineDue(double sinceLastLine, bool toTerminal);
