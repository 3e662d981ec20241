#pragma once
// Captures what the code under test writes to std::cout and std::cerr while it lives (unit and
// GL tests).
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::string out() const { return m_out.str(); }
    std::string err() const { return m_err.str(); }

private:
    std::ostringstream m_out, m_err;
    std::streambuf* m_savedOut;
    std::streambuf* m_savedErr;
};

// Captures what reaches this process's standard error file descriptor while it lives: what
// libraries and child processes (which inherit it) write past std::cerr.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    // What was written; the capture ends here.
    std::string text();

private:
    void restore();
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

// Writes bytes to a fresh file in the test's temporary folder and returns its path.
std::string writeTempFile(const std::string& name, const std::string& bytes);
