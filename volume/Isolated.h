#pragma once
// Library calls that may abort on an unusual file (an assertion, a failed check) run in a
// short-lived child process: an abort ends the child, and the viewer reports it as the reason
// for refusing the file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Runs work(info) in a child process, which starts as a copy of this one (`info` included) and
// is killed should this process end first. The values the work hands over with
// sendIsolatedValues come through a pipe in pieces straight into `out` (`outBytes` long), so
// that no second copy of them is ever held here: the whole pages of `out` are given back to the
// system before the child starts (they read 0 until their values come; `out` must be private
// memory, e.g. the heap), and on failure `out` may hold some of the values. The `infoBytes`
// bytes at `info` come back into `info` only when the work succeeds.
// Returns the work's reason (empty on success), or why the child failed: it stopped on a
// signal, ended without a result, handed over values beyond `out`, or went `timeLimit` without
// a sign of life (a decoder caught in a loop) and was ended; a sign of life is a progress
// report (reportIsolatedProgress, passed on to `progress` here) or values arriving.
// What the child writes on standard error (a library's own complaints) is held back, and shown
// on this process's standard error only when the child failed without a reason of its own,
// where it may tell why (an assertion's or a sanitizer's report): its last 64 KiB.
// `waiting`, when given, is called at least ten times a second while the child runs, whether
// it reports or not, so that the caller can keep its window drawn.
std::string runIsolated(void* info, std::size_t infoBytes, unsigned char* out,
                        std::uint64_t outBytes, const std::function<std::string(void* info)>& work,
                        std::chrono::milliseconds timeLimit = std::chrono::minutes(5),
                        const std::function<void(std::uint64_t done)>& progress = nullptr,
                        const std::function<void()>& waiting = nullptr);

// Called by the work in the child: hands over `bytes` values for `out` at `offset`. False when
// they cannot be sent (the parent is gone): the work should stop.
bool sendIsolatedValues(std::uint64_t offset, const void* values, std::uint64_t bytes);

// Called by the work in the child: `done` units of it are finished.
void reportIsolatedProgress(std::uint64_t done);

// Gives the whole pages inside `bytes` bytes at `memory` back to the system; they read 0 after.
// Only for private memory (the heap, private anonymous mappings) whose contents are not needed.
void releasePages(void* memory, std::uint64_t bytes);
