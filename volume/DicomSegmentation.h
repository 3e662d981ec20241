#pragma once
// DICOM segmentation objects: frames of one segment each, placed by their own positions, their
// pixels 1 bit each and packed without regard to frame boundaries (binary) or a byte each
// (fractional). They are read as a label map: each sample holds the number of the segment that
// covers it, on the even grid of slices the frames lie on; the segments' labels and recommended
// colours name its values. The layout and the painting of frames do no file access.
#include "DicomHeader.h"
#include "ScanBuffer.h"
#include "ScanData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Whether the header's object is a segmentation.
bool isDicomSegmentation(const DicomHeader& header);

// Where a segmentation's frames go: the label map they make and each frame's slice and segment.
struct SegmentationLayout {
    ScanData scan;                      // 16-bit segment numbers, with the segments as labels
    std::vector<std::int64_t> slices;   // each frame's slice on the map's grid
    std::vector<std::uint16_t> numbers; // each frame's segment number
    std::int64_t pixels = 0;            // pixels a frame
    bool fractional = false;            // a byte a pixel; else a bit
    unsigned threshold = 127;           // fractional values above it are inside the segment
};

// Lays out the frames of a segmentation whose file is `fileSize` bytes long. Empty on success,
// else why it cannot be shown.
std::string layoutSegmentation(const DicomHeader& header, std::uint64_t fileSize,
                               SegmentationLayout& layout);

// Paints one frame onto its slice (`slice`, layout.pixels values): every pixel inside the
// segment takes `number` unless it holds a higher one. `bytes` hold the frame from bit `shift`
// of their first byte (binary) or its bytes (fractional). Returns how many of its pixels lay in
// another segment already.
std::int64_t paintFrame(const unsigned char* bytes, unsigned shift,
                        const SegmentationLayout& layout, std::uint16_t number,
                        std::uint16_t* slice);

// sRGB bytes of a colour as DICOM gives it: CIELab (D65) with L* 0..100 and a*, b* -128..127
// each scaled to 0..65535.
std::array<std::uint8_t, 3> rgbOfDicomLab(const std::array<std::uint16_t, 3>& lab);

// Reads the segmentation of the file at `path`, whose header is given, into the buffer it asks
// for. Empty on success, else a one-line reason; `warnings` name what could not be shown as it
// is.
std::string readSegmentation(const std::string& path, const DicomHeader& header, ScanData& scan,
                             const ScanBuffer& buffer, std::vector<std::string>& warnings);
