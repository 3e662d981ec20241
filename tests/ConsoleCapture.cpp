/*
 * ConsoleCapture's constructor swaps the stream buffers of std::cout and std::cerr for its own
 * string streams and keeps the old ones, which its destructor puts back. StandardErrorCapture
 * points file descriptor 2 at a temporary file. text() ends that capture before it reads the file
 * back.
 */
#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

StandardErrorCapture::StandardErrorCapture()
{
    // Flushes first, so output that stderr buffered before the capture does not land in the file.
    std::fflush(stderr);
    m_file = std::tmpfile();
    m_saved = dup(STDERR_FILENO);
    dup2(fileno(m_file), STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    restore();
    std::fclose(m_file);
}

void StandardErrorCapture::restore()
{
    // Runs only once: both text() and the destructor call it, and m_saved = -1 marks that it has
    // run.
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
}

std::string StandardErrorCapture::text()
{
    restore();
    std::string all;
    // The file's position sits at the end of what was written, so it goes back to the start before
    // reading.
    std::rewind(m_file);
    for (int c; (c = std::fgetc(m_file)) != EOF;)
        all += char(c);
    return all;
}

std::string writeTempFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
