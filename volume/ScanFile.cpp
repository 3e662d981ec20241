// Recognising scan files and reading them: the program's own readers for NIfTI, Analyze and
// DICOM, the toolkit's for NRRD and MetaImage (in a child process, after their data files have
// been screened).
#include "ScanFile.h"

#include "../core/Progress.h"
#include "../core/RegularFile.h"
#include "DetachedData.h"
#include "DicomHeader.h"
#include "DicomSeries.h"
#include "Isolated.h"
#include "NiftiFile.h"
#include "NiftiHeader.h"

#include <itkGDCMImageIOFactory.h>
#include <itkMetaImageIO.h>
#include <itkMetaImageIOFactory.h>
#include <itkNiftiImageIOFactory.h>
#include <itkNrrdImageIO.h>
#include <itkNrrdImageIOFactory.h>

#include <gdcmTrace.h>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

void registerScanFormats()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The toolkit's warnings would bury the program's own lines on standard error.
    itk::Object::GlobalWarningDisplayOff();
    gdcm::Trace::WarningOff();
    gdcm::Trace::DebugOff();
    gdcm::Trace::ErrorOff();
    itk::NiftiImageIOFactory::RegisterOneFactory();
    itk::NrrdImageIOFactory::RegisterOneFactory();
    itk::MetaImageIOFactory::RegisterOneFactory();
    itk::GDCMImageIOFactory::RegisterOneFactory();
}

namespace {

const std::size_t RECOGNITION_BYTES = 1024; // enough for every signature looked for

bool componentOf(itk::IOComponentEnum type, std::size_t bytes, ScanComponent& component)
{
    using C = itk::IOComponentEnum;
    const bool wide = bytes == 8;
    switch (type) {
    case C::UCHAR: component = ScanComponent::UInt8; return true;
    case C::CHAR: component = ScanComponent::Int8; return true;
    case C::USHORT: component = ScanComponent::UInt16; return true;
    case C::SHORT: component = ScanComponent::Int16; return true;
    case C::UINT: component = ScanComponent::UInt32; return true;
    case C::INT: component = ScanComponent::Int32; return true;
    case C::ULONG:
    case C::ULONGLONG:
        component = wide ? ScanComponent::UInt64 : ScanComponent::UInt32;
        return true;
    case C::LONG:
    case C::LONGLONG: component = wide ? ScanComponent::Int64 : ScanComponent::Int32; return true;
    case C::FLOAT: component = ScanComponent::Float32; return true;
    case C::DOUBLE: component = ScanComponent::Float64; return true;
    default: return false;
    }
}

// A toolkit message on one line: its lines joined, the toolkit's own location prefix dropped.
std::string oneLine(const std::string& text)
{
    std::string line;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part);) {
        // "itk::ERROR: NrrdImageIO(0x...): " and "ITK ERROR: NrrdImageIO(0x...): " (the
        // toolkit spells it both ways) name the object, not the problem.
        const std::size_t prefix = part.find("): ");
        if ((part.rfind("itk::ERROR: ", 0) == 0 || part.rfind("ITK ERROR: ", 0) == 0) &&
            prefix != std::string::npos)
            part = part.substr(prefix + 3);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())))
            part.pop_back();
        const std::size_t start = part.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        line += (line.empty() ? "" : " ") + part.substr(start);
    }
    return line.empty() ? "The file cannot be read." : line;
}

// Size, component type and geometry of an opened image; a reason when it cannot be shown.
// The child process hands the whole ScanData back to the parent.
std::string takeInformation(itk::ImageIOBase& io, ScanData& scan)
{
    if (io.GetNumberOfComponents() != 1)
        return "The file holds " + std::to_string(io.GetNumberOfComponents()) +
               " values per voxel (a vector or colour image); only scalar images can be shown.";
    if (!componentOf(io.GetComponentType(), io.GetComponentSize(), scan.component))
        return "The file's value type (" +
               itk::ImageIOBase::GetComponentTypeAsString(io.GetComponentType()) +
               ") cannot be shown.";
    const unsigned dims = io.GetNumberOfDimensions();
    scan.volumes = 1;
    for (unsigned d = 0; d < dims; ++d) {
        const std::uint64_t n = io.GetDimensions(d);
        if (n == 0 || n > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return SIZES_CANNOT_BE_HELD;
        if (d < 3) {
            scan.size[d] = std::int64_t(n);
            const double spacing = io.GetSpacing(d);
            scan.spacing[d] = std::isfinite(spacing) && spacing > 0.0 ? std::fabs(spacing) : 1.0;
            scan.origin[d] = io.GetOrigin(d); // LPS, as the toolkit keeps every image
            const std::vector<double> direction = io.GetDirection(d);
            for (unsigned p = 0; p < 3; ++p) {
                const double v = p < direction.size() ? direction[p] : double(p == d);
                if (!std::isfinite(v))
                    return "The file's orientation is not finite.";
                scan.direction[p][d] = v;
            }
        } else if (scan.volumes > std::numeric_limits<std::int64_t>::max() / std::int64_t(n)) {
            return SIZES_CANNOT_BE_HELD;
        } else {
            scan.volumes *= std::int64_t(n);
        }
    }
    std::uint64_t bytes = 0;
    return checkScanSizes(scan, bytes);
}

itk::ImageIOBase::Pointer toolkitReader(FileKind kind, const std::string& path)
{
    itk::ImageIOBase::Pointer io;
    if (kind == FileKind::Nrrd)
        io = itk::NrrdImageIO::New();
    else
        io = itk::MetaImageIO::New();
    io->SetFileName(path);
    return io;
}

const std::uint64_t SLAB_BYTES = 4 << 20;  // read at a time where the reader reads parts
const std::uint64_t PIECE_BYTES = 8 << 20; // handed over at a time from a whole image

// In the child: reads the first volume's values and hands them over. Slab by slab where the
// toolkit's reader can read a part of the image, so that one slab is held at a time; else the
// whole image at once (the first volume, or every volume where the reader reads nothing less),
// each piece's memory given back once it is handed over.
std::string sendToolkitValues(FileKind kind, const std::string& path, const ScanData& scan,
                              std::uint64_t bytes)
{
    itk::ImageIOBase::Pointer io = toolkitReader(kind, path);
    io->ReadImageInformation();
    const unsigned dims = io->GetNumberOfDimensions();
    const bool part = io->CanStreamRead();
    itk::ImageIORegion region(dims);
    for (unsigned d = 0; d < dims; ++d) {
        region.SetIndex(d, 0);
        region.SetSize(d, d < 3 || !part ? io->GetDimensions(d) : 1);
    }
    const std::string lost = "The file's values cannot be handed over.";
    const std::uint64_t sliceBytes =
        std::uint64_t(scan.size[0]) * std::uint64_t(scan.size[1]) * componentBytes(scan.component);
    if (part && dims >= 3) {
        const std::uint64_t slices = std::max<std::uint64_t>(1, SLAB_BYTES / sliceBytes);
        const std::uint64_t depth = std::uint64_t(scan.size[2]);
        std::vector<unsigned char> slab;
        for (std::uint64_t z = 0; z < depth; z += slices) {
            const std::uint64_t n = std::min(slices, depth - z);
            region.SetIndex(2, itk::IndexValueType(z));
            region.SetSize(2, itk::SizeValueType(n));
            io->SetIORegion(region);
            slab.resize(std::size_t(n * sliceBytes));
            io->Read(slab.data());
            if (!sendIsolatedValues(z * sliceBytes, slab.data(), n * sliceBytes))
                return lost;
        }
        return std::string();
    }
    io->SetIORegion(region);
    // Sizes, volumes and value bytes were checked together (checkScanSizes).
    const std::uint64_t wholeBytes = part ? bytes : bytes * std::uint64_t(scan.volumes);
    std::unique_ptr<unsigned char[]> whole(new unsigned char[std::size_t(wholeBytes)]);
    io->Read(whole.get());
    for (std::uint64_t offset = 0; offset < bytes; offset += PIECE_BYTES) {
        const std::uint64_t n = std::min(PIECE_BYTES, bytes - offset);
        if (!sendIsolatedValues(offset, whole.get() + offset, n))
            return lost;
        releasePages(whole.get() + offset, n);
    }
    return std::string();
}

// A toolkit read in a child process: first the sizes, then, once the buffer is had, the first
// volume's values, handed over through a pipe straight into the buffer.
std::string readWithToolkit(const std::string& path, FileKind kind, ScanData& scan,
                            const ScanBuffer& buffer)
{
    std::string reason = refuseDetachedData(path);
    if (!reason.empty())
        return reason;
    const auto guarded = [](const std::function<std::string()>& read) {
        try {
            return read();
        } catch (const itk::ExceptionObject& e) {
            return oneLine(e.GetDescription());
        } catch (const std::bad_alloc&) {
            return std::string("Not enough memory to read the file.");
        } catch (const std::exception& e) {
            return oneLine(e.what());
        }
    };
    // The window stays drawn, and Escape heard, however long the toolkit takes.
    const std::string line =
        "Reading '" + std::filesystem::path(path).filename().string() + "' ...";
    const auto waiting = [&] { redrawWhileWaiting(line); };
    const auto minutes = std::chrono::minutes(5);
    reason = runIsolated(
        &scan, sizeof scan, nullptr, 0,
        [&](void* info) {
            return guarded([&] {
                itk::ImageIOBase::Pointer io = toolkitReader(kind, path);
                io->ReadImageInformation();
                return takeInformation(*io, *static_cast<ScanData*>(info));
            });
        },
        minutes, nullptr, waiting);
    if (!reason.empty())
        return reason;
    std::uint64_t bytes = 0;
    reason = checkScanSizes(scan, bytes);
    if (!reason.empty())
        return reason;
    const std::size_t valueBytes = componentBytes(scan.component);
    unsigned char* values = nullptr;
    reason = takeScanBuffer(scan, bytes / valueBytes, valueBytes, buffer, values);
    if (!reason.empty())
        return reason;
    ScanData again = scan;
    return runIsolated(
        &again, sizeof again, values, bytes,
        [&](void*) { return guarded([&] { return sendToolkitValues(kind, path, scan, bytes); }); },
        minutes, nullptr, waiting);
}

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

FileKind recogniseFile(const std::string& path)
{
    const bool dat = lowerExtension(path) == ".dat";
    if (!refuseUnlessRegularFile(path).empty())
        return dat ? FileKind::Dat : FileKind::Unknown;
    // The first bytes, inflated where the file is gzipped (".nii.gz").
    unsigned char bytes[RECOGNITION_BYTES];
    int got = -1;
    if (gzFile file = gzopen(path.c_str(), "rb")) {
        got = gzread(file, bytes, sizeof bytes);
        gzclose(file);
    }
    // A gzipped file is read as NIfTI, the one gzipped format here, so that a damaged one is
    // refused with zlib's reason.
    if (!dat && lowerExtension(path) == ".gz" && isGzipped(path))
        return FileKind::Nifti;
    if (got < 0)
        return dat ? FileKind::Dat : FileKind::Unknown;
    const std::size_t n = std::size_t(got);
    NiftiHeader nifti;
    if (parseNiftiHeader(bytes, n, nifti))
        return FileKind::Nifti;
    if (n >= 7 && std::memcmp(bytes, "NRRD000", 7) == 0)
        return FileKind::Nrrd;
    if (n >= 132 && std::memcmp(bytes + 128, "DICM", 4) == 0)
        return FileKind::Dicom;
    if (dat)
        return FileKind::Dat;
    const std::string extension = lowerExtension(path);
    if (extension == ".mha" || extension == ".mhd")
        return FileKind::MetaImage;
    // Analyze images named by their ".img" and DICOM files written without preamble.
    if (extension == ".img" || (extension == ".gz" && path.size() > 7 &&
                                lowerExtension(path.substr(0, path.size() - 3)) == ".img"))
        return FileKind::Nifti;
    if (looksLikeDicom(bytes, n))
        return FileKind::Dicom;
    return FileKind::Unknown;
}

std::string readScan(const std::string& path, FileKind kind, int series, ScanData& scan,
                     const ScanBuffer& buffer, std::vector<std::string>& warnings)
{
    registerScanFormats();
    warnings.clear();
    switch (kind) {
    case FileKind::Nifti: {
        std::string warning;
        const std::string reason = readNifti(path, scan, buffer, warning);
        if (!warning.empty())
            warnings.push_back(warning);
        return reason;
    }
    case FileKind::Dicom: return readDicom(path, series, scan, buffer, warnings);
    case FileKind::Nrrd:
    case FileKind::MetaImage: return readWithToolkit(path, kind, scan, buffer);
    default: return "The file is not in a format this program reads.";
    }
}
