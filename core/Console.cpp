// Console writers; see Console.h.
#include "Console.h"

#include <iostream>

void printLine(const std::string& text)
{
    // std::endl flushes, keeping standard output in order with standard error.
    std::cout << text << std::endl;
}

void printInPlace(const std::string& text)
{
    // Flushed without a line end, so a line starting with "\r" can overwrite it.
    std::cout << text << std::flush;
}

void printErrorLine(const std::string& text)
{
    std::cerr << text << std::endl;
}

void logProgress(const std::string& text)
{
    printLine("- " + text);
}

void logEmptyLine()
{
    printLine("");
}

void logWarning(const std::string& text)
{
    printErrorLine("+ " + text);
}

namespace {
void (*fileErrorHandler)(const std::string& line) = nullptr; // set once by the program
} // namespace

void logFileError(const std::string& text, const std::string& reason)
{
    // With text "Error loading file." and reason "x", standard error gets "+ Error loading file.",
    // then "x", then an empty line.
    printErrorLine("+ " + text + (reason.empty() ? "" : "\n" + reason) + "\n");
    if (fileErrorHandler)
        fileErrorHandler(reason.empty() ? text : text + " " + reason);
}

void setFileErrorHandler(void (*handler)(const std::string& line))
{
    fileErrorHandler = handler;
}
