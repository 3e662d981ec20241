#pragma once
// The progress of a long step of reading, "- Reading DICOM headers (120 of 2000) ...": one
// console line rewritten in place, and the window drawn again now and then so that it does not
// stand frozen while a large series is read.

#include <cstdint>
#include <string>

// Reports `done` of `total` units of the step `what`. The line is written on a terminal at most
// twenty times a second, elsewhere (a log file, a pipe) at most once a second, as the frame-rate
// line; the first and the last call (done == total) always write it, the last one ends it. The
// redraw handler, when one is set, is called at most ten times a second with the line's text.
void reportProgress(const std::string& what, std::uint64_t done, std::uint64_t total);

// The window drawn with `line` while the program waits for a step that reports nothing itself
// (a child process reading a file), at most ten times a second; nothing on the console.
void redrawWhileWaiting(const std::string& line);

// The window's redraw during long steps; none at first (tests, the benchmark).
void setProgressRedrawHandler(void (*handler)(const std::string& line));

// Whether a step's report of `percent` is written after `lastPercent` was (-1 for none yet): on a
// terminal every report, as the line rewrites itself in place; elsewhere (a log file) the first,
// the last and one each time a new tenth is reached.
bool percentReportDue(int percent, int lastPercent, bool toTerminal);

// Whether standard output is a terminal, asked once.
bool stdoutIsTerminal();
