#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <fstream>

ConsoleCapture::ConsoleCapture()
    : m_savedOut(std::cout.rdbuf(m_out.rdbuf())), m_savedErr(std::cerr.rdbuf(m_err.rdbuf()))
{
}

ConsoleCapture::~ConsoleCapture()
{
    std::cout.rdbuf(m_savedOut);
    std::cerr.rdbuf(m_savedErr);
}

std::string writeTempFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
