// Volume::load: which kind of data set a path holds, by its content and name, handed to the
// load of that kind (VolumeDat.cpp, VolumeScan.cpp).
#include "Volume.h"

#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "DatReader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

bool isDatName(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".dat";
}

// Whether the file is exactly as long as the ".dat" header at its start announces.
bool isExactDat(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned uWidth = 0, uHeight = 0, uDepth = 0;
    return readDatHeader(file, uWidth, uHeight, uDepth) &&
           regularFileSize(path) ==
               DAT_HEADER_BYTES + sizeof(std::uint16_t) * datSampleCount(uWidth, uHeight, uDepth);
}

} // namespace

void Volume::load(const std::string& path, int series, unsigned largestKept)
{
    largest = largestKept;
    logProgress("Loading file '" + path + "' ... ");
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        if (isDatName(path))
            logFileError("Error loading file.", "'" + path + "' is a folder, not a file.");
        else
            loadScan(path, FileKind::Dicom, series);
        return;
    }
    const FileKind kind = recogniseFile(path);
    if (kind == FileKind::Dat) {
        loadDatFile(path);
        return;
    }
    if (kind != FileKind::Unknown) {
        loadScan(path, kind, series);
        return;
    }
    // ".dat" has no signature: a file of another name opens as one only when its size is
    // exactly what its header announces. A file that cannot be read is refused with the
    // system's reason, not taken for one of no known format.
    std::string reason = refuseUnlessReadableFile(path);
    if (reason.empty() && isExactDat(path))
        loadDatFile(path);
    else
        logFileError("Error loading file.",
                     reason.empty() ? "The file is not in a format this program reads." : reason);
}
