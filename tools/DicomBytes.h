#pragma once
// DICOM files written byte by byte, for tests and fuzz seeds: explicit VR little endian elements
// and enhanced MR files of a few frames, small enough to show one fault each.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One element: tag, VR, length (the long form for OB, OW, SQ and UN) and the value, padded to an
// even length (UIs with a zero byte, others with a space).
std::string dicomElement(unsigned group, unsigned number, const char* vr, std::string value);
// A sequence item of explicit length.
std::string dicomItem(const std::string& content);
// A value as 2 or 4 little-endian bytes.
std::string dicomLe16(unsigned value);
std::string dicomLe32(unsigned value);

// An enhanced MR file of `positions.size()` frames of 2 x 2 16-bit values, frame k holding
// 100 * k + i, placed at the given z positions; rows and columns as announced. A transfer
// syntax other than explicit VR little endian encapsulates the values in one fragment.
// Frames with their own rescale (slope, intercept) carry a value transformation of their own.
std::string enhancedMr(const std::vector<double>& positions, unsigned rows = 2,
                       unsigned columns = 2, const std::string& syntax = "1.2.840.10008.1.2.1",
                       const std::vector<std::pair<double, double>>& frameRescales = {});

// An image file as scanners and planning systems write them, every field a test may vary; the
// defaults make one slice of an axial CT series of 2 x 2 values. Multi-frame files (an RT dose
// grid) hold `frames` frames of rows x columns words each.
struct DicomImage {
    std::string syntax = "1.2.840.10008.1.2.1"; // explicit VR little endian
    std::string sopClass = "1.2.840.10008.5.1.4.1.1.2";
    std::string imageType = "ORIGINAL\\PRIMARY\\AXIAL";
    std::string date = "20240501";
    std::string modality = "CT";
    std::string description; // the series'; none when empty
    std::string gantryTilt;  // degrees; none when empty
    std::string seriesUid = "1.2.3.4.5";
    int seriesNumber = 1;
    int instance = 1;
    std::vector<double> position = {0, 0, 0};
    std::vector<double> orientation = {1, 0, 0, 0, 1, 0};
    int frames = 1;
    std::string photometric = "MONOCHROME2";
    unsigned rows = 2, columns = 2;
    std::vector<double> pixelSpacing = {1, 1}; // between rows, between columns
    unsigned bitsAllocated = 16, bitsStored = 16, highBit = 15, pixelRepresentation = 0;
    std::string intercept = "0", slope = "1"; // none when empty
    std::string frameOffsets;                 // an RT dose grid's, "0\5\10"; none when empty
    std::string doseScaling;                  // an RT dose grid's; none when empty
    std::vector<std::uint32_t> words;         // the stored words, bitsAllocated each, x fastest
};
std::string dicomImage(const DicomImage& image);

// One slice of an axial CT series of nx x ny values at z (mm), its Hounsfield units stored as
// HU + 1024 in unsigned 16-bit values with the rescale intercept -1024, slope 1; `instance`
// numbers it within its series (all slices share one).
std::string ctSlice(const std::vector<std::int16_t>& hounsfield, unsigned nx, unsigned ny, double z,
                    unsigned instance);
