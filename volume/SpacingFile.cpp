// Companion ".ini" lookup and reading.
#include "SpacingFile.h"

#include "../core/Console.h"
#include "../core/RegularFile.h"

#include <INIReader.h>

#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>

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
    Spacing spacing;
    // A companion that is there but is no file (a FIFO, a device) would block the read.
    std::error_code error;
    if (std::filesystem::exists(iniPath, error)) {
        const std::string reason = refuseUnlessRegularFile(iniPath);
        if (!reason.empty()) {
            logWarning(reason + " The spacing 1.0 is used.");
            return spacing;
        }
    }
    const INIReader reader(iniPath);
    spacing.x = reader.Get("DatFile", "oldDat Spacing X", "1.0").substr(0, MAX_VALUE_LENGTH);
    spacing.y = reader.Get("DatFile", "oldDat Spacing Y", "1.0").substr(0, MAX_VALUE_LENGTH);
    spacing.z = reader.Get("DatFile", "oldDat Spacing Z", "1.0").substr(0, MAX_VALUE_LENGTH);
    return spacing;
}

std::array<double, 3> spacingValues(const Spacing& spacing, const std::string& iniPath)
{
    const std::string* texts[3] = {&spacing.x, &spacing.y, &spacing.z};
    const char axes[3] = {'X', 'Y', 'Z'};
    std::array<double, 3> values{1.0, 1.0, 1.0};
    for (int a = 0; a < 3; ++a) {
        // Read in the C locale: the file's decimal point is a point whatever the user's is.
        std::istringstream in(*texts[a]);
        in.imbue(std::locale::classic());
        double value = 0.0;
        const bool number = bool(in >> value) && (in >> std::ws).eof();
        if (number && std::isfinite(value) && value > 0.0)
            values[a] = value;
        else
            logWarning(std::string("Spacing ") + axes[a] + " '" + *texts[a] + "' of '" + iniPath +
                       "' is not a positive number: 1.0 is used.");
    }
    return values;
}
