#pragma once
// The buffer every scan reader takes for the values of a scan's first volume, and what it checks
// before taking it: that the announced sizes can be held, that compressed data do not announce
// more than they can hold, and that this machine has the memory.
#include "ScanData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Where the values of a scan's first volume go: called once its sizes are known, with the bytes
// they need. Returns the buffer, or null when that memory cannot be had.
using ScanBuffer = std::function<unsigned char*(const ScanData& scan, std::uint64_t bytes)>;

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
