#pragma once
// The headers of NRRD and MetaImage files, read as text by the program before the toolkit
// sees them: the data file they name must be a regular file, and uncompressed data must be as
// long as the sizes announce, so that no read blocks on a FIFO or runs past a file's end.
#include <cstdint>
#include <string>

// What a header says of its data.
struct DataLayout {
    std::string dataFile;        // the file holding the values; the header's own when attached
    std::uint64_t dataStart = 0; // bytes before the values in it, where known
    std::uint64_t bytes = 0;     // bytes of all values, 0 when not known
    bool compressed = false;     // gzip, bzip2 or other encodings: lengths cannot be told
    bool several = false;        // a list or pattern of files, checked one by one by name
    std::string firstListed;     // of a list: its first file
};

// Parses the text of an NRRD ("NRRD000x" then "field: value" lines) or MetaImage ("Key = Value"
// lines up to ElementDataFile) header found at `path`; false when it is neither.
bool parseDataLayout(const std::string& text, const std::string& path, DataLayout& layout);

// Empty when the data the header at `path` names can be read; otherwise the reason, naming the
// file that is missing, no file, or too short.
std::string refuseDetachedData(const std::string& path);
