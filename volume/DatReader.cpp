// Reading the ".dat" header and samples.
#include "DatReader.h"

#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace {

// Joins two bytes with the first one low: the bytes 0x34 then 0x12 give 0x1234, whatever the
// host's byte order.
unsigned littleEndian16(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

} // namespace

std::uint64_t physicalMemory()
{
    // sysconf returns -1 when it cannot tell, so either failure gives 0, which refuseSampleCount
    // reads as no known limit.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

bool readDatHeader(std::istream& in, unsigned& uWidth, unsigned& uHeight, unsigned& uDepth)
{
    unsigned char header[DAT_HEADER_BYTES];
    in.read(reinterpret_cast<char*>(header), DAT_HEADER_BYTES);
    // A header shorter than six bytes leaves the three counts untouched and reports failure.
    if (static_cast<std::size_t>(in.gcount()) < DAT_HEADER_BYTES)
        return false;
    uWidth = littleEndian16(header);
    uHeight = littleEndian16(header + 2);
    uDepth = littleEndian16(header + 4);
    return true;
}

std::uint64_t datSampleCount(unsigned uWidth, unsigned uHeight, unsigned uDepth)
{
    // Widening the first factor makes both multiplications 64-bit; 65535 cubed is about 2.8e14.
    return std::uint64_t(uWidth) * uHeight * uDepth;
}

std::uint64_t datSamplesHeld(std::istream& in, std::uint64_t count)
{
    // Measures the bytes left by seeking to the end and back to the read position; when the
    // position cannot be told, the header's count is trusted.
    const std::istream::pos_type start = in.tellg();
    if (start < 0 || !in.seekg(0, std::ios::end))
        return count;
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    if (end < start)
        return count;
    // Only whole samples count: 1001 bytes after the header hold 500 samples, and the result never
    // exceeds `count`.
    return std::min<std::uint64_t>(count, std::uint64_t(end - start) / sizeof(std::uint16_t));
}

std::string refuseCutDat(std::uint64_t held, std::uint64_t count)
{
    // count - count / 2 rounds the half up: for 5 samples, 3 held opens and 2 is refused; a count
    // of 0 always opens.
    if (held >= count - count / 2)
        return std::string();
    return "The file holds " + std::to_string(held) + " of the " + std::to_string(count) +
           " samples its header announces.";
}

std::string refuseSampleCount(std::uint64_t count)
{
    // A sample is held in two bytes, read straight into the volume.
    const std::uint64_t bytesPerSample = sizeof(std::uint16_t);
    const std::uint64_t memory = physicalMemory();
    // An unknown memory size (0) becomes no limit at all.
    const std::uint64_t limit = memory ? memory : UINT64_MAX;
    // Dividing the limit rather than multiplying the count keeps the comparison from overflowing.
    if (count <= limit / bytesPerSample)
        return std::string();
    std::ostringstream reason;
    reason << "The file announces " << count << " samples; reading them needs "
           << count * bytesPerSample / (1024 * 1024) << " MiB, more than the "
           << memory / (1024 * 1024) << " MiB of memory this machine has.";
    return reason.str();
}

void readDatSamples(std::istream& in, std::uint16_t* samples, std::size_t count)
{
    // A short read leaves the samples past the file's end as the caller filled them.
    in.read(reinterpret_cast<char*>(samples),
            static_cast<std::streamsize>(count * sizeof(std::uint16_t)));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // Samples are stored little-endian, so big-endian hosts swap each one's two bytes.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::uint16_t>((samples[i] >> 8) | (samples[i] << 8));
#endif
}
