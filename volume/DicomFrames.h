#pragma once
// The frames of one stack of DICOM files (DicomStacks.h) read into a volume's values: placed
// along their normal (DicomPlacement.h), kept to their stored bits, rescaled frame by frame where
// their rescales differ and resampled where they lie off an even grid. Uncompressed and RLE
// pixel data are read here; other compressed ones are decoded by the toolkit's DICOM library,
// all files of the stack in one child process.
#include "DicomStacks.h"
#include "ScanFile.h"

#include <string>
#include <vector>

// Reads the stack of the files `members` (indices into `files`) into the buffer it asks for.
// Empty on success, else a one-line reason; `warnings` names what was resampled.
std::string readDicomStack(const std::vector<DicomFile>& files,
                           const std::vector<std::size_t>& members, ScanData& scan,
                           const ScanBuffer& buffer, std::vector<std::string>& warnings);
