// Library reads in a child process: what the child hands over comes back, its values straight
// into the caller's buffer through a pipe, and a child that aborts, crashes, never ends or hands
// over too much is reported as the reason, with this process running on.
#include "../../volume/Isolated.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

TEST(Isolated, ResultsComeBackAndFailuresBecomeReasons)
{
    // The child's information and values reach this process, the values in pieces at their
    // offsets.
    int info = 7;
    unsigned char out[4] = {};
    EXPECT_EQ(runIsolated(&info, sizeof info, out, sizeof out,
                          [](void* i) {
                              *static_cast<int*>(i) += 1;
                              if (!sendIsolatedValues(2, "cd", 2) ||
                                  !sendIsolatedValues(0, "ab", 2))
                                  return std::string("not sent");
                              return std::string();
                          }),
              "");
    EXPECT_EQ(info, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "abcd");

    struct Row {
        const char* what;
        std::function<std::string(void*)> work;
        std::string reason;
    };
    const Row rows[] = {
        {"refuses", [](void*) { return std::string("Not this file."); }, "Not this file."},
        {"aborts", [](void*) -> std::string { std::abort(); },
         "The file's reader stopped on signal 6 (Aborted): the file is malformed."},
        {"never ends",
         [](void*) -> std::string {
             for (;;)
                 std::this_thread::sleep_for(std::chrono::seconds(1));
         },
         "The file's reader did not finish within 0 s: the file is malformed."},
        {"hands over more than the buffer holds",
         [](void*) -> std::string {
             sendIsolatedValues(1, "xyz", 3);
             std::this_thread::sleep_for(std::chrono::seconds(10));
             return std::string();
         },
         "The file's reader handed over values past the end of their buffer."},
        {"ends without a result", [](void*) -> std::string { _exit(0); },
         "The file's reader ended without a result."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int untouched = 1;
        unsigned char values[2] = {9, 9};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runIsolated(&untouched, sizeof untouched, values, sizeof values, row.work,
                              std::chrono::milliseconds(300)),
                  row.reason);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // A failed child hands back no information, and these sent no values.
        EXPECT_EQ(untouched, 1);
        EXPECT_EQ(values[0], 9);
    }
}

TEST(Isolated, ValuesComeInPiecesAndEachIsASignOfLife)
{
    // More values than a pipe holds at once, sent a piece at a time, a pause between pieces
    // longer than the time limit in all but counted from each piece's arrival.
    std::vector<unsigned char> values(3 << 20);
    std::vector<unsigned char> out(values.size(), 0);
    std::iota(values.begin(), values.end(), std::uint8_t(1));
    const std::size_t piece = values.size() / 6;
    char none = 0;
    EXPECT_EQ(runIsolated(
                  &none, sizeof none, out.data(), out.size(),
                  [&](void*) {
                      for (std::size_t at = 0; at < values.size(); at += piece) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(150));
                          if (!sendIsolatedValues(at, values.data() + at,
                                                  std::min(piece, values.size() - at)))
                              return std::string("not sent");
                      }
                      return std::string();
                  },
                  std::chrono::milliseconds(400)),
              "");
    EXPECT_TRUE(out == values);

    // Progress reports keep it alive too, and reach this process in order.
    std::vector<std::uint64_t> reports;
    EXPECT_EQ(runIsolated(
                  &none, sizeof none, nullptr, 0,
                  [](void*) {
                      for (std::uint64_t done = 1; done <= 4; ++done) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(150));
                          reportIsolatedProgress(done);
                      }
                      return std::string();
                  },
                  std::chrono::milliseconds(400),
                  [&](std::uint64_t done) { reports.push_back(done); }),
              "");
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{1, 2, 3, 4}));

    // A child that says nothing for a second still lets this process do its work (draw its
    // window) about ten times a second.
    int calls = 0;
    EXPECT_EQ(runIsolated(
                  &none, sizeof none, nullptr, 0,
                  [](void*) {
                      std::this_thread::sleep_for(std::chrono::seconds(1));
                      return std::string();
                  },
                  std::chrono::seconds(5), nullptr, [&] { ++calls; }),
              "");
    EXPECT_GE(calls, 8);
}

TEST(Isolated, TheChildsStandardErrorIsShownOnlyWhenItFailsWithoutAReason)
{
    // A library's complaints on a file it reads: not shown when the work ends with its result
    // or its own reason; shown when the child stops on a signal, where they may tell why.
    struct Row {
        const char* what;
        std::function<std::string(void*)> work;
        std::string shown;
    };
    const Row rows[] = {
        {"succeeds",
         [](void*) {
             std::fputs("Unsupported JPEG data precision 12\n", stderr);
             return std::string();
         },
         ""},
        {"refuses",
         [](void*) {
             std::fputs("a decoder's complaint\n", stderr);
             return std::string("Not this file.");
         },
         ""},
        {"aborts",
         [](void*) -> std::string {
             std::fputs("Assertion failed: the decoder's own check\n", stderr);
             std::abort();
         },
         "Assertion failed: the decoder's own check\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StandardErrorCapture capture;
        char none = 0;
        runIsolated(&none, sizeof none, nullptr, 0, row.work, std::chrono::seconds(10));
        EXPECT_EQ(capture.text(), row.shown);
    }
}
