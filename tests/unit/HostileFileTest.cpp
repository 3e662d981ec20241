// Files that would hang, exhaust or mislead a reader: each is refused with a reason that names
// what is wrong, or opens with a warning, and none is read past what it holds.
#include "../../tools/ScanWriter.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string folder()
{
    const std::string path = ::testing::TempDir() + "hostile";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// A 2 x 2 x 2 volume of 16-bit values 1..8 in the format the name's extension gives.
std::string writeSmall(const std::string& path)
{
    static const std::uint16_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ScanImage image;
    image.size = {2, 2, 2};
    image.values = values;
    EXPECT_TRUE(writeScanFile(path, image)) << path;
    return path;
}

void cut(const std::string& path, std::uintmax_t bytesOff)
{
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytesOff);
}

void shell(const std::string& command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string datBytes(unsigned w, unsigned h, unsigned d)
{
    std::string bytes = {char(w), char(w >> 8), char(h), char(h >> 8), char(d), char(d >> 8)};
    for (unsigned i = 0; i < w * h * d; ++i)
        bytes += std::string{char(i + 1), 0};
    return bytes;
}

// A NIfTI-2 file of 16-bit values with the given sizes (dim[1] .. dim[7]) and `dataBytes`
// bytes of values after its header.
std::string nifti2Bytes(const std::vector<std::int64_t>& sizes, std::size_t dataBytes)
{
    std::string bytes(544, '\0');
    const auto put = [&](std::size_t at, const void* value, std::size_t n) {
        bytes.replace(at, n, static_cast<const char*>(value), n);
    };
    const std::int32_t header = 540;
    const std::int16_t datatype = 4, bitpix = 16; // int16
    const std::int64_t axes = std::int64_t(sizes.size()), offset = 544;
    put(0, &header, 4);
    put(4, "n+2\0\r\n\032\n", 8);
    put(12, &datatype, 2);
    put(14, &bitpix, 2);
    put(16, &axes, 8);
    for (std::size_t a = 0; a < sizes.size(); ++a) {
        const double spacing = 1.0;
        put(24 + 8 * a, &sizes[a], 8);
        put(112 + 8 * a, &spacing, 8);
    }
    put(168, &offset, 8);
    return bytes + std::string(dataBytes, '\1');
}

// Replaces the NIfTI-1 header's dim[1], dim[2], dim[3] of the file at `path`.
void setNifti1Sizes(const std::string& path, std::int16_t x, std::int16_t y, std::int16_t z)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(42);
    const std::int16_t sizes[3] = {x, y, z};
    file.write(reinterpret_cast<const char*>(sizes), sizeof sizes);
}

// A 2 x 2 x 2 NRRD header of 16-bit values whose data lie in `dataFile` (a name, a pattern,
// or LIST, the names following), its 8 values 1..8 split over the files `names` beside it: a FIFO
// where the name is in `fifos`, four values in each file but the last, which gets `lastBytes`.
std::string nrrdWithFiles(const std::string& dir, const std::string& header,
                          const std::string& dataFile, const std::vector<std::string>& names,
                          const std::vector<std::string>& fifos = {}, std::size_t lastBytes = 8)
{
    std::ofstream text(dir + "/" + header);
    text << "NRRD0004\ntype: ushort\ndimension: 3\nsizes: 2 2 2\nendian: little\n"
            "encoding: raw\ndata file: "
         << dataFile << "\n";
    for (const std::string& name : names)
        if (dataFile == "LIST")
            text << name << "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = dir + "/" + names[i];
        std::filesystem::remove(path);
        if (std::find(fifos.begin(), fifos.end(), names[i]) != fifos.end()) {
            mkfifo(path.c_str(), 0600);
            continue;
        }
        std::string values;
        for (int v = 0; v < 8 / int(names.size()); ++v)
            values += std::string{char(1 + v + 8 / int(names.size()) * int(i)), 0};
        if (i + 1 == names.size())
            values.resize(lastBytes);
        std::ofstream(path, std::ios::binary) << values;
    }
    return dir + "/" + header;
}

} // namespace

TEST(HostileFile, EachIsRefusedWithItsReasonOrOpensWithItsWarning)
{
    const std::string dir = folder();
    struct Row {
        const char* what;
        std::function<std::string()> make; // writes the file, returns the path to open
        std::string refusal;               // the reason line, in part; empty when it opens
        const char* warning;               // what standard error says when it opens
    };
    const Row rows[] = {
        {"a FIFO named .dat",
         [&] {
             mkfifo((dir + "/pipe.dat").c_str(), 0600);
             return dir + "/pipe.dat";
         },
         "pipe.dat' is a FIFO (named pipe), not a file.", nullptr},
        {"a FIFO as companion",
         [&] {
             std::ofstream(dir + "/fifo.dat", std::ios::binary) << datBytes(2, 2, 2);
             mkfifo((dir + "/fifo.ini").c_str(), 0600);
             return dir + "/fifo.dat";
         },
         "", "fifo.ini' is a FIFO (named pipe), not a file. The spacing 1.0 is used.\n"},
        {"a companion linked to /dev/zero",
         [&] {
             std::ofstream(dir + "/zero.dat", std::ios::binary) << datBytes(2, 2, 2);
             std::filesystem::create_symlink("/dev/zero", dir + "/zero.ini");
             return dir + "/zero.dat";
         },
         "", "zero.ini' is a device, not a file. The spacing 1.0 is used.\n"},
        {"a gzip inflating far beyond its header",
         [&] {
             writeSmall(dir + "/bomb.nii");
             shell("head -c 67108864 /dev/zero >> " + dir + "/bomb.nii && gzip -f " + dir +
                   "/bomb.nii");
             return dir + "/bomb.nii.gz";
         },
         "", ""},
        {"a NIfTI cut short",
         [&] {
             const std::string path = writeSmall(dir + "/cut.nii");
             cut(path, 3);
             return path;
         },
         "cut.nii' ends after 13 of the 16 bytes of image data its header announces.", nullptr},
        {"a gzipped NIfTI cut after its image data",
         [&] {
             writeSmall(dir + "/cutgz.nii");
             shell("head -c 100000 /dev/urandom >> " + dir + "/cutgz.nii && gzip -f " + dir +
                   "/cutgz.nii");
             cut(dir + "/cutgz.nii.gz", 50000);
             return dir + "/cutgz.nii.gz";
         },
         "", ""},
        {"a gzipped NIfTI cut short",
         [&] {
             writeSmall(dir + "/halfgz.nii");
             shell("gzip -f " + dir + "/halfgz.nii");
             cut(dir + "/halfgz.nii.gz", std::filesystem::file_size(dir + "/halfgz.nii.gz") / 2);
             return dir + "/halfgz.nii.gz";
         },
         "halfgz.nii.gz' ", nullptr},
        {"a corrupt gzipped NIfTI",
         [&] {
             writeSmall(dir + "/bad.nii");
             shell("gzip -f " + dir + "/bad.nii");
             std::fstream file(dir + "/bad.nii.gz",
                               std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(40);
             file.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
             return dir + "/bad.nii.gz";
         },
         "bad.nii.gz' cannot be read: ", nullptr},
        {"a NIfTI whose data start past its end",
         [&] {
             const std::string path = writeSmall(dir + "/offset.nii");
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             const float offset = 100000.0f;
             file.seekp(108);
             file.write(reinterpret_cast<const char*>(&offset), 4);
             return path;
         },
         "The image data of '", nullptr},
        {"an Analyze pair without its image",
         [&] {
             writeSmall(dir + "/pair.hdr");
             std::filesystem::remove(dir + "/pair.img");
             return dir + "/pair.hdr";
         },
         "pair.img' cannot be opened: No such file or directory.", nullptr},
        {"an NRRD cut short",
         [&] {
             const std::string path = writeSmall(dir + "/cut.nrrd");
             cut(path, 4);
             return path;
         },
         "cut.nrrd' ends after 12 of the 16 bytes of image data its header announces.", nullptr},
        {"a MetaImage cut short",
         [&] {
             const std::string path = writeSmall(dir + "/cut.mha");
             cut(path, 2);
             return path;
         },
         "cut.mha' ends after 14 of the 16 bytes of image data its header announces.", nullptr},
        {"a MetaImage without its data file",
         [&] {
             writeSmall(dir + "/lost.mhd");
             std::filesystem::remove(dir + "/lost.raw");
             return dir + "/lost.mhd";
         },
         "The data file '", nullptr},
        {"a MetaImage whose data file is a folder",
         [&] {
             writeSmall(dir + "/folder.mhd");
             std::filesystem::remove(dir + "/folder.raw");
             std::filesystem::create_directories(dir + "/folder.raw");
             return dir + "/folder.mhd";
         },
         "folder.raw' is a folder, not a file.", nullptr},
        {"a MetaImage listing missing files",
         [&] {
             std::ofstream(dir + "/list.mhd")
                 << "ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_USHORT\n"
                    "ElementDataFile = LIST\nnone-0.raw\nnone-1.raw\n";
             return dir + "/list.mhd";
         },
         "The data file '", nullptr},
        {"an NRRD the toolkit cannot read",
         [&] {
             std::ofstream(dir + "/odd.nrrd")
                 << "NRRD0004\ntype: nonsense\ndimension: 3\nsizes: 2 2 2\nencoding: raw\n\n"
                 << std::string(16, '\0');
             return dir + "/odd.nrrd";
         },
         "nonsense", nullptr},
        {"a NIfTI-2 whose sizes multiply to 2^64 + 4 (the count wraps to 4)",
         [&] {
             std::ofstream(dir + "/wrap.nii", std::ios::binary)
                 << nifti2Bytes({769546, 494770, 48448661}, 26000);
             return dir + "/wrap.nii";
         },
         "The file's sizes cannot be held.", nullptr},
        {"a NIfTI-2 whose sizes and volumes multiply past 2^63",
         [&] {
             std::ofstream(dir + "/wrap4.nii", std::ios::binary)
                 << nifti2Bytes({65536, 65536, 65536, 32768}, 16);
             return dir + "/wrap4.nii";
         },
         "The file's sizes cannot be held.", nullptr},
        {"an NRRD whose sizes multiply past 2^64",
         [&] {
             std::ofstream(dir + "/wrap.nrrd")
                 << "NRRD0004\ntype: short\ndimension: 3\nsizes: 2097152 2097152 4194304\n"
                    "endian: little\nencoding: raw\n\n"
                 << std::string(26000, '\1');
             return dir + "/wrap.nrrd";
         },
         "The file's sizes cannot be held.", nullptr},
        {"a MetaImage whose sizes and channels multiply past 2^63",
         [&] {
             std::ofstream(dir + "/wrap.mha")
                 << "ObjectType = Image\nNDims = 3\nDimSize = 2097152 2097152 1024\n"
                    "ElementNumberOfChannels = 2048\nElementType = MET_SHORT\n"
                    "ElementDataFile = LOCAL\n"
                 << std::string(16, '\1');
             return dir + "/wrap.mha";
         },
         "The file's sizes cannot be held.", nullptr},
        {"a gzipped NIfTI announcing 1024^3 values",
         [&] {
             writeSmall(dir + "/gzbomb.nii");
             setNifti1Sizes(dir + "/gzbomb.nii", 1024, 1024, 1024);
             shell("gzip -f " + dir + "/gzbomb.nii");
             return dir + "/gzbomb.nii.gz";
         },
         "gzbomb.nii.gz' announces 2147483648 bytes of image data in ", nullptr},
        {"a gzip NRRD announcing 1024^3 values",
         [&] {
             std::ofstream(dir + "/gzbomb.nrrd")
                 << "NRRD0004\ntype: short\ndimension: 3\nsizes: 1024 1024 1024\n"
                    "endian: little\nencoding: gzip\n\n";
             shell("head -c 16 /dev/zero | gzip >> " + dir + "/gzbomb.nrrd");
             return dir + "/gzbomb.nrrd";
         },
         "gzbomb.nrrd' announces 2147483648 bytes of image data in 23 compressed bytes, more "
         "than 1100 times as many: the header is damaged.",
         nullptr},
        {"a bzip2 NRRD announcing 1024^3 values in a detached file",
         [&] {
             std::ofstream(dir + "/bzbomb.nhdr")
                 << "NRRD0004\ntype: short\ndimension: 3\nsizes: 1024 1024 1024\n"
                    "endian: little\nencoding: bzip2\ndata file: bzbomb.raw.bz2\n";
             shell("head -c 1000000 /dev/zero | bzip2 > " + dir + "/bzbomb.raw.bz2");
             return dir + "/bzbomb.nhdr";
         },
         "bzbomb.nhdr' announces 2147483648 bytes of image data in ", nullptr},
        {"a compressed MetaImage announcing 1024^3 values",
         [&] {
             std::ofstream(dir + "/zbomb.mha")
                 << "ObjectType = Image\nNDims = 3\nDimSize = 1024 1024 1024\n"
                    "ElementType = MET_SHORT\nCompressedData = True\nElementDataFile = LOCAL\n";
             shell("head -c 16 /dev/zero | gzip >> " + dir + "/zbomb.mha");
             return dir + "/zbomb.mha";
         },
         "zbomb.mha' announces 2147483648 bytes of image data in 23 compressed bytes", nullptr},
        {"a gzip NRRD of its own size",
         [&] {
             std::ofstream(dir + "/small.nrrd")
                 << "NRRD0004\ntype: ushort\ndimension: 3\nsizes: 2 2 2\n"
                    "endian: little\nencoding: gzip\n\n";
             shell("printf '\\001\\000\\002\\000\\003\\000\\004\\000\\005\\000\\006\\000"
                   "\\007\\000\\010\\000' | gzip >> " +
                   dir + "/small.nrrd");
             return dir + "/small.nrrd";
         },
         "", ""},
        {"a bzip2 NRRD (the toolkit reads no bzip2)",
         [&] {
             std::ofstream(dir + "/small-bz.nrrd")
                 << "NRRD0004\ntype: ushort\ndimension: 3\nsizes: 2 2 2\n"
                    "endian: little\nencoding: bzip2\n\n";
             shell("head -c 16 /dev/urandom | bzip2 >> " + dir + "/small-bz.nrrd");
             return dir + "/small-bz.nrrd";
         },
         "Read: Error reading ", nullptr},
        {"an NRRD listing a FIFO among its data files",
         [&] {
             return nrrdWithFiles(dir, "list-fifo.nhdr", "LIST", {"l0.raw", "l1.raw"}, {"l1.raw"});
         },
         "The data file '" + dir + "/l1.raw' is a FIFO (named pipe), not a file.", nullptr},
        {"an NRRD whose numbered data files include a FIFO",
         [&] {
             return nrrdWithFiles(dir, "pattern-fifo.nhdr", "p%02d.raw 0 1 1",
                                  {"p00.raw", "p01.raw"}, {"p01.raw"});
         },
         "The data file '" + dir + "/p01.raw' is a FIFO (named pipe), not a file.", nullptr},
        {"a MetaImage listing a FIFO among its data files",
         [&] {
             nrrdWithFiles(dir, "unused.nhdr", "LIST", {"m0.raw", "m1.raw"}, {"m1.raw"});
             std::ofstream(dir + "/list-fifo.mhd")
                 << "ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_USHORT\n"
                    "ElementDataFile = LIST\nm0.raw\nm1.raw\n";
             return dir + "/list-fifo.mhd";
         },
         "The data file '" + dir + "/m1.raw' is a FIFO (named pipe), not a file.", nullptr},
        {"a MetaImage whose numbered data files include a FIFO",
         [&] {
             nrrdWithFiles(dir, "unused.nhdr", "LIST", {"q1.raw", "q2.raw"}, {"q2.raw"});
             std::ofstream(dir + "/pattern-fifo.mhd")
                 << "ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_USHORT\n"
                    "ElementDataFile = q%d.raw 1 2 1\n";
             return dir + "/pattern-fifo.mhd";
         },
         "The data file '" + dir + "/q2.raw' is a FIFO (named pipe), not a file.", nullptr},
        {"an NRRD numbering a billion data files",
         [&] { return nrrdWithFiles(dir, "billion.nhdr", "b%d.raw 0 999999999 1", {}); },
         "The data file pattern of '" + dir +
             "/billion.nhdr' names 1000000000 files, not the "
             "2 its sizes call for.",
         nullptr},
        {"an NRRD pattern with a second conversion",
         [&] { return nrrdWithFiles(dir, "format.nhdr", "f%d%s.raw 0 1 1", {}); },
         "The data file pattern 'f%d%s.raw' of '" + dir +
             "/format.nhdr' is not a file name "
             "with one number in it.",
         nullptr},
        {"an NRRD pattern of no step",
         [&] { return nrrdWithFiles(dir, "step.nhdr", "s%d.raw 0 1 0", {}); },
         "('s%d.raw 0 1 0') does not give its files' first and last number and a step.", nullptr},
        {"an NRRD whose numbered data files are short",
         [&] {
             return nrrdWithFiles(dir, "short.nhdr", "h%d.raw 1 2 1", {"h1.raw", "h2.raw"}, {}, 4);
         },
         "The 2 data files of '" + dir +
             "/short.nhdr' hold 12 of the 16 bytes of image data "
             "its header announces.",
         nullptr},
        {"an NRRD listing its data files",
         [&] {
             return nrrdWithFiles(dir, "list.nhdr", "LIST", {"ok0.raw", "ok1.raw"});
         },
         "", ""},
        {"an unrecognised file of another name",
         [&] {
             std::ofstream(dir + "/notes.txt") << "a note on the scan, no image in it\n";
             return dir + "/notes.txt";
         },
         "The file is not in a format this program reads.", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = row.make();
        Volume volume;
        ConsoleCapture console;
        // Refused quickly: nothing blocks on a FIFO, nothing large is taken.
        const auto start = std::chrono::steady_clock::now();
        volume.load(path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The toolkit's own spelling of where its message comes from is dropped.
        EXPECT_THAT(console.err(), Not(HasSubstr("ITK ERROR")));
        EXPECT_THAT(console.err(), Not(HasSubstr("(0x")));
        if (!row.refusal.empty()) {
            EXPECT_THAT(console.err(), HasSubstr(row.refusal));
            // The error line, the whole reason on one line, the empty line.
            EXPECT_THAT(console.err(), ::testing::MatchesRegex("\\+ Error loading file\\.\n"
                                                               "[^\n]+\n\n"));
            EXPECT_FALSE(volume.hasData());
            EXPECT_EQ(volume.getWidth() * volume.getHeight() * volume.getDepth(), 1);
        } else {
            EXPECT_TRUE(volume.hasData()) << console.err();
            EXPECT_THAT(console.err(), ::testing::EndsWith(row.warning));
            EXPECT_EQ(volume.getWidth() * volume.getHeight() * volume.getDepth(), 8);
        }
    }
}
