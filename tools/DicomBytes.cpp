// DICOM files written byte by byte; see DicomBytes.h.
#include "DicomBytes.h"

#include <sstream>

// Low byte first; bits above 16 are dropped, so 0x0028 gives the bytes 0x28, 0x00.
std::string dicomLe16(unsigned v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF)};
}
// The low half, then the high half, so 0x12345678 is written as 78 56 34 12.
std::string dicomLe32(unsigned v)
{
    return dicomLe16(v & 0xFFFF) + dicomLe16(v >> 16);
}

// An explicit-VR little-endian element: the group, the number, the two VR letters, then a length
// and the value.
std::string dicomElement(unsigned group, unsigned number, const char* vr, std::string value)
{
    if (value.size() % 2)
        value += vr[0] == 'U' && vr[1] == 'I' ? '\0' : ' ';
    const std::string vrs(vr);
    // OB, OW, SQ and UN take two zero bytes and a 32-bit length, for a 12-byte header; every other
    // VR takes a 16-bit length, for an 8-byte header, so a two-byte US value makes a 10-byte
    // element.
    const bool longForm = vrs == "OB" || vrs == "OW" || vrs == "SQ" || vrs == "UN";
    return dicomLe16(group) + dicomLe16(number) + vrs +
           (longForm ? dicomLe16(0) + dicomLe32(unsigned(value.size()))
                     : dicomLe16(unsigned(value.size()))) +
           value;
}

namespace {

// A DS value of several numbers: "0\\0\\-2.5".
std::string numbers(const std::vector<double>& values)
{
    // Numbers joined by backslashes in the stream's default format, so each has at most six
    // significant digits.
    std::ostringstream text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text << (i ? "\\" : "") << values[i];
    return text.str();
}

} // namespace

std::string dicomItem(const std::string& content)
{
    // An item: tag FFFE,E000 with no VR and a 32-bit length for its content.
    return dicomLe16(0xFFFE) + dicomLe16(0xE000) + dicomLe32(unsigned(content.size())) + content;
}

std::string enhancedMr(const std::vector<double>& positions, unsigned rows, unsigned columns,
                       const std::string& syntax,
                       const std::vector<std::pair<double, double>>& frameRescales)
{
    // The meta group holds only the transfer syntax, and its group length is computed from that
    // element's bytes, so metaBody must be built first.
    const std::string metaBody = dicomElement(0x0002, 0x0010, "UI", syntax);
    // 128 zero bytes come before the DICM marker.
    std::string bytes(128, '\0');
    bytes += "DICM" + dicomElement(0x0002, 0x0000, "UL", dicomLe32(unsigned(metaBody.size()))) +
             metaBody;
    bytes += dicomElement(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.4.1");
    bytes += dicomElement(0x0020, 0x000E, "UI", "1.2.3.4");
    bytes += dicomElement(0x0028, 0x0002, "US", dicomLe16(1));
    bytes += dicomElement(0x0028, 0x0008, "IS", std::to_string(positions.size()));
    bytes += dicomElement(0x0028, 0x0010, "US", dicomLe16(rows));
    bytes += dicomElement(0x0028, 0x0011, "US", dicomLe16(columns));
    bytes += dicomElement(0x0028, 0x0100, "US", dicomLe16(16));
    bytes += dicomElement(0x0028, 0x0103, "US", dicomLe16(0));
    // The shared groups give every frame the same orientation and pixel spacing.
    const std::string shared =
        dicomElement(0x0020, 0x9116, "SQ",
                     dicomItem(dicomElement(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1\\0"))) +
        dicomElement(0x0028, 0x9110, "SQ",
                     dicomItem(dicomElement(0x0028, 0x0030, "DS", "0.5\\0.25")));
    bytes += dicomElement(0x5200, 0x9229, "SQ", dicomItem(shared));
    std::string frames;
    // Each frame's item holds its position 0\0\z and, for the first frameRescales.size() frames
    // only, a rescale with first as the slope (0028,1053) and second as the intercept (0028,1052).
    for (std::size_t k = 0; k < positions.size(); ++k) {
        std::ostringstream position;
        position << "0\\0\\" << positions[k];
        std::string groups = dicomElement(
            0x0020, 0x9113, "SQ", dicomItem(dicomElement(0x0020, 0x0032, "DS", position.str())));
        if (k < frameRescales.size())
            groups += dicomElement(
                0x0028, 0x9145, "SQ",
                dicomItem(dicomElement(0x0028, 0x1052, "DS", numbers({frameRescales[k].second})) +
                          dicomElement(0x0028, 0x1053, "DS", numbers({frameRescales[k].first}))));
        frames += dicomItem(groups);
    }
    bytes += dicomElement(0x5200, 0x9230, "SQ", frames);
    std::string pixels;
    // Four 16-bit samples per frame, 100 k + i, so frame 2 holds 200..203.
    for (std::size_t k = 0; k < positions.size(); ++k)
        for (unsigned i = 0; i < 4; ++i)
            pixels += dicomLe16(unsigned(100 * k + i));
    // Any syntax other than explicit little endian gets encapsulated pixel data: an undefined
    // length, an empty offset-table item, the raw samples as one fragment, and a sequence
    // delimiter FFFE,E0DD of length 0.
    if (syntax != "1.2.840.10008.1.2.1") // compressed: an empty offset table, one fragment
        return bytes + dicomLe16(0x7FE0) + dicomLe16(0x0010) + "OB" + dicomLe16(0) +
               dicomLe32(0xFFFFFFFF) + dicomItem("") + dicomItem(pixels) + dicomLe16(0xFFFE) +
               dicomLe16(0xE0DD) + dicomLe32(0);
    // The native form declares 2 × rows × columns × frames bytes, which equals the samples written
    // above when rows × columns is 4.
    bytes += dicomLe16(0x7FE0) + dicomLe16(0x0010) + "OW" + dicomLe16(0) +
             dicomLe32(unsigned(2 * rows * columns * positions.size())) + pixels;
    return bytes;
}

// Built with the same preamble and meta group as enhancedMr, then one element per DicomImage
// field; description, tilt, rescale and dose fields are written only when non-empty, and the frame
// count only when it is above 1.
std::string dicomImage(const DicomImage& image)
{
    const std::string metaBody = dicomElement(0x0002, 0x0010, "UI", image.syntax);
    std::string bytes(128, '\0');
    bytes += "DICM" + dicomElement(0x0002, 0x0000, "UL", dicomLe32(unsigned(metaBody.size()))) +
             metaBody;
    bytes += dicomElement(0x0008, 0x0008, "CS", image.imageType);
    bytes += dicomElement(0x0008, 0x0016, "UI", image.sopClass);
    bytes += dicomElement(0x0008, 0x0021, "DA", image.date);
    bytes += dicomElement(0x0008, 0x0060, "CS", image.modality);
    if (!image.description.empty())
        bytes += dicomElement(0x0008, 0x103E, "LO", image.description);
    if (!image.gantryTilt.empty())
        bytes += dicomElement(0x0018, 0x1120, "DS", image.gantryTilt);
    bytes += dicomElement(0x0020, 0x000E, "UI", image.seriesUid);
    bytes += dicomElement(0x0020, 0x0011, "IS", std::to_string(image.seriesNumber));
    bytes += dicomElement(0x0020, 0x0013, "IS", std::to_string(image.instance));
    bytes += dicomElement(0x0020, 0x0032, "DS", numbers(image.position));
    bytes += dicomElement(0x0020, 0x0037, "DS", numbers(image.orientation));
    bytes += dicomElement(0x0028, 0x0002, "US", dicomLe16(1));
    bytes += dicomElement(0x0028, 0x0004, "CS", image.photometric);
    if (image.frames > 1)
        bytes += dicomElement(0x0028, 0x0008, "IS", std::to_string(image.frames));
    bytes += dicomElement(0x0028, 0x0010, "US", dicomLe16(image.rows));
    bytes += dicomElement(0x0028, 0x0011, "US", dicomLe16(image.columns));
    bytes += dicomElement(0x0028, 0x0030, "DS", numbers(image.pixelSpacing));
    bytes += dicomElement(0x0028, 0x0100, "US", dicomLe16(image.bitsAllocated));
    bytes += dicomElement(0x0028, 0x0101, "US", dicomLe16(image.bitsStored));
    bytes += dicomElement(0x0028, 0x0102, "US", dicomLe16(image.highBit));
    bytes += dicomElement(0x0028, 0x0103, "US", dicomLe16(image.pixelRepresentation));
    if (!image.intercept.empty())
        bytes += dicomElement(0x0028, 0x1052, "DS", image.intercept);
    if (!image.slope.empty())
        bytes += dicomElement(0x0028, 0x1053, "DS", image.slope);
    if (!image.frameOffsets.empty())
        bytes += dicomElement(0x3004, 0x000C, "DS", image.frameOffsets);
    if (!image.doseScaling.empty())
        bytes += dicomElement(0x3004, 0x000E, "DS", image.doseScaling);
    std::string pixels;
    // Each word takes 1, 2 or 4 bytes according to bitsAllocated, and any value other than 8 or 16
    // means 4; an odd total is padded with a NUL, and the element is always marked OW.
    for (std::uint32_t word : image.words)
        pixels += image.bitsAllocated == 8    ? std::string(1, char(word & 0xFF))
                  : image.bitsAllocated == 16 ? dicomLe16(word & 0xFFFF)
                                              : dicomLe32(word);
    if (pixels.size() % 2)
        pixels += '\0';
    return bytes + dicomLe16(0x7FE0) + dicomLe16(0x0010) + "OW" + dicomLe16(0) +
           dicomLe32(unsigned(pixels.size())) + pixels;
}

std::string ctSlice(const std::vector<std::int16_t>& hounsfield, unsigned nx, unsigned ny, double z,
                    unsigned instance)
{
    // Unset fields keep DicomImage's defaults; only the size, position, instance, intercept and
    // samples are set.
    DicomImage image;
    image.columns = nx;
    image.rows = ny;
    image.position = {0, 0, z};
    image.instance = int(instance);
    image.intercept = "-1024";
    // Samples are stored as HU + 1024 with an intercept of −1024, so a reader that applies the
    // intercept gets the HU back: −1000 is stored as 24.
    for (std::int16_t hu : hounsfield)
        image.words.push_back(unsigned(hu + 1024));
    return dicomImage(image);
}
