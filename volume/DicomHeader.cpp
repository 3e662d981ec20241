// Reading a DICOM header up to its pixel data; see DicomHeader.h. Every length is checked
// against the bytes at hand before it is used, and nesting is bounded, so no header can make
// the reader read outside the buffer or recurse without end.
#include "DicomHeader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The transfer syntaxes the parser tells apart. The deflated one stops parsing right after the
// meta group, because everything after that group is compressed.
const std::string IMPLICIT_LE = "1.2.840.10008.1.2";
const std::string EXPLICIT_LE = "1.2.840.10008.1.2.1";
const std::string DEFLATED_LE = "1.2.840.10008.1.2.1.99";
const std::string EXPLICIT_BE = "1.2.840.10008.1.2.2";
// A length of all ones is undefined: the value then runs to an end mark (ITEM_END or SEQUENCE_END)
// instead of a byte count.
const std::uint32_t UNDEFINED_LENGTH = 0xFFFFFFFFu;
// sequence() checks this against the size of path, which holds one tag per open sequence. When 16
// sequences are open, the next one makes the header Broken, so dataSet and sequence cannot recurse
// without bound.
const int MAX_DEPTH = 16; // sequences within sequences
// Frames of a multi-frame file described one by one: far more than any scanner writes, few
// enough that a header of empty items cannot take much memory.
const std::size_t MAX_FRAME_GROUPS = 1 << 20;

// Puts the group in the high 16 bits and the element in the low 16, so tags compare in file order.
// For example, tag(0x7FE0, 0x0010) is 0x7FE00010, above every tag of a lower group. Being
// constexpr, it also serves as a case label in decode().
constexpr std::uint32_t tag(std::uint16_t group, std::uint16_t element)
{
    return std::uint32_t(group) << 16 | element;
}

// Delimiters of group 0xFFFE. element() gives them a four-byte length and no VR, even in explicit
// VR, and sequence() reads item headers itself.
const std::uint32_t ITEM = tag(0xFFFE, 0xE000);
const std::uint32_t ITEM_END = tag(0xFFFE, 0xE00D);
const std::uint32_t SEQUENCE_END = tag(0xFFFE, 0xE0DD);
const std::uint32_t PIXEL_DATA = tag(0x7FE0, 0x0010);
// Sequences whose contents decode() follows. Their values count only at a fixed depth: two for the
// frame groups (group sequence, then macro) and one for the segment sequence.
const std::uint32_t SHARED_GROUPS = tag(0x5200, 0x9229);
const std::uint32_t PER_FRAME_GROUPS = tag(0x5200, 0x9230);
const std::uint32_t PLANE_POSITION = tag(0x0020, 0x9113);
const std::uint32_t PLANE_ORIENTATION = tag(0x0020, 0x9116);
const std::uint32_t PIXEL_MEASURES = tag(0x0028, 0x9110);
const std::uint32_t VALUE_TRANSFORMATION = tag(0x0028, 0x9145);
const std::uint32_t SEGMENT_SEQUENCE = tag(0x0062, 0x0002);
const std::uint32_t SEGMENT_IDENTIFICATION = tag(0x0062, 0x000A);
const std::uint32_t REFERENCED_SEGMENT = tag(0x0062, 0x000B);
// Segments of a segmentation: the most its 16-bit segment numbers can tell apart.
const std::size_t MAX_SEGMENTS = 65535;

// Whether two bytes name a value representation. It serves both to parse explicit-VR elements and
// to judge, from the first element, whether a data set is explicit at all.
bool isVr(const unsigned char* p)
{
    static const char* const VRS[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FD", "FL",
                                      "IS", "LO", "LT", "OB", "OD", "OF", "OL", "OV", "OW",
                                      "PN", "SH", "SL", "SQ", "SS", "ST", "SV", "TM", "UC",
                                      "UI", "UL", "UN", "UR", "US", "UT", "UV"};
    for (const char* vr : VRS)
        if (p[0] == vr[0] && p[1] == vr[1])
            return true;
    return false;
}

// VRs whose length takes four bytes after two reserved ones.
bool hasLongLength(const unsigned char* p)
{
    // Any VR not listed has its two-byte length right after it, giving an 8-byte element header;
    // the listed ones make it 12 bytes.
    static const char* const LONG[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ",
                                       "SV", "UC", "UN", "UR", "UT", "UV"};
    for (const char* vr : LONG)
        if (p[0] == vr[0] && p[1] == vr[1])
            return true;
    return false;
}

// Strips leading spaces and trailing spaces or NULs. A value that is empty, or made only of those
// characters, gives an empty string.
std::string trimmed(const unsigned char* p, std::size_t n)
{
    std::string text(reinterpret_cast<const char*>(p), n);
    // A two-character std::string, so the NUL is among the characters trimmed; the literal alone
    // would end at the NUL.
    const std::size_t end = text.find_last_not_of(std::string(" \0", 2));
    const std::size_t start = text.find_first_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// The backslash-separated decimal numbers of a DS or IS value; NaN for one that is no number.
std::vector<double> numbers(const unsigned char* p, std::size_t n)
{
    std::vector<double> values;
    const std::string text = trimmed(p, n);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        // Spaces around each part are dropped; a part of only spaces becomes empty and so gives
        // NaN.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty() && part[0] == '+')
            part.erase(0, 1);
        double value = std::numeric_limits<double>::quiet_NaN();
        // from_chars must consume the whole part, so "2mm" gives NaN rather than 2.
        const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size())
            value = std::numeric_limits<double>::quiet_NaN();
        values.push_back(value);
        start = end + 1;
    }
    return values;
}

// Copies the first N numbers only if there are at least N and all are finite. On a failure, out
// may already hold the leading ones, so callers go by the returned flag.
template <std::size_t N>
bool finiteNumbers(const std::vector<double>& in, std::array<double, N>& out)
{
    if (in.size() < N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (!std::isfinite(in[i]))
            return false;
        out[i] = in[i];
    }
    return true;
}

// Returns the first number when it is finite, else the fallback. Callers in the frame groups pass
// the current value as the fallback, so an unreadable value keeps it.
double firstNumber(const std::vector<double>& in, double otherwise)
{
    return !in.empty() && std::isfinite(in[0]) ? in[0] : otherwise;
}

// One walk over a buffer. bytes and size are what is at hand. whole says these bytes are the
// entire file, so running out is Broken rather than NeedMore. Values found go into header and a
// failure's text into reason. explicitVr and bigEndian start as for the meta group;
// parseDicomHeader then sets them for the data set, or checkEncapsulatedData copies them from a
// parsed header.
struct Parser {
    const unsigned char* bytes;
    std::size_t size;
    bool whole;
    DicomHeader& header;
    std::string& reason;
    bool explicitVr = true;
    bool bigEndian = false;
    bool afterPixelData = false; // walking the elements after the pixel data: none may run past
                                 // the end of the file

    std::uint16_t u16(std::size_t at, bool big) const
    {
        // There is no bounds check here. Every caller has first made sure the two bytes (four for
        // u32) lie within size.
        return big ? std::uint16_t(bytes[at] << 8 | bytes[at + 1])
                   : std::uint16_t(bytes[at] | bytes[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at, bool big) const
    {
        // In little endian the high half sits at at+2: the bytes 01 00 02 00 give 0x00020001.
        return big ? std::uint32_t(u16(at, true)) << 16 | u16(at + 2, true)
                   : std::uint32_t(u16(at + 2, false)) << 16 | u16(at, false);
    }

    // The bytes end before `end`: more are needed, or the file is cut short.
    DicomParse shortOf(const char* where)
    {
        // Only a whole file turns running out into an error. A prefix returns NeedMore with reason
        // left empty, so the caller can retry with more bytes.
        if (!whole)
            return DicomParse::NeedMore;
        reason = std::string("The file ends inside its header (") + where + ").";
        return DicomParse::Broken;
    }

    DicomParse broken(const std::string& why)
    {
        reason = why;
        return DicomParse::Broken;
    }

    // One element header. value is an offset into bytes. length has not yet been checked against
    // size; dataSet and the meta loop do that.
    struct Element {
        std::uint32_t tag = 0;
        std::uint32_t length = 0;
        bool sequence = false; // SQ, or of undefined length in implicit VR or as UN
        std::size_t value = 0; // offset of the value
    };

    // The element header at pos; meta elements are always explicit little endian.
    DicomParse element(std::size_t pos, bool meta, Element& e)
    {
        // Needs eight bytes: tag plus VR and short length, or tag plus four-byte length. The test
        // is written as pos > size - 8 so that pos + 8 cannot overflow.
        if (size < 8 || pos > size - 8)
            return shortOf("an element");
        const bool big = !meta && bigEndian;
        e.tag = std::uint32_t(u16(pos, big)) << 16 | u16(pos + 2, big);
        // Delimiters never carry a VR, and in implicit VR no element does, so both read as a tag
        // followed by a four-byte length. An undefined length then marks a sequence, except on the
        // delimiters themselves.
        if (e.tag >> 16 == 0xFFFE || !(meta || explicitVr)) {
            e.length = u32(pos + 4, big);
            e.value = pos + 8;
            e.sequence = e.length == UNDEFINED_LENGTH && e.tag >> 16 != 0xFFFE;
            return DicomParse::Complete;
        }
        const unsigned char* vr = bytes + pos + 4;
        // An unknown VR is Broken even for a prefix, since more bytes cannot change these ones.
        if (!isVr(vr))
            return broken("The header holds an element without a valid value representation.");
        if (hasLongLength(vr)) {
            if (size < 12 || pos > size - 12)
                return shortOf("an element");
            e.length = u32(pos + 8, big);
            e.value = pos + 12;
        } else {
            e.length = u16(pos + 6, big);
            e.value = pos + 8;
        }
        // A UN of undefined length is walked as a sequence of items. A UN with a defined length is
        // skipped as an opaque value.
        e.sequence = (vr[0] == 'S' && vr[1] == 'Q') ||
                     (vr[0] == 'U' && vr[1] == 'N' && e.length == UNDEFINED_LENGTH);
        return DicomParse::Complete;
    }

    // Stores one value into header according to its tag and the path of sequences around it. v and
    // n lie within the buffer: dataSet and the meta loop check the length first. Values at any
    // other depth, or in any other sequence, are ignored.
    void decode(std::uint32_t t, const std::vector<std::uint32_t>& path, const unsigned char* v,
                std::size_t n)
    {
        // A value shorter than two bytes leaves the field as it was. The value is read in the data
        // set's byte order.
        const auto us = [&](int& out) {
            if (n >= 2)
                out = u16(std::size_t(v - bytes), bigEndian);
        };
        const std::uint32_t inner = path.empty() ? 0 : path.back();
        // Only elements directly inside a macro of the frame groups count, with a path such as
        // [PER_FRAME_GROUPS, PLANE_POSITION].
        const bool group =
            path.size() == 2 && (path[0] == SHARED_GROUPS || path[0] == PER_FRAME_GROUPS);
        if (group) {
            // Per-frame groups describe the frame of their item; shared ones every frame.
            const bool perFrame = path[0] == PER_FRAME_GROUPS;
            if (perFrame && header.frameGroups.empty())
                return; // a value outside any item: nothing to attach it to
            // frame is null for the shared groups, which fill the header's own fields instead.
            DicomFrameGroup* frame = perFrame ? &header.frameGroups.back() : nullptr;
            if (inner == PLANE_POSITION && t == tag(0x0020, 0x0032)) {
                std::array<double, 3> p{};
                // A per-frame position fills its own frame. A shared position never replaces one
                // the header already has.
                if (finiteNumbers(numbers(v, n), p)) {
                    if (frame)
                        frame->position = p, frame->hasPosition = true;
                    else if (!header.hasPosition)
                        header.position = p, header.hasPosition = true;
                }
            } else if (inner == PLANE_ORIENTATION && t == tag(0x0020, 0x0037) &&
                       !header.hasOrientation) {
                // The first orientation decoded wins, whether it is top-level, shared or
                // per-frame; frames get no orientation of their own. Pixel spacing below works the
                // same way.
                header.hasOrientation = finiteNumbers(numbers(v, n), header.orientation);
            } else if (inner == PIXEL_MEASURES && t == tag(0x0028, 0x0030) &&
                       !header.hasPixelSpacing) {
                header.hasPixelSpacing = finiteNumbers(numbers(v, n), header.pixelSpacing);
            } else if (inner == PIXEL_MEASURES && t == tag(0x0018, 0x0050)) {
                header.sliceThickness = firstNumber(numbers(v, n), header.sliceThickness);
            } else if (inner == PIXEL_MEASURES && t == tag(0x0018, 0x0088)) {
                header.sliceSpacing = firstNumber(numbers(v, n), header.sliceSpacing);
            } else if (inner == SEGMENT_IDENTIFICATION && t == REFERENCED_SEGMENT) {
                // A referenced segment number goes to its frame, or to sharedSegment when it comes
                // from the shared groups.
                us(frame ? frame->segment : header.sharedSegment);
            } else if (inner == VALUE_TRANSFORMATION && t == tag(0x0028, 0x1053)) {
                // A per-frame slope or intercept sets the frame's hasRescale. Only an intercept,
                // per-frame or shared, sets header.hasIntercept.
                double& slope = frame ? frame->slope : header.slope;
                slope = firstNumber(numbers(v, n), slope);
                if (frame)
                    frame->hasRescale = true;
            } else if (inner == VALUE_TRANSFORMATION && t == tag(0x0028, 0x1052)) {
                double& intercept = frame ? frame->intercept : header.intercept;
                intercept = firstNumber(numbers(v, n), intercept);
                if (frame)
                    frame->hasRescale = true;
                header.hasIntercept = true;
            }
            return;
        }
        // At depth one in the segment sequence, values describe the segment that sequence() added
        // last for the current item.
        if (path.size() == 1 && inner == SEGMENT_SEQUENCE && !header.segments.empty()) {
            DicomSegment& segment = header.segments.back();
            if (t == tag(0x0062, 0x0004))
                us(segment.number);
            else if (t == tag(0x0062, 0x0005))
                segment.label = trimmed(v, n);
            else if (t == tag(0x0062, 0x000D) && n >= 6) {
                // Colour needs three 16-bit values, six bytes, read into lab; a shorter value
                // leaves hasColour as it was.
                for (std::size_t c = 0; c < 3; ++c)
                    segment.lab[c] = u16(std::size_t(v - bytes) + 2 * c, bigEndian);
                segment.hasColour = true;
            }
            return;
        }
        // Any value nested in another sequence, or deeper than the cases above, is ignored.
        if (!path.empty())
            return;
        switch (t) {
        case tag(0x0002, 0x0010): header.transferSyntax = trimmed(v, n); break;
        case tag(0x0008, 0x0016): header.sopClass = trimmed(v, n); break;
        case tag(0x0008, 0x0060): header.modality = trimmed(v, n); break;
        case tag(0x0028, 0x1054): header.rescaleType = trimmed(v, n); break;
        case tag(0x0008, 0x103E): header.seriesDescription = trimmed(v, n); break;
        case tag(0x0008, 0x0008): header.imageType = trimmed(v, n); break;
        case tag(0x0008, 0x0020): // the study's date stands in for a series without one
            if (header.seriesDate.empty())
                header.seriesDate = trimmed(v, n);
            break;
        // A non-empty series date replaces the study's date whichever came first; an empty one
        // keeps the study's date.
        case tag(0x0008, 0x0021): {
            std::string date = trimmed(v, n);
            if (!date.empty())
                header.seriesDate = std::move(date);
            break;
        }
        case tag(0x0008, 0x0031): header.seriesTime = trimmed(v, n); break;
        case tag(0x0020, 0x0011): {
            // An unreadable series number, or one at or beyond 1e9 in size, counts as absent, with
            // seriesNumber 0; this also keeps the conversion to long in range.
            const double number = firstNumber(numbers(v, n), std::nan(""));
            header.hasSeriesNumber = std::isfinite(number) && std::fabs(number) < 1e9;
            header.seriesNumber = header.hasSeriesNumber ? long(number) : 0;
            break;
        }
        case tag(0x0020, 0x000E): header.seriesUid = trimmed(v, n); break;
        case tag(0x0028, 0x0004): header.photometric = trimmed(v, n); break;
        case tag(0x0062, 0x0001): header.segmentationType = trimmed(v, n); break;
        case tag(0x0062, 0x000E): us(header.maximumFractional); break;
        case tag(0x0028, 0x0002): us(header.samplesPerPixel); break;
        case tag(0x0028, 0x0010): us(header.rows); break;
        case tag(0x0028, 0x0011): us(header.columns); break;
        case tag(0x0028, 0x0100): us(header.bitsAllocated); break;
        case tag(0x0028, 0x0101): us(header.bitsStored); break;
        case tag(0x0028, 0x0102): us(header.highBit); break;
        case tag(0x0028, 0x0103): us(header.pixelRepresentation); break;
        case tag(0x0028, 0x0008): {
            // A missing or unreadable count reads as 1. Anything below 1, or from 1e9 up, becomes
            // 0, and fractions truncate: "3.7" gives 3.
            const double frames = firstNumber(numbers(v, n), 1.0);
            header.frames = frames >= 1.0 && frames < 1e9 ? std::int64_t(frames) : 0;
            break;
        }
        case tag(0x0020, 0x0013):
            // Clamped before the conversion so a huge value cannot overflow long; an unreadable
            // number gives 0.
            header.instanceNumber = long(std::clamp(firstNumber(numbers(v, n), 0.0), -1e9, 1e9));
            break;
        case tag(0x0020, 0x0032):
            header.hasPosition = finiteNumbers(numbers(v, n), header.position);
            break;
        case tag(0x0020, 0x0037):
            header.hasOrientation = finiteNumbers(numbers(v, n), header.orientation);
            break;
        case tag(0x0028, 0x0030):
            header.hasPixelSpacing = finiteNumbers(numbers(v, n), header.pixelSpacing);
            break;
        // Unlike the frame-group cases, an unreadable top-level thickness or spacing resets the
        // field to 0.
        case tag(0x0018, 0x0050): header.sliceThickness = firstNumber(numbers(v, n), 0.0); break;
        case tag(0x0018, 0x0088): header.sliceSpacing = firstNumber(numbers(v, n), 0.0); break;
        case tag(0x0028, 0x1053):
        // Both tags set the same slope, so whichever comes later in the file wins.
        case tag(0x3004, 0x000E): header.slope = firstNumber(numbers(v, n), 1.0); break;
        case tag(0x0028, 0x1052):
            header.intercept = firstNumber(numbers(v, n), 0.0);
            header.hasIntercept = true;
            break;
        // Unreadable entries stay in frameOffsets as NaN, so positions in the list keep matching
        // the numbers in the value.
        case tag(0x3004, 0x000C): header.frameOffsets = numbers(v, n); break;
        default: break;
        }
    }

    // Implicit-VR sequences of a defined length that hold what the header needs.
    static bool knownSequence(std::uint32_t t)
    {
        // In implicit VR, a sequence of defined length looks like any other value. These tags are
        // therefore walked as sequences by name, while other defined-length values are skipped
        // whole.
        return t == SHARED_GROUPS || t == PER_FRAME_GROUPS || t == PLANE_POSITION ||
               t == PLANE_ORIENTATION || t == PIXEL_MEASURES || t == VALUE_TRANSFORMATION ||
               t == SEGMENT_SEQUENCE || t == SEGMENT_IDENTIFICATION;
    }

    // The elements from pos up to `end` (a defined length) or up to an item's end mark.
    DicomParse dataSet(std::size_t& pos, std::uint64_t end, bool toMark,
                       std::vector<std::uint32_t>& path)
    {
        // With toMark the walk runs to ITEM_END; otherwise it runs until pos reaches end. The
        // top-level walk passes the largest end, so only the data running out, the pixel data or
        // an error stops it.
        for (;;) {
            if (!toMark && pos >= end)
                return DicomParse::Complete;
            // Running out at the top level of a whole file is a normal end, for a file without
            // pixel data. Inside a sequence, or in a prefix, it counts as short.
            if (pos >= size) {
                if (path.empty() && whole)
                    return DicomParse::Complete;
                return shortOf("a sequence");
            }
            Element e;
            const DicomParse status = element(pos, false, e);
            if (status != DicomParse::Complete)
                return status;
            if (e.tag == ITEM_END && toMark) {
                pos = e.value;
                return DicomParse::Complete;
            }
            // Parsing stops at the top-level pixel data, and pos stays on that element. An
            // undefined length means encapsulated fragments whose total is unknown here, so
            // pixelLength is 0. After the pixel data, another such tag is walked as a plain
            // element.
            if (e.tag == PIXEL_DATA && path.empty() && !afterPixelData) {
                header.hasPixelData = true;
                header.encapsulated = e.length == UNDEFINED_LENGTH;
                header.pixelOffset = e.value;
                header.pixelLength = header.encapsulated ? 0 : e.length;
                return DicomParse::Complete;
            }
            if (e.sequence || (!explicitVr && knownSequence(e.tag))) {
                pos = e.value;
                const DicomParse inner = sequence(pos, e, path);
                if (inner != DicomParse::Complete)
                    return inner;
                continue;
            }
            // A value of undefined length that is no sequence has no end to skip to.
            if (e.length == UNDEFINED_LENGTH)
                return broken("The header holds a value of undefined length.");
            // Written as a subtraction because element() left e.value at most size, so it cannot
            // wrap.
            if (e.length > size - e.value) {
                if (afterPixelData)
                    return broken("An element after its pixel data announces " +
                                  std::to_string(e.length) + " bytes; " +
                                  std::to_string(size - e.value) + " follow it.");
                if (whole && e.tag > PIXEL_DATA)
                    return DicomParse::Complete; // trailing padding after the pixel data
                return shortOf("a value");
            }
            decode(e.tag, path, bytes + e.value, e.length);
            // The check above keeps e.value + e.length within size.
            pos = e.value + e.length;
        }
    }

    // Walks the items of a sequence whose value starts at pos. Its tag is pushed onto path and
    // popped on every return, so decode sees where each value sits.
    DicomParse sequence(std::size_t& pos, const Element& e, std::vector<std::uint32_t>& path)
    {
        if (path.size() >= std::size_t(MAX_DEPTH))
            return broken("The header nests sequences too deeply.");
        const bool toMark = e.length == UNDEFINED_LENGTH;
        // Computed in 64 bits so that pos plus a length near 4 GiB cannot wrap. For a sequence
        // that runs to its end mark, end is unused.
        const std::uint64_t end = std::uint64_t(pos) + (toMark ? 0 : e.length);
        path.push_back(e.tag);
        for (;;) {
            if (!toMark && pos >= end)
                break;
            Element item;
            if (size < 8 || pos > size - 8) {
                path.pop_back();
                return shortOf("a sequence");
            }
            // Item headers are read here rather than by element(), since they carry no VR even in
            // explicit VR.
            item.tag = std::uint32_t(u16(pos, bigEndian)) << 16 | u16(pos + 2, bigEndian);
            item.length = u32(pos + 4, bigEndian);
            pos += 8;
            // SEQUENCE_END closes a sequence of undefined length, and inside a defined-length one
            // it also ends the walk.
            if (item.tag == SEQUENCE_END)
                break;
            if (item.tag != ITEM) {
                path.pop_back();
                return broken("The header holds a sequence without items.");
            }
            // Each item of the per-frame groups describes the next frame.
            if (path.size() == 1 && path[0] == PER_FRAME_GROUPS &&
                header.frameGroups.size() < MAX_FRAME_GROUPS)
                header.frameGroups.emplace_back();
            // Each item of the segment sequence describes the next segment.
            if (path.size() == 1 && path[0] == SEGMENT_SEQUENCE &&
                header.segments.size() < MAX_SEGMENTS)
                header.segments.emplace_back();
            // An item of undefined length runs to ITEM_END; a defined one runs to itemEnd.
            const bool itemToMark = item.length == UNDEFINED_LENGTH;
            const std::uint64_t itemEnd = std::uint64_t(pos) + (itemToMark ? 0 : item.length);
            const DicomParse status = dataSet(pos, itemEnd, itemToMark, path);
            if (status != DicomParse::Complete) {
                path.pop_back();
                return status;
            }
            // After a defined-length item, pos goes to its declared end, at most size, even if its
            // last element ran past that end. The next item is then read where the item's length
            // puts it.
            if (!itemToMark)
                pos = std::size_t(std::min<std::uint64_t>(itemEnd, std::uint64_t(size)));
        }
        path.pop_back();
        return DicomParse::Complete;
    }
};

} // namespace

// A file with a preamble has DICM at byte 128. Without one, the first element must be in group
// 0x0002 or 0x0008 with element number at most 0x0020. It must also carry a VR, or an even
// four-byte length below 256. For example, 02 00 10 00 'U' 'I' passes through the VR test.
bool looksLikeDicom(const unsigned char* bytes, std::size_t size)
{
    if (size >= 132 && std::memcmp(bytes + 128, "DICM", 4) == 0)
        return true;
    // Written without preamble: a first element of the meta or identifying group.
    if (size < 8)
        return false;
    const unsigned group = bytes[0] | bytes[1] << 8;
    const unsigned element = bytes[2] | bytes[3] << 8;
    if ((group != 0x0002 && group != 0x0008) || element > 0x0020)
        return false;
    const std::uint32_t length =
        std::uint32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16) | std::uint32_t(bytes[7]) << 24;
    return isVr(bytes + 4) || (length % 2 == 0 && length < 256);
}

// NotDicom when the first bytes fail looksLikeDicom, unless a prefix under 132 bytes may yet show
// the preamble. NeedMore when a prefix ends before the pixel data. Complete at the pixel data, at
// the end of a whole file, or after the meta group of a deflated file. Broken otherwise, with
// reason set.
DicomParse parseDicomHeader(const unsigned char* bytes, std::size_t size, bool whole,
                            DicomHeader& header, std::string& reason)
{
    // Reset first, so no value from an earlier parse survives into this one.
    header = DicomHeader();
    reason.clear();
    if (!looksLikeDicom(bytes, size))
        return size < 132 && !whole ? DicomParse::NeedMore : DicomParse::NotDicom;
    // Whether the header follows a preamble shows only at byte 128: a shorter prefix of a
    // longer file cannot tell where its elements start.
    if (size < 132 && !whole)
        return DicomParse::NeedMore;
    Parser parser{bytes, size, whole, header, reason};
    // Elements start after the 128-byte preamble and DICM, or at byte 0.
    std::size_t pos = size >= 132 && std::memcmp(bytes + 128, "DICM", 4) == 0 ? 132 : 0;

    // The meta group: explicit VR, little endian.
    while (size >= 8 && pos <= size - 8 && (bytes[pos] | bytes[pos + 1] << 8) == 0x0002) {
        Parser::Element e;
        const DicomParse status = parser.element(pos, true, e);
        if (status != DicomParse::Complete)
            return status;
        // A meta value of undefined length, or running past the bytes at hand, is short; for a
        // whole file that makes the parse Broken.
        if (e.length == UNDEFINED_LENGTH || e.length > size - e.value)
            return parser.shortOf("the meta group");
        // An empty path makes decode treat meta values as top-level ones; of the meta tags, only
        // the transfer syntax is stored.
        std::vector<std::uint32_t> top;
        parser.decode(e.tag, top, bytes + e.value, e.length);
        pos = e.value + e.length;
    }
    const std::string& syntax = header.transferSyntax;
    if (syntax == DEFLATED_LE)
        return DicomParse::Complete; // the data set itself is compressed
    parser.bigEndian = syntax == EXPLICIT_BE;
    // A missing syntax reads as implicit VR, like the implicit syntax itself. The first element's
    // check below then overrides either choice.
    parser.explicitVr = !(syntax.empty() || syntax == IMPLICIT_LE);
    // Some writers say one encoding and use the other: the first element tells.
    if (size >= 8 && pos <= size - 8)
        parser.explicitVr = isVr(bytes + pos + 4);
    // Recorded so that checkEncapsulatedData can walk the elements after the pixel data in the
    // same encoding.
    header.bigEndian = parser.bigEndian;
    header.explicitVr = parser.explicitVr;
    std::vector<std::uint32_t> path;
    return parser.dataSet(pos, std::numeric_limits<std::uint64_t>::max(), false, path);
}

// bytes start at the value of an encapsulated pixel data element. The first item is the offset
// table and is not counted. Each later item is a fragment: its length adds to fragmentBytes, and
// its offset and length are recorded when fragments is given. For example, items of 0, 100 and 200
// bytes give fragmentBytes 300 and fragments (16, 100) and (124, 200).
std::string checkEncapsulatedData(const unsigned char* bytes, std::size_t size,
                                  const DicomHeader& header, std::uint64_t& fragmentBytes,
                                  std::vector<std::pair<std::size_t, std::size_t>>* fragments)
{
    fragmentBytes = 0;
    // The walk over the trailing elements decodes into this copy, leaving the caller's header
    // untouched.
    DicomHeader scratch = header;
    std::string reason;
    Parser parser{bytes, size, true, scratch, reason};
    parser.bigEndian = header.bigEndian;
    parser.explicitVr = header.explicitVr;
    // With afterPixelData set, any overrunning element is Broken, and another pixel data tag does
    // not stop the walk.
    parser.afterPixelData = true;
    bool offsetTable = true; // the first item
    std::size_t pos = 0;
    while (size >= 8 && pos <= size - 8) {
        const std::uint32_t itemTag = std::uint32_t(parser.u16(pos, header.bigEndian)) << 16 |
                                      parser.u16(pos + 2, header.bigEndian);
        const std::uint32_t length = parser.u32(pos + 4, header.bigEndian);
        pos += 8;
        // After the end mark, the rest of the buffer must parse as top-level elements of a whole
        // file; if it does not, their failure reason is returned.
        if (itemTag == SEQUENCE_END) {
            std::vector<std::uint32_t> path;
            return parser.dataSet(pos, std::numeric_limits<std::uint64_t>::max(), false, path) ==
                           DicomParse::Complete
                       ? std::string()
                       : reason;
        }
        if (itemTag != ITEM)
            return "Its pixel data hold something other than fragments.";
        // The length is checked against what follows before pos moves past it, so pos never
        // exceeds size.
        if (length > size - pos)
            return std::string(offsetTable ? "The offset table" : "A fragment") +
                   " of its pixel data announces " + std::to_string(length) + " bytes; " +
                   std::to_string(size - pos) + " follow it.";
        if (!offsetTable) {
            fragmentBytes += length;
            if (fragments)
                fragments->emplace_back(pos, std::size_t(length));
        }
        offsetTable = false;
        pos += length;
    }
    return std::string(); // no end mark: the decoder tells what is missing
}

bool isDicomImage(const DicomHeader& header)
{
    // An image needs pixel data, positive rows and columns, and a SOP class that starts with none
    // of the prefixes below. A file with no SOP class passes as an image.
    if (!header.hasPixelData || header.rows <= 0 || header.columns <= 0)
        return false;
    // Classes that are no image even where they carry pixel data.
    static const char* const NOT_IMAGES[] = {
        "1.2.840.10008.5.1.4.1.1.481.3", // RT structure set
        "1.2.840.10008.5.1.4.1.1.481.4", // RT beams treatment record
        "1.2.840.10008.5.1.4.1.1.481.5", // RT plan
        "1.2.840.10008.5.1.4.1.1.88.",   // structured reports
        "1.2.840.10008.5.1.4.1.1.9.",    // waveforms
        "1.2.840.10008.5.1.4.1.1.11.",   // presentation states
        "1.2.840.10008.5.1.4.1.1.66",    // raw data, registrations, segmentations
        "1.2.840.10008.5.1.4.1.1.104.",  // encapsulated documents
        "1.2.840.10008.1.3.10",          // media storage directory
    };
    for (const char* prefix : NOT_IMAGES)
        if (header.sopClass.compare(0, std::strlen(prefix), prefix) == 0)
            return false;
    return true;
}

bool isNativeSyntax(const std::string& uid)
{
    // Syntaxes whose pixel data are stored uncompressed; a missing syntax counts as native, while
    // the deflated one does not.
    return uid.empty() || uid == IMPLICIT_LE || uid == EXPLICIT_LE || uid == EXPLICIT_BE;
}

std::string transferSyntaxName(const std::string& uid)
{
    static const struct {
        const char* uid;
        const char* name;
    } NAMES[] = {
        {"1.2.840.10008.1.2", "Implicit VR Little Endian"},
        {"1.2.840.10008.1.2.1", "Explicit VR Little Endian"},
        {"1.2.840.10008.1.2.1.99", "Deflated Explicit VR Little Endian"},
        {"1.2.840.10008.1.2.2", "Explicit VR Big Endian"},
        {"1.2.840.10008.1.2.4.50", "JPEG Baseline"},
        {"1.2.840.10008.1.2.4.51", "JPEG Extended"},
        {"1.2.840.10008.1.2.4.57", "JPEG Lossless"},
        {"1.2.840.10008.1.2.4.70", "JPEG Lossless, First-Order Prediction"},
        {"1.2.840.10008.1.2.4.80", "JPEG-LS Lossless"},
        {"1.2.840.10008.1.2.4.81", "JPEG-LS Near-Lossless"},
        {"1.2.840.10008.1.2.4.90", "JPEG 2000 (Lossless Only)"},
        {"1.2.840.10008.1.2.4.91", "JPEG 2000"},
        {"1.2.840.10008.1.2.4.100", "MPEG2"},
        {"1.2.840.10008.1.2.4.102", "MPEG-4"},
        {"1.2.840.10008.1.2.4.201", "High-Throughput JPEG 2000 (Lossless Only)"},
        {"1.2.840.10008.1.2.4.203", "High-Throughput JPEG 2000"},
        {"1.2.840.10008.1.2.5", "RLE Lossless"},
    };
    // For example, the explicit little endian UID gives "Explicit VR Little Endian
    // (1.2.840.10008.1.2.1)". An unlisted UID is returned bare, and an empty one as "unknown".
    for (const auto& entry : NAMES)
        if (uid == entry.uid)
            return std::string(entry.name) + " (" + uid + ")";
    return uid.empty() ? std::string("unknown") : uid;
}

std::string unreadSyntax(const std::string& uid)
{
    // The text begins mid-sentence, with "is in", so it reads on from a subject written before it.
    return "is in the transfer syntax " + transferSyntaxName(uid) +
           ", which this program does not read.";
}
