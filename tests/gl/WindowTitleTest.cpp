// The data set's window title and its cut to the title buffer.
#include "../../platform/WindowTitle.h"

#include <gtest/gtest.h>

TEST(WindowTitle, FileNameAfterThePrefixCutWithoutSplittingACharacter)
{
    const std::string prefix = "Volume Visualisation - ";
    const std::string eAcute = "\xC3\xA9";
    struct Row {
        const char* name;
        std::string fileTitle, title;
    };
    // The prefix is 23 bytes, so the 104 name bytes kept in the long row give 127; the two-byte
    // character fits when it ends at byte 127, and is dropped whole when it would end at 128.
    const Row rows[] = {
        {"short", "head.dat", prefix + "head.dat"},
        {"long", std::string(200, 'a'), prefix + std::string(104, 'a')},
        {"fits exactly", std::string(102, 'a') + eAcute, prefix + std::string(102, 'a') + eAcute},
        {"cut inside a character", std::string(103, 'a') + eAcute + "b",
         prefix + std::string(103, 'a')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string title = dataSetWindowTitle(row.fileTitle);
        EXPECT_EQ(title, row.title);
        // The title must stay shorter than the buffer, leaving room for a terminator.
        EXPECT_LT(title.size(), TITLE_BUFFER_SIZE);
    }
}
