// Undo and redo of the transfer function's edits, in the editor strip of a 598 x 768 area (plot
// area x 10..588, y 624..757): each edit one step, a whole drag one step, redo gone after a new
// edit.
#include "../../transfer/DensityWindow.h"
#include "../../transfer/TransferFunktion.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

namespace {

using Punkte = std::list<TransferFunktionPunkt>;

struct Editor {
    Editor()
    {
        tf.setSize(598, 153);
        tf.setPosition(0, 614);
    }
    const Punkte& punkte() const { return tf.getPunkte(); }
    TransferFunktion tf;
};

bool confirmRed(Farbe& farbe)
{
    farbe = Farbe(255, 0, 0, int(farbe.alfa));
    return true;
}

bool cancel(Farbe&)
{
    return false;
}

} // namespace

TEST(TransferHistory, AWholeDragIsOneStepAndRedoGoesWithANewEdit)
{
    Editor e;
    const Punkte ramp = e.punkte();
    // A press on empty plot area adds a point; dragging it about and releasing: one step.
    EXPECT_TRUE(e.tf.beginDrag(300, 700));
    for (int x = 300; x <= 400; x += 20)
        e.tf.dragTo(x, 680);
    e.tf.endDrag();
    const Punkte dragged = e.punkte();
    ASSERT_EQ(dragged.size(), 3u);
    EXPECT_EQ(e.tf.getHistory().undoSteps.size(), 1u);

    EXPECT_TRUE(e.tf.undo());
    EXPECT_EQ(e.punkte(), ramp);
    EXPECT_FALSE(e.tf.undo()); // nothing before the first step
    EXPECT_TRUE(e.tf.redo());
    EXPECT_EQ(e.punkte(), dragged);
    EXPECT_FALSE(e.tf.redo());

    // Undone, then edited anew: the undone step cannot come back.
    EXPECT_TRUE(e.tf.undo());
    e.tf.resetPunkte(); // the ramp already: no step, redo stays
    EXPECT_EQ(e.tf.getHistory().redoSteps.size(), 1u);
    const std::int32_t at = e.tf.getGeometry().xToDichte(200);
    e.tf.setPunkte({TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0),
                    TransferFunktionPunkt(Farbe(9, 9, 9, 9), at),
                    TransferFunktionPunkt(Farbe(255, 255, 255, 255), 4096)});
    EXPECT_FALSE(e.tf.redo());
    EXPECT_TRUE(e.tf.undo());
    EXPECT_EQ(e.punkte(), ramp);
}

TEST(TransferHistory, EachKindOfEditIsAStepOnlyWhenItChangesThePoints)
{
    Editor e;
    const auto steps = [&] { return e.tf.getHistory().undoSteps.size(); };
    struct Row {
        const char* what;
        std::function<void()> edit;
        std::size_t steps; // after it, counted from the start
    };
    const Row rows[] = {
        {"a press on a marker without moving",
         [&] {
             e.tf.beginDrag(10, 757);
             e.tf.endDrag();
         },
         0},
        {"a drag of the first point's opacity",
         [&] {
             e.tf.beginDrag(10, 757);
             e.tf.dragTo(10, 700);
             e.tf.dragTo(10, 650);
             e.tf.endDrag();
         },
         1},
        {"a cancelled colour dialog",
         [&] {
             e.tf.setFarbeChooser(cancel);
             e.tf.editFarbe(588, 624);
         },
         1},
        {"a confirmed colour",
         [&] {
             e.tf.setFarbeChooser(confirmRed);
             e.tf.editFarbe(588, 624);
         },
         2},
        {"adding a point and dragging it far out of the strip",
         [&] {
             e.tf.beginDrag(300, 700);
             e.tf.dragTo(300, 300);
             e.tf.endDrag();
         },
         2},
        {"a refused file",
         [&] {
             ConsoleCapture console;
             e.tf.load("/nonexistent/curve.tff");
         },
         2},
        {"the default ramp", [&] { e.tf.resetPunkte(); }, 3},
        {"a density window dragged through several windows",
         [&] {
             ContrastWindow contrast;
             contrast.follow(e.tf);
             e.tf.beginEdit();
             for (double low = 100; low < 1000; low += 100)
                 contrast.apply(e.tf, {low, 3000});
             e.tf.endEdit();
         },
         4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.edit();
        EXPECT_EQ(steps(), row.steps);
    }
    // Back through all of them to the ramp, and forth again to the window.
    const Punkte windowed = e.punkte();
    while (e.tf.undo()) {
    }
    EXPECT_EQ(e.punkte(), TransferFunktion::defaultPunkte(4096));
    while (e.tf.redo()) {
    }
    EXPECT_EQ(e.punkte(), windowed);
}

TEST(TransferHistory, KeepsTheNewestStepsBeyondItsLimit)
{
    TransferFunktion tf;
    const std::size_t edits = TransferHistory::MAX_STEPS + 50;
    for (std::size_t i = 1; i <= edits; ++i)
        tf.setPunkte({TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0),
                      TransferFunktionPunkt(Farbe(1, 1, 1, 1), std::int32_t(i)),
                      TransferFunktionPunkt(Farbe(255, 255, 255, 255), 4096)});
    std::size_t undone = 0;
    while (tf.undo())
        ++undone;
    EXPECT_GE(undone, 100u);
    EXPECT_EQ(undone, TransferHistory::MAX_STEPS);
    // The oldest kept step is the function after the first 50 edits.
    EXPECT_EQ(std::next(tf.getPunkte().begin())->dichte, 50);
}
