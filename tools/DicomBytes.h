#pragma once
// DICOM files written byte by byte, for tests and fuzz seeds: explicit VR little endian elements
// and enhanced MR files of a few frames, small enough to show one fault each.
#include <cstdint>
#include <string>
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
std::string enhancedMr(const std::vector<double>& positions, unsigned rows = 2,
                       unsigned columns = 2, const std::string& syntax = "1.2.840.10008.1.2.1");

// One slice of an axial CT series of nx x ny values at z (mm), its Hounsfield units stored as
// HU + 1024 in unsigned 16-bit values with the rescale intercept -1024, slope 1; `instance`
// numbers it within its series (all slices share one).
std::string ctSlice(const std::vector<std::int16_t>& hounsfield, unsigned nx, unsigned ny, double z,
                    unsigned instance);
