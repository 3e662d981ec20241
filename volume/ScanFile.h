#pragma once
// Scan files read through the Insight Toolkit's image I/O: NIfTI (also gzipped), NRRD,
// MetaImage, Analyze, and DICOM series opened from their folder or any one of their files.
// The values come as the file holds them; ScanSamples.h turns them into samples.
#include "ScanSamples.h"

#include <cstdint>
#include <functional>
#include <string>

struct ScanData {
    ScanComponent component = ScanComponent::UInt16;
    std::int64_t size[3] = {1, 1, 1};  // values along the file's three index axes
    double spacing[3] = {1.0, 1.0, 1.0}; // distance between values along each, mm
    // direction[p][a]: component p (LPS) of the direction of index axis a.
    double direction[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::int64_t volumes = 1;          // volumes in the file (4D); the first comes first
};

// Where the values of a scan go, the first volume at the start: called once the scan's sizes
// are known, with the bytes all its values need. Returns the buffer, or null when that memory
// cannot be had.
using ScanBuffer = std::function<unsigned char*(const ScanData& scan, std::uint64_t bytes)>;

// Registers the toolkit's readers and writers of the formats above, once, and quiets its
// warnings; every use of the toolkit's image I/O factory comes after it.
void registerScanFormats();

// Whether a path names a ".dat" file (any case), which the program reads itself.
bool isDatPath(const std::string& path);

// Whether a path is a folder (a DICOM series) or a file that one of the toolkit's readers
// recognises. Files it does not recognise are read as ".dat", which has no signature.
bool isScanPath(const std::string& path);

// Reads the scan at `path` into the buffer it asks for. Empty on success, else a one-line
// reason for refusing it.
std::string readScan(const std::string& path, ScanData& scan, const ScanBuffer& buffer);
