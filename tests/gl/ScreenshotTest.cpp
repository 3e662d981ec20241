// Screenshots that fail leave nothing behind that fails the next; the first free number skips
// every name taken, a dangling link's too.
#include "../../app/MainWindow.h"
#include "../../app/OpenDataSet.h"
#include "../../app/Screenshot.h"
#include "../../tools/Phantom.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../ConsoleCapture.h"
#include "../SmallFileSystem.h"
#include "GlEnvironment.h"

#include <IL/il.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int W = 768 - PANEL_WIDTH;      // drawing area of the 768 x 768 test window
const int VIEWS_HEIGHT = 768 * 4 / 5; // its four-view area

// Screenshots taken in a fresh folder of the test's name, with DevIL started as the program
// starts it.
class Screenshot : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(startDevIL());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        ilShutDown();
        fs::remove_all(folder);
        GlTest::TearDown();
    }

    // A screenshot taken in the folder, its console lines kept.
    void shoot()
    {
        const fs::path previous = fs::current_path();
        fs::current_path(folder);
        {
            const ConsoleCapture console;
            takeScreenshot();
            out = console.out();
            err = console.err();
        }
        fs::current_path(previous);
    }

    // Whether the folder holds a PNG of the four-view area under the name.
    ::testing::AssertionResult holdsScreenshot(const std::string& name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
            return ::testing::AssertionFailure() << name << " is no PNG file";
        // The header chunk's width and height, big-endian, at bytes 16 and 20.
        const auto at = [&](std::size_t i) {
            return int(std::uint8_t(bytes[i])) << 24 | int(std::uint8_t(bytes[i + 1])) << 16 |
                   int(std::uint8_t(bytes[i + 2])) << 8 | int(std::uint8_t(bytes[i + 3]));
        };
        if (at(16) != W || at(20) != VIEWS_HEIGHT)
            return ::testing::AssertionFailure() << name << " is " << at(16) << " x " << at(20);
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const fs::path folder = fs::path(::testing::TempDir()) /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string out, err;
};

} // namespace

TEST_F(Screenshot, AFailureOnAFullDiskIsReportedAndTheNextSucceedsOnceThereIsRoom)
{
    SmallFileSystem small(folder.string(), 1024 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << small.whyNot();
    // A phantom in the views: an image of many kilobytes, which runs out of room part-way.
    const std::string path = ::testing::TempDir() + "screenshot.dat";
    ASSERT_TRUE(writeDatFile(path, 64, 64, 64, makePhantom(64)));
    {
        const ConsoleCapture console;
        openDataFile(path);
    }

    ASSERT_TRUE(small.fill());
    shoot();
    EXPECT_EQ(out, "- Saving screenshot to 'Nimbara0000.png' ...\n");
    EXPECT_EQ(err, "Unable to save image\nNo space left on device\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"filler"}) << "nothing is left behind";

    small.makeRoom();
    shoot();
    EXPECT_EQ(out, "- Saving screenshot to 'Nimbara0000.png' ...\n- Screenshot saved.\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(holdsScreenshot("Nimbara0000.png"));
    const fs::path saved = folder / "Nimbara0000.png";
    EXPECT_GT(fs::exists(saved) ? fs::file_size(saved) : 0, 8192u) << "the image is too plain";
}

TEST_F(Screenshot, ADanglingLinkTakesItsNumber)
{
    fs::create_symlink("elsewhere.png", folder / "Nimbara0000.png");
    shoot();
    EXPECT_EQ(out, "- Saving screenshot to 'Nimbara0001.png' ...\n- Screenshot saved.\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(holdsScreenshot("Nimbara0001.png"));
    EXPECT_TRUE(fs::is_symlink(folder / "Nimbara0000.png"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Nimbara0000.png", "Nimbara0001.png"}));
}

TEST_F(Screenshot, AnImageEncodesWhateverItsSize)
{
    // DevIL reports a save's byte count cut to a boolean, false for every multiple of 256:
    // images with ever more noise before a plain rest, whose PNG grows by about a byte with
    // each byte of noise, reach such sizes.
    const int width = 32, height = 16;
    std::mt19937 noise(1);
    std::vector<std::uint8_t> pixels(4 * width * height, 0);
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    int multiples = 0;
    for (std::uint8_t& byte : pixels) {
        byte = std::uint8_t(noise());
        ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, pixels.data());
        std::vector<std::uint8_t> png;
        ILenum error = IL_NO_ERROR;
        ASSERT_TRUE(encodePng(png, error)) << png.size() << " bytes: error " << error;
        multiples += png.size() % 256 == 0;
    }
    ilBindImage(0);
    ilDeleteImages(1, &image);
    EXPECT_GT(multiples, 0) << "no image had a size that is a multiple of 256";
}
