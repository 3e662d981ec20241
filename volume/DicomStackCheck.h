#pragma once
// What makes a stack of DICOM files unreadable, each refusal with its reason, found before any
// frame is placed or anything allocated: a header of a few bytes may announce a billion frames.
// No file access here: the files' sizes are given.
#include "DicomStacks.h"
#include "ScanSamples.h"

#include <cstdint>
#include <string>
#include <vector>

struct DicomStackCheck {
    std::string refusal;                          // why the stack cannot be read; empty when it can
    ScanComponent stored = ScanComponent::UInt16; // the type its values are stored in
};

// Checks the stack's files, whose sizes in bytes are `sizes` (one each, in order): scalar
// values of 8, 16 or 32 bits, frames announced, a transfer syntax that is read, and pixel data
// that can hold the frames announced.
DicomStackCheck checkStack(const std::vector<const DicomFile*>& files,
                           const std::vector<std::uint64_t>& sizes);
