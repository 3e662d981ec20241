// Fuzz target: DICOM header bytes through the program's own parser, whole and as a prefix that
// asks for more, and the compressed pixel data after a header through their check.
#include "../../volume/DicomHeader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DicomHeader header;
    std::string reason;
    const DicomParse whole = parseDicomHeader(data, size, true, header, reason);
    check(whole != DicomParse::NeedMore);
    check((whole == DicomParse::Broken) == !reason.empty());
    if (whole == DicomParse::Complete && header.hasPixelData)
        check(header.pixelOffset <= size);
    if (whole == DicomParse::Complete && header.encapsulated) {
        const std::size_t after = size - std::size_t(header.pixelOffset);
        std::uint64_t fragmentBytes = 0;
        if (checkEncapsulatedData(data + header.pixelOffset, after, header, fragmentBytes).empty())
            check(fragmentBytes <= after);
    }
    (void)isDicomImage(header);
    (void)transferSyntaxName(header.transferSyntax);
    // Half of the bytes: asks for more, or ends where the whole did.
    DicomHeader part;
    const DicomParse half = parseDicomHeader(data, size / 2, false, part, reason);
    if (half == DicomParse::Complete && part.hasPixelData)
        check(part.pixelOffset == header.pixelOffset);
    return 0;
}
