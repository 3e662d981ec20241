#pragma once
// The headers of NIfTI-1, NIfTI-2 and Analyze 7.5 files, read by the program itself: sizes,
// value type, spacing, orientation and value scaling. No file access here.
#include "ScanData.h"

#include <cstddef>
#include <cstdint>
#include <string>

const std::size_t NIFTI1_HEADER_BYTES = 348; // also Analyze 7.5
const std::size_t NIFTI2_HEADER_BYTES = 540;

struct NiftiHeader {
    int version = 0;          // 1 or 2; 0 for Analyze 7.5
    bool pair = false;        // values in a separate ".img" file
    bool swapped = false;     // stored in the other byte order than this machine's
    std::int64_t dim[8] = {}; // dim[0] axes, then the size along each
    int datatype = 0;
    double pixdim[8] = {};  // pixdim[0] qfac, then the spacing along each axis
    double voxOffset = 0.0; // bytes before the first value
    double sclSlope = 0.0, sclInter = 0.0;
    int qformCode = 0, sformCode = 0;
    double quatern[3] = {}; // b, c, d
    double qoffset[3] = {}; // the qform's x, y, z of the first value (RAS)
    double srow[3][4] = {}; // the sform's rows (RAS); column 3 the first value's place
};

// Whether the first bytes are a NIfTI-1, NIfTI-2 or Analyze header, and its fields.
bool parseNiftiHeader(const unsigned char* bytes, std::size_t size, NiftiHeader& header);

// Sizes, value type, spacing, orientation and origin (in LPS) and scaling of the header as a
// scan; the reason for refusing it otherwise. `warning` tells when one orientation of the file
// could not be used and the other was.
std::string niftiScan(const NiftiHeader& header, ScanData& scan, std::string& warning);
