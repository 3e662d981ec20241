// The check of a stack of DICOM files before any frame is placed: each refusal with its reason,
// from headers and file sizes alone.
#include "../../volume/DicomStackCheck.h"

#include <gtest/gtest.h>

#include <functional>

TEST(DicomStackCheck, RefusesWhatCannotBeReadWithItsReason)
{
    // One frame of 2 x 2 unsigned 16-bit values, uncompressed, its 8 bytes from byte 100.
    DicomFile plain{"a.dcm", DicomHeader()};
    plain.header.rows = plain.header.columns = 2;
    plain.header.bitsAllocated = 16;
    plain.header.transferSyntax = "1.2.840.10008.1.2.1";
    plain.header.pixelOffset = 100;
    plain.header.pixelLength = 8;
    struct Row {
        const char* what;
        std::function<void(DicomHeader&)> change; // to the first file's header
        std::uint64_t size;                       // of the first file; the second holds 108
        const char* refusal;
        ScanComponent stored;
    };
    const auto none = [](DicomHeader&) {};
    const Row rows[] = {
        {"readable", none, 108, "", ScanComponent::UInt16},
        {"signed bytes", [](DicomHeader& h) { h.bitsAllocated = 8, h.pixelRepresentation = 1; },
         108, "", ScanComponent::Int8},
        {"colour", [](DicomHeader& h) { h.samplesPerPixel = 3; }, 108,
         "The file holds 3 values per voxel (a vector or colour image); only scalar images can "
         "be shown.",
         ScanComponent::UInt16},
        {"12 bits allocated", [](DicomHeader& h) { h.bitsAllocated = 12; }, 108,
         "The file's values of 12 bits cannot be shown.", ScanComponent::UInt16},
        {"no frames", [](DicomHeader& h) { h.frames = 0; }, 108, "'a.dcm' announces no frames.",
         ScanComponent::UInt16},
        {"JPEG without fragments",
         [](DicomHeader& h) { h.transferSyntax = "1.2.840.10008.1.2.4.50"; }, 108,
         "'a.dcm' is in the transfer syntax JPEG Baseline (1.2.840.10008.1.2.4.50), which this "
         "program does not read.",
         ScanComponent::UInt16},
        {"cut short", none, 104,
         "'a.dcm' ends after 4 of the 8 bytes of pixel data its header announces.",
         ScanComponent::UInt16},
        {"frames beyond the file", [](DicomHeader& h) { h.frames = 3; }, 116,
         "'a.dcm' ends after 8 of the 24 bytes of pixel data its header announces.",
         ScanComponent::UInt16},
        {"more fragments than bytes", [](DicomHeader& h) { h.encapsulated = true, h.frames = 20; },
         159, "'a.dcm' announces 20 frames, more than its 159 bytes can hold.",
         ScanComponent::UInt16},
        {"as many fragments as bytes hold",
         [](DicomHeader& h) { h.encapsulated = true, h.frames = 20; }, 160, "",
         ScanComponent::UInt16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DicomFile first = plain;
        row.change(first.header);
        const DicomStackCheck check = checkStack({&first, &plain}, {row.size, 108});
        EXPECT_EQ(check.refusal, row.refusal);
        if (check.refusal.empty()) {
            EXPECT_EQ(check.stored, row.stored);
        }
    }
    // Every file of the stack is checked, not only the first.
    DicomFile empty{"b.dcm", plain.header};
    empty.header.frames = 0;
    EXPECT_EQ(checkStack({&plain, &empty}, {108, 108}).refusal, "'b.dcm' announces no frames.");
}
