// Console writers; see Console.h.
#include "Console.h"

#include <iostream>

void logProgress(const std::string& text)
{
    std::cout << "- " << text << std::endl;
}

void logEmptyLine()
{
    std::cout << std::endl;
}

void logFileError(const std::string& text, const std::string& reason)
{
    std::cerr << "+ " << text << '\n';
    if (!reason.empty())
        std::cerr << reason << '\n';
    std::cerr << std::endl;
}
