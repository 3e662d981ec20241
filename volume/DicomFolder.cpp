// Gathering a DICOM path's image files; see DicomFolder.h.
#include "DicomFolder.h"

#include "../core/Progress.h"
#include "../core/RegularFile.h"
#include "DicomSegmentation.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// The size then grows fourfold per pass, capped at the file's size.
const std::size_t FIRST_READ = 16 * 1024; // header bytes read at first; doubled as needed
// Files in this transfer syntax are not read; the folder reports it through unreadSyntax.
const std::string DEFLATED = "1.2.840.10008.1.2.1.99";
const std::string DIRECTORY_CLASS = "1.2.840.10008.1.3.10";
// Entries this deep are still listed, but folders at this depth are not entered.
const int TREE_DEPTH = 8; // folders below a DICOMDIR looked into

// The header of the file at path, read in growing pieces up to its pixel data.
DicomParse readHeader(const std::string& path, DicomHeader& header, std::string& reason)
{
    // Refusing anything but a regular file before open() keeps a FIFO or device from blocking the
    // read.
    reason = refuseUnlessRegularFile(path);
    if (!reason.empty())
        return DicomParse::Broken;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "'" + path + "' cannot be opened: " + std::strerror(errno) + ".";
        return DicomParse::Broken;
    }
    const std::uint64_t size = regularFileSize(path);
    std::vector<unsigned char> bytes;
    DicomParse status = DicomParse::NeedMore;
    // Each pass rereads from offset 0 with a larger buffer until the parser stops asking for more.
    // A 100000-byte file is read as 16384, 65536, then 100000 bytes. A parser still wanting more
    // once the whole file is held means no DICOM header, which also ends the loop; an empty file
    // takes one pass of 0 bytes.
    for (std::uint64_t want = std::min<std::uint64_t>(FIRST_READ, size);
         status == DicomParse::NeedMore; want = std::min<std::uint64_t>(want * 4, size)) {
        bytes.resize(std::size_t(want));
        const long long got = readFileAt(fd, bytes.data(), want, 0);
        if (got < 0) {
            reason = "'" + path + "' cannot be read: " + std::strerror(errno) + ".";
            status = DicomParse::Broken;
            break;
        }
        status = parseDicomHeader(bytes.data(), std::size_t(got), std::uint64_t(got) >= size,
                                  header, reason);
        if (std::uint64_t(got) >= size && status == DicomParse::NeedMore)
            status = DicomParse::NotDicom;
    }
    // Reached on every path after a successful open, so the descriptor is never leaked.
    close(fd);
    return status;
}

// What kind of object a DICOM file without an image is, for the refusal.
std::string objectKind(const DicomHeader& header)
{
    // Each prefix is compared over its own length, so entries ending in a dot match every class
    // below them. The first match in table order wins; an unmatched class is "an object".
    static const struct {
        const char* prefix;
        const char* kind;
    } KINDS[] = {
        {"1.2.840.10008.5.1.4.1.1.481.3", "an RT structure set"},
        {"1.2.840.10008.5.1.4.1.1.481.5", "an RT plan"},
        {"1.2.840.10008.5.1.4.1.1.481.4", "an RT treatment record"},
        {"1.2.840.10008.5.1.4.1.1.88.", "a structured report"},
        {"1.2.840.10008.5.1.4.1.1.9.", "a waveform"},
        {"1.2.840.10008.5.1.4.1.1.11.", "a presentation state"},
        {"1.2.840.10008.5.1.4.1.1.66.4", "a segmentation"},
        {"1.2.840.10008.5.1.4.1.1.104.", "an encapsulated document"},
        {"1.2.840.10008.1.3.10", "a directory"},
    };
    for (const auto& entry : KINDS)
        if (header.sopClass.compare(0, std::strlen(entry.prefix), entry.prefix) == 0)
            return entry.kind;
    return "an object";
}

bool isDirectory(const std::string& path, const DicomHeader* header)
{
    // By its name (its file name is "DICOMDIR"), or by its class.
    const std::string NAME = "DICOMDIR";
    // The name must be the whole path or follow a '/', so "XDICOMDIR" is not a directory; the test
    // is case-sensitive.
    const bool named = path.size() >= NAME.size() &&
                       path.compare(path.size() - NAME.size(), NAME.size(), NAME) == 0 &&
                       (path.size() == NAME.size() || path[path.size() - NAME.size() - 1] == '/');
    // A null header, as in the folder scans, leaves only the name to decide.
    return named || (header && header->sopClass == DIRECTORY_CLASS);
}

// The image files of a folder, screened; the folder tree below it when it holds a DICOMDIR.
DicomGathered gatherFolder(const std::string& folder, bool tree)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code error;
    // The folder's own files; the whole tree below it instead when one of them is a DICOMDIR.
    for (fs::directory_iterator it(folder, error), end; !tree && !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (isDirectory(it->path().string(), nullptr))
            tree = true;
        else if (it->is_regular_file(typeError))
            paths.push_back(it->path().string());
    }
    if (tree) {
        // The tree walk lists the folder's own files again, so the partial listing is dropped.
        paths.clear();
        for (fs::recursive_directory_iterator
                 it(folder, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            std::error_code typeError;
            // Depth 0 is the folder's direct entries.
            if (it.depth() >= TREE_DEPTH)
                it.disable_recursion_pending();
            // DICOMDIR files are themselves never taken as images.
            if (it->is_regular_file(typeError) && !isDirectory(it->path().string(), nullptr))
                paths.push_back(it->path().string());
        }
    }
    // The folder's order is the file system's: sorted, the same folder reads the same way.
    std::sort(paths.begin(), paths.end());

    DicomGathered gathered;
    gathered.images.reserve(paths.size());
    const std::string step = "Reading DICOM headers";
    reportProgress(step, 0, paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The path is moved out; `paths` is not read again.
        DicomFile file{std::move(paths[i]), DicomHeader()};
        std::string reason;
        // Unreadable and non-image files are skipped silently; a non-image in the unread syntax is
        // noted for the refusal.
        if (readHeader(file.path, file.header, reason) == DicomParse::Complete) {
            if (isDicomImage(file.header))
                gathered.images.push_back(std::move(file));
            else if (file.header.transferSyntax == DEFLATED)
                gathered.unread = DEFLATED;
        }
        // Progress counts files done out of all listed, finishing at paths.size().
        reportProgress(step, i + 1, paths.size());
    }
    return gathered;
}

// The index of the opened file among the gathered ones; it joins them when it is missing.
std::size_t openedIndex(DicomGathered& gathered, const DicomFile& opened)
{
    // equivalent() compares file identity, so "./a.dcm" and "a.dcm" match; an error counts as no
    // match.
    for (std::size_t i = 0; i < gathered.images.size(); ++i) {
        std::error_code same;
        if (std::filesystem::equivalent(gathered.images[i].path, opened.path, same))
            return i;
    }
    // The opened file always ends up in the set, even when the folder scan missed it.
    gathered.images.push_back(opened);
    return gathered.images.size() - 1;
}

} // namespace

std::string gatherDicom(const std::string& path, DicomGathered& gathered)
{
    // Starts from an empty result so a refusal leaves nothing from an earlier call.
    gathered = DicomGathered();
    std::string folder;
    bool tree = false;
    DicomFile opened;
    std::error_code error;
    // A folder is gathered with no opened file; an error testing the path treats it as a file.
    if (std::filesystem::is_directory(path, error)) {
        folder = path;
    } else {
        std::string reason;
        const DicomParse status = readHeader(path, opened.header, reason);
        if (status == DicomParse::Broken)
            return reason.find('\'') == 0 ? reason : "'" + path + "': " + reason;
        if (status != DicomParse::Complete)
            return "'" + path + "' is not a DICOM file.";
        const std::string parent = std::filesystem::path(path).parent_path().string();
        // A bare file name has no parent, so the current folder stands in.
        folder = parent.empty() ? "." : parent;
        // An opened DICOMDIR leads to the tree below its folder, and opened.path stays empty, so
        // no file is marked opened.
        if (isDirectory(path, &opened.header)) {
            tree = true;
        } else {
            if (opened.header.transferSyntax == DEFLATED)
                return "'" + path + "' " + unreadSyntax(DEFLATED);
            // A segmentation with pixel data is returned alone and flagged rather than joined to a
            // series.
            if (isDicomSegmentation(opened.header) && opened.header.hasPixelData) {
                opened.path = path;
                gathered.images = {opened};
                gathered.opened = 0;
                gathered.segmentation = true;
                return std::string();
            }
            if (!isDicomImage(opened.header))
                return "The file holds no image: it is " + objectKind(opened.header) +
                       " (SOP class " +
                       (opened.header.sopClass.empty() ? std::string("unknown")
                                                       : opened.header.sopClass) +
                       ").";
            opened.path = path;
        }
    }
    // A multi-frame file, or one of no series, is a volume of its own.
    if (!opened.path.empty() && (opened.header.frames > 1 || opened.header.seriesUid.empty())) {
        gathered.images = {opened};
        gathered.opened = 0;
        return std::string();
    }
    gathered = gatherFolder(folder, tree);
    if (!opened.path.empty()) {
        gathered.opened = long(openedIndex(gathered, opened));
        return std::string();
    }
    // Only a folder or DICOMDIR path reaches here; an empty result names the unread syntax when
    // deflated files were the reason.
    if (gathered.images.empty())
        return gathered.unread.empty()
                   ? "The folder holds no DICOM series."
                   : "The folder's DICOM files " + unreadSyntax(gathered.unread);
    return std::string();
}
