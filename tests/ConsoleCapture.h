#pragma once
// Captures what the code under test writes to std::cout and std::cerr while it lives (unit and
// GL tests).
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

// Writes bytes to a fresh file in the test's temporary folder and returns its path.
std::string writeTempFile(const std::string& name, const std::string& bytes);
