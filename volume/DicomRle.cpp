// Decoding RLE Lossless frames; see DicomRle.h. The header's count and offsets are checked
// first, then each segment is unpacked straight into its byte of every value: segment 0 holds
// the most significant bytes, so segment s fills byte (bytesPerValue - 1 - s) of each value.
#include "DicomRle.h"

#include <algorithm>
#include <cstring>

namespace {

const std::size_t HEADER_BYTES = 64;
const std::uint32_t MAX_SEGMENTS = 15;

std::uint32_t u32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string segmentName(int s)
{
    return "Its RLE segment " + std::to_string(s);
}

// "1 byte", "2 bytes".
std::string countOf(std::uint32_t n, const char* noun)
{
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// `n` bytes to every STRIDE-th place from `to`. STRIDE is a constant: one-byte values take
// memcpy and memset, the others a loop with a fixed step.
template <int STRIDE> void copyStrided(unsigned char* to, const unsigned char* from, std::size_t n)
{
    if (STRIDE == 1) {
        std::memcpy(to, from, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        to[i * STRIDE] = from[i];
}

template <int STRIDE> void fillStrided(unsigned char* to, unsigned char value, std::size_t n)
{
    if (STRIDE == 1) {
        std::memset(to, value, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        to[i * STRIDE] = value;
}

// Unpacks segment `s`, the fragment's bytes [begin, end), into `pixels` bytes from `to`, one
// every STRIDE bytes. Bytes it decodes beyond `pixels` are dropped: encoders pad segments to
// an even length, and what follows the last needed byte is never read.
template <int STRIDE>
std::string unpackSegment(const unsigned char* fragment, std::size_t begin, std::size_t end, int s,
                          std::uint64_t pixels, unsigned char* to)
{
    std::size_t at = begin;
    std::uint64_t done = 0;
    while (done < pixels) {
        if (at == end)
            return segmentName(s) + " decodes to " + std::to_string(done) + " of the " +
                   std::to_string(pixels) + " bytes its frame needs.";
        const std::size_t control = at++;
        const int n = fragment[control] < 128 ? fragment[control] : fragment[control] - 256;
        if (n >= 0) {
            // A literal: the next n + 1 bytes as they are.
            const std::size_t count = std::size_t(n) + 1;
            if (count > end - at)
                return segmentName(s) + " holds a literal of " + std::to_string(count) +
                       " bytes at byte " + std::to_string(control) +
                       " that runs past the segment's end (byte " + std::to_string(end) + ").";
            const std::size_t take = std::size_t(std::min<std::uint64_t>(count, pixels - done));
            copyStrided<STRIDE>(to + done * STRIDE, fragment + at, take);
            at += count;
            done += take;
        } else if (n != -128) {
            // A run: the next byte 1 - n times. (-128 is no operation.)
            if (at == end)
                return segmentName(s) + " ends inside the run at byte " + std::to_string(control) +
                       ": its byte to repeat is missing.";
            const std::size_t take =
                std::size_t(std::min<std::uint64_t>(std::uint64_t(1 - n), pixels - done));
            fillStrided<STRIDE>(to + done * STRIDE, fragment[at++], take);
            done += take;
        }
    }
    return std::string();
}

template <int STRIDE>
std::string unpackSegments(const unsigned char* fragment, const std::size_t* bounds,
                           std::uint64_t pixels, unsigned char* out)
{
    for (int s = 0; s < STRIDE; ++s) {
        std::string reason = unpackSegment<STRIDE>(fragment, bounds[s], bounds[s + 1], s, pixels,
                                                   out + (STRIDE - 1 - s));
        if (!reason.empty())
            return reason;
    }
    return std::string();
}

} // namespace

std::string decodeRleFrame(const unsigned char* fragment, std::size_t size, std::uint64_t pixels,
                           int bytesPerValue, unsigned char* out)
{
    if (bytesPerValue != 1 && bytesPerValue != 2 && bytesPerValue != 4)
        return "Values of " + std::to_string(bytesPerValue) +
               " bytes cannot be RLE-decoded; only 1, 2 or 4.";
    if (size < HEADER_BYTES)
        return "Its RLE fragment holds " + std::to_string(size) + " bytes, fewer than the " +
               std::to_string(HEADER_BYTES) + " of its header.";
    const std::uint32_t segments = u32(fragment);
    if (segments == 0)
        return "Its RLE header names no segments.";
    if (segments > MAX_SEGMENTS)
        return "Its RLE header names " + std::to_string(segments) + " segments; at most " +
               std::to_string(MAX_SEGMENTS) + " are allowed.";
    if (segments != std::uint32_t(bytesPerValue))
        return "Its RLE header names " + countOf(segments, "segment") + "; values of " +
               countOf(std::uint32_t(bytesPerValue), "byte") + " need " +
               std::to_string(bytesPerValue) + ".";
    // Where each segment starts, and the fragment's end after the last. The unused offsets
    // are never read, so they are not checked.
    std::size_t bounds[5] = {};
    for (int s = 0; s < bytesPerValue; ++s) {
        const std::uint32_t start = u32(fragment + 4 + 4 * s);
        if (start < HEADER_BYTES)
            return segmentName(s) + " starts at byte " + std::to_string(start) + ", inside the " +
                   std::to_string(HEADER_BYTES) + "-byte header.";
        if (start > size)
            return segmentName(s) + " starts at byte " + std::to_string(start) +
                   ", beyond the fragment's " + std::to_string(size) + " bytes.";
        if (s > 0 && start <= bounds[s - 1])
            return segmentName(s) + " starts at byte " + std::to_string(start) +
                   ", not after segment " + std::to_string(s - 1) + " (byte " +
                   std::to_string(bounds[s - 1]) + ").";
        bounds[s] = start;
    }
    bounds[bytesPerValue] = size;
    if (pixels == 0)
        return std::string(); // an empty frame: nothing to write, `out` may be null
    switch (bytesPerValue) {
    case 1: return unpackSegments<1>(fragment, bounds, pixels, out);
    case 2: return unpackSegments<2>(fragment, bounds, pixels, out);
    default: return unpackSegments<4>(fragment, bounds, pixels, out);
    }
}
