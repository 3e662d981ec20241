// Series and stacks of DICOM files; see DicomStacks.h.
#include "DicomStacks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

const double ORIENTATION_TOLERANCE = 1e-3; // largest difference of a direction cosine
const double SPACING_TOLERANCE = 1e-3;     // largest relative difference of a pixel spacing

// Returns at least 1, so a header announcing 0 or a negative number of frames still counts as one
// image in a series' image total and in a stack's frames.
std::int64_t framesOf(const DicomHeader& h)
{
    return std::max<std::int64_t>(1, h.frames);
}

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

bool sameOrientation(const DicomHeader& a, const DicomHeader& b)
{
    // Two headers that both lack an orientation match. The loop runs only when both have one,
    // since the flags are equal past this check.
    if (a.hasOrientation != b.hasOrientation)
        return false;
    for (int i = 0; a.hasOrientation && i < 6; ++i)
        if (std::fabs(a.orientation[std::size_t(i)] - b.orientation[std::size_t(i)]) >
            ORIENTATION_TOLERANCE)
            return false;
    return true;
}

bool sameSpacing(const DicomHeader& a, const DicomHeader& b)
{
    if (a.hasPixelSpacing != b.hasPixelSpacing)
        return false;
    for (int i = 0; a.hasPixelSpacing && i < 2; ++i) {
        const double x = a.pixelSpacing[std::size_t(i)], y = b.pixelSpacing[std::size_t(i)];
        // The tolerance is relative to the larger value. For 0.5 against 0.5004, 0.0004 ≤
        // 0.0005004, so they match. For 0.5 against 0.501, 0.001 > 0.000501, so they differ. Two
        // zero spacings match.
        if (std::fabs(x - y) > SPACING_TOLERANCE * std::max(std::fabs(x), std::fabs(y)))
            return false;
    }
    return true;
}

bool sameValueType(const DicomHeader& a, const DicomHeader& b)
{
    return a.bitsAllocated == b.bitsAllocated && a.bitsStored == b.bitsStored &&
           a.highBit == b.highBit && a.pixelRepresentation == b.pixelRepresentation &&
           a.samplesPerPixel == b.samplesPerPixel;
}

// How `other` differs from `shown`, the first way found; empty when it does not.
std::string differenceOf(const DicomHeader& shown, const DicomHeader& other)
{
    // The order of these checks decides which single difference is named. A localizer that also
    // has another size is reported only as "another orientation (localizer)".
    if (!sameOrientation(shown, other))
        return "another orientation" +
               std::string(other.imageType.find("LOCALIZER") != std::string::npos ? " (localizer)"
                                                                                  : "");
    if (shown.rows != other.rows || shown.columns != other.columns)
        return "another size (" + std::to_string(other.columns) + " × " +
               std::to_string(other.rows) + ")";
    if (!sameSpacing(shown, other))
        return other.hasPixelSpacing ? "another pixel spacing (" + number(other.pixelSpacing[1]) +
                                           " × " + number(other.pixelSpacing[0]) + " mm)"
                                     : "another pixel spacing (none given)";
    if (!sameValueType(shown, other))
        return "another value type (" + std::to_string(other.bitsAllocated) + " bits" +
               (other.pixelRepresentation == 1 ? ", signed" : "") + ")";
    if (shown.photometric != other.photometric)
        return "another photometric interpretation (" + other.photometric + ")";
    return std::string();
}

} // namespace

std::vector<DicomSeriesEntry> groupSeries(const std::vector<DicomFile>& files)
{
    std::map<std::string, DicomSeriesEntry> byUid;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const DicomHeader& h = files[i].header;
        // A file without a Series Instance UID is keyed by its path, so each such file becomes a
        // series of its own.
        const std::string uid = h.seriesUid.empty() ? files[i].path : h.seriesUid;
        // The first file seen for a key creates the entry and fills its descriptive fields. Files
        // are visited in folder order, so `files` stays in that order.
        DicomSeriesEntry& series = byUid[uid];
        if (series.files.empty()) {
            series.uid = uid;
            series.hasNumber = h.hasSeriesNumber;
            series.number = h.seriesNumber;
            series.description = h.seriesDescription;
            series.modality = h.modality;
            series.date = h.seriesDate;
            series.time = h.seriesTime;
            series.rows = h.rows;
            series.columns = h.columns;
        }
        series.files.push_back(i);
        series.images += framesOf(h);
    }
    std::vector<DicomSeriesEntry> list;
    // The map yields entries in key order. The comparator ends on the UID, so the final order is
    // fully determined.
    for (auto& entry : byUid)
        list.push_back(std::move(entry.second));
    std::stable_sort(list.begin(), list.end(),
                     [](const DicomSeriesEntry& a, const DicomSeriesEntry& b) {
                         // A series with a number sorts before one without.
                         if (a.hasNumber != b.hasNumber)
                             return a.hasNumber;
                         if (a.number != b.number)
                             return a.number < b.number;
                         // Date and time are compared as text. This orders DICOM's YYYYMMDD dates
                         // and HHMMSS times correctly when both are written in the same form.
                         if (a.date != b.date)
                             return a.date < b.date;
                         if (a.time != b.time)
                             return a.time < b.time;
                         if (a.description != b.description)
                             return a.description < b.description;
                         return a.uid < b.uid;
                     });
    return list;
}

std::string dicomDateText(const std::string& date)
{
    // "20240501" becomes "2024-05-01". "2024", "2024.05.01" or an empty string come back
    // unchanged.
    if (date.size() == 8 &&
        std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
    return date;
}

std::string seriesName(const DicomSeriesEntry& series, std::size_t position)
{
    return "series " + std::to_string(position) + " '" +
           (series.description.empty() ? series.uid : series.description) + "'";
}

std::vector<DicomStack> splitStacks(const std::vector<DicomFile>& files,
                                    const std::vector<std::size_t>& members, long preferred)
{
    std::vector<DicomStack> stacks;
    // Each single-frame file joins the first stack whose first file is also single-frame and shows
    // no difference from it. Comparing against that first file, not the last one added, keeps the
    // tolerances from drifting along a stack. Multi-frame files never join, so every multi-frame
    // stack holds exactly one file.
    for (std::size_t i : members) {
        const DicomHeader& h = files[i].header;
        DicomStack* home = nullptr;
        // A multi-frame file is a volume of its own.
        for (DicomStack& stack : stacks)
            if (!home && framesOf(h) == 1 && files[stack.files[0]].header.frames <= 1 &&
                differenceOf(files[stack.files[0]].header, h).empty())
                home = &stack;
        if (!home) {
            stacks.emplace_back();
            // `home` is taken after emplace_back, so a reallocation of `stacks` cannot leave it
            // pointing at freed memory.
            home = &stacks.back();
        }
        home->files.push_back(i);
        home->frames += framesOf(h);
    }
    // The stack shown first: the one holding the preferred file, else the one of most frames
    // (the first of those in the folder's order).
    std::size_t shown = 0;
    // With a preferred file, the scan stops at its stack. Without one, the strict > keeps the
    // earliest of stacks that tie for most frames.
    for (std::size_t s = 0; s < stacks.size(); ++s) {
        const auto& f = stacks[s].files;
        if (preferred >= 0 && std::find(f.begin(), f.end(), std::size_t(preferred)) != f.end()) {
            shown = s;
            break;
        }
        if (preferred < 0 && stacks[s].frames > stacks[shown].frames)
            shown = s;
    }
    // Moves the shown stack to the front and keeps the others in their order. For stacks A, B, C
    // with shown = 2, the result is C, A, B.
    std::rotate(stacks.begin(), stacks.begin() + long(shown), stacks.begin() + long(shown) + 1);
    const DicomHeader& first = files[stacks[0].files[0]].header;
    // Differences are measured against the shown stack's first file. A multi-frame stack of the
    // same geometry therefore gets an empty difference.
    for (std::size_t s = 1; s < stacks.size(); ++s)
        stacks[s].difference = differenceOf(first, files[stacks[s].files[0]].header);
    return stacks;
}

std::string leftOutText(const DicomStack& stack, const std::vector<DicomFile>& files)
{
    // Only a multi-frame stack can have a first file of more than one frame, and such a stack
    // holds that one file, so n is 1 in that case.
    const bool multiFrame = files[stack.files[0]].header.frames > 1;
    const std::size_t n = stack.files.size();
    std::string text = multiFrame ? std::to_string(n) + " multi-frame file" + (n == 1 ? "" : "s") +
                                        " (" + std::to_string(stack.frames) + " frames)"
                                  : std::to_string(n) + " image" + (n == 1 ? "" : "s");
    // Of one geometry with the volume shown, but a multi-frame volume beside it.
    return text + (stack.difference.empty() ? ", not part of the volume shown"
                                            : " of " + stack.difference);
}

std::size_t preselectedSeries(const std::vector<DicomSeriesEntry>& list, long opened)
{
    std::size_t largest = 0;
    for (std::size_t s = 0; s < list.size(); ++s) {
        const std::vector<std::size_t>& f = list[s].files;
        // The series holding the opened file wins at once. Otherwise the strict > keeps the
        // earliest of series tied for most images.
        if (opened >= 0 && std::find(f.begin(), f.end(), std::size_t(opened)) != f.end())
            return s;
        if (list[s].images > list[largest].images)
            largest = s;
    }
    // When `opened` is given but lies in no series, the first series in the list is chosen, not
    // the largest.
    return opened >= 0 ? 0 : largest;
}

DicomChoice chooseStack(const std::vector<DicomFile>& files, long opened, int series)
{
    DicomChoice choice;
    choice.series = groupSeries(files);
    const std::size_t count = choice.series.size();
    // Only a number beyond the list is refused. A `series` of 0 or below falls to preselection.
    if (series > 0 && std::size_t(series) > count) {
        choice.refusal = "The folder holds " + std::to_string(count) +
                         " series; there is no series " + std::to_string(series) + ".";
        return choice;
    }
    // This converts the 1-based series number to an index; series 2 is index 1.
    choice.chosen = series > 0 ? std::size_t(series - 1) : preselectedSeries(choice.series, opened);
    const std::vector<std::size_t>& members = choice.series[choice.chosen].files;
    const bool holdsOpened = opened >= 0 && std::find(members.begin(), members.end(),
                                                      std::size_t(opened)) != members.end();
    // The opened file is passed only when it lies in the chosen series. Otherwise -1 makes
    // splitStacks show its stack of most frames.
    choice.stacks = splitStacks(files, members, holdsOpened ? opened : -1);
    choice.shown = choice.stacks[0].files;
    if (holdsOpened) {
        const DicomHeader& h = files[std::size_t(opened)].header;
        // Marks the other files whose position equals the opened file's exactly, or that lack a
        // position as it does. The opened file itself is kept.
        const auto copy = [&](std::size_t i) {
            const DicomHeader& other = files[i].header;
            return long(i) != opened && other.hasPosition == h.hasPosition &&
                   other.position == h.position;
        };
        // Any remaining files keep their order.
        choice.shown.erase(std::remove_if(choice.shown.begin(), choice.shown.end(), copy),
                           choice.shown.end());
    }
    return choice;
}
