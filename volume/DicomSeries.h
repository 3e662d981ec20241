#pragma once
// DICOM data sets: the image files of a series gathered from their folder after each file's
// header has been screened (objects without an image stay out), or one multi-frame file (an
// enhanced MR or CT volume, an RT dose grid), placed by their positions along the slices'
// normal. Uncompressed pixel data are read by the program itself; compressed ones are decoded
// by the toolkit's DICOM library in a child process.
#include "ScanFile.h"

#include <string>

// Reads the series of a folder (its largest) or the series holding `path`, or the multi-frame
// volume of `path`. Empty on success, else a one-line reason.
std::string readDicom(const std::string& path, ScanData& scan, const ScanBuffer& buffer);
