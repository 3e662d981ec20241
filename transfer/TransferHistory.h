#pragma once
// The steps of the transfer function's editing to go back and forth through: each step keeps
// the points as they were before it. No GL here.
#include "TransferFunktionPunkt.h"

#include <cstddef>
#include <deque>
#include <list>

using PunkteList = std::list<TransferFunktionPunkt>;

// One instance per transfer function, written by its edits, undo() and redo(); it outlives the
// data sets opened meanwhile.
struct TransferHistory {
    static constexpr std::size_t MAX_STEPS = 200; // the oldest steps go beyond this

    std::deque<PunkteList> undoSteps; // the points before each step, oldest first; record(),
                                      //   undo(), redo()
    std::deque<PunkteList> redoSteps; // the points each undo left, most recent last; undo(),
                                      //   redo(), emptied by record()

    // An edit turned `before` into `after`: one step, and nothing to redo any more. Nothing
    // happens when they are the same.
    void record(const PunkteList& before, const PunkteList& after);
    // Gives `punkte` the points before the last step and keeps the present ones for redo();
    // false, with `punkte` untouched, when there is no step.
    bool undo(PunkteList& punkte);
    // Takes back the last undo(); false, with `punkte` untouched, when there is none.
    bool redo(PunkteList& punkte);
    // No steps either way.
    void reset() { *this = TransferHistory(); }
};
