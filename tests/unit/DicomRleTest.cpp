// RLE Lossless frames built byte by byte: literals, runs and no-ops land in the right byte of
// each value, a segment's padding is ignored, random frames survive a round trip through a
// small encoder, and hostile headers and segments are refused with their reason.
#include "../../volume/DicomRle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void putU32(Bytes& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An RLE header naming `count` segments starting at `offsets` (the rest 0), then `body`.
Bytes rawFragment(std::uint32_t count, const std::vector<std::uint32_t>& offsets, const Bytes& body)
{
    Bytes bytes;
    putU32(bytes, count);
    for (std::size_t i = 0; i < 15; ++i)
        putU32(bytes, i < offsets.size() ? offsets[i] : 0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A well-formed fragment holding the segments in order.
Bytes fragmentOf(const std::vector<Bytes>& segments)
{
    std::vector<std::uint32_t> offsets;
    Bytes body;
    for (const Bytes& segment : segments) {
        offsets.push_back(static_cast<std::uint32_t>(64 + body.size()));
        body.insert(body.end(), segment.begin(), segment.end());
    }
    return rawFragment(static_cast<std::uint32_t>(segments.size()), offsets, body);
}

// PackBits as an encoder writes it: runs of two or more repeat, the rest goes in literals of
// at most 128, and the segment is padded to an even length with a no-op.
Bytes packBits(const Bytes& in)
{
    Bytes out;
    std::size_t i = 0;
    while (i < in.size()) {
        std::size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<unsigned char>(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        const std::size_t start = i;
        while (i < in.size() && i - start < 128 && !(i + 1 < in.size() && in[i + 1] == in[i]))
            ++i;
        out.push_back(static_cast<unsigned char>(i - start - 1));
        out.insert(out.end(), in.begin() + std::ptrdiff_t(start), in.begin() + std::ptrdiff_t(i));
    }
    if (out.size() % 2)
        out.push_back(0x80);
    return out;
}

// Decodes into a buffer of exactly the frame's size (the sanitizers see any write past it)
// and reads the values back as little-endian numbers.
std::string decode(const Bytes& fragment, std::size_t pixels, int bytesPerValue,
                   std::vector<std::uint32_t>& values)
{
    Bytes out(pixels * std::size_t(bytesPerValue));
    // A copy of exactly the fragment's size: a read past it is seen as well.
    const Bytes exact(fragment);
    const std::string reason =
        decodeRleFrame(exact.data(), exact.size(), pixels, bytesPerValue, out.data());
    values.assign(pixels, 0);
    for (std::size_t i = 0; i < out.size(); ++i)
        values[i / std::size_t(bytesPerValue)] |= std::uint32_t(out[i])
                                                  << (8 * (i % std::size_t(bytesPerValue)));
    return reason;
}

} // namespace

TEST(DicomRle, PutsLiteralsRunsAndNoOpsIntoTheirByteOfEachValue)
{
    struct Row {
        const char* name;
        std::vector<Bytes> segments; // most significant byte first
        int bytesPerValue;
        std::vector<std::uint32_t> values;
    };
    const Row rows[] = {
        {"8-bit literal", {{0x02, 10, 20, 30}}, 1, {10, 20, 30}},
        {"8-bit run, then literal", {{0xFD, 7, 0x00, 9}}, 1, {7, 7, 7, 7, 9}},
        {"8-bit no-ops around a run", {{0x80, 0xFF, 5, 0x80, 0x00, 9}}, 1, {5, 5, 9}},
        {"8-bit run of 128",
         {{0x81, 1, 0x00, 2}},
         1,
         [] {
             std::vector<std::uint32_t> v(128, 1);
             v.push_back(2);
             return v;
         }()},
        // Padded to an even length: one byte more than the frame needs, not written.
        {"8-bit padded", {{0x03, 1, 2, 3, 0}}, 1, {1, 2, 3}},
        {"16-bit run high, literal low",
         {{0xFF, 0x01, 0x00, 0xFF}, {0x02, 0x10, 0x20, 0x30}},
         2,
         {0x0110, 0x0120, 0xFF30}},
        // A run longer than the frame; a lone pad byte after the last value, never read.
        {"16-bit padded run", {{0xFC, 0x00}, {0xFE, 0xAB, 0x00}}, 2, {0xAB, 0xAB, 0xAB}},
        {"32-bit byte order",
         {{0xFF, 0x11}, {0x01, 0x22, 0x23}, {0x80, 0xFF, 0x33}, {0x01, 0x44, 0x45}},
         4,
         {0x11223344, 0x11233345}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint32_t> values;
        EXPECT_EQ(decode(fragmentOf(row.segments), row.values.size(), row.bytesPerValue, values),
                  "");
        EXPECT_THAT(values, ::testing::ElementsAreArray(row.values));
    }
    // A frame of no values writes nothing, into no buffer.
    const std::vector<unsigned char> empty = fragmentOf({{0x00, 0x07}});
    EXPECT_EQ(decodeRleFrame(empty.data(), empty.size(), 0, 1, nullptr), "");
}

TEST(DicomRle, RandomFramesSurviveARoundTrip)
{
    std::mt19937 random(20240611);
    for (int bytesPerValue : {1, 2, 4}) {
        for (std::size_t pixels : {1, 2, 127, 129, 1001}) {
            SCOPED_TRACE(::testing::Message()
                         << bytesPerValue << " bytes, " << pixels << " values");
            // Runs of 1 to 300 equal values, so runs longer than 128 and lone values both occur.
            std::vector<std::uint32_t> values;
            while (values.size() < pixels) {
                const std::uint32_t value = std::uint32_t(random()) >> (32 - 8 * bytesPerValue);
                const std::size_t run = random() % 3 == 0 ? 1 + random() % 300 : 1;
                values.insert(values.end(), std::min(run, pixels - values.size()), value);
            }
            std::vector<Bytes> segments;
            for (int s = 0; s < bytesPerValue; ++s) {
                Bytes plane;
                for (std::uint32_t value : values)
                    plane.push_back(
                        static_cast<unsigned char>(value >> (8 * (bytesPerValue - 1 - s))));
                segments.push_back(packBits(plane));
            }
            std::vector<std::uint32_t> decoded;
            EXPECT_EQ(decode(fragmentOf(segments), pixels, bytesPerValue, decoded), "");
            EXPECT_EQ(decoded, values);
        }
    }
}

TEST(DicomRle, RefusesHostileFragmentsWithTheirReason)
{
    struct Row {
        Bytes fragment;
        std::size_t pixels;
        int bytesPerValue;
        const char* reason;
    };
    const Bytes two = {0x01, 1, 2, 0x80}; // an 8-bit segment of two values
    const Row rows[] = {
        {Bytes(63, 0), 2, 1, "Its RLE fragment holds 63 bytes, fewer than the 64 of its header."},
        {rawFragment(0, {64}, two), 2, 1, "Its RLE header names no segments."},
        {rawFragment(16, {64}, two), 2, 1,
         "Its RLE header names 16 segments; at most 15 are allowed."},
        {rawFragment(2, {64, 66}, two), 2, 1,
         "Its RLE header names 2 segments; values of 1 byte need 1."},
        {fragmentOf({two}), 2, 2, "Its RLE header names 1 segment; values of 2 bytes need 2."},
        {fragmentOf({two}), 2, 3, "Values of 3 bytes cannot be RLE-decoded; only 1, 2 or 4."},
        {rawFragment(1, {69}, two), 2, 1,
         "Its RLE segment 0 starts at byte 69, beyond the fragment's 68 bytes."},
        {rawFragment(1, {0xFFFFFFFF}, two), 2, 1,
         "Its RLE segment 0 starts at byte 4294967295, beyond the fragment's 68 bytes."},
        {rawFragment(1, {12}, two), 2, 1,
         "Its RLE segment 0 starts at byte 12, inside the 64-byte header."},
        {rawFragment(2, {66, 64}, two), 2, 2,
         "Its RLE segment 1 starts at byte 64, not after segment 0 (byte 66)."},
        {rawFragment(2, {64, 64}, two), 2, 2,
         "Its RLE segment 1 starts at byte 64, not after segment 0 (byte 64)."},
        // The literal would reach the fragment's end, but its segment ends at the next one.
        {fragmentOf({{0x03, 1, 2}, {0x01, 3, 4}}), 4, 2,
         "Its RLE segment 0 holds a literal of 4 bytes at byte 64 that runs past the segment's "
         "end (byte 67)."},
        {fragmentOf({{0x00, 1, 0xFE}}), 4, 1,
         "Its RLE segment 0 ends inside the run at byte 66: its byte to repeat is missing."},
        // Short by the next segment's start, then empty at the fragment's end.
        {fragmentOf({{0xFF, 0}, {0x02, 1, 2, 3}}), 3, 2,
         "Its RLE segment 0 decodes to 2 of the 3 bytes its frame needs."},
        {fragmentOf({{0xFD, 0}, {}}), 4, 2,
         "Its RLE segment 1 decodes to 0 of the 4 bytes its frame needs."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        std::vector<std::uint32_t> values;
        EXPECT_EQ(decode(row.fragment, row.pixels, row.bytesPerValue, values), row.reason);
    }
}
