#pragma once
// DICOM image files gathered into series by their Series Instance UID, and a series split into
// stacks of one geometry: the same orientation, image size, pixel spacing, value type and
// photometric interpretation. A localizer that shares the series of its CT, or a slice of
// another size, is a stack of its own and never shifts or spoils the CT. Of them, the series
// and the stack shown are chosen here. No file access here.
#include "DicomHeader.h"

#include <cstdint>
#include <string>
#include <vector>

struct DicomFile {
    std::string path;
    DicomHeader header;
};

// One series of a folder, as the list of series offers it.
struct DicomSeriesEntry {
    std::string uid;                // Series Instance UID; a file's path for a file without one
    std::vector<std::size_t> files; // indices into the folder's files, in their order there
    std::int64_t images = 0;        // frames of all its files
    // From its first file:
    bool hasNumber = false;
    long number = 0; // Series Number
    std::string description, modality, date, time;
    int rows = 0, columns = 0;
};

// The files grouped by series, ordered by series number (series without one last), then date
// and time, description and UID: the order of the list that "-series N" counts in.
std::vector<DicomSeriesEntry> groupSeries(const std::vector<DicomFile>& files);

// "2024-05-01" from DICOM's "20240501"; other text as it is.
std::string dicomDateText(const std::string& date);

// The series at `position` (1-based) of the list as the console names it: "series 3 'Scout'",
// its number in the list (what "-series N" takes) and its description, else its UID.
std::string seriesName(const DicomSeriesEntry& series, std::size_t position);

// Files of one series that share one geometry; a multi-frame file is a stack of its own.
struct DicomStack {
    std::vector<std::size_t> files; // indices into the folder's files
    std::int64_t frames = 0;
    // How it differs from the stack shown: "another orientation (localizer)", "another size
    // (8 × 4)", ...; empty for the stack shown and for one that differs only by being kept
    // apart as a multi-frame file.
    std::string difference;
};

// The stacks of the files `members`: the one holding `preferred` first (a file's index, or -1
// for the one of most frames), each other one with its difference from the first.
std::vector<DicomStack> splitStacks(const std::vector<DicomFile>& files,
                                    const std::vector<std::size_t>& members, long preferred);

// "1 image of another orientation (localizer)", "1 multi-frame file of another size (...)".
std::string leftOutText(const DicomStack& stack, const std::vector<DicomFile>& files);

// The series shown unless one is asked for: the one holding the opened file (`opened`, its index
// into the folder's files; -1 for a folder), else the one of most images.
std::size_t preselectedSeries(const std::vector<DicomSeriesEntry>& list, long opened);

// The series and the stack of a folder's files that are shown.
struct DicomChoice {
    std::string refusal;                  // why none is shown (no such series); else empty
    std::vector<DicomSeriesEntry> series; // every series, in the order of groupSeries
    std::size_t chosen = 0;               // index of the series shown
    std::vector<DicomStack> stacks;       // the stacks of the series shown, its shown one first
    std::vector<std::size_t> shown;       // the files read: the first stack's (see chooseStack)
};

// The series `series` of the files (1-based in groupSeries' order; 0: preselectedSeries), and of
// it the opened file's stack when the file is in it, else its largest. Files at the opened file's
// own place are copies or variants of it (another encoding, say): the opened one stands for them.
DicomChoice chooseStack(const std::vector<DicomFile>& files, long opened, int series);
