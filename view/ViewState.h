#pragma once
// What the views show and how the user has arranged them: the slice positions, the one enlarged
// view, the view under the pointer and the clipping plane being placed. One instance,
// Viewer::views; each field names who writes it, everyone else only reads it. No GL here.
#include "Slab.h"
#include "SlicePlanes.h"
#include "SliceZoom.h"
#include "Vector3.h"
#include "ViewAxes.h"
#include "ViewLayout.h"

#include <string>

// Stages of the clipping plane: two picks for each of its points A and B, then clipping.
enum ClipState {
    NoClipPlane = 0, // no clipping plane
    PickFirstA = 1,  // A's first pick is due
    PickSecondA = 2, // A has the two coordinates of one view; the missing one is due
    PickFirstB = 3,  // A is complete; B's first pick is due
    PickSecondB = 4, // B has the two coordinates of one view
    BothPicked = 5,  // both points complete; shown once in the four views, then clipping begins
    ClipPlaneOn = 6, // the half on B's side of the plane is cut away
};

struct ViewState {
    // The slice planes, each a fraction 0..1 of its axis; the panel, the wheel, linked slices.
    float sliceZ = 0.5f; // TopView's plane, along the depth
    float sliceX = 0.5f; // SideView's plane, along the width
    float sliceY = 0.5f; // FrontView's plane, along the height
    // The slabs of the three slice views (Slab.h): how they combine and how thick they are, mm,
    // within thicknessRange() of the data set's grid; the slab actions (keys 't', '[', ']'),
    // the panel's "Slab" group, and opening a data set, which clamps the thickness to its range.
    SlabMode slabMode = SlabOff;
    float slabThickness = DEFAULT_SLAB_THICKNESS;
    // The one enlarged view, NoView for the 2 x 2 layout; the enlarging action (blank key).
    ViewId maximisedView = NoView;
    ViewId viewUnderPointer = NoView; // by the 2 x 2 quadrants; pointer motion
    // How the slice views lay the data out; opening a data set (whether it records the
    // patient's orientation) and the neurological action.
    SliceConvention convention = SliceConvention::DataAxes;
    // The user's choice of the neurological convention for scans, kept when another data set
    // opens; the neurological action ('n', the panel's "Neurological").
    bool neurological = false;
    // The clipping action (key 'a', panel checkbox), the picks, advanceClipPlane().
    ClipState clipState = NoClipPlane;
    // Slice view of the half-done point's first pick; the picks, the clipping action.
    ViewId clipView = NoView;
    Vector3 clipPointA; // picked first, texture coordinates; the picks
    Vector3 clipPointB; // picked second, the half on its side is cut away; the picks

    // How the three slice planes are turned about the crosshair's centre (SlicePlanes.h); the
    // handle drags, squaring ('o', the panel's "Square"), opening a data set (squaring them).
    SlicePlanes planes;
    // Each slice view's zoom and pan; the zoom and pan gestures over the view, 'r' over it
    // (resetting it), opening a data set (resetting all three).
    SliceZoom topZoom, sideZoom, frontZoom;
    // The slice views show each sample's voxel (its nearest sample) instead of blending between
    // samples; the voxels' action (key 'i', panel checkbox).
    bool voxelsShown = false;

    // Lines where the other two slices cut each slice view; the slice lines' action (key 'c').
    bool crosshairShown = true;
    // The keys and mouse actions over the four-view area; the help's action ('h'), Escape.
    bool helpShown = false;
    // A file error's line over the views until noticeEnd, seconds on the steady clock;
    // showNotice().
    std::string noticeText;
    double noticeEnd = 0.0;

    // The slice position along a data axis (0 x: sliceX, 1 y: sliceY, 2 z: sliceZ).
    float slicePosition(int axis) const { return axis == 0 ? sliceX : axis == 1 ? sliceY : sliceZ; }
    float& slicePosition(int axis) { return axis == 0 ? sliceX : axis == 1 ? sliceY : sliceZ; }
    // The zoom of TopView, SideView or FrontView.
    const SliceZoom& zoomOf(ViewId view) const
    {
        return view == TopView ? topZoom : view == SideView ? sideZoom : frontZoom;
    }
    SliceZoom& zoomOf(ViewId view)
    {
        return view == TopView ? topZoom : view == SideView ? sideZoom : frontZoom;
    }
    // Every slice view back to its fitted range.
    void resetZooms() { topZoom = sideZoom = frontZoom = SliceZoom(); }
    // Whether TopView, SideView or FrontView fills the four-view area.
    bool sliceViewMaximised() const
    {
        return maximisedView == TopView || maximisedView == SideView || maximisedView == FrontView;
    }
    // The axes of TopView, SideView or FrontView as the views show them now.
    ViewAxes axesOf(ViewId view) const { return viewAxes(view, convention); }
    // Whether a clipping plane is being placed: left presses in the slice views are its picks.
    bool placingClipPlane() const { return clipState >= PickFirstA && clipState <= BothPicked; }
    // The start values above.
    void reset() { *this = ViewState(); }
};

const double NOTICE_SECONDS = 6.0; // how long a notice stays over the views

// Seconds on the steady clock, the notices' time.
double noticeClock();

// Shows `line` over the views for NOTICE_SECONDS from `now`.
void showNotice(ViewState& view, const std::string& line, double now);

// The notice to draw at `now`; empty when none is due.
std::string noticeAt(const ViewState& view, double now);
