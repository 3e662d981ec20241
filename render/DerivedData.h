#pragma once
// What the frame draws that is derived from the transfer function and the data set: the lookup
// table's texture, the additive ray cast's table for the pass due, the blocks' occupancy for
// the empty-space skipping and the editor strip's display lists. One step, once a frame before
// anything is drawn, brings each up to date where what it comes from changed; the drawing steps
// only bind what it made.
struct Viewer;

// The derive step of a frame; passDue tells whether the frame runs a ray-cast pass.
void updateDerivedData(const Viewer& v, bool passDue);
