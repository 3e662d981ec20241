#pragma once
// The data set in memory: sample counts, one 12-bit sample per grid point (x fastest, then y,
// then z), its density being sample / 4095, and a histogram of the samples. Filled once by
// load(). Its methods are kept by concept: Volume.cpp (the samples held, sized and prepared),
// VolumeLoad.cpp (load: which kind of file), VolumeDat.cpp (".dat") and VolumeScan.cpp (scan
// files and DICOM).
#include "ScanFile.h"
#include "ScanGeometry.h"

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class Volume {
public:
    static constexpr int HISTOGRAM_BINS = 4096;            // one bin per raw sample value 0..4095
    static constexpr unsigned MAX_SAMPLE = LARGEST_SAMPLE; // largest 12-bit sample: density 1.0
    static constexpr unsigned MAX_LABEL_VALUE = 65535;     // largest label a label map may hold

    // 0..1: a sample 0..4095 divided by 4095 in double, then rounded to float.
    static float densityOf(std::uint16_t sample) { return float(sample / double(MAX_SAMPLE)); }

    // One sample; exactly 16 bits, so that the voxel array is a plain array of unsigned shorts
    // for GL, two bytes a grid point.
    struct Voxel {
        Voxel() : sample(0) {}
        float density() const { return densityOf(sample); }
        std::uint16_t sample; // 0..4095 (a label map's labels up to 65535: see load())
    };
    static_assert(sizeof(Voxel) == sizeof(std::uint16_t), "voxels are read and uploaded as shorts");

    Volume();

    // Reads the data set at path, reporting progress and errors on the console: a scan file
    // or DICOM folder, whose values become 12-bit samples and whose axes are brought to the
    // standard orientation, or else a ".dat" file (with the spacing of its companion ".ini").
    // On any error the volume keeps its 1 x 1 x 1 start state. Of a DICOM folder holding several
    // series, `series` picks one (1-based, as listDicomSeries orders them); 0 lets the reader
    // choose (the opened file's, else the largest).
    //
    // `largest` is the largest value a file's whole values may reach and still be kept as
    // samples unmapped: 4095 for a data set shown, MAX_LABEL_VALUE for an overlay, whose label
    // maps keep every label (its samples then hold up to 65535; the histogram counts those
    // above 4095 as 4095).
    void load(const std::string& path, int series = 0, unsigned largest = MAX_SAMPLE);
    // The ".dat" bytes of a stream, read and prepared as load() does, with the spacing left at
    // 1.0. False, with the volume left as it was, when they are refused.
    bool loadDat(std::istream& in);

    // Whether the samples hold the file's own whole values, unmapped: a label map's labels
    // when loaded with `largest` MAX_LABEL_VALUE (a ".dat" file's samples always are).
    bool holdsWholeValues() const { return !geometry.mapping.mapped && geometry.wholeValues; }
    // The names and colours the file gives its values (a segmentation's segments); mostly none.
    const std::vector<ScanLabel>& getFileLabels() const { return fileLabels; }
    // Whether a data set has been read into this volume (the start volume holds none).
    bool hasData() const { return loaded; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }
    const Voxel* getVoxels() const { return voxels.data(); }
    std::vector<int64_t>* getHistogram() { return &histogram; }
    const std::vector<int64_t>& getHistogramCounts() const { return histogram; }
    // Distance between samples along x, y, z (mm for scans): the data's true proportions.
    const std::array<double, 3>& getSpacing() const { return spacing; }
    // Where the samples lie in the file and the patient, and the file's values they stand for.
    const ScanGeometry& getScanGeometry() const { return geometry; }
    // Whether the file's value of sample `index` (x fastest) is NaN or infinite, which its
    // sample cannot tell.
    SpecialValue specialValueAt(std::size_t index) const
    {
        return index < specialValues.size() ? specialValues[index] : SpecialValue::Finite;
    }

private:
    // Sizes the buffer for `count` samples, all 0; false when the memory cannot be had.
    static bool allocateSamples(std::uint64_t count, std::vector<Voxel>& vecVoxels);
    // The two kinds of file.
    void loadDatFile(const std::string& path);
    void loadScan(const std::string& path, FileKind kind, int series);
    // Brings the raw samples read into voxels to 0..`largest` (0..4095 for a ".dat" file) and
    // counts them, reporting each z slice.
    void prepare();

    std::vector<Voxel> voxels;      // width * height * depth samples, x fastest
    int32_t width;                  // samples along x
    int32_t height;                 // samples along y
    int32_t depth;                  // samples along z
    std::vector<int64_t> histogram; // HISTOGRAM_BINS counts; its address never changes
    std::array<double, 3> spacing;  // distance between samples along x, y, z; 1.0 unless known
    bool loaded;                    // set by a load that succeeded
    unsigned largest;               // the largest sample kept unmapped; set by load()
    ScanGeometry geometry;          // of the file the samples came from; set with them
    // One entry a sample for files holding NaN or infinite values, else empty; loadScan().
    std::vector<SpecialValue> specialValues;
    std::vector<ScanLabel> fileLabels; // the file's names for its values; set with the samples
};
