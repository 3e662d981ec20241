#pragma once
// The headers of NRRD and MetaImage files, read as text by the program before the toolkit
// sees them: every data file they name (one, a list, or a numbered pattern) must be a regular
// file that can be read, uncompressed data must be as long as the sizes announce, and
// compressed data no more than MAX_COMPRESSION times as long as its files, so that no read
// blocks on a FIFO, runs past a file's end, or takes gigabytes for a few bytes.
#include <cstdint>
#include <string>
#include <vector>

// What a header says of its data.
struct DataLayout {
    // The files holding the values, in order: the header's own when attached; a list's names;
    // a pattern's names, numbered as the toolkit numbers them.
    std::vector<std::string> dataFiles;
    bool several = false;        // a list or a pattern
    std::uint64_t dataStart = 0; // bytes before the values in an attached header's file
    std::uint64_t bytes = 0;     // bytes of all values, 0 when not known
    bool skipped = false;        // bytes skipped that the text cannot tell: no length check
    bool oversized = false;      // the sizes' product does not hold in 63 bits
    bool encoded = false;        // not raw (compressed or text): lengths cannot be told
    bool compressed = false;     // gzip or bzip2 (NRRD), zlib (MetaImage)
    std::string refusal;         // why the data files named cannot be read, when they cannot
};

// At most this many data files are named by one header (a list or a pattern).
const std::uint64_t MAX_DATA_FILES = 100000;

// Parses the text of an NRRD ("NRRD000x" then "field: value" lines) or MetaImage ("Key = Value"
// lines up to ElementDataFile) header found at `path`; false when it is neither.
bool parseDataLayout(const std::string& text, const std::string& path, DataLayout& layout);

// Empty when the data the header at `path` names can be read; otherwise the reason, naming the
// file that is missing, no file, unreadable or too short, or the header's impossible numbers.
std::string refuseDetachedData(const std::string& path);
