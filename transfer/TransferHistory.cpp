// The transfer function's undo and redo steps; see TransferHistory.h.
#include "TransferHistory.h"

#include <utility>

namespace {

// Moves the newest entry of `from` into `punkte`, and the present points onto `to`.
bool step(std::deque<PunkteList>& from, std::deque<PunkteList>& to, PunkteList& punkte)
{
    if (from.empty())
        return false;
    to.push_back(std::move(punkte));
    punkte = std::move(from.back());
    from.pop_back();
    if (to.size() > TransferHistory::MAX_STEPS)
        to.pop_front();
    return true;
}

} // namespace

void TransferHistory::record(const PunkteList& before, const PunkteList& after)
{
    if (before == after)
        return;
    undoSteps.push_back(before);
    if (undoSteps.size() > MAX_STEPS)
        undoSteps.pop_front();
    redoSteps.clear();
}

bool TransferHistory::undo(PunkteList& punkte)
{
    return step(undoSteps, redoSteps, punkte);
}

bool TransferHistory::redo(PunkteList& punkte)
{
    return step(redoSteps, undoSteps, punkte);
}
