#pragma once
// Library calls that may abort on an unusual file (an assertion, a failed check) run in a
// short-lived child process: an abort ends the child, and the viewer reports it as the reason
// for refusing the file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Runs work(info, out) in a child process. The child sees memory shared with this process:
// `infoBytes` bytes starting as a copy of `info` and `outBytes` bytes for the values; both are
// copied back into `info` and `out` when the child is done. Returns the work's reason (empty
// on success), or why the child failed: it stopped on a signal, or went `timeLimit` without
// finishing or reporting progress (a decoder caught in a loop) and was ended. What the work
// reports with reportIsolatedProgress reaches `progress` here while the child runs.
std::string runIsolated(void* info, std::size_t infoBytes, unsigned char* out,
                        std::uint64_t outBytes,
                        const std::function<std::string(void* info, unsigned char* out)>& work,
                        std::chrono::milliseconds timeLimit = std::chrono::minutes(5),
                        const std::function<void(std::uint64_t done)>& progress = nullptr);

// Called by the work in the child: `done` units of it are finished.
void reportIsolatedProgress(std::uint64_t done);
