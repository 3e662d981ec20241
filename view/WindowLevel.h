#pragma once
// The contrast of the views as a density window: set with a right drag in a slice view
// (across: its width, down: its centre) and fitted to the data, and how a data set's values
// lie on the densities, for the presets. No GL here.
#include "../transfer/DensityWindow.h"
#include "../transfer/Preset.h"
#include "../volume/Volume.h"

#include <cstdint>

// How the data set's file values and its occupied range lie on the densities.
ValueScale valueScaleOf(const Volume& volume);

// The window of a drag by (dx, dy) pixels from its press, in a view of viewWidth x viewHeight
// pixels, that began with the window `start`: a drag across the whole view widens it by
// `span` densities (the data's range), one down the whole view moves its centre up by `span`.
// The width stays within 0..4 maxDichte, the centre within -maxDichte..2 maxDichte.
DensityWindow draggedWindow(const DensityWindow& start, float dx, float dy, float viewWidth,
                            float viewHeight, double span, std::int32_t maxDichte);

// The densities a drag across a slice view spans: the data's occupied range, at least 1.
double windowDragSpan(const Volume& volume);

// Puts the function's shape into the window of the data's 0.5th to 99.5th percentile (without
// its background peak), as one step; false, with nothing changed, without data.
bool fitWindow(ContrastWindow& contrast, TransferFunktion& transferFunktion, const Volume& volume);
