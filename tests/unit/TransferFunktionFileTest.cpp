// Saving and loading the transfer function: bytes, console lines, refused files, failed saves.
#include "../../transfer/TffFile.h"
#include "../../transfer/TransferFunktion.h"
#include "../ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, because
// the iterators then meet the end at once.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this line from parsing as a function
    // declaration.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the bytes are in
    // the file before the caller goes on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs f with the console captured.
struct Console {
    // The capture exists only while f runs. Its text is copied into out and err before it goes out
    // of scope at the end of the constructor, so callers read the members afterwards.
    template <typename F> explicit Console(F f)
    {
        const ConsoleCapture console;
        f();
        out << console.out();
        err << console.err();
    }
    std::ostringstream out, err;
};

std::vector<int> densities(const TransferFunktion& tf)
{
    std::vector<int> d;
    for (const TransferFunktionPunkt& p : tf.getPunkte())
        d.push_back(p.dichte);
    return d;
}

// Every test file goes into a "tff" folder under the test temporary directory, created on first
// use. A name ending in "/" yields a folder path, and an empty name yields the folder itself.
std::string tempPath(const std::string& name)
{
    const std::string dir = ::testing::TempDir() + "tff/";
    std::filesystem::create_directories(dir);
    return dir + name;
}

} // namespace

TEST(TransferFunktionFile, SaveAndLoadWithTheirConsoleLines)
{
    TransferFunktion tf;
    const std::string path = tempPath("default.tff");
    // A successful save prints a start line and a "saved!" line to standard output and nothing to
    // standard error.
    const Console saving([&] { tf.save(path); });
    EXPECT_EQ(saving.out.str(),
              "- Saving file '" + path + "' ... \n- File '" + path + "' saved!\n");
    EXPECT_EQ(saving.err.str(), "");
    // The default two-point function is written as the same 18 bytes that the encoder test
    // expects.
    EXPECT_EQ(readBytes(path), (Bytes{0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0x00, 0x10, 0x00, 0x00}));

    // One added point: 26 bytes, ascending.
    tf.setSize(500, 153);
    // Size and position give the editor a plot area, so the density 1024 converted to x and the
    // click at y 700 can place a point.
    tf.setPosition(0, 614);
    ASSERT_NE(tf.addPunkt(tf.getGeometry().dichteToX(1024), 700), nullptr);
    const Console again([&] { tf.save(path); });
    const Bytes bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 26u);
    EXPECT_EQ(bytes[0], 3);
    // The second point starts at byte 2 + 8 = 10, and its density begins 4 bytes into the point,
    // at byte 14. Bytes 14 and 15 hold the low 16 bits of 1024, and byte 0 holds the count 3.
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 1024);

    TransferFunktion loaded;
    const Console loading([&] { loaded.load(path); });
    EXPECT_EQ(loading.out.str(),
              "- Loading file '" + path + "' ... \n- File '" + path + "' loaded!\n");
    // The three points come back ascending by density, as they were saved.
    EXPECT_EQ(densities(loaded), (std::vector<int>{0, 1024, 4096}));
}

TEST(TransferFunktionFile, LoadSortsStablyAndMarksTheTable)
{
    const std::string path = tempPath("descending.tff");
    // The two points at density 2048 appear in file order with opacities 10 and then 20. After
    // sorting they still keep that order, which the opacity list checks.
    writeBytes(path, {4,  0, 255, 255, 255,  255,  0x00, 0x10, 0, 0, // 4096
                      10, 1, 1,   1,   0x00, 0x08, 0,    0,          // 2048, first in the file
                      20, 2, 2,   2,   0x00, 0x08, 0,    0,          // 2048, second
                      0,  0, 0,   0,   0,    0,    0,    0});        // 0
    TransferFunktion tf;
    const std::uint64_t before = tf.getLookupTableVersion();
    const Console loading([&] { tf.load(path); });
    std::vector<int> alfas;
    for (const TransferFunktionPunkt& p : tf.getPunkte())
        alfas.push_back(p.farbe.alfa);
    EXPECT_EQ(densities(tf), (std::vector<int>{0, 2048, 2048, 4096}));
    EXPECT_EQ(alfas, (std::vector<int>{0, 10, 20, 255}));
    // Loading counts as an edit even though the table has not been built since, so the version
    // differs from the one taken before.
    EXPECT_NE(tf.getLookupTableVersion(), before);
    const float* table = tf.buildLookupTable().data();
    // With two points at 2048, entry 2048 takes the later point's opacity 20 rather than a blend,
    // so the table steps there.
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], 20 / 255.0f); // the colour jumps to the second
}

TEST(TransferFunktionFile, RefusedFilesGiveTheirReasonAndLeaveTheFunctionAsItWas)
{
    // The folder is cleared first so that the FIFO and the other files from an earlier run do not
    // exist already.
    const std::string dir = tempPath("refused/");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Row {
        const char* what;
        std::function<std::string()> make; // writes the file, returns its path
        std::string reason;
    };
    const Row rows[] = {
        {"missing", [&] { return dir + "missing.tff"; },
         "'" + dir + "missing.tff' cannot be opened: No such file or directory."},
        {"a FIFO",
         [&] {
             mkfifo((dir + "pipe.tff").c_str(), 0600);
             return dir + "pipe.tff";
         },
         "'" + dir + "pipe.tff' is a FIFO (named pipe), not a file."},
        // Sparse: refused by its length, without a byte read.
        {"1 GiB",
         [&] {
             // ftruncate to 1 << 30 gives a 1 GiB file without writing its bytes. The limit 524282
             // is 2 + 65535 * 8: the count plus the most points a 16-bit count can announce.
             const int fd = open((dir + "huge.tff").c_str(), O_WRONLY | O_CREAT, 0600);
             EXPECT_EQ(ftruncate(fd, off_t(1) << 30), 0);
             close(fd);
             return dir + "huge.tff";
         },
         "'" + dir +
             "huge.tff' is 1073741824 bytes long; a \".tff\" file is at most 524282 bytes long."},
        {"unreadable",
         [&] {
             writeBytes(dir + "locked.tff", {1, 0, 255, 1, 2, 3, 0, 0, 0, 0});
             // Mode 0 removes every permission, so opening for reading fails for any user but
             // root.
             chmod((dir + "locked.tff").c_str(), 0);
             return dir + "locked.tff";
         },
         "'" + dir + "locked.tff' cannot be opened: Permission denied."},
        {"cut short",
         [&] {
             // The file is all zeros except the count byte, which is set to 12 while only 3 points
             // of 8 bytes follow.
             Bytes bytes(2 + 3 * 8, 0); // three points at 0
             bytes[0] = 12;
             writeBytes(dir + "cut.tff", bytes);
             return dir + "cut.tff";
         },
         "The file announces 12 points but holds 3."},
        {"no points",
         [&] {
             writeBytes(dir + "zero.tff", {0, 0});
             return dir + "zero.tff";
         },
         "The file holds no points."},
        {"a density out of range",
         [&] {
             // The density bytes 0x01 0x10 read little-endian as 0x1001 = 4097, one past the upper
             // bound.
             writeBytes(dir + "outside.tff", {1, 0, 255, 1, 2, 3, 0x01, 0x10, 0, 0});
             return dir + "outside.tff";
         },
         "Point 1 has the density 4097, outside 0..4096."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (std::string(row.what) == "unreadable" && geteuid() == 0)
            continue; // root reads any file
        const std::string path = row.make();
        // A function with a step to undo and one to redo.
        TransferFunktion tf;
        // Points, history and table version are captured only after undo succeeds, so the refused
        // load is compared against exactly this state.
        tf.setPunkte({TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0),
                      TransferFunktionPunkt(Farbe(9, 9, 9, 9), 2000),
                      TransferFunktionPunkt(Farbe(255, 255, 255, 255), 4096)});
        tf.resetPunkte();
        ASSERT_TRUE(tf.undo());
        const std::list<TransferFunktionPunkt> punkte = tf.getPunkte();
        const TransferHistory history = tf.getHistory();
        // Building first mirrors a displayed table. By the version test, building alone leaves the
        // version unchanged, so any change comes from load.
        tf.buildLookupTable();
        const std::uint64_t before = tf.getLookupTableVersion();

        const Console loading([&] { tf.load(path); });
        EXPECT_EQ(loading.out.str(), "- Loading file '" + path + "' ... \n");
        // A refusal prints only the loading line to standard output. Standard error gets "Error
        // loading file.", the reason and an empty line.
        EXPECT_EQ(loading.err.str(), "+ Error loading file.\n" + row.reason + "\n\n");
        EXPECT_EQ(tf.getPunkte(), punkte);
        EXPECT_EQ(tf.getHistory().undoSteps, history.undoSteps);
        EXPECT_EQ(tf.getHistory().redoSteps, history.redoSteps);
        EXPECT_NE(tf.getLookupTableVersion(), before) << "the table is rebuilt all the same";
    }
    std::filesystem::remove_all(dir);
}

TEST(TransferFunktionFile, FailedSavesKeepTheOldFile)
{
    TransferFunktion tf;
    // The folder does not exist, so the target cannot be opened, and the system's error text
    // follows the error line.
    const Console noFolder([&] { tf.save(tempPath("no-such-folder/curve.tff")); });
    EXPECT_EQ(noFolder.err.str(), "+ Error saving file.\nNo such file or directory\n\n");
    EXPECT_THAT(noFolder.out.str(), ::testing::Not(::testing::HasSubstr("saved!")));

    // A file that cannot grow beyond 20 bytes: the 26-byte function fails half-way.
    const std::string path = tempPath("kept.tff");
    // The 10-byte file already on disk must survive the failed save unchanged.
    const Bytes old = {1, 0, 9, 9, 9, 9, 0, 0, 0, 0};
    writeBytes(path, old);
    tf.setSize(500, 153);
    tf.setPosition(0, 614);
    ASSERT_NE(tf.addPunkt(tf.getGeometry().dichteToX(1024), 700), nullptr);
    // Lists the file names in the temporary folder, so a failed save can be shown to leave no
    // extra file beside its target.
    const auto names = [] {
        std::set<std::string> held;
        for (const auto& entry : std::filesystem::directory_iterator(tempPath("")))
            held.insert(entry.path().filename().string());
        return held;
    };
    const std::set<std::string> before = names();
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With a file-size limit of 20 bytes, the 26-byte save fails at byte 20. SIGXFSZ is ignored so
    // that the write fails with "File too large" instead of the signal ending the process.
    const rlimit small = {20, saved.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const Console failing([&] { tf.save(path); });
    // The limit and the signal are restored at once, so later writes such as the half-megabyte
    // file below are not cut off.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(failing.err.str(), "+ Error saving file.\nFile too large\n\n");
    // Reading back the old 10 bytes shows the target was neither truncated nor partly overwritten.
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(names(), before) << "no temporary file left behind";
}

TEST(TransferFunktionFile, MoreThan65535PointsAreNotSaved)
{
    // 65535 points at 100; loading closes both ends, giving 65537.
    Bytes bytes = {0xFF, 0xFF};
    // All 65535 points share density 100, so loading adds an end point at 0 and another at 4096.
    for (int k = 0; k < 65535; ++k)
        bytes.insert(bytes.end(), {255, 1, 2, 3, 100, 0, 0, 0});
    const std::string path = tempPath("many.tff");
    writeBytes(path, bytes);
    TransferFunktion tf;
    const Console loading([&] { tf.load(path); });
    ASSERT_EQ(tf.getPunkte().size(), 65537u);
    const std::string target = tempPath("many-out.tff");
    const Console saving([&] { tf.save(target); });
    // The count field has 16 bits and cannot announce 65537 points. The save is refused, and the
    // target file is never created.
    EXPECT_EQ(saving.err.str(),
              "+ Error saving file.\n65537 points: a file holds at most 65535.\n\n");
    EXPECT_FALSE(std::filesystem::exists(target));
}
