// Companion ".ini" lookup and reading.
#include "SpacingFile.h"

#include <INIReader.h>

#include <filesystem>

namespace {
const std::string::size_type MAX_VALUE_LENGTH = 255; // characters kept of each value
}

std::string companionIniPath(const std::string& dataPath)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(dataPath, error);
    if (error)
        path = dataPath;
    return path.replace_extension(".ini").string();
}

Spacing readSpacing(const std::string& iniPath)
{
    const INIReader reader(iniPath);
    Spacing spacing;
    spacing.x = reader.Get("DatFile", "oldDat Spacing X", "1.0").substr(0, MAX_VALUE_LENGTH);
    spacing.y = reader.Get("DatFile", "oldDat Spacing Y", "1.0").substr(0, MAX_VALUE_LENGTH);
    spacing.z = reader.Get("DatFile", "oldDat Spacing Z", "1.0").substr(0, MAX_VALUE_LENGTH);
    return spacing;
}
