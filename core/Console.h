#pragma once
// The program's console: every line it writes goes through these. Each one flushes, so lines
// appear in order even when standard output and standard error go to different places.
#include <string>

// text + line end on standard output.
void printLine(const std::string& text);

// text as it is, without a line end, on standard output: for a line that rewrites itself
// in place with "\r".
void printInPlace(const std::string& text);

// text + line end on standard error.
void printErrorLine(const std::string& text);

// "- " + text + line end on standard output.
void logProgress(const std::string& text);

// One line end on standard output.
void logEmptyLine();

// "+ " + text + line end on standard error: something that was put right, and why.
void logWarning(const std::string& text);

// "+ " + text, then an empty line, on standard error. A reason, when given, goes on its own
// line between the two. The file-error handler, when one is set, gets text and reason on one
// line, so that the window can show it too.
void logFileError(const std::string& text, const std::string& reason = std::string());

// Where file errors are shown besides standard error; none at first (tests, the benchmark).
void setFileErrorHandler(void (*handler)(const std::string& line));
