#pragma once
// Reading NIfTI-1, NIfTI-2 and Analyze files, plain or gzipped, single (".nii") or as a header
// and image pair (".hdr" and ".img"): only the first volume, never more than the header
// announces, and never past the end of what the file holds.
#include "ScanBuffer.h"

#include <string>

std::string readNifti(const std::string& path, ScanData& scan, const ScanBuffer& buffer,
                      std::string& warning);

// Whether the file starts with gzip's signature.
bool isGzipped(const std::string& path);
