#pragma once
// Fuzz targets run millions of inputs: the console lines of the code under test go nowhere.
#include <iostream>
#include <streambuf>

class DiscardedConsole : public std::streambuf {
public:
    DiscardedConsole()
    {
        std::cout.rdbuf(this);
        std::cerr.rdbuf(this);
    }

protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
