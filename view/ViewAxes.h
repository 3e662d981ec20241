#pragma once
// Which of the data's axes each slice view shows, and how: the one mapping from a view to its
// axes that every pick, readout, label and drawing step uses. No GL here.
#include "ViewLayout.h"

// How the slice views lay the data out on the screen. A ".dat" file knows no patient, and its
// views show the data's own axes: TopView x to the right and y up, SideView y to the left and
// z down, FrontView x to the right and z down. A scan's samples run towards the patient's left,
// back and feet (the loader's standard order), and its views follow the reading room: TopView
// axial with anterior up, SideView sagittal with anterior to the left, FrontView coronal, both
// with the head up; the patient's right on the screen's left (radiological) or the patient's
// left there (neurological).
enum class SliceConvention { DataAxes, Radiological, Neurological };

// The convention of a data set: whether it records the patient's orientation, and the user's
// choice of the neurological one.
SliceConvention sliceConventionFor(bool oriented, bool neurological);

// The axes of a slice view, each 0 for x, 1 for y, 2 for z: the one across it (left to right on
// the screen), the one down it (top to bottom) and its normal, along which its own slice moves.
// A sign is +1 where the texture coordinate grows rightwards or downwards, -1 the other way.
struct ViewAxes {
    int across, down, normal;
    int acrossSign, downSign;
};

// The axes of TopView, SideView or FrontView under a convention.
ViewAxes viewAxes(ViewId view, SliceConvention convention);
// The data axis along which a slice view's plane moves, whatever the convention: 2 (z) for
// TopView, 0 (x) for SideView, 1 (y) for FrontView.
int normalAxisOf(ViewId view);
// The slice view whose normal is a data axis: SideView for x, FrontView for y, TopView for z.
ViewId sliceViewAlong(int axis);

// A coordinate that runs from `low` to `high` along a view's axis, at the fraction `f` of the
// way across (or down) the view, for the axis' sign.
inline float alongAxis(int sign, float low, float high, float f)
{
    return sign > 0 ? low + f * (high - low) : high - f * (high - low);
}

// The fraction of the way across (or down) a view at which a coordinate lies: alongAxis undone.
inline float fractionAlong(int sign, float low, float high, float coordinate)
{
    const float f = (coordinate - low) / (high - low);
    return sign > 0 ? f : 1.0f - f;
}
