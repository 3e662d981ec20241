#pragma once
// The frames of one stack of DICOM files (DicomStacks.h) read into a volume's values: placed
// along their normal (DicomPlacement.h), kept to their stored bits, rescaled frame by frame where
// their rescales differ and resampled where they lie off an even grid. Uncompressed and RLE
// pixel data are read here; other compressed ones are decoded by the toolkit's DICOM library,
// all files of the stack in one child process.
#include "DicomPlacement.h"
#include "DicomStacks.h"
#include "ScanBuffer.h"

#include <string>
#include <vector>

// Reads the frames of the stack's files, placed (DicomPlacement.h) and described as `scan`
// (placedScan) with their values stored as `stored`, into the buffer it asks for. Empty on
// success, else a one-line reason.
std::string readStackFrames(const std::vector<const DicomFile*>& files,
                            const DicomPlacement& placement, ScanComponent stored,
                            const ScanData& scan, const ScanBuffer& buffer);
