// Files that would hang, exhaust or mislead a reader: each is refused with a reason that names
// what is wrong, or opens with a warning, and none is read past what it holds.
#include "../../tools/ScanWriter.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using ::testing::HasSubstr;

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

} // namespace

TEST(HostileFile, EachIsRefusedWithItsReasonOrOpensWithItsWarning)
{
    const std::string dir = folder();
    struct Row {
        const char* what;
        std::function<std::string()> make; // writes the file, returns the path to open
        const char* refusal;               // the reason line, in part; null when it opens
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
         nullptr, "fifo.ini' is a FIFO (named pipe), not a file. The spacing 1.0 is used.\n"},
        {"a companion linked to /dev/zero",
         [&] {
             std::ofstream(dir + "/zero.dat", std::ios::binary) << datBytes(2, 2, 2);
             std::filesystem::create_symlink("/dev/zero", dir + "/zero.ini");
             return dir + "/zero.dat";
         },
         nullptr, "zero.ini' is a device, not a file. The spacing 1.0 is used.\n"},
        {"a gzip inflating far beyond its header",
         [&] {
             writeSmall(dir + "/bomb.nii");
             shell("head -c 67108864 /dev/zero >> " + dir + "/bomb.nii && gzip -f " + dir +
                   "/bomb.nii");
             return dir + "/bomb.nii.gz";
         },
         nullptr, ""},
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
         nullptr, ""},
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
        volume.load(path);
        if (row.refusal) {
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
