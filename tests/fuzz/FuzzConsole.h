#pragma once
// Fuzz targets run millions of inputs: the console lines of the code under test go nowhere.
// A stream in a failed state skips the formatting of every line, not just its output.
#include <iostream>

struct DiscardedConsole {
    DiscardedConsole()
    {
        std::cout.setstate(std::ios::badbit);
        std::cerr.setstate(std::ios::badbit);
    }
};
