// Scan files written through the toolkit's image I/O; see ScanWriter.h.
#include "ScanWriter.h"

#include "../volume/ScanFile.h"

#include <itkGDCMImageIO.h>
#include <itkImageIOFactory.h>
#include <itkMetaDataObject.h>

#include <iostream>

namespace {

// Maps each ScanComponent to the toolkit's component type; the unknown type is returned only for a
// value outside the enumeration.
itk::IOComponentEnum componentType(ScanComponent component)
{
    using C = itk::IOComponentEnum;
    switch (component) {
    case ScanComponent::UInt8: return C::UCHAR;
    case ScanComponent::Int8: return C::CHAR;
    case ScanComponent::UInt16: return C::USHORT;
    case ScanComponent::Int16: return C::SHORT;
    case ScanComponent::UInt32: return C::UINT;
    case ScanComponent::Int32: return C::INT;
    case ScanComponent::UInt64: return C::ULONGLONG;
    case ScanComponent::Int64: return C::LONGLONG;
    case ScanComponent::Float32: return C::FLOAT;
    case ScanComponent::Float64: return C::DOUBLE;
    }
    return C::UNKNOWNCOMPONENTTYPE;
}

// Describes the image to io: sizes, spacing, origin, direction, value type.
void describe(itk::ImageIOBase& io, const ScanImage& image)
{
    const unsigned dims = unsigned(image.size.size());
    io.SetNumberOfDimensions(dims);
    for (unsigned d = 0; d < dims; ++d) {
        io.SetDimensions(d, itk::SizeValueType(image.size[d]));
        io.SetSpacing(d, d < image.spacing.size() ? image.spacing[d] : 1.0);
        // Only the first three axes have an origin; a fourth axis starts at 0.
        io.SetOrigin(d, d < 3 ? image.origin[d] : 0.0);
        std::vector<double> axis(dims, 0.0);
        for (unsigned p = 0; p < dims; ++p)
            axis[p] = d < 3 && p < 3 ? image.direction[p][d] : double(p == d);
        io.SetDirection(d, axis);
    }
    io.SetComponentType(componentType(image.component));
    io.SetNumberOfComponents(unsigned(image.components));
    // More than one value per voxel makes a vector pixel.
    io.SetPixelType(image.components == 1 ? itk::IOPixelEnum::SCALAR : itk::IOPixelEnum::VECTOR);
}

void setTag(itk::MetaDataDictionary& tags, const std::string& key, const std::string& value)
{
    itk::EncapsulateMetaData<std::string>(tags, key, value);
}

} // namespace

bool writeScanFile(const std::string& path, const ScanImage& image)
{
    registerScanFormats();
    try {
        // The factory picks the writer from the file name and gives null when none accepts it.
        itk::ImageIOBase::Pointer io = itk::ImageIOFactory::CreateImageIO(
            path.c_str(), itk::ImageIOFactory::IOFileModeEnum::WriteMode);
        if (!io) {
            std::cerr << "no writer for " << path << '\n';
            return false;
        }
        describe(*io, image);
        io->SetFileName(path);
        // Gzipped where the name asks for it (".nii.gz"), plain otherwise.
        const std::string gz = ".gz";
        // Compressed only when the name ends in ".gz" and is longer than that suffix: "a.nii.gz"
        // is gzipped, "a.nii" is not.
        io->SetUseCompression(path.size() > gz.size() &&
                              path.compare(path.size() - gz.size(), gz.size(), gz) == 0);
        // The region starts at index 0 and covers the whole image.
        itk::ImageIORegion region(image.size.size());
        for (unsigned d = 0; d < image.size.size(); ++d)
            region.SetSize(d, itk::SizeValueType(image.size[d]));
        io->SetIORegion(region);
        // The header goes out before the values, which are read from image.values with x fastest.
        io->WriteImageInformation();
        io->Write(image.values);
    } catch (const itk::ExceptionObject& e) {
        std::cerr << e.GetDescription() << '\n';
        return false;
    }
    return true;
}

bool writeDicomSeries(const std::string& folder, int nx, int ny, int slices,
                      const double spacing[3], const std::int16_t* values,
                      const std::vector<int>& order, bool jpegLossless)
{
    registerScanFormats();
    const std::string series = "1.2.826.0.1.3680043.2.1125.1.42";
    try {
        for (int k = 0; k < slices; ++k) {
            // order needs an entry for each of the slices; a negative entry skips that slice, but
            // the instance numbers of the others stay k + 1, so the gap shows.
            if (order[std::size_t(k)] < 0)
                continue;
            itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
            ScanImage image;
            image.component = ScanComponent::Int16;
            // Each file holds a single slice, nx x ny x 1, and keeps all three spacings.
            image.size = {nx, ny, 1};
            image.spacing = {spacing[0], spacing[1], spacing[2]};
            describe(*io, image);
            // Replaces the zero origin set by describe: with spacing[2] = 2.5, slice 3 lies at z =
            // -7.5.
            io->SetOrigin(2, -k * spacing[2]);
            // Makes the toolkit write the UIDs set in the dictionary below instead of generating
            // new ones.
            io->KeepOriginalUIDOn();
            if (jpegLossless) {
                io->SetUseCompression(true);
                io->SetCompressionType(itk::GDCMImageIO::JPEG);
            }
            itk::MetaDataDictionary& tags = io->GetMetaDataDictionary();
            setTag(tags, "0008|0060", "MR");
            // One study and series time for every file, as a scanner writes them (the toolkit
            // would stamp each file with the moment it is written).
            for (const char* tag : {"0008|0020", "0008|0021", "0008|0022", "0008|0023"})
                setTag(tags, tag, "20240501");
            for (const char* tag : {"0008|0030", "0008|0031", "0008|0032", "0008|0033"})
                setTag(tags, tag, "120000");
            setTag(tags, "0028|0004", "MONOCHROME2");
            // The study and series UIDs are the same in every file, so readers group the files as
            // one series.
            setTag(tags, "0020|000d", "1.2.826.0.1.3680043.2.1125.1.41");
            setTag(tags, "0020|000e", series);
            // Each instance UID is the series UID plus the 1-based slice number, so it is unique
            // within the series.
            setTag(tags, "0008|0018", series + "." + std::to_string(k + 1));
            setTag(tags, "0020|0013", std::to_string(k + 1));
            // A DICOM multi-value, separated by backslashes, that agrees with the origin set
            // above.
            setTag(tags, "0020|0032", "0\\0\\" + std::to_string(-k * spacing[2]));
            // The rows run along +x and the columns along +y.
            setTag(tags, "0020|0037", "1\\0\\0\\0\\1\\0");
            // Pixel spacing lists the row spacing (y) before the column spacing (x), hence
            // spacing[1] first.
            setTag(tags, "0028|0030",
                   std::to_string(spacing[1]) + "\\" + std::to_string(spacing[0]));
            // The file name comes from order[k], not k, so names can be shuffled against positions
            // and a reader has to sort the files by position.
            io->SetFileName(folder + "/slice" + std::to_string(order[std::size_t(k)]) + ".dcm");
            itk::ImageIORegion region(3);
            region.SetSize(0, itk::SizeValueType(nx));
            region.SetSize(1, itk::SizeValueType(ny));
            region.SetSize(2, 1);
            io->SetIORegion(region);
            // Slice k's values start k * nx * ny values into the volume.
            io->Write(values + std::size_t(k) * nx * ny);
        }
    } catch (const itk::ExceptionObject& e) {
        std::cerr << e.GetDescription() << '\n';
        return false;
    }
    return true;
}
