#pragma once
// The texts of the measurements: their names and figures as the views, the console and the
// panel's list give them, and the CSV table they are saved as. No GL here.
#include "../volume/ScanGeometry.h"
#include "MeasurementState.h"

#include <string>
#include <vector>

// "Ruler 1", "Ellipse 2".
std::string measurementName(const Measurement& m);

// The figures: a ruler's "42.7 mm"; an ellipse's "mean 12.3 HU", "SD 4.5 HU", "min 1 HU",
// "max 20 HU", "area 123.4 mm²" (UTF-8), its values in the file's units ("HU" where known,
// otherwise none named), or "no samples" and the area where it holds none of the data's samples.
std::vector<std::string> measurementFigures(const Measurement& m, const ScanGeometry& geometry);

// One line per measurement, the console's (after "- ") and the panel's list's: "Ruler 1: 42.7 mm",
// "Ellipse 1: mean 12.3 HU, SD 4.5 HU, min 1 HU, max 20 HU, area 123.4 mm²".
std::string measurementLine(const Measurement& m, const ScanGeometry& geometry);
std::vector<std::string> measurementLines(const MeasurementState& state,
                                          const ScanGeometry& geometry);

// The text beside a measurement in a view, line by line: a ruler's line, or while it is drawn
// its length alone; an ellipse's name (while numbered) over its figures.
std::vector<std::string> measurementLabel(const Measurement& m, const ScanGeometry& geometry);

// The measurements as CSV: a header "name,kind,plane,x1,y1,z1,x2,y2,z2,length_mm,mean,sd,min,max,
// area_mm2", then a row each: its name, "ruler" or "ellipse", the label of the view it was drawn
// in ("TOP"), its two points (the ruler's ends, the ellipse box's corners) in the patient's LPS mm
// as the readout gives positions, and its figures, empty where one does not apply. The points'
// mm are of a box of `extent` over a volume of `count` samples.
std::string measurementsCsv(const MeasurementState& state, const ScanGeometry& geometry,
                            const SampleIndex& count, const Point3& extent);
