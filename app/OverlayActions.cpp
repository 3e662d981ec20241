// The overlay's actions; see OverlayActions.h.
#include "OverlayActions.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "../platform/FileDialogs.h"
#include "../render/OverlayTexture.h"
#include "../view/RayCast.h"
#include "../volume/SampleGrid.h"
#include "Application.h"
#include "MeasurementActions.h"
#include "OpenDataSet.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A label table is a few lines a label: anything larger is not one.
const std::uint64_t MOST_LABEL_TABLE_BYTES = 16u << 20;

// The table at path into `table`: empty when read, else the reason, the table untouched.
std::string readLabelTableFile(const std::string& path, LabelTable& table)
{
    // The reason refuseUnlessReadableFile gives is passed on unchanged.
    const std::string refused = refuseUnlessReadableFile(path);
    if (!refused.empty())
        return refused;
    // 16 << 20 is 16 MiB. The size is checked before the whole file is read into memory.
    if (regularFileSize(path) > MOST_LABEL_TABLE_BYTES)
        return "'" + path + "' is too large for a label table.";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A reason from readLabelTable is prefixed with the quoted path: "'x.txt', <reason>".
    const std::string reason = readLabelTable(text.str(), table);
    return reason.empty() ? reason : "'" + path + "', " + reason;
}

// The labels a label map holds besides 0.
long labelCount(const Volume& overlay)
{
    const SampleGrid grid = samplesOf(overlay);
    // There is one bit for each possible label value from 0 to MAX_LABEL_VALUE. Each sample sets
    // its value's bit, so the count is of distinct values. For samples {0, 0, 3, 3, 7}, bits 0, 3
    // and 7 are set, and the background 0 is taken off, giving 2.
    std::bitset<Volume::MAX_LABEL_VALUE + 1> seen;
    // The product is taken in size_t so a large grid cannot overflow int.
    const std::size_t count =
        std::size_t(grid.count[0]) * std::size_t(grid.count[1]) * std::size_t(grid.count[2]);
    for (std::size_t n = 0; n < count; ++n)
        seen.set(grid.samples[n]);
    return long(seen.count()) - (seen.test(0) ? 1 : 0);
}

// The names and colours a file gives its labels (a segmentation's segments) as a label table;
// labels without a colour keep their built-in one.
LabelTable tableOfFileLabels(const std::vector<ScanLabel>& labels)
{
    LabelTable table;
    for (const ScanLabel& label : labels) {
        // Each label starts from its built-in look, so a missing colour or an empty name keeps the
        // built-in one. 8-bit components are scaled to 0..1: 255 gives 1.0, 128 about 0.502.
        LabelLook look = builtInLook(label.value);
        if (label.hasColour) {
            look.r = label.rgb[0] / 255.0f;
            look.g = label.rgb[1] / 255.0f;
            look.b = label.rgb[2] / 255.0f;
        }
        if (!label.name.empty())
            look.name = label.name;
        table.looks[label.value] = look;
    }
    return table;
}

void uploadLabelColours()
{
    // The label colours go up as a square texture, LABEL_COLOUR_SIDE texels on each side.
    uploadOverlayColours(labelColourBytes(app.labels), LABEL_COLOUR_SIDE, LABEL_COLOUR_SIDE);
}

// Whether a data set is shown for an overlay to go over; the console says so where none is.
bool dataSetToOverlay()
{
    if (app.volume->hasData())
        return true;
    logFileError("Error loading overlay.", "An overlay is shown over a data set: open one first.");
    return false;
}

} // namespace

std::string labelTablePathFor(const std::string& overlayPath)
{
    // A path ending in a separator names its folder, so "labels/" gives "labels.txt". A ".gz" is
    // stripped first, so "a/seg.nii.gz" becomes "a/seg.nii" and then "a/seg.txt".
    std::filesystem::path path = std::filesystem::path(overlayPath).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    if (path.extension() == ".gz" || path.extension() == ".GZ")
        path.replace_extension();
    return path.replace_extension(".txt").string();
}

void openOverlay()
{
    std::string path;
    // The data set is checked before the dialog, so no dialog opens when no data set is shown.
    if (dataSetToOverlay() && chooseFileOrFolderToOpen(dataSetFilters(), path, mainWindow))
        openOverlayFile(path);
}

void openOverlayFile(const std::string& path, int series)
{
    // The check is repeated because this is also called without openOverlay.
    if (!dataSetToOverlay())
        return;
    const Volume& scan = *app.volume;
    auto loaded = std::make_unique<Volume>();
    loaded->load(path, series, Volume::MAX_LABEL_VALUE);
    if (!loaded->hasData())
        return;
    const SampleGrid own = samplesOf(*loaded);
    const SampleIndex ownCount = {own.count[0], own.count[1], own.count[2]};
    const SampleFrame scanFrame = sampleFrameOf(scan.getScanGeometry());
    const SampleFrame overlayFrame = sampleFrameOf(loaded->getScanGeometry());
    const SampleIndex scanCount = {scan.getWidth(), scan.getHeight(), scan.getDepth()};
    // An overlay that shares no point with the data set in patient space is refused.
    if (!boxesMeet(scanFrame, scanCount, overlayFrame, ownCount)) {
        logFileError("Error loading overlay.",
                     "The overlay lies wholly outside the data set: they share no point in the "
                     "patient.");
        return;
    }
    // On the volume texture's texels: a reduced display's texels stand for several samples.
    const SlabGrid& texels = app.viewer.geometry.texels;
    const std::array<double, 3>& spacing = scan.getSpacing();
    Triple ratio;
    SampleIndex shown;
    std::array<int, 3> size;
    // The ratio is texel spacing over sample spacing. With a 0.5 mm sample spacing and 1.0 mm
    // texels, the ratio is 2, and 511 samples give lround(255.5) = 256 shown texels; at least one
    // is kept. size is the texture's own count, which can be padded.
    for (std::size_t a = 0; a < 3; ++a) {
        ratio[a] = texels.spacing[a] / spacing[a];
        shown[a] = std::max(1, int(std::lround(scanCount[a] / ratio[a])));
        size[a] = texels.samples[a];
    }
    // Whole values mean a label map; anything else is shown as a continuous map.
    const bool labels = loaded->holdsWholeValues();
    const SampleFrame texelFrame = gridFrame(scanFrame, ratio);
    // A label map on the texels' own grid (a segmentation of the data set itself) goes up as
    // it is; anything else is placed on them first.
    std::vector<std::uint16_t> placed;
    const std::uint16_t* values = own.samples;
    // Only a label map on exactly the texel grid skips placing. A continuous map is always placed.
    // When placing fails, nothing is replaced.
    if (!(labels && sameGrid(texelFrame, shown, overlayFrame, ownCount))) {
        if (!placeOverlay(texelFrame, shown, overlayFrame, ownCount, own.samples, labels, placed)) {
            logFileError("Error loading overlay.",
                         "Not enough memory to place it on the data set.");
            return;
        }
        values = placed.data();
    }
    uploadOverlayTexture(values, {shown[0], shown[1], shown[2]}, size, labels);
    // Assigning an empty vector frees the placed buffer right after the upload, which clear()
    // would not do.
    placed = std::vector<std::uint16_t>();

    // A table beside the file replaces the names and colours the file gives its labels.
    LabelTable table = tableOfFileLabels(loaded->getFileLabels());
    const std::string tablePath = labelTablePathFor(path);
    // A table file is read only for a label map. On failure the table stays as the file gave it,
    // and the warning names the fallback: built-in colours when the file gave no labels.
    if (labels && std::filesystem::is_regular_file(tablePath)) {
        const std::string reason = readLabelTableFile(tablePath, table);
        if (reason.empty())
            logProgress("Label table '" + tablePath + "' read.");
        else
            logWarning("The label table " + reason + " The " +
                       (table.looks.empty() ? "built-in colours are" : "file's own labels are") +
                       " shown.");
    }
    // The labels are counted before the move, because replaceOverlay takes `loaded`.
    const long count = labels ? labelCount(*loaded) : 0;
    app.replaceOverlay(std::move(loaded), table);
    app.overlayPath = std::filesystem::absolute(path).lexically_normal().string();
    app.overlaySeries = series;
    OverlayView& overlay = app.viewer.overlay;
    overlay.kind = labels ? OverlayKind::Labels : OverlayKind::Map;
    overlay.frame = overlayFrame;
    overlay.name = dataSetName(path);
    if (labels) {
        // A label map colours by the label table. A continuous map instead uses a 256-entry colour
        // map, uploaded 256 × 1.
        uploadLabelColours();
        logProgress("Overlay '" + overlay.name + "': a label map of " + std::to_string(count) +
                    (count == 1 ? " label." : " labels."));
    } else {
        uploadOverlayColours(colourMapBytes(overlay.colourMap, 256), 256, 1);
        fitOverlayWindow();
        logProgress("Overlay '" + overlay.name + "': a continuous map.");
    }
    measureAll(); // an ellipse counts the labels inside
    overlayChanged();
}

void openLabelTable()
{
    // The check comes before the dialog, so a dialog opens only while a label map is shown.
    if (app.viewer.overlay.kind != OverlayKind::Labels) {
        logFileError("Error loading label table.", "No label map is shown.");
        return;
    }
    std::string path;
    if (chooseFileToOpen({{"Label table", "*.TXT;*.LUT;*.CTBL"}, {"All", "*.*"}}, path, mainWindow))
        openLabelTableFile(path);
}

void openLabelTableFile(const std::string& path)
{
    if (app.viewer.overlay.kind != OverlayKind::Labels) {
        logFileError("Error loading label table.", "No label map is shown.");
        return;
    }
    // A fresh table replaces all the looks, including those the overlay file gave; it is not
    // merged with them.
    LabelTable table;
    const std::string reason = readLabelTableFile(path, table);
    if (!reason.empty()) {
        logFileError("Error loading label table.", reason);
        return;
    }
    app.labels = table;
    app.labelTablePath = std::filesystem::absolute(path).lexically_normal().string();
    uploadLabelColours();
    logProgress("Label table '" + path + "' read.");
    overlayChanged();
}

void fitOverlayWindow()
{
    OverlayView& overlay = app.viewer.overlay;
    if (overlay.kind != OverlayKind::Map)
        return;
    // The percentiles of the samples, then their values in the file's units.
    const std::vector<std::int64_t>& counts = overlay.data->getHistogramCounts();
    std::int64_t total = 0;
    for (std::int64_t c : counts)
        total += c;
    // Returns the first histogram bin where the running count reaches `share` of the total. For
    // counts {10, 80, 10} and a share of 0.5, the count is 10 at bin 0 and 90 at bin 1, so bin 1.
    // With a total of 0, bin 0 is returned.
    const auto percentile = [&](double share) {
        std::int64_t below = 0;
        for (std::size_t s = 0; s < counts.size(); ++s) {
            below += counts[s];
            if (double(below) >= share * double(total))
                return double(s);
        }
        return double(counts.size() - 1);
    };
    const ScanGeometry& geometry = overlay.data->getScanGeometry();
    // The share is a fraction, so the low end is the median sample and the high end is 99.5 %.
    overlay.low = fileValueAt(geometry, percentile(0.5));
    // The high end lies at least one bin above the median, so the window always has width even
    // when both percentiles fall in the same bin.
    overlay.high = fileValueAt(geometry, std::max(percentile(0.995), percentile(0.5) + 1.0));
    char text[96];
    std::snprintf(text, sizeof text, "Overlay window %.4g .. %.4g", overlay.low, overlay.high);
    logProgress(text);
    overlayChanged();
}

// Every overlay change redraws the panel's controls and asks for one refined render.
void overlayChanged()
{
    requestPanelRedraw();
    requestRender(app.viewer.rayCast, REFINE_ONCE);
}

void chooseColourMap(ColourMap map)
{
    OverlayView& overlay = app.viewer.overlay;
    overlay.colourMap = map;
    // The choice is always stored. Only a continuous map uploads it now; a label map keeps its
    // label colours.
    if (overlay.kind == OverlayKind::Map)
        uploadOverlayColours(colourMapBytes(map, 256), 256, 1);
    overlayChanged();
}

void toggleOverlayOutlines()
{
    // Toggling the outlines requests a panel redraw only, not a render.
    app.viewer.overlay.outlines = !app.viewer.overlay.outlines;
    requestPanelRedraw();
}

void toggleOverlaySelected()
{
    OverlayView& overlay = app.viewer.overlay;
    // The selection can turn on only while the overlay is shown; toggling it off always clears it.
    overlay.selected = !overlay.selected && overlayShown(overlay);
    requestPanelRedraw();
}
