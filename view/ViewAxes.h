#pragma once
// Which of the data's axes each slice view shows, and how: the one mapping from a view to its
// axes that every pick, readout, label and drawing step uses. No GL here.
#include "ViewLayout.h"

// The axes of a slice view, each 0 for x, 1 for y, 2 for z: the one across it (left to right on
// the screen), the one down it (top to bottom) and its normal, along which its own slice moves.
// A sign is +1 where the texture coordinate grows rightwards or downwards, -1 the other way.
// TopView shows x to the right and y up, SideView y to the left and z down, FrontView x to the
// right and z down.
struct ViewAxes {
    int across, down, normal;
    int acrossSign, downSign;
};

// The axes of TopView, SideView or FrontView.
ViewAxes viewAxes(ViewId view);
// The slice view whose normal is a data axis: SideView for x, FrontView for y, TopView for z.
ViewId sliceViewAlong(int axis);

// A coordinate that runs from `low` to `high` along a view's axis, at the fraction `f` of the
// way across (or down) the view, for the axis' sign.
inline float alongAxis(int sign, float low, float high, float f)
{
    return sign > 0 ? low + f * (high - low) : high - f * (high - low);
}
