#pragma once
// Scan files: NIfTI-1 and -2 (also gzipped) and Analyze, DICOM series and multi-frame files
// (read by the program itself), NRRD and MetaImage (read through the Insight Toolkit's image I/O
// in a child process). Each file is recognised by its content and screened before it is read.
// The values come as the file holds them; ScanSamples.h turns them into samples.
#include "ScanSamples.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ScanData {
    ScanComponent component = ScanComponent::UInt16;
    std::int64_t size[3] = {1, 1, 1};    // values along the file's three index axes
    double spacing[3] = {1.0, 1.0, 1.0}; // distance between values along each, mm
    // direction[p][a]: component p (LPS) of the direction of index axis a.
    double direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double origin[3] = {0.0, 0.0, 0.0}; // LPS position of the value at index 0, 0, 0, mm
    std::int64_t volumes = 1;           // volumes in the file (4D); only the first is read
    Rescale rescale;                    // stored values to the file's units
    bool hounsfield = false;            // the file's units are Hounsfield units (a CT)
    bool inverted = false;              // the lowest value is shown white (DICOM's MONOCHROME1)
};

// Where the values of a scan's first volume go: called once its sizes are known, with the bytes
// they need. Returns the buffer, or null when that memory cannot be had.
using ScanBuffer = std::function<unsigned char*(const ScanData& scan, std::uint64_t bytes)>;

// What a file is, by its content (and, for ".dat", its name).
enum class FileKind { Dat, Nifti, Dicom, Nrrd, MetaImage, Unknown };

// Registers the toolkit's readers and writers of NRRD, MetaImage, NIfTI and DICOM once, and
// quiets its warnings; every use of the toolkit's image I/O factory comes after it.
void registerScanFormats();

// Recognises the regular file at `path` by its first bytes; a ".dat" name counts when nothing
// else matches. Folders are DICOM series; a path that is neither is refused by the readers.
FileKind recogniseFile(const std::string& path);

// Reads the scan at `path` into the buffer it asks for; of a DICOM folder the series `series`
// (1-based, as listDicomSeries orders them; 0 for the one it opens by itself). Empty on success,
// else a one-line reason for refusing it; `warnings` name what of the file could not be used as
// it stands and how the reading went on, one line each.
std::string readScan(const std::string& path, FileKind kind, int series, ScanData& scan,
                     const ScanBuffer& buffer, std::vector<std::string>& warnings);

// The reason every reader gives for sizes whose product cannot be held (scanBytes).
inline const char* const SIZES_CANNOT_BE_HELD = "The file's sizes cannot be held.";

// The bytes of the scan's first volume, in `bytes`; SIZES_CANNOT_BE_HELD when its sizes, times
// its volumes and its value's bytes, do not hold in 63 bits (empty otherwise).
inline std::string checkScanSizes(const ScanData& scan, std::uint64_t& bytes)
{
    std::uint64_t all = 0;
    bytes = 0;
    if (!scanBytes(scan.size, scan.volumes, componentBytes(scan.component), all))
        return SIZES_CANNOT_BE_HELD;
    bytes = all / std::uint64_t(scan.volumes);
    return std::string();
}

// Compressed image data may announce at most this many bytes for each byte of the file(s)
// holding them; more, and the header is taken for damaged before anything is allocated. Deflate
// packs at most 1,032 bytes into one, so no honest gzip or zlib file (an all-zero mask
// included) is refused.
const std::uint64_t MAX_COMPRESSION = 1100;

// Whether `announced` bytes are more than MAX_COMPRESSION times `compressed`.
inline bool beyondCompression(std::uint64_t announced, std::uint64_t compressed)
{
    return compressed < UINT64_MAX / MAX_COMPRESSION && announced > compressed * MAX_COMPRESSION;
}

// The reason for refusing compressed data in `path` that announces `announced` bytes in
// `compressed` bytes, beyond MAX_COMPRESSION.
std::string compressionRefusal(const std::string& path, std::uint64_t announced,
                               std::uint64_t compressed);

// The buffer for `count` values of `bytes` each, or the reason they cannot be held: more than
// this machine's memory, or an allocation that failed.
std::string takeScanBuffer(const ScanData& scan, std::uint64_t count, std::size_t bytes,
                           const ScanBuffer& buffer, unsigned char*& values);
