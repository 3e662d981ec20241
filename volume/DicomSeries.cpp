// Reading the DICOM series and stack of a path that is shown, in steps: the files gathered,
// grouped into series and stacks (the shown one chosen), checked, placed and read; see
// DicomSeries.h.
#include "DicomSeries.h"

#include "../core/Console.h"
#include "../core/RegularFile.h"
#include "DicomFolder.h"
#include "DicomFrames.h"
#include "DicomPlacement.h"
#include "DicomSegmentation.h"
#include "DicomStackCheck.h"

namespace {

// The series of the folder, the chosen one marked, and what of them and of the chosen series
// is left out.
void logChoice(const DicomChoice& choice, const std::vector<DicomFile>& files)
{
    const std::vector<DicomSeriesEntry>& list = choice.series;
    if (list.size() > 1) {
        logProgress("The folder holds " + std::to_string(list.size()) +
                    " series; \"-series N\" opens the N-th:");
        for (std::size_t s = 0; s < list.size(); ++s) {
            const DicomSeriesEntry& e = list[s];
            std::string line =
                (s == choice.chosen ? "  * " : "    ") + std::to_string(s + 1) + "  " +
                (e.description.empty() ? "(no description)" : "'" + e.description + "'") + ", " +
                (e.modality.empty() ? "?" : e.modality) + ", " + std::to_string(e.columns) + " × " +
                std::to_string(e.rows) + ", " + std::to_string(e.images) +
                (e.images == 1 ? " image" : " images");
            if (!e.date.empty())
                line += ", " + dicomDateText(e.date);
            printLine(line);
        }
        for (std::size_t s = 0; s < list.size(); ++s)
            if (s != choice.chosen)
                logProgress("Left out: " + seriesName(list[s], s + 1) + " (" +
                            std::to_string(list[s].images) +
                            (list[s].images == 1 ? " image)" : " images)"));
    }
    for (std::size_t s = 1; s < choice.stacks.size(); ++s)
        logProgress("Left out: " + leftOutText(choice.stacks[s], files));
}

} // namespace

std::vector<DicomSeriesEntry> listDicomSeries(const std::string& path, std::size_t& preselected)
{
    preselected = 0;
    DicomGathered gathered;
    if (!gatherDicom(path, gathered).empty())
        return {};
    const std::vector<DicomSeriesEntry> list = groupSeries(gathered.images);
    preselected = preselectedSeries(list, gathered.opened);
    return list;
}

std::string readDicom(const std::string& path, int series, ScanData& scan, const ScanBuffer& buffer,
                      std::vector<std::string>& warnings)
{
    DicomGathered gathered;
    std::string reason = gatherDicom(path, gathered);
    if (!reason.empty())
        return reason;
    if (gathered.segmentation)
        return readSegmentation(path, gathered.images[0].header, scan, buffer, warnings);
    // Group: the series and the stack shown, the others named on the console.
    const DicomChoice choice = chooseStack(gathered.images, gathered.opened, series);
    if (!choice.refusal.empty())
        return choice.refusal;
    logChoice(choice, gathered.images);
    std::vector<const DicomFile*> files;
    std::vector<const DicomHeader*> headers;
    std::vector<std::uint64_t> sizes;
    for (std::size_t i : choice.shown) {
        files.push_back(&gathered.images[i]);
        headers.push_back(&gathered.images[i].header);
        sizes.push_back(regularFileSize(gathered.images[i].path));
    }
    // Check: what makes the stack unreadable, before any frame is placed.
    const DicomStackCheck check = checkStack(files, sizes);
    if (!check.refusal.empty())
        return check.refusal;
    // Place: the frames along their normal, and the scan they show.
    DicomPlacement placement;
    reason = placeFrames(headers, placement);
    if (!reason.empty())
        return reason;
    scan = placedScan(placement, *headers[0], check.stored);
    warnings = placement.warnings;
    // Read: the frames into the buffer, rescaled and resampled where they must be.
    return readStackFrames(files, placement, check.stored, scan, buffer);
}
