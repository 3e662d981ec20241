#pragma once
// Console writers shared by every subsystem. Each one flushes, so lines appear in order even
// when standard output and standard error go to different places.
#include <string>

// "- " + text + line end on standard output.
void logProgress(const std::string& text);

// One line end on standard output.
void logEmptyLine();

// "+ " + text, then an empty line, on standard error. A reason, when given, goes on its own
// line between the two.
void logFileError(const std::string& text, const std::string& reason = std::string());
