// Fuzz target: NIfTI-1, NIfTI-2 and Analyze header bytes through the program's own parser and
// the geometry made of them.
#include "../../volume/NiftiHeader.h"

#include <cmath>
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
    NiftiHeader header;
    if (!parseNiftiHeader(data, size, header))
        return 0;
    ScanData scan;
    std::string warning;
    if (!niftiScan(header, scan, warning).empty())
        return 0;
    // What is accepted can be shown: positive sizes, spacing and unit axis directions.
    for (int a = 0; a < 3; ++a) {
        check(scan.size[a] >= 1);
        check(std::isfinite(scan.spacing[a]) && scan.spacing[a] > 0.0);
        double length = 0.0;
        for (int p = 0; p < 3; ++p) {
            check(std::isfinite(scan.direction[p][a]));
            length += scan.direction[p][a] * scan.direction[p][a];
        }
        check(std::fabs(length - 1.0) < 1e-6);
    }
    check(scan.volumes >= 1);
    check(std::isfinite(scan.rescale.slope) && scan.rescale.slope != 0.0);
    return 0;
}
