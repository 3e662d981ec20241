#pragma once
// Scan files: NIfTI-1 and -2 (also gzipped) and Analyze, DICOM series and multi-frame files
// (read by the program itself), NRRD and MetaImage (read through the Insight Toolkit's image I/O
// in a child process). Each file is recognised by its content and screened before it is read.
// The values come as the file holds them; ScanSamples.h turns them into samples.
#include "ScanBuffer.h"

#include <string>
#include <vector>

// What a file is, by its content (and, for ".dat", its name).
enum class FileKind { Dat, Nifti, Dicom, Nrrd, MetaImage, Unknown };

// Registers the toolkit's readers and writers of NRRD, MetaImage, NIfTI and DICOM once, and
// quiets its warnings; every use of the toolkit's image I/O factory comes after it.
void registerScanFormats();

// Recognises the regular file at `path` by its first bytes; a ".dat" name counts when nothing
// else matches. Folders are DICOM series; a path that is neither is refused by the readers.
FileKind recogniseFile(const std::string& path);

// Reads the scan at `path` into the buffer it asks for; of a DICOM folder the series `series`
// (1-based, as listDicomSeries orders them; 0 for the one it opens by itself). Empty on success,
// else a one-line reason for refusing it; `warnings` name what of the file could not be used as
// it stands and how the reading went on, one line each.
std::string readScan(const std::string& path, FileKind kind, int series, ScanData& scan,
                     const ScanBuffer& buffer, std::vector<std::string>& warnings);
