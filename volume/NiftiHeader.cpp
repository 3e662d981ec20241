// NIfTI and Analyze headers; see NiftiHeader.h.
#include "NiftiHeader.h"

#include "ScanBuffer.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Reads a little- or big-endian value of type T at `at`.
template <typename T> T field(const unsigned char* bytes, std::size_t at, bool swapped)
{
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, bytes + at, sizeof(T));
    if (swapped)
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
}

std::int32_t swapped32(std::int32_t v)
{
    const std::uint32_t u = std::uint32_t(v);
    return std::int32_t((u >> 24) | ((u >> 8) & 0xFF00) | ((u << 8) & 0xFF0000) | (u << 24));
}

bool componentOf(int datatype, ScanComponent& component, int& values)
{
    values = 1;
    switch (datatype) {
    case 2: component = ScanComponent::UInt8; return true;
    case 4: component = ScanComponent::Int16; return true;
    case 8: component = ScanComponent::Int32; return true;
    case 16: component = ScanComponent::Float32; return true;
    case 64: component = ScanComponent::Float64; return true;
    case 256: component = ScanComponent::Int8; return true;
    case 512: component = ScanComponent::UInt16; return true;
    case 768: component = ScanComponent::UInt32; return true;
    case 1024: component = ScanComponent::Int64; return true;
    case 1280: component = ScanComponent::UInt64; return true;
    case 32: values = 2; return false;   // complex
    case 128: values = 3; return false;  // RGB
    case 1792: values = 2; return false; // complex of doubles
    case 2304: values = 4; return false; // RGBA
    default: values = 0; return false;
    }
}

// The 3 x 3 matrix (RAS, columns the index axes) of a form; false when it is unusable.
bool formMatrix(const NiftiHeader& h, bool sform, double m[3][3])
{
    if (sform) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                if (!std::isfinite(h.srow[r][c]))
                    return false;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = h.srow[r][c];
    } else {
        const double b = h.quatern[0], c = h.quatern[1], d = h.quatern[2];
        if (!std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
            return false;
        double a = 1.0 - (b * b + c * c + d * d);
        double bb = b, cc = c, dd = d;
        if (a < 1e-7) { // a rotation by 180 degrees: normalise (b, c, d)
            const double s = std::sqrt(b * b + c * c + d * d);
            if (!(s > 0.0))
                return false;
            bb /= s, cc /= s, dd /= s, a = 0.0;
        } else {
            a = std::sqrt(a);
        }
        const double qfac = h.pixdim[0] < 0.0 ? -1.0 : 1.0;
        const double R[3][3] = {
            {a * a + bb * bb - cc * cc - dd * dd, 2 * (bb * cc - a * dd), 2 * (bb * dd + a * cc)},
            {2 * (bb * cc + a * dd), a * a + cc * cc - bb * bb - dd * dd, 2 * (cc * dd - a * bb)},
            {2 * (bb * dd - a * cc), 2 * (cc * dd + a * bb), a * a + dd * dd - cc * cc - bb * bb}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                m[r][col] = R[r][col] * (col == 2 ? qfac : 1.0);
    }
    // Degenerate: an axis of no length, or axes in one plane.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int c = 0; c < 3; ++c) {
        // hypot: no squares that overflow or lose their digits below the smallest normal.
        const double norm = std::hypot(m[0][c], m[1][c], m[2][c]);
        // Shorter than any voxel (or made of denormal numbers, too coarse to be turned into
        // a direction) counts as no axis.
        if (!(norm > 1e-9) || !std::isfinite(norm))
            return false;
        for (int r = 0; r < 3; ++r)
            m[r][c] /= norm;
    }
    return std::isfinite(det) && std::fabs(det) > 0.0;
}

} // namespace

bool parseNiftiHeader(const unsigned char* bytes, std::size_t size, NiftiHeader& h)
{
    h = NiftiHeader();
    if (size < NIFTI1_HEADER_BYTES)
        return false;
    std::int32_t sizeofHdr;
    std::memcpy(&sizeofHdr, bytes, 4);
    if (sizeofHdr == std::int32_t(NIFTI1_HEADER_BYTES) ||
        sizeofHdr == std::int32_t(NIFTI2_HEADER_BYTES)) {
        h.swapped = false;
    } else if (swapped32(sizeofHdr) == std::int32_t(NIFTI1_HEADER_BYTES) ||
               swapped32(sizeofHdr) == std::int32_t(NIFTI2_HEADER_BYTES)) {
        h.swapped = true;
        sizeofHdr = swapped32(sizeofHdr);
    } else {
        return false;
    }
    const bool s = h.swapped;
    if (sizeofHdr == std::int32_t(NIFTI2_HEADER_BYTES)) {
        if (size < NIFTI2_HEADER_BYTES ||
            (std::memcmp(bytes + 4, "n+2\0", 4) != 0 && std::memcmp(bytes + 4, "ni2\0", 4) != 0))
            return false;
        h.version = 2;
        h.pair = bytes[5] == 'i';
        h.datatype = field<std::int16_t>(bytes, 12, s);
        for (int i = 0; i < 8; ++i) {
            h.dim[i] = field<std::int64_t>(bytes, 16 + 8 * i, s);
            h.pixdim[i] = field<double>(bytes, 104 + 8 * i, s);
        }
        h.voxOffset = double(field<std::int64_t>(bytes, 168, s));
        h.sclSlope = field<double>(bytes, 176, s);
        h.sclInter = field<double>(bytes, 184, s);
        h.qformCode = field<std::int32_t>(bytes, 344, s);
        h.sformCode = field<std::int32_t>(bytes, 348, s);
        for (int i = 0; i < 3; ++i) {
            h.quatern[i] = field<double>(bytes, 352 + 8 * i, s);
            h.qoffset[i] = field<double>(bytes, 376 + 8 * i, s);
        }
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                h.srow[r][c] = field<double>(bytes, 400 + 32 * r + 8 * c, s);
        return true;
    }
    const bool nifti =
        std::memcmp(bytes + 344, "n+1\0", 4) == 0 || std::memcmp(bytes + 344, "ni1\0", 4) == 0;
    h.version = nifti ? 1 : 0;
    h.pair = !nifti || bytes[345] == 'i';
    h.datatype = field<std::int16_t>(bytes, 70, s);
    for (int i = 0; i < 8; ++i) {
        h.dim[i] = field<std::int16_t>(bytes, 40 + 2 * i, s);
        h.pixdim[i] = field<float>(bytes, 76 + 4 * i, s);
    }
    h.voxOffset = field<float>(bytes, 108, s);
    if (nifti) {
        h.sclSlope = field<float>(bytes, 112, s);
        h.sclInter = field<float>(bytes, 116, s);
        h.qformCode = field<std::int16_t>(bytes, 252, s);
        h.sformCode = field<std::int16_t>(bytes, 254, s);
        for (int i = 0; i < 3; ++i) {
            h.quatern[i] = field<float>(bytes, 256 + 4 * i, s);
            h.qoffset[i] = field<float>(bytes, 268 + 4 * i, s);
        }
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                h.srow[r][c] = field<float>(bytes, 280 + 16 * r + 4 * c, s);
    }
    return true;
}

std::string niftiScan(const NiftiHeader& h, ScanData& scan, std::string& warning)
{
    warning.clear();
    const std::int64_t axes = h.dim[0];
    if (axes < 1 || axes > 7)
        return "The header gives " + std::to_string(axes) + " axes, not 1 to 7.";
    int values = 1;
    if (!componentOf(h.datatype, scan.component, values)) {
        if (values > 1)
            return "The file holds " + std::to_string(values) +
                   " values per voxel (a vector or colour image); only scalar images can be "
                   "shown.";
        return "The file's value type (NIfTI datatype " + std::to_string(h.datatype) +
               ") cannot be shown.";
    }
    scan.volumes = 1;
    for (int a = 1; a <= 7; ++a) {
        const std::int64_t n = a <= axes ? h.dim[a] : 1;
        if (n < 1 || n > std::numeric_limits<std::int32_t>::max())
            return "The header gives a size of " + std::to_string(n) + " along axis " +
                   std::to_string(a) + ".";
        if (a <= 3)
            scan.size[a - 1] = n;
        else if (scan.volumes > std::numeric_limits<std::int64_t>::max() / n)
            return SIZES_CANNOT_BE_HELD;
        else
            scan.volumes *= n;
    }
    // The fifth axis holds the values of each voxel (NIfTI's vector, matrix and statistical
    // intents); the fourth, time, is read volume by volume.
    if (axes >= 5 && h.dim[5] > 1)
        return "The file holds " + std::to_string(h.dim[5]) +
               " values per voxel (a vector or colour image); only scalar images can be shown.";
    // Sizes, volumes and value bytes together: a product past 2^63 would wrap.
    std::uint64_t bytes = 0;
    const std::string reason = checkScanSizes(scan, bytes);
    if (!reason.empty())
        return reason;
    // Spacing in mm; beyond what any scanner writes counts as unknown.
    for (int a = 0; a < 3; ++a) {
        const double spacing = std::fabs(h.pixdim[a + 1]);
        scan.spacing[a] = spacing >= 1e-6 && spacing <= 1e6 ? spacing : 1.0;
    }

    // Orientation: the sform where the file gives one, else the qform; each checked, and the
    // other used with a warning when the first is not finite or degenerate. The origin comes
    // from the form used; without one (Analyze) it is 0.
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double origin[3] = {0.0, 0.0, 0.0};
    const bool preferS = h.sformCode > 0;
    const bool hasOther = preferS ? h.qformCode > 0 : false;
    if (preferS || h.qformCode > 0) {
        const char* name = preferS ? "sform" : "qform";
        bool useS = preferS;
        if (!formMatrix(h, preferS, m)) {
            if (!hasOther || !formMatrix(h, false, m))
                return std::string("The file's orientation (its ") + name +
                       ") is not finite or is degenerate.";
            warning = "The file's sform orientation is not finite or is degenerate; its qform "
                      "is used.";
            useS = false;
        }
        for (int r = 0; r < 3; ++r)
            origin[r] = useS ? h.srow[r][3] : h.qoffset[r];
    }
    // RAS to the scanner's LPS: x and y change sign.
    for (int a = 0; a < 3; ++a) {
        scan.direction[0][a] = -m[0][a];
        scan.direction[1][a] = -m[1][a];
        scan.direction[2][a] = m[2][a];
    }
    scan.origin[0] = -origin[0];
    scan.origin[1] = -origin[1];
    scan.origin[2] = origin[2];
    scan.rescale = Rescale();
    if (h.version > 0 && std::isfinite(h.sclSlope) && h.sclSlope != 0.0 &&
        std::isfinite(h.sclInter))
        scan.rescale = Rescale{h.sclSlope, h.sclInter};
    return std::string();
}
