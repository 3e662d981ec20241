// Reading scan files through the Insight Toolkit's image I/O factory, on the raw buffer.
#include "ScanFile.h"

#include "DatReader.h"

#include <itkGDCMImageIO.h>
#include <itkGDCMImageIOFactory.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImageIOFactory.h>
#include <itkMetaImageIOFactory.h>
#include <itkNiftiImageIOFactory.h>
#include <itkNrrdImageIOFactory.h>

#include <gdcmTrace.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numeric>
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
    itk::NiftiImageIOFactory::RegisterOneFactory();
    itk::NrrdImageIOFactory::RegisterOneFactory();
    itk::MetaImageIOFactory::RegisterOneFactory();
    itk::GDCMImageIOFactory::RegisterOneFactory();
}

namespace {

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
    case C::ULONGLONG: component = wide ? ScanComponent::UInt64 : ScanComponent::UInt32; return true;
    case C::LONG:
    case C::LONGLONG: component = wide ? ScanComponent::Int64 : ScanComponent::Int32; return true;
    case C::FLOAT: component = ScanComponent::Float32; return true;
    case C::DOUBLE: component = ScanComponent::Float64; return true;
    default: return false;
    }
}

// The first line of a toolkit message, without the toolkit's own location prefix.
std::string firstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line.empty() ? "The file cannot be read." : line;
}

// The buffer for `count` values of `bytes` each (the first volume's `firstCount` must fit as
// samples beside them), or a reason when they cannot be held.
std::string takeBuffer(const ScanData& scan, std::uint64_t count, std::uint64_t firstCount,
                       std::size_t bytes, const ScanBuffer& buffer, unsigned char*& values)
{
    const std::uint64_t memory = physicalMemory();
    const std::uint64_t limit = memory ? memory : std::numeric_limits<std::uint64_t>::max();
    if (count > limit / bytes || count * bytes > limit - std::min(limit, 2 * firstCount)) {
        std::ostringstream reason;
        reason << "The file holds " << count << " values; reading them needs more than the "
               << memory / (1024 * 1024) << " MiB of memory this machine has.";
        return reason.str();
    }
    values = buffer(scan, count * bytes);
    return values ? std::string()
                  : "Not enough memory for the " + std::to_string(count) + " values it holds.";
}

// Size, component type and geometry of an opened image; a reason when it cannot be shown.
std::string takeInformation(itk::ImageIOBase& io, ScanData& scan, std::uint64_t& count)
{
    if (io.GetNumberOfComponents() != 1)
        return "The file holds " + std::to_string(io.GetNumberOfComponents()) +
               " values per voxel (a vector or colour image); only scalar images can be shown.";
    if (!componentOf(io.GetComponentType(), io.GetComponentSize(), scan.component))
        return "The file's value type (" +
               itk::ImageIOBase::GetComponentTypeAsString(io.GetComponentType()) +
               ") cannot be shown.";
    const unsigned dims = io.GetNumberOfDimensions();
    count = 1;
    scan.volumes = 1;
    for (unsigned d = 0; d < dims; ++d) {
        const std::uint64_t n = io.GetDimensions(d);
        if (n == 0 || n > std::uint64_t(std::numeric_limits<std::int32_t>::max()) ||
            count > std::numeric_limits<std::uint64_t>::max() / n)
            return "The file's sizes cannot be held.";
        count *= n;
        if (d < 3) {
            scan.size[d] = std::int64_t(n);
            const double spacing = io.GetSpacing(d);
            scan.spacing[d] = std::isfinite(spacing) && spacing > 0.0 ? std::fabs(spacing) : 1.0;
            const std::vector<double> direction = io.GetDirection(d);
            for (unsigned p = 0; p < 3; ++p)
                scan.direction[p][d] = p < direction.size() ? direction[p] : double(p == d);
        } else {
            scan.volumes *= std::int64_t(n);
        }
    }
    return std::string();
}

// Reads the whole image of an opened file into values.
void readValues(itk::ImageIOBase& io, unsigned char* values)
{
    itk::ImageIORegion region(io.GetNumberOfDimensions());
    for (unsigned d = 0; d < io.GetNumberOfDimensions(); ++d) {
        region.SetIndex(d, 0);
        region.SetSize(d, io.GetDimensions(d));
    }
    io.SetIORegion(region);
    io.Read(values);
}

struct Slice {
    itk::GDCMImageIO::Pointer io;
    double position; // along the series' normal
};

// The slices of a DICOM series, in the order of their positions; the slice axis's direction
// and spacing follow from the positions.
std::string readSeries(const std::vector<std::string>& files, ScanData& scan,
                       const ScanBuffer& buffer)
{
    std::vector<Slice> slices;
    ScanData first;
    std::uint64_t sliceCount = 0;
    double normal[3] = {0, 0, 1};
    for (const std::string& file : files) {
        Slice slice{itk::GDCMImageIO::New(), 0.0};
        slice.io->SetFileName(file);
        slice.io->ReadImageInformation();
        ScanData info;
        std::uint64_t count = 0;
        std::string reason = takeInformation(*slice.io, info, count);
        if (!reason.empty())
            return reason;
        if (info.size[2] != 1 || info.volumes != 1)
            return "The series holds a slice of more than one frame.";
        if (slices.empty()) {
            first = info;
            sliceCount = count;
            // The normal: the cross product of the row and column directions.
            normal[0] = first.direction[1][0] * first.direction[2][1] -
                        first.direction[2][0] * first.direction[1][1];
            normal[1] = first.direction[2][0] * first.direction[0][1] -
                        first.direction[0][0] * first.direction[2][1];
            normal[2] = first.direction[0][0] * first.direction[1][1] -
                        first.direction[1][0] * first.direction[0][1];
        } else if (info.size[0] != first.size[0] || info.size[1] != first.size[1] ||
                   info.component != first.component) {
            return "The slices of the series differ in size or value type.";
        }
        for (unsigned p = 0; p < 3; ++p)
            slice.position += slice.io->GetOrigin(p) * normal[p];
        slices.push_back(slice);
    }
    std::stable_sort(slices.begin(), slices.end(),
                     [](const Slice& a, const Slice& b) { return a.position < b.position; });

    // Evenly spaced positions, or slices are missing.
    double spacing = first.spacing[2];
    if (slices.size() > 1) {
        double smallest = std::numeric_limits<double>::infinity(), largest = 0.0;
        for (std::size_t i = 1; i < slices.size(); ++i) {
            const double gap = slices[i].position - slices[i - 1].position;
            smallest = std::min(smallest, gap);
            largest = std::max(largest, gap);
        }
        if (!(smallest > 1e-6))
            return "The series holds two slices at the same position.";
        if (largest > 1.5 * smallest)
            return "The series misses slices: its positions are not evenly spaced.";
        spacing = (slices.back().position - slices.front().position) / double(slices.size() - 1);
    }

    scan = first;
    scan.size[2] = std::int64_t(slices.size());
    scan.spacing[2] = spacing;
    for (unsigned p = 0; p < 3; ++p)
        scan.direction[p][2] = normal[p];
    const std::size_t bytes = componentBytes(scan.component);
    const std::uint64_t count = sliceCount * slices.size();
    unsigned char* values = nullptr;
    std::string reason = takeBuffer(scan, count, count, bytes, buffer, values);
    if (!reason.empty())
        return reason;
    for (std::size_t i = 0; i < slices.size(); ++i)
        readValues(*slices[i].io, values + i * sliceCount * bytes);
    return std::string();
}

// The files of the DICOM series in `folder` that holds `file`, or of the largest series there
// when `file` is empty.
std::vector<std::string> seriesFiles(const std::string& folder, const std::string& file)
{
    itk::GDCMSeriesFileNames::Pointer names = itk::GDCMSeriesFileNames::New();
    names->SetUseSeriesDetails(true);
    names->SetDirectory(folder);
    std::vector<std::string> chosen;
    for (const std::string& uid : names->GetSeriesUIDs()) {
        const std::vector<std::string> files = names->GetFileNames(uid);
        if (file.empty()) {
            if (files.size() > chosen.size())
                chosen = files;
            continue;
        }
        for (const std::string& candidate : files) {
            std::error_code error;
            if (std::filesystem::equivalent(candidate, file, error))
                return files;
        }
    }
    if (chosen.empty() && !file.empty())
        chosen.push_back(file);
    return chosen;
}

std::string readScanFile(const std::string& path, ScanData& scan, const ScanBuffer& buffer)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        const std::vector<std::string> files = seriesFiles(path, std::string());
        if (files.empty())
            return "The folder holds no DICOM series.";
        return readSeries(files, scan, buffer);
    }
    itk::ImageIOBase::Pointer io = itk::ImageIOFactory::CreateImageIO(
        path.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
    if (!io)
        return "The file's format is not one the program opens.";
    if (dynamic_cast<itk::GDCMImageIO*>(io.GetPointer())) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        return readSeries(seriesFiles(folder.empty() ? "." : folder, path), scan, buffer);
    }
    io->SetFileName(path);
    io->ReadImageInformation();
    std::uint64_t count = 0;
    std::string reason = takeInformation(*io, scan, count);
    if (!reason.empty())
        return reason;
    unsigned char* values = nullptr;
    reason = takeBuffer(scan, count, count / std::uint64_t(scan.volumes), io->GetComponentSize(),
                        buffer, values);
    if (!reason.empty())
        return reason;
    readValues(*io, values);
    return std::string();
}

} // namespace

bool isDatPath(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".dat";
}

bool isScanPath(const std::string& path)
{
    registerScanFormats();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return true;
    try {
        return itk::ImageIOFactory::CreateImageIO(
                   path.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

std::string readScan(const std::string& path, ScanData& scan, const ScanBuffer& buffer)
{
    registerScanFormats();
    // The toolkit reports what it cannot read by exceptions; none may end the program.
    try {
        return readScanFile(path, scan, buffer);
    } catch (const itk::ExceptionObject& e) {
        return firstLine(e.GetDescription());
    } catch (const std::bad_alloc&) {
        return "Not enough memory to read the file.";
    } catch (const std::exception& e) {
        return firstLine(e.what());
    }
}
