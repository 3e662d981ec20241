#pragma once
// The DICOM image files a path stands for: those of a folder (or of the folder tree below a
// DICOMDIR), each screened by its header, with the opened file among them; or the one
// multi-frame file or segmentation opened, a volume of its own.
#include "DicomStacks.h"

#include <string>
#include <vector>

struct DicomGathered {
    std::vector<DicomFile> images; // image files, in the order of their paths
    long opened = -1;              // the opened file's index in images; -1 for a folder
    std::string unread;        // the transfer syntax of DICOM files whose data set cannot be read
    bool segmentation = false; // the opened file is a segmentation, alone in images
};

// Gathers the image files `path` stands for. Empty on success, else why nothing can be shown
// (the opened file holds no image, the folder holds no series, ...).
std::string gatherDicom(const std::string& path, DicomGathered& gathered);
