// Choosing the series and the stack of a DICOM path that is shown; see DicomSeries.h.
#include "DicomSeries.h"

#include "../core/Console.h"
#include "DicomFolder.h"
#include "DicomFrames.h"

#include <algorithm>

namespace {

std::size_t seriesHolding(const std::vector<DicomSeriesEntry>& list, std::size_t file)
{
    for (std::size_t s = 0; s < list.size(); ++s)
        if (std::find(list[s].files.begin(), list[s].files.end(), file) != list[s].files.end())
            return s;
    return 0;
}

std::size_t largestSeries(const std::vector<DicomSeriesEntry>& list)
{
    std::size_t largest = 0;
    for (std::size_t s = 1; s < list.size(); ++s)
        if (list[s].images > list[largest].images)
            largest = s;
    return largest;
}

void logSeriesList(const std::vector<DicomSeriesEntry>& list, std::size_t chosen)
{
    logProgress("The folder holds " + std::to_string(list.size()) +
                " series; \"-series N\" opens the N-th:");
    for (std::size_t s = 0; s < list.size(); ++s) {
        const DicomSeriesEntry& e = list[s];
        std::string line =
            (s == chosen ? "  * " : "    ") + std::to_string(s + 1) + "  " +
            (e.description.empty() ? "(no description)" : "'" + e.description + "'") + ", " +
            (e.modality.empty() ? "?" : e.modality) + ", " + std::to_string(e.columns) + " × " +
            std::to_string(e.rows) + ", " + std::to_string(e.images) +
            (e.images == 1 ? " image" : " images");
        if (!e.date.empty())
            line += ", " + dicomDateText(e.date);
        printLine(line);
    }
}

} // namespace

std::vector<DicomSeriesEntry> listDicomSeries(const std::string& path, std::size_t& preselected)
{
    preselected = 0;
    DicomGathered gathered;
    if (!gatherDicom(path, gathered).empty())
        return {};
    const std::vector<DicomSeriesEntry> list = groupSeries(gathered.images);
    preselected = gathered.opened < 0 ? largestSeries(list)
                                      : seriesHolding(list, std::size_t(gathered.opened));
    return list;
}

std::string readDicom(const std::string& path, int series, ScanData& scan, const ScanBuffer& buffer,
                      std::vector<std::string>& warnings)
{
    DicomGathered gathered;
    const std::string reason = gatherDicom(path, gathered);
    if (!reason.empty())
        return reason;
    const long openedFile = gathered.opened;
    const std::vector<DicomSeriesEntry> list = groupSeries(gathered.images);
    std::size_t chosen =
        openedFile >= 0 ? seriesHolding(list, std::size_t(openedFile)) : largestSeries(list);
    if (series > 0) {
        if (std::size_t(series) > list.size())
            return "The folder holds " + std::to_string(list.size()) +
                   " series; there is no series " + std::to_string(series) + ".";
        chosen = std::size_t(series - 1);
    }
    if (list.size() > 1) {
        logSeriesList(list, chosen);
        for (std::size_t s = 0; s < list.size(); ++s)
            if (s != chosen)
                logProgress("Left out: " + seriesName(list[s], s + 1) + " (" +
                            std::to_string(list[s].images) +
                            (list[s].images == 1 ? " image)" : " images)"));
    }
    // The opened file's stack when it is in the series shown, else the series' largest.
    const std::vector<std::size_t>& members = list[chosen].files;
    const bool holdsOpened = openedFile >= 0 && std::find(members.begin(), members.end(),
                                                          std::size_t(openedFile)) != members.end();
    std::vector<DicomStack> stacks =
        splitStacks(gathered.images, members, holdsOpened ? openedFile : -1);
    for (std::size_t s = 1; s < stacks.size(); ++s)
        logProgress("Left out: " + leftOutText(stacks[s], gathered.images));
    std::vector<std::size_t> shown = stacks[0].files;
    if (holdsOpened) {
        // Files at the opened file's own place are copies or variants of it (another encoding,
        // say): the opened one stands for them.
        const DicomHeader& h = gathered.images[std::size_t(openedFile)].header;
        shown.erase(std::remove_if(shown.begin(), shown.end(),
                                   [&](std::size_t i) {
                                       const DicomHeader& other = gathered.images[i].header;
                                       return long(i) != openedFile &&
                                              other.hasPosition == h.hasPosition &&
                                              other.position == h.position;
                                   }),
                    shown.end());
    }
    return readDicomStack(gathered.images, shown, scan, buffer, warnings);
}
