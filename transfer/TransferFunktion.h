#pragma once
// The transfer function: control points sorted by density, linear in colour and opacity
// between them, the lookup table built from them, and the editing of the points through the
// editor strip's geometry. Densities 0..maxDichte (4096). No GL here: render/ draws the
// editor and uploads the table.
#include "EditorGeometry.h"
#include "TransferFunktionPunkt.h"
#include "TransferHistory.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

// A modal colour dialog: starts at the colour's red, green and blue; on confirm stores the
// chosen ones (opacity untouched) and returns true.
using FarbeChooser = bool (*)(Farbe& farbe);

class TransferFunktion {
public:
    // A ramp from transparent black at 0 to opaque white at 4096.
    TransferFunktion();
    // The drag points into the list: a copy would drag a point of the original.
    TransferFunktion(const TransferFunktion&) = delete;
    TransferFunktion& operator=(const TransferFunktion&) = delete;

    // The editor rectangle, window pixels.
    void setSize(std::int32_t width, std::int32_t height);
    void setPosition(std::int32_t x, std::int32_t y);
    const EditorGeometry& getGeometry() const { return geometry; }

    // The table for the points as they are: (maxDichte + 1) RGBA float entries, entry d at
    // index 4d. Built again only when the version changed since the last build.
    const std::vector<float>& buildLookupTable();
    // Changes with every edit of the points (adding, moving, the colour dialog on a marker,
    // loading, replacing, undo and redo) and with nothing else; no two tables of the run share one,
    // whichever function they belong to.
    std::uint64_t getLookupTableVersion() const { return lookupTableVersion; }

    // Adds a point at a click inside the plot area, coloured as the function is there; null
    // when nothing is added. Counts as an edit either way.
    TransferFunktionPunkt* addPunkt(int x, int y);
    // Drags a point; null when an interior point was dragged far out and so removed.
    TransferFunktionPunkt* movePunkt(TransferFunktionPunkt* punkt, int x, int y);
    void sortPunkte();
    // The first point (lowest density) whose marker diamond holds (x, y), or null; null
    // whenever there is no plot area to show the markers in.
    TransferFunktionPunkt* findPunkt(int x, int y);
    // A press on a marker: opens the colour dialog on its point and, confirmed or cancelled,
    // counts as an edit; true then. False on a miss.
    bool editFarbe(int x, int y);
    // The dialog editFarbe opens; without one a hit counts as cancelled.
    void setFarbeChooser(FarbeChooser chooser) { farbeChooser = chooser; }

    // The editor's drag, held here so that nothing outside keeps a point that may go away.
    // A left press: drags the point under (x, y), else a point added there; true when one was
    // added. The drag, adding included, is one step of the history.
    bool beginDrag(int x, int y);
    // Moves the dragged point to (x, y); the drag ends when the point is dragged far out and
    // removed. False when nothing is dragged.
    bool dragTo(int x, int y);
    // Ends a drag and the edit in progress (endEdit()).
    void endDrag();
    const TransferFunktionPunkt* draggedPunkt() const { return dragged; }

    // Replaces every point: `punkte` sorted by dichte, from 0 to maxDichte. One step of the
    // history, or part of the edit in progress. Ends a drag of a point.
    void setPunkte(const std::list<TransferFunktionPunkt>& punkte);
    // Back to the constructor's ramp, as one step.
    void resetPunkte();
    // The constructor's ramp.
    static std::list<TransferFunktionPunkt> defaultPunkte(std::int32_t maxDichte);

    // Every change from beginEdit() to endEdit() is one step of the history (a drag); a
    // beginEdit() during an edit and an endEdit() outside one do nothing.
    void beginEdit();
    void endEdit();
    // Takes back the last step, or the last undo; false when there is none. Either ends the
    // edit in progress first.
    bool undo();
    bool redo();
    const TransferHistory& getHistory() const { return history; }

    // ".tff" files: a uint16 point count, then per point opacity, red, green, blue (a byte
    // each) and the int32 density, little-endian. A file the function cannot use is refused
    // with its reason, and the points and the history stay; a failed save leaves the old file
    // as it was (writeFileSafely).
    // Loading ends a drag, whatever the file holds, and is one step of the history.
    void load(const std::string& fileName);
    void save(const std::string& fileName);

    const std::list<TransferFunktionPunkt>& getPunkte() const { return punkte; }
    std::int32_t getMaxDichte() const { return geometry.maxDichte; }

private:
    // An edit of the points: a new table version.
    void markPunkteChanged();
    // Undo or redo: ends a drag and the edit in progress, then takes the history's step.
    bool stepThroughHistory(bool (TransferHistory::*step)(PunkteList&));
    // Runs a change of the points as one step of the history, or as part of the edit in
    // progress.
    template <typename Change> void recorded(Change change);

    std::list<TransferFunktionPunkt> punkte;  // sorted by dichte, stable for equal ones
    EditorGeometry geometry;                  // the editor rectangle; its maxDichte is the
                                              // highest density position
    std::vector<float> lookupTable;           // built for builtVersion
    std::uint64_t lookupTableVersion = 0;     // of the points as they are
    std::uint64_t builtVersion = 0;           // of the points lookupTable was built from
    TransferFunktionPunkt* dragged = nullptr; // the point being dragged, in punkte; null for none
    FarbeChooser farbeChooser = nullptr;      // the colour dialog of editFarbe
    TransferHistory history;                  // steps to undo and redo; every edit
    std::optional<std::list<TransferFunktionPunkt>> editStart; // the points when the edit in
                                                               //   progress began; beginEdit()
};

template <typename Change> void TransferFunktion::recorded(Change change)
{
    if (editStart) {
        change();
        return;
    }
    const std::list<TransferFunktionPunkt> before = punkte;
    change();
    history.record(before, punkte);
}
