// Opening a data set.
#include "OpenDataSet.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../platform/FileDialogs.h"
#include "../platform/SeriesChooser.h"
#include "../platform/WindowTitle.h"
#include "../render/EmptySpaceTexture.h"
#include "../render/GlError.h"
#include "../render/RayCastPass.h"
#include "../render/VolumeTexture.h"
#include "../transfer/PercentileFit.h"
#include "../view/EmptySpace.h"
#include "../view/RayCast.h"
#include "../view/Rotation.h"
#include "../view/ViewFraming.h"
#include "../view/VolumeGeometry.h"
#include "../volume/DicomSeries.h"
#include "../volume/Reduction.h"
#include "Application.h"
#include "TransferActions.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Every kind of file the program opens; DICOM files often have no extension at all, and are
// known by "DICM" after their 128-byte preamble.
const char* const DATA_SET_PATTERNS =
    "*.DAT;*.NII;*.NII.GZ;*.NRRD;*.NHDR;*.MHA;*.MHD;*.HDR;*.IMG;*.DCM;*.IMA";
const char* const DICOM_PATTERNS = "*.DCM;*.IMA";
const char* const DICOM_MAGIC = "DICM";
const long DICOM_MAGIC_OFFSET = 128;

} // namespace

std::string dataSetName(const std::string& path)
{
    const std::filesystem::path name = std::filesystem::path(path).lexically_normal();
    return name.has_filename() ? name.filename().string() : name.parent_path().filename().string();
}

std::vector<FileFilter> dataSetFilters()
{
    return {{"Data", DATA_SET_PATTERNS, DICOM_MAGIC, DICOM_MAGIC_OFFSET},
            {"DICOM", DICOM_PATTERNS, DICOM_MAGIC, DICOM_MAGIC_OFFSET},
            {"All", "*.*"}};
}

void openDataSet()
{
    std::string path;
    // A folder opens as a DICOM series.
    if (!chooseFileOrFolderToOpen(dataSetFilters(), path, mainWindow))
        return;
    std::size_t preselected = 0;
    const std::vector<DicomSeriesEntry> series =
        recogniseFile(path) == FileKind::Dicom || std::filesystem::is_directory(path)
            ? listDicomSeries(path, preselected)
            : std::vector<DicomSeriesEntry>();
    if (series.size() <= 1) {
        openDataFile(path);
        return;
    }
    std::vector<SeriesChoice> choices;
    for (const DicomSeriesEntry& entry : series)
        choices.push_back({entry.description, entry.modality,
                           std::to_string(entry.columns) + " × " + std::to_string(entry.rows),
                           int(std::min<std::int64_t>(entry.images, INT32_MAX)),
                           dicomDateText(entry.date)});
    int chosen = int(preselected);
    if (chooseSeries(choices, chosen, mainWindow))
        openDataFile(path, chosen + 1);
}

void openDataFile(const std::string& path, int series)
{
    // The data set shown stays until the new one has been read: a file that is refused
    // (its reason on the console and over the views) changes nothing.
    auto loaded = std::make_unique<Volume>();
    loaded->load(path, series);
    if (!loaded->hasData())
        return;
    // Only errors of this upload are to be reported.
    clearGlErrors();
    ViewState& views = app.viewer.views;
    const bool scan = loaded->getScanGeometry().oriented;
    views.convention = sliceConventionFor(scan, views.neurological);
    resetVolumeOrientation(app.viewer.camera, views.convention);
    views.resetZooms();
    views.planes = SlicePlanes();
    app.viewer.measurements.reset();
    Volume& volume = app.replaceDataSet(std::move(loaded));
    app.dataSetPath = std::filesystem::absolute(path).lexically_normal().string();
    app.dataSetSeries = series;

    const SampleGrid full = samplesOf(volume);
    if (full.count[0] == 0 || full.count[1] == 0 || full.count[2] == 0) {
        printErrorLine("Could not upload 3D texture: size equals zero");
        return;
    }
    // A volume the display cannot hold whole is shown averaged down; the volume itself, and
    // with it the histogram, keeps every sample.
    const bool powerOfTwo = !GLEW_ARB_texture_non_power_of_two;
    const Factors factor = displayReduction(full.count, powerOfTwo);
    std::vector<std::uint16_t> reducedSamples; // held until the upload and the block grid are done
    SampleGrid shown = full;
    if (factor != Factors{1, 1, 1}) {
        logProgress("Showing the volume reduced by " + std::to_string(factor[0]) + " × " +
                    std::to_string(factor[1]) + " × " + std::to_string(factor[2]) +
                    " to fit the display.");
        reducedSamples = averageSamples(full, factor);
        shown = {reducedSamples.data(), reducedCounts(full.count, factor)};
    }
    const std::array<int, 3> size = volumeTextureSize(shown.count, powerOfTwo);

    // The full data's proportions; a texture padded to powers of two stretches them by its
    // padding, which the views show as space beside the data.
    const std::array<double, 3>& spacing = volume.getSpacing();
    std::array<double, 3> extent;
    for (int a = 0; a < 3; ++a)
        extent[a] = full.count[a] * spacing[a] * size[a] / shown.count[a];
    fitViewsToVolume(app.viewer, extent[0], extent[1], extent[2]);
    SlabGrid texels;
    for (int a = 0; a < 3; ++a) {
        texels.samples[std::size_t(a)] = size[a];
        texels.spacing[std::size_t(a)] = extent[a] / size[a];
    }
    fitSlabsToVolume(app.viewer, texels);
    frameVolumeView(app.viewer);
    uploadVolumeTexture(shown, size[0], size[1], size[2]);
    fitShadingToVolume(size);
    fitEmptySpaceToVolume(shown, size[0], size[1], size[2]);
    setDataSetWindowTitle(mainWindow, dataSetName(path));
    requestRender(app.viewer.rayCast, REFINE_ONCE);
    // A scan's values rarely fill the default ramp readably (a 12-bit CT opens black, an MRI
    // as a grey box): it opens with the contrast fitted, one undoable step like 'f'. Not where
    // the fit has no width (one value besides the background), which would hide that value.
    const std::optional<DensityWindow> fit = percentileWindow(volume.getHistogramCounts());
    if (scan && fit && fit->width() > 0.0 && fitTransferFunction())
        logProgress("Contrast fitted to the data (0.5–99.5 %)");
}
