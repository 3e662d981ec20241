// Library reads in a child process: what the child writes comes back, and a child that aborts,
// crashes or never ends is reported as the reason, with this process running on.
#include "../../volume/Isolated.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

TEST(Isolated, ResultsComeBackAndFailuresBecomeReasons)
{
    // The child's information and values reach this process.
    int info = 7;
    unsigned char out[4] = {};
    EXPECT_EQ(runIsolated(&info, sizeof info, out, sizeof out,
                          [](void* i, unsigned char* o) {
                              *static_cast<int*>(i) += 1;
                              std::memcpy(o, "abcd", 4);
                              return std::string();
                          }),
              "");
    EXPECT_EQ(info, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "abcd");

    struct Row {
        const char* what;
        std::function<std::string(void*, unsigned char*)> work;
        std::string reason;
    };
    const Row rows[] = {
        {"refuses", [](void*, unsigned char*) { return std::string("Not this file."); },
         "Not this file."},
        {"aborts", [](void*, unsigned char*) -> std::string { std::abort(); },
         "The file's reader stopped on signal 6 (Aborted): the file is malformed."},
        {"never ends",
         [](void*, unsigned char*) -> std::string {
             for (;;)
                 std::this_thread::sleep_for(std::chrono::seconds(1));
         },
         "The file's reader did not finish within 0 s: the file is malformed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int untouched = 1;
        unsigned char values[2] = {9, 9};
        EXPECT_EQ(runIsolated(&untouched, sizeof untouched, values, sizeof values, row.work,
                              std::chrono::milliseconds(300)),
                  row.reason);
        // A failed child hands nothing back.
        EXPECT_EQ(untouched, 1);
        EXPECT_EQ(values[0], 9);
    }
}
