#pragma once
// What the pointer reads off the data set: the sample under it in a slice view with its file
// indices, patient position, file value and density; the density and opacity under it in the
// editor strip; the patient directions at a slice view's edges and the slice positions in
// millimetres; and the texts that show them. No GL here.
#include "../volume/ScanGeometry.h"
#include "Slab.h"
#include "Vector3.h"
#include "ViewLayout.h"
#include "ViewState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class Volume;
struct Viewer;

// The sample shown under the pointer: in which slice view and which sample.
struct PointedSample {
    ViewId view;
    SampleIndex sample;
};

// The sample the slice view under (x, y), drawing-area pixels, shows there, with the views as
// `views` arranges them over a W x H drawing area; none over the 3D view, the gaps, the editor
// strip, outside the data and for a data set of `count` samples with none.
std::optional<PointedSample> sampleUnderPointer(int x, int y, const ViewState& views,
                                                const ViewLayoutState& area,
                                                const SampleIndex& count);

// What a sample stands for in its file and in the patient.
struct SampleReadout {
    std::array<std::int64_t, 3> fileIndex; // i, j, k in the file's own order, from 0
    std::array<double, 3> position;        // LPS, mm (index * spacing without orientation)
    double value;                          // in the file's units, after its rescale
    int valueDecimals;                     // decimals that tell the value, 0 when exact
    float density;                         // 0..1
    SpecialValue special;                  // the file's value is NaN or infinite: shown so
};
SampleReadout readSample(const ScanGeometry& geometry, const SampleIndex& sample,
                         std::uint16_t stored, SpecialValue special = SpecialValue::Finite);

// What a turned slice view shows at texture coordinates `point` (a pixel's point on its plane):
// the nearest sample's indices, the point's own position, and the value sampled there, blended
// between the eight samples around it as the view blends them, or the nearest sample's where
// `nearest` (the voxels shown). None outside the data.
std::optional<SampleReadout> readPoint(const Volume& volume, const Vector3& point, bool nearest);

// What a turned slice view's slab shows at `point`: its samples `slab` apart along the plane's
// normal, those beyond the outermost samples' centres left out, each read as readPoint reads
// it; for the maximum and the minimum the sample it takes (the one nearest the plane among
// equals), for the mean the point's own with the mean value. With SlabOff the point's own.
std::optional<SampleReadout> readPointSlab(const Volume& volume, const Vector3& point,
                                           const TurnedSlab& slab, SlabMode mode, bool nearest);

// What the pointer at (x, y), drawing-area pixels, reads over the slice view there: the view and
// its sample (or, on turned planes, its point), through the slab where one is shown. None over
// the other views and beside the data.
struct PointerReadout {
    ViewId view;
    SampleReadout readout;
};
std::optional<PointerReadout> readoutAt(const Viewer& viewer, int x, int y);

// The line for a sample in a slice view: "[i j k]  (x, y, z) mm  value  d density", e.g.
// "[12 34 5]  (-12.3, 45.6, 78.9) mm  -1000  d 0.250"; the value "NaN", "Inf" or "-Inf" where
// the file holds one.
std::string sampleLine(const SampleReadout& readout);

// The second line over a slice view, where an overlay is shown and reaches the sample's
// position: the overlay's value there ("label 2 White", "overlay 1.25").
std::optional<std::string> overlayLine(const Viewer& viewer, const SampleReadout& readout);

// The line for the editor strip at density `dichte` (0..4096) of a data set of `geometry`,
// where the transfer function has opacity `opacity` (0..1): "-1000  d 0.250  opacity 0.45".
std::string stripLine(const ScanGeometry& geometry, int dichte, float opacity);

// The patient directions at the middle of a slice view's edges ('L', 'R', 'A', 'P', 'S' or
// 'I'); all 0 for a view that is not a slice view and a data set without orientation.
struct EdgeLetters {
    char left, right, top, bottom;
};
EdgeLetters edgeLetters(const ScanGeometry& geometry, ViewId view, SliceConvention convention);

// The patient directions at the middle of a slice view's edges as texts: the square view's
// letters (edgeLetters), or on turned planes those of the plane's own axes (directionLetters);
// all empty for a view that is not a slice view and a data set without orientation.
struct EdgeTexts {
    std::string left, right, top, bottom;
};
EdgeTexts edgeTexts(const Viewer& viewer, ViewId view, const ViewRect& rect);

// The patient directions a direction (LPS) points to, the largest part first: each of 'L' or
// 'R', 'P' or 'A', 'S' or 'I' whose part makes up at least LETTER_SHARE of the direction's
// length, e.g. "A" or "AL".
const double LETTER_SHARE = 0.25;
std::string directionLetters(const std::array<double, 3>& lps);

// A view's label with, for a slice view whose slice lies in the data, the slice's position in
// millimetres along the patient axis nearest the view's slice axis, at the slice's middle:
// "TOP\n0.50 · 31.0 mm" (UTF-8). Otherwise the plain label (viewLabel). A slab names its mode
// and thickness in place of the fraction: "TOP\nMIP 10.0 mm · 31.0 mm".
std::string sliceViewLabel(ViewId view, float slice, const ScanGeometry& geometry,
                           const SampleIndex& count, SlabMode slabMode, float slabThickness);

// The same on turned planes: the position is that of the crosshair's `centre` (in samples, 0 at
// the first sample's centre) along the patient axis nearest the plane's `normal` (mm along the
// data's axes): "SIDE\n0.50 · 12.7 mm".
std::string turnedViewLabel(ViewId view, float slice, const ScanGeometry& geometry,
                            const std::array<double, 3>& centre,
                            const std::array<double, 3>& normal, SlabMode slabMode,
                            float slabThickness);

// The label of a view of the program's state: sliceViewLabel, or turnedViewLabel on turned
// planes.
std::string sliceLabelOf(const Viewer& viewer, ViewId view);

// What a slice view's slab shows at `sample` of its plane (`plane` its texture coordinate along
// the view's normal), from the volume's samples along the normal across `thickness`: for the
// maximum and the minimum the sample it takes (the one nearest the plane among equals), with
// its indices, position and value; for the mean the plane's own sample with the mean value.
// With SlabOff the plane's sample.
SampleReadout readSlab(const Volume& volume, ViewId view, const SampleIndex& sample, float plane,
                       SlabMode mode, float thickness);

// A number with `decimals` decimals, never "-0".
std::string fixed(double value, int decimals);

// UTF-8 text as the bytes of GLUT's bitmap fonts, which hold Latin-1: characters beyond it
// become '?'.
std::string bitmapFontText(const std::string& utf8);
