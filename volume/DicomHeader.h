#pragma once
// The header of a DICOM file, read by the program itself up to the pixel data: what it holds
// (an image or not), its geometry, value layout and where its pixel data lie. Files are
// screened with it before anything else touches them. No file access here: the caller hands
// over the file's first bytes and, when they do not suffice, more of them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a frame of a multi-frame file says of itself (its per-frame functional groups).
struct DicomFrameGroup {
    bool hasPosition = false;
    std::array<double, 3> position{}; // (0020,0032) of its plane position, LPS mm
    bool hasRescale = false;
    double slope = 1.0, intercept = 0.0; // (0028,1053), (0028,1052) of its value transformation
    int segment = 0; // (0062,000B) of its segment identification: a segmentation's segment
};

// A segment of a segmentation object, from its segment sequence (0062,0002).
struct DicomSegment {
    int number = 0;    // (0062,0004)
    std::string label; // (0062,0005)
    bool hasColour = false;
    std::array<std::uint16_t, 3> lab{}; // (0062,000D): CIELab, each scaled to 0..65535
};

struct DicomHeader {
    std::string transferSyntax;    // (0002,0010); implicit little endian when absent
    std::string sopClass;          // (0008,0016)
    std::string seriesUid;         // (0020,000E)
    std::string photometric;       // (0028,0004)
    std::string modality;          // (0008,0060): "CT", "MR", ...
    std::string rescaleType;       // (0028,1054): "HU" for Hounsfield units; often absent
    std::string seriesDescription; // (0008,103E)
    std::string seriesDate;        // (0008,0021), else the study's (0008,0020): YYYYMMDD
    std::string seriesTime;        // (0008,0031): HHMMSS.FFFFFF
    std::string imageType;         // (0008,0008): e.g. "ORIGINAL\\PRIMARY\\LOCALIZER"
    bool hasSeriesNumber = false;
    long seriesNumber = 0;       // (0020,0011)
    int rows = 0, columns = 0;   // (0028,0010), (0028,0011)
    int samplesPerPixel = 1;     // (0028,0002)
    int bitsAllocated = 0;       // (0028,0100)
    int bitsStored = 0;          // (0028,0101); 0 when absent: all allocated bits
    int highBit = -1;            // (0028,0102); -1 when absent: bitsStored - 1
    int pixelRepresentation = 0; // (0028,0103): 1 signed
    std::int64_t frames = 1;     // (0028,0008)
    long instanceNumber = 0;     // (0020,0013)
    bool hasPosition = false;
    std::array<double, 3> position{}; // (0020,0032): the first value's place, LPS mm
    bool hasOrientation = false;
    std::array<double, 6> orientation{}; // (0020,0037): row, then column direction cosines
    bool hasPixelSpacing = false;
    std::array<double, 2> pixelSpacing{}; // (0028,0030): between rows, between columns, mm
    double sliceThickness = 0.0;          // (0018,0050)
    double sliceSpacing = 0.0;            // (0018,0088)
    double slope = 1.0, intercept = 0.0;  // (0028,1053), (0028,1052); RT dose grid scaling
    bool hasIntercept = false;            // (0028,1052) given
    std::vector<double> frameOffsets;     // (3004,000C): RT dose frames along the normal, mm
    std::vector<DicomFrameGroup>
        frameGroups;                    // one per item of a multi-frame file's per-frame groups
    int sharedSegment = 0;              // (0062,000B) in the shared groups: every frame's segment
    std::string segmentationType;       // (0062,0001): "BINARY" or "FRACTIONAL"
    int maximumFractional = 255;        // (0062,000E): a fractional segmentation's full value
    std::vector<DicomSegment> segments; // a segmentation's segment sequence, in its order
    bool hasPixelData = false;          // (7FE0,0010) reached
    bool encapsulated = false;          // compressed: the pixel data are fragments
    std::uint64_t pixelOffset = 0;      // bytes from the file's start to the pixel data's value
    std::uint64_t pixelLength = 0;      // their announced length (not when encapsulated)
    bool bigEndian = false;             // native values in big-endian byte order
    bool explicitVr = true;             // the data set's elements name their value representation
};

enum class DicomParse {
    Complete, // read up to the pixel data or the end of the file
    NeedMore, // the bytes end inside the header: hand over more of the file
    NotDicom, // no DICOM signature or no plausible first element
    Broken,   // a DICOM file whose header cannot be read; the reason says why
};

// Parses the header from the file's first `size` bytes; `whole` when they are the whole file.
DicomParse parseDicomHeader(const unsigned char* bytes, std::size_t size, bool whole,
                            DicomHeader& header, std::string& reason);

// Checks what follows the header of a file with encapsulated pixel data: `bytes` run from the
// pixel data's value (DicomHeader::pixelOffset) to the end of the file. They hold items, the
// offset table and the compressed fragments, up to an end mark, then perhaps more elements.
// Every length must lie within the file: the library that decodes the frames allocates each
// announced length before reading it, so a file of a few hundred bytes could cost gigabytes.
// Returns why not, or empty; `fragmentBytes` is the fragments' total length.
// `fragments`, when given, receives each fragment's offset in `bytes` and length, in order.
std::string
checkEncapsulatedData(const unsigned char* bytes, std::size_t size, const DicomHeader& header,
                      std::uint64_t& fragmentBytes,
                      std::vector<std::pair<std::size_t, std::size_t>>* fragments = nullptr);

// Whether the first bytes of a file look like DICOM (the "DICM" signature after the 128-byte
// preamble, or a plausible first element of a file written without it).
bool looksLikeDicom(const unsigned char* bytes, std::size_t size);

// Whether a header's object is an image this program can gather into a series: pixel data
// present, rows and columns, and a class that holds an image (not a structure set, plan,
// report, waveform, presentation state, segmentation or directory).
bool isDicomImage(const DicomHeader& header);

// The name of a transfer syntax for messages, with its UID.
std::string transferSyntaxName(const std::string& uid);

// "is in the transfer syntax <name>, which this program does not read."
std::string unreadSyntax(const std::string& uid);

// Whether the program reads the syntax's pixel data itself (uncompressed).
bool isNativeSyntax(const std::string& uid);
