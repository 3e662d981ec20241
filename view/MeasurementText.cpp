// The measurements' texts; see MeasurementText.h.
#include "MeasurementText.h"

#include "Readout.h"

#include <algorithm>

namespace {

// Every numeric CSV cell, coordinates and figures alike, gets this many decimals through the
// `number` lambda in measurementsCsv.
const int CSV_DECIMALS = 3;

// A value in the file's units, named where known.
std::string valueText(double value, int decimals, const ScanGeometry& geometry)
{
    // " HU" is added only when geometry.hounsfield is set; otherwise the number stands alone, e.g.
    // 12.3 with one decimal gives "12.3 HU" or "12.3".
    return fixed(value, decimals) + (geometry.hounsfield ? " HU" : "");
}

std::string areaText(double area)
{
    // Always one decimal; the superscript two is UTF-8, two bytes, which bitmapFontText turns into
    // the single Latin-1 byte 0xB2.
    return fixed(area, 1) + " mm\u00B2";
}

// A point (mm of the box) in the patient's LPS mm.
std::array<double, 3> patientPoint(const Point3& p, const ScanGeometry& geometry,
                                   const SampleIndex& count, const Point3& extent)
{
    // Box mm become sample coordinates counted from the first sample's centre: the fraction p /
    // extent times the count, less half a sample. With extent 100 mm, count 50 and p 1 mm: 1 / 100
    // * 50 - 0.5 = 0, the first centre.
    std::array<double, 3> samples;
    for (std::size_t a = 0; a < 3; ++a)
        samples[a] = p[a] / extent[a] * count[a] - 0.5;
    return patientPositionAt(geometry, samples);
}

// "label 3 Liver: 120" (of the ellipse's points), the name left out where it is the number.
std::string labelCountText(const EllipseStatistics::LabelCount& label)
{
    // The name is dropped when empty or equal to the number's own text, so label 3 named "3" reads
    // "label 3: 120".
    const std::string number = std::to_string(label.label);
    const bool named = !label.name.empty() && label.name != number;
    return "label " + number + (named ? " " + label.name : "") + ": " +
           std::to_string(label.points);
}

// A CSV cell in double quotes, its own double quotes doubled.
std::string csvQuoted(const std::string& text)
{
    // Every double quote is doubled inside the added quotes: a"b becomes "a""b".
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

std::string measurementName(const Measurement& m)
{
    // Any kind other than Ruler is named "Ellipse".
    return (m.kind == MeasurementKind::Ruler ? "Ruler " : "Ellipse ") + std::to_string(m.number);
}

std::vector<std::string> measurementFigures(const Measurement& m, const ScanGeometry& geometry)
{
    if (m.kind == MeasurementKind::Ruler)
        return {fixed(m.length, 1) + " mm"};
    const EllipseStatistics& s = m.statistics;
    // Without samples there is no mean, SD, minimum or maximum to give, only the area.
    if (s.points == 0)
        return {"no samples", "area " + areaText(s.area)};
    // Mean and SD get at least one decimal even when the data's values are whole (valueDecimals
    // 0); min and max keep s.valueDecimals as it is.
    const int decimals = std::max(1, s.valueDecimals);
    std::vector<std::string> figures = {"mean " + valueText(s.mean, decimals, geometry),
                                        "SD " + valueText(s.deviation, decimals, geometry),
                                        "min " + valueText(s.minimum, s.valueDecimals, geometry),
                                        "max " + valueText(s.maximum, s.valueDecimals, geometry),
                                        "area " + areaText(s.area)};
    // The label counts follow the area, one figure each.
    for (const EllipseStatistics::LabelCount& label : s.labels)
        figures.push_back(labelCountText(label));
    return figures;
}

std::string measurementLine(const Measurement& m, const ScanGeometry& geometry)
{
    std::string line = measurementName(m) + ":";
    const std::vector<std::string> figures = measurementFigures(m, geometry);
    // The first figure follows the colon after a space, each later one after ", ".
    for (std::size_t n = 0; n < figures.size(); ++n)
        line += (n == 0 ? " " : ", ") + figures[n];
    return line;
}

std::vector<std::string> measurementLines(const MeasurementState& state,
                                          const ScanGeometry& geometry)
{
    std::vector<std::string> lines;
    // Items numbered 0 are left out; measurementLabel shows such an item's figures without a name.
    for (const Measurement& m : state.items)
        if (m.number > 0)
            lines.push_back(measurementLine(m, geometry));
    return lines;
}

std::vector<std::string> measurementLabel(const Measurement& m, const ScanGeometry& geometry)
{
    // Unnumbered: the figures alone, e.g. only "42.7 mm" for a ruler.
    if (m.number == 0)
        return measurementFigures(m, geometry);
    if (m.kind == MeasurementKind::Ruler)
        return {measurementLine(m, geometry)};
    // A numbered ellipse: its name on a line of its own, then one line per figure.
    std::vector<std::string> lines = {measurementName(m)};
    const std::vector<std::string> figures = measurementFigures(m, geometry);
    lines.insert(lines.end(), figures.begin(), figures.end());
    return lines;
}

std::string measurementsCsv(const MeasurementState& state, const ScanGeometry& geometry,
                            const SampleIndex& count, const Point3& extent)
{
    // Sixteen columns; every row below writes exactly sixteen cells to match.
    std::string csv =
        "name,kind,plane,x1,y1,z1,x2,y2,z2,length_mm,mean,sd,min,max,area_mm2,labels\n";
    const auto number = [](double value) { return fixed(value, CSV_DECIMALS); };
    for (const Measurement& m : state.items) {
        if (m.number == 0)
            continue;
        // viewLabel may hold more than one line; only its first line goes in the plane column.
        const std::string label = viewLabel(m.view, m.slice);
        const bool ruler = m.kind == MeasurementKind::Ruler;
        csv += measurementName(m) + (ruler ? ",ruler," : ",ellipse,") +
               label.substr(0, label.find('\n'));
        // Six cells: x, y, z of `from`, then of `to`, in LPS mm.
        for (const Point3& p : {m.from, m.to})
            for (double c : patientPoint(p, geometry, count, extent))
                csv += "," + number(c);
        const EllipseStatistics& s = m.statistics;
        // Each branch writes six cells (length, mean, sd, min, max, area): a ruler its length and
        // five empty, an ellipse without samples five empty and its area, any other ellipse an
        // empty length and its five figures.
        if (ruler)
            csv += "," + number(m.length) + ",,,,,";
        else if (s.points == 0)
            csv += ",,,,,," + number(s.area);
        else
            csv += ",," + number(s.mean) + "," + number(s.deviation) + "," + number(s.minimum) +
                   "," + number(s.maximum) + "," + number(s.area);
        // The labels inside, "3 Liver: 120; 5: 4", quoted: names may hold commas.
        std::string labels;
        // substr(6) drops the leading "label " (six characters) from labelCountText, so "label 3
        // Liver: 120" becomes "3 Liver: 120".
        for (const EllipseStatistics::LabelCount& label : s.labels)
            labels += (labels.empty() ? "" : "; ") + labelCountText(label).substr(6);
        // No labels leaves the last cell empty, with no quotes; every row ends in "\n".
        csv += "," + (labels.empty() ? labels : csvQuoted(labels)) + "\n";
    }
    return csv;
}
