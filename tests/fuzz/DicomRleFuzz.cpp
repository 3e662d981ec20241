// Fuzz target: arbitrary bytes as the fragment of an RLE Lossless frame, decoded into a buffer
// of exactly the frame's size, so any read past the fragment or write past the frame is seen.
#include "../../volume/DicomRle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A refusal is one sentence on one line.
void checkReason(const std::string& reason)
{
    check(reason.find('\n') == std::string::npos);
    check(reason.empty() || reason.back() == '.');
}

} // namespace

// Input: the value size (1, 2 or 4 bytes by the first byte modulo 3), the number of values
// (two little-endian bytes, at most 4096), then the fragment.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t PREFIX = 3;
    if (size < PREFIX)
        return 0;
    static const int BYTES[3] = {1, 2, 4};
    const int bytesPerValue = BYTES[data[0] % 3];
    const std::uint64_t pixels = (data[1] | data[2] << 8) % 4097;
    const unsigned char* fragment = data + PREFIX;
    const std::size_t fragmentSize = size - PREFIX;

    std::vector<unsigned char> out(pixels * std::uint64_t(bytesPerValue));
    const std::string reason =
        decodeRleFrame(fragment, fragmentSize, pixels, bytesPerValue, out.data());
    checkReason(reason);
    if (!reason.empty())
        return 0;
    check(fragmentSize >= 64);
    // Half the values need only the start of each segment: decoded alike, the same bytes.
    const std::uint64_t half = pixels / 2;
    std::vector<unsigned char> start(half * std::uint64_t(bytesPerValue));
    check(decodeRleFrame(fragment, fragmentSize, half, bytesPerValue, start.data()).empty());
    check(start.empty() || std::memcmp(start.data(), out.data(), start.size()) == 0);
    return 0;
}
