#pragma once
// DICOM data sets: the image files a path stands for (DicomFolder.h) grouped into series and a
// series into stacks of one geometry (DicomStacks.h); the series chosen, or the opened file's,
// or the largest, is listed among the others, and its stack checked (DicomStackCheck.h),
// placed (DicomPlacement.h) and read (DicomFrames.h).
#include "DicomStacks.h"
#include "ScanBuffer.h"

#include <string>
#include <vector>

// The series of the folder at `path`, or of the folder of the file at `path`, in the order
// "-series N" counts them; `preselected` is the index of the opened file's series, else of the
// largest. Empty when `path` is neither a DICOM file nor a folder holding DICOM images.
std::vector<DicomSeriesEntry> listDicomSeries(const std::string& path, std::size_t& preselected);

// Reads the series `series` (1-based in the list above; 0: the opened file's, else the largest)
// of the folder at `path` or of the file's folder, or the multi-frame volume or the
// segmentation (DicomSegmentation.h) of the file at `path`. Empty on success, else a one-line
// reason; `warnings` names what was resampled.
std::string readDicom(const std::string& path, int series, ScanData& scan, const ScanBuffer& buffer,
                      std::vector<std::string>& warnings);
