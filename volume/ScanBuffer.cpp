// Taking a scan's buffer, and the checks before it; see ScanBuffer.h.
#include "ScanBuffer.h"

#include "DatReader.h"

#include <limits>
#include <sstream>

std::string compressionRefusal(const std::string& path, std::uint64_t announced,
                               std::uint64_t compressed)
{
    return "'" + path + "' announces " + std::to_string(announced) + " bytes of image data in " +
           std::to_string(compressed) + " compressed bytes, more than " +
           std::to_string(MAX_COMPRESSION) + " times as many: the header is damaged.";
}

// Only builds the message; whether the data are beyond MAX_COMPRESSION is decided by
// beyondCompression.
std::string takeScanBuffer(const ScanData& scan, std::uint64_t count, std::size_t bytes,
                           const ScanBuffer& buffer, unsigned char*& values)
{
    // The values and the samples made of them are held together for a moment.
    const std::uint64_t memory = physicalMemory();
    // A memory size of zero leaves only the overflow bound, so the check below still keeps count *
    // bytes from overflowing before the buffer is asked for.
    const std::uint64_t limit = memory ? memory : std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t perValue = bytes + sizeof(std::uint16_t);
    // Division keeps the product from being formed. With 2-byte values each value takes 4 bytes,
    // so 8 GiB admits at most 2,147,483,648 values and more are refused.
    if (count > limit / perValue) {
        std::ostringstream reason;
        reason << "The file holds " << count << " values; reading them needs more than the "
               << memory / (1024 * 1024) << " MiB of memory this machine has.";
        return reason.str();
    }
    values = buffer(scan, count * bytes);
    // The reason is empty only when buffer returned memory.
    return values ? std::string()
                  : "Not enough memory for the " + std::to_string(count) + " values it holds.";
}
