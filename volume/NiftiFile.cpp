// Reading NIfTI and Analyze files through zlib, which reads plain files as they are; see
// NiftiFile.h.
#include "NiftiFile.h"

#include "../core/RegularFile.h"
#include "NiftiHeader.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using GzFile = std::unique_ptr<gzFile_s, int (*)(gzFile)>;

// Opens a regular file for reading through zlib; null with the reason otherwise.
GzFile openGz(const std::string& path, std::string& reason)
{
    reason = refuseUnlessRegularFile(path);
    if (!reason.empty())
        return GzFile(nullptr, gzclose);
    GzFile file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file)
        reason = "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
    else
        gzbuffer(file.get(), 256 * 1024);
    return file;
}

bool endsWith(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The image file of a header and image pair: the ".img" (gzipped where the header is) beside a
// ".hdr"; the path itself when it names the image.
std::string imagePath(const std::string& path)
{
    for (const char* suffix : {".hdr.gz", ".hdr"}) {
        if (endsWith(path, suffix)) {
            const std::string stem = path.substr(0, path.size() - std::strlen(suffix));
            const std::string gz = stem + ".img.gz", plain = stem + ".img";
            std::error_code error;
            const bool plainThere = std::filesystem::exists(plain, error);
            const bool gzThere = std::filesystem::exists(gz, error);
            return (endsWith(path, ".gz") && gzThere) || (!plainThere && gzThere) ? gz : plain;
        }
    }
    return path;
}

// The header of a header and image pair when `path` names the image.
std::string headerPath(const std::string& path)
{
    for (const char* suffix : {".img.gz", ".img"})
        if (endsWith(path, suffix)) {
            const std::string stem = path.substr(0, path.size() - std::strlen(suffix));
            return endsWith(path, ".gz") ? stem + ".hdr.gz" : stem + ".hdr";
        }
    return path;
}

// Reads `count` bytes through zlib in pieces its int-sized calls take; the bytes read, or -1.
long long readGz(gzFile file, unsigned char* to, std::uint64_t count)
{
    std::uint64_t done = 0;
    while (done < count) {
        const unsigned piece = unsigned(std::min<std::uint64_t>(count - done, 1u << 30));
        const int n = gzread(file, to + done, piece);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::uint64_t(n);
    }
    return (long long)done;
}

std::string gzReason(gzFile file, const std::string& path)
{
    int code = 0;
    const char* text = gzerror(file, &code);
    return "'" + path + "' cannot be read: " +
           (code == Z_ERRNO ? std::strerror(errno)
            : text          ? text
                            : "unknown error") +
           ".";
}

} // namespace

bool isGzipped(const std::string& path)
{
    unsigned char magic[2] = {0, 0};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const bool gz = std::fread(magic, 1, 2, file) == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
    std::fclose(file);
    return gz;
}

std::string readNifti(const std::string& path, ScanData& scan, const ScanBuffer& buffer,
                      std::string& warning)
{
    const std::string header = headerPath(path);
    std::string reason;
    GzFile file = openGz(header, reason);
    if (!file)
        return reason;
    unsigned char bytes[NIFTI2_HEADER_BYTES];
    const long long got = readGz(file.get(), bytes, sizeof bytes);
    if (got < 0)
        return gzReason(file.get(), header);
    NiftiHeader h;
    if (!parseNiftiHeader(bytes, std::size_t(got), h))
        return "'" + header + "' is not a NIfTI or Analyze header.";
    reason = niftiScan(h, scan, warning);
    if (!reason.empty())
        return reason;

    // The values: after the header in the same file, or in the image file of a pair.
    const std::string image = h.pair ? imagePath(header) : header;
    if (h.pair)
        file = openGz(image, reason);
    if (!file)
        return reason;
    if (!(h.voxOffset >= 0.0) || h.voxOffset > 1e15)
        return "The header gives the data offset " + std::to_string(h.voxOffset) + ".";
    const std::uint64_t offset =
        h.pair ? std::uint64_t(h.voxOffset)
               : std::max<std::uint64_t>(std::uint64_t(h.voxOffset), h.version == 2 ? 544 : 352);
    const std::size_t valueBytes = componentBytes(scan.component);
    std::uint64_t needed = 0; // of the first volume
    reason = checkScanSizes(scan, needed);
    if (!reason.empty())
        return reason;
    const std::uint64_t count = needed / valueBytes;
    const std::uint64_t size = regularFileSize(image);
    if (isGzipped(image)) {
        // Compressed data: no more than gzip can pack into the file's bytes (deflate packs at
        // most about 1032 bytes into one), so that a few bytes never ask for gigabytes.
        if (beyondCompression(needed, size))
            return compressionRefusal(image, needed, size);
    } else {
        // Plain data: the file's size tells before anything is allocated.
        if (offset > size)
            return "The image data of '" + image + "' start at byte " + std::to_string(offset) +
                   ", past the file's end at " + std::to_string(size) + ".";
        if (size - offset < needed)
            return "'" + image + "' ends after " + std::to_string(size - offset) + " of the " +
                   std::to_string(needed) + " bytes of image data its header announces.";
    }
    unsigned char* values = nullptr;
    reason = takeScanBuffer(scan, count, valueBytes, buffer, values);
    if (!reason.empty())
        return reason;
    if (gzseek(file.get(), z_off_t(offset), SEEK_SET) < 0)
        return "The image data of '" + image + "' start at byte " + std::to_string(offset) +
               ", past the file's end.";
    // Only the first volume, and never more than the header announces.
    const long long read = readGz(file.get(), values, needed);
    if (read < 0)
        return gzReason(file.get(), image);
    if (std::uint64_t(read) < needed)
        return "'" + image + "' ends after " + std::to_string(read) + " of the " +
               std::to_string(needed) + " bytes of image data its header announces.";
    if (h.swapped)
        swapValueBytes(values, count, valueBytes);
    return std::string();
}
