// The transfer function's points and lookup table, in the editor strip of a 598 x 768 area:
// the rectangle is x 0..598, y 614..767; the plot area x 10..588, y 624..757.
#include "../../transfer/LookupTable.h"
#include "../../transfer/TransferFunktion.h"
#include "../ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

const int TOP = 624;    // plot area's top edge: opacity 255
const int BOTTOM = 757; // plot area's bottom edge: opacity 0

// Gives the transfer function the strip geometry from the header, and remembers the version of the
// last table built so later checks can tell whether an edit happened since.
struct Editor {
    Editor()
    {
        // The 153 rows from y 614 reach y 767. With the margins, that leaves the plot area x
        // 10..588 and y 624..757.
        tf.setSize(598, 153);
        tf.setPosition(0, 614);
    }
    // The lookup table as the display gets it.
    const float* lookupTable()
    {
        // The version is recorded together with the build, so rebuilds compares against the table
        // the display last received.
        version = tf.getLookupTableVersion();
        return tf.buildLookupTable().data();
    }
    // Pointers let tests compare points by identity with those that addPunkt and movePunkt return,
    // and follow a point through reordering.
    std::vector<const TransferFunktionPunkt*> order() const
    {
        std::vector<const TransferFunktionPunkt*> points;
        for (const TransferFunktionPunkt& p : tf.getPunkte())
            points.push_back(&p);
        return points;
    }
    // True when the next build makes a new table: the points were edited since the last.
    bool rebuilds()
    {
        // The comparison runs before building again, so consecutive calls each report only the
        // edits since the previous one.
        const bool edited = tf.getLookupTableVersion() != version;
        lookupTable();
        return edited;
    }

    TransferFunktion tf;
    std::uint64_t version = 0; // of the table last built
};

} // namespace

TEST(TransferFunktion, DefaultTableIsARampFromTransparentBlackToWhite)
{
    Editor editor;
    const float* table = editor.lookupTable();
    // With the two default end points, entry d holds d / 4096 in every channel. The table stops at
    // entry 4095, so its last value is 4095 / 4096 = 0.999755859375, never 1.
    for (int d = 0; d < 4096; ++d)
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(table[4 * d + k], d / 4096.0f) << "entry " << d << " channel " << k;
    EXPECT_EQ(table[4 * 4095], 0.999755859375f);
    EXPECT_EQ(editor.lookupTable(), table); // nothing changed: the same buffer
    EXPECT_FALSE(editor.rebuilds());
}

TEST(TransferFunktion, AddedPointTakesTheLineColourAndTheClickOpacity)
{
    Editor editor;
    const int x = editor.tf.getGeometry().dichteToX(2048);
    // (624 + 757) / 2 is 690 in integer division, a middle row of the plot area.
    const int y = (TOP + BOTTOM) / 2;
    TransferFunktionPunkt* punkt = editor.tf.addPunkt(x, y);
    ASSERT_NE(punkt, nullptr);
    EXPECT_EQ(punkt->dichte, 2048);
    EXPECT_EQ(punkt->farbe.red, 127); // 127.5 truncated
    EXPECT_EQ(punkt->farbe.green, 127);
    EXPECT_EQ(punkt->farbe.blue, 127);
    EXPECT_EQ(punkt->farbe.alfa, editor.tf.getGeometry().yToAlfa(y));
    ASSERT_EQ(editor.order().size(), 3u);
    EXPECT_EQ(editor.order()[1], punkt);

    // Two ramps meeting at the new point.
    const float* table = editor.lookupTable();
    // Entry 2048 lies on the new point and takes its colour exactly. Entry 1024 is halfway along
    // the ramp from transparent black, so it has half the point's values. Entry 3072 is halfway to
    // the opaque white end, so its opacity is the mean of the two.
    EXPECT_FLOAT_EQ(table[4 * 2048], 127 / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], punkt->farbe.alfa / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 1024], 0.5f * 127 / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 1024 + 3], 0.5f * punkt->farbe.alfa / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 3072 + 3], (punkt->farbe.alfa / 255.0f + 1.0f) / 2.0f);
}

TEST(TransferFunktion, EqualPositionGoesAfterAndTheTableJumps)
{
    Editor editor;
    const int x = editor.tf.getGeometry().dichteToX(2048);
    TransferFunktionPunkt* low = editor.tf.addPunkt(x, BOTTOM - 10);
    // Both clicks map to density 2048. The second click is placed after the first, so low and high
    // keep the order in which they were added.
    TransferFunktionPunkt* high = editor.tf.addPunkt(x, TOP + 10);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->dichte, low->dichte);
    const auto order = editor.order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], low);
    EXPECT_EQ(order[2], high);
    // The empty segment between them writes nothing: the opacity jumps at 2048.
    const float* table = editor.lookupTable();
    // Entry 2047 is the last step of the ramp from 0 up to low. It reaches 2047 / 2048 of low's
    // opacity, which differs by less than 1 / 2048, well inside 1e-3.
    EXPECT_NEAR(table[4 * 2047 + 3], low->farbe.alfa / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], high->farbe.alfa / 255.0f);
}

TEST(TransferFunktion, ClicksOffThePlotAreaAddNothingButMarkTheTable)
{
    Editor editor;
    // These clicks are on the plot area's own left and right edges (x 10 and 588), its top and
    // bottom edges (y 624 and 757), and far above the strip. Each is refused, so the edges count
    // as off the plot.
    const int rows[][2] = {{10, 700}, {588, 700}, {300, TOP}, {300, BOTTOM}, {300, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "click " << row[0] << ", " << row[1]);
        editor.lookupTable();
        EXPECT_EQ(editor.tf.addPunkt(row[0], row[1]), nullptr);
        EXPECT_EQ(editor.order().size(), 2u);
        // A refused click still marks the table as edited, so the next build is a new one.
        EXPECT_TRUE(editor.rebuilds());
    }
}

TEST(TransferFunktion, EndPointsMoveOnlyInOpacity)
{
    Editor editor;
    const auto ends = editor.order();
    TransferFunktionPunkt* first = const_cast<TransferFunktionPunkt*>(ends.front());
    TransferFunktionPunkt* last = const_cast<TransferFunktionPunkt*>(ends.back());
    // Dragged right and above the top, the first point stays at density 0 and its opacity clamps
    // to 255. Dragged left and below, the last point stays at 4096 and clamps to 0.
    EXPECT_EQ(editor.tf.movePunkt(first, 400, TOP - 50), first);
    EXPECT_EQ(first->dichte, 0);
    EXPECT_EQ(first->farbe.alfa, 255);
    EXPECT_EQ(editor.tf.movePunkt(last, -900, BOTTOM + 500), last);
    EXPECT_EQ(last->dichte, 4096);
    EXPECT_EQ(last->farbe.alfa, 0);
    EXPECT_EQ(editor.order(), ends);
    const float* table = editor.lookupTable();
    EXPECT_FLOAT_EQ(table[3], 1.0f);
    // Opacity now runs from 1 at density 0 to 0 at 4096, so the middle entry holds 0.5.
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], 0.5f);
}

TEST(TransferFunktion, InteriorPointReordersAndLeavesWhenDraggedFarOut)
{
    Editor editor;
    TransferFunktionPunkt* a = editor.tf.addPunkt(editor.tf.getGeometry().dichteToX(1024), 700);
    TransferFunktionPunkt* b = editor.tf.addPunkt(editor.tf.getGeometry().dichteToX(3072), 700);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    // Past its neighbour: it takes its new place at once, its colour unchanged.
    const Farbe colour = a->farbe;
    // Moving to the row TOP sets opacity 255. Red is compared to show that the colour is kept and
    // not taken again from the line.
    EXPECT_EQ(editor.tf.movePunkt(a, editor.tf.getGeometry().dichteToX(3500), TOP), a);
    EXPECT_EQ(a->farbe.alfa, 255);
    EXPECT_EQ(a->farbe.red, colour.red);
    auto order = editor.order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], a);

    // Clamped at the edges; a wrapped position of 65535 counts as 0.
    EXPECT_EQ(editor.tf.movePunkt(a, 65535, 700), a);
    // The clamped point shares density 0 with the first end point.
    EXPECT_EQ(a->dichte, 0);
    EXPECT_EQ(editor.order()[1], a); // behind the first point: the sort is stable
    // x 697 lies right of the plot area, and y 515 is 99 pixels above the rectangle's top, one
    // short of the removal distance. The point therefore clamps to density 4096 and is not
    // removed.
    EXPECT_EQ(editor.tf.movePunkt(a, 697, 614 - 99), a);
    EXPECT_EQ(a->dichte, 4096);
    EXPECT_EQ(editor.order()[2], a); // in front of the last point

    // Ten margins (100 pixels) above the rectangle: removed.
    EXPECT_EQ(editor.tf.movePunkt(a, 300, 614 - 100), nullptr);
    // Once removed, a is gone from the list and b moves up to index 1.
    order = editor.order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], b);
    // x 698 is 100 pixels past the rectangle's right edge at 598, the same removal distance on the
    // other axis.
    EXPECT_EQ(editor.tf.movePunkt(b, 598 + 100, 700), nullptr);
    EXPECT_EQ(editor.order().size(), 2u);
}

TEST(TransferFunktion, PressesHitTheMarkerDiamondAndTheLowerDensityWins)
{
    Editor editor;
    // The marker's pixel position is recomputed from the stored density and opacity, because
    // converting the click may not map back to the exact pixel.
    TransferFunktionPunkt* punkt = editor.tf.addPunkt(300, 690);
    ASSERT_NE(punkt, nullptr);
    const EditorGeometry& g = editor.tf.getGeometry();
    const int px = g.dichteToX(punkt->dichte), py = g.alfaToY(punkt->farbe.alfa);
    struct Row {
        int dx, dy;
        bool hit;
    };
    // A press hits when |dx| + |dy| <= 10, a diamond. So (-10, 0) and (5, 5) hit, while (-11, 0),
    // (6, 5) and (0, 11) at distance 11 miss.
    const Row rows[] = {{-10, 0, true}, {-11, 0, false}, {5, 5, true},
                        {6, 5, false},  {0, -10, true},  {0, 11, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "press at " << r.dx << ", " << r.dy);
        EXPECT_EQ(editor.tf.findPunkt(px + r.dx, py + r.dy), r.hit ? punkt : nullptr);
    }
    // A second marker 6 pixels to the right: between the two, the lower density is taken.
    TransferFunktionPunkt* right = editor.tf.addPunkt(px + 6, py);
    ASSERT_NE(right, nullptr);
    // At px + 3 the press is 3 pixels from each marker, and the lower density, punkt, wins. At px
    // + 12 it is 12 from punkt and 6 from right, so only right is in range.
    EXPECT_EQ(editor.tf.findPunkt(px + 3, py), punkt);
    EXPECT_EQ(editor.tf.findPunkt(px + 12, py), right);
}

namespace {
// Stand-ins for the colour dialog: one that picks red, one that is cancelled.
bool pickRed(Farbe& farbe)
{
    farbe.red = 255;
    farbe.green = farbe.blue = 0;
    return true;
}
bool cancel(Farbe&)
{
    return false;
}
} // namespace

TEST(TransferFunktion, ColourDialogOnAMarkerConfirmedOrCancelledRebuilds)
{
    Editor editor;
    const TransferFunktionPunkt* first = editor.order().front();
    // The first end point sits at density 0 with opacity 0, so its marker is at the plot area's
    // bottom-left corner.
    const int x = editor.tf.getGeometry().dichteToX(0), y = editor.tf.getGeometry().alfaToY(0);

    editor.tf.setFarbeChooser(cancel);
    editor.lookupTable();
    // (x + 3, y) is inside the diamond, so the dialog opens. editFarbe returns true even though
    // the dialog is cancelled.
    EXPECT_TRUE(editor.tf.editFarbe(x + 3, y));
    EXPECT_EQ(first->farbe.red, 0);
    EXPECT_TRUE(editor.rebuilds()); // marked even when cancelled

    editor.tf.setFarbeChooser(pickRed);
    EXPECT_TRUE(editor.tf.editFarbe(x, y - 4));
    EXPECT_EQ(first->farbe.red, 255);
    EXPECT_EQ(first->farbe.alfa, 0);                // the opacity stays
    // Entry 0 now holds the first point's red channel, 255 / 255 = 1.
    EXPECT_FLOAT_EQ(editor.lookupTable()[0], 1.0f); // the table starts at the new colour

    // A miss opens nothing and changes nothing.
    EXPECT_FALSE(editor.tf.editFarbe(300, 690));
    // A miss also leaves the table version alone, so no new table is built.
    EXPECT_FALSE(editor.rebuilds());
}

TEST(TransferFunktion, WithoutAPlotAreaNothingIsAddedMovedOrHit)
{
    // Narrower and lower than the margins: no plot width or no plot height.
    const int sizes[][2] = {{20, 153}, {15, 153}, {598, 20}, {598, 5}};
    // With a 10-pixel margin on each side, widths of 20 and 15 leave no plot width, and heights of
    // 20 and 5 leave no plot height.
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << "editor " << size[0] << " x " << size[1]);
        Editor editor;
        editor.tf.setFarbeChooser(pickRed);
        editor.tf.setSize(size[0], size[1]);
        TransferFunktionPunkt* first = const_cast<TransferFunktionPunkt*>(editor.order().front());
        const int x = editor.tf.getGeometry().dichteToX(0), y = editor.tf.getGeometry().alfaToY(0);
        EXPECT_EQ(editor.tf.findPunkt(x, y), nullptr);
        EXPECT_FALSE(editor.tf.editFarbe(x, y));
        for (int px = 0; px < size[0]; ++px)
            EXPECT_EQ(editor.tf.addPunkt(px, 614 + size[1] / 2), nullptr);
        // movePunkt still returns the point, but its opacity and colour stay as they were.
        EXPECT_EQ(editor.tf.movePunkt(first, 300, 600), first);
        EXPECT_EQ(first->farbe.alfa, 0);
        EXPECT_EQ(first->farbe.red, 0);
        EXPECT_EQ(editor.order().size(), 2u);
    }
}

TEST(TransferFunktion, TableVersionChangesOnEveryEditAndOnNothingElse)
{
    // The default function as a file: loading it changes no point, and is an edit all the same.
    const std::string tff = writeTempFile("version.tff", std::string("\x02\x00\0\0\0\0\0\0\0\0"
                                                                     "\xFF\xFF\xFF\xFF\x00\x10\0\0",
                                                                     18));
    struct Row {
        const char* what;
        std::function<void(TransferFunktion&, const TransferFunktionPunkt&)> act;
        bool edit;
    };
    // Gives the pixel position of a point's marker, so that presses and dialogs can hit it.
    const auto at = [](TransferFunktion& tf, const TransferFunktionPunkt& p) {
        return std::pair<int, int>(tf.getGeometry().dichteToX(p.dichte),
                                   tf.getGeometry().alfaToY(p.farbe.alfa));
    };
    // Calls that may change the points count as edits even when nothing changes, such as a refused
    // click or a refused load. Building, resizing, moving the rectangle, hit tests, unmoved drags
    // and saves do not count.
    const Row rows[] = {
        {"a point added", [](TransferFunktion& tf, auto&) { tf.addPunkt(300, 700); }, true},
        {"a click off the plot", [](TransferFunktion& tf, auto&) { tf.addPunkt(300, 100); }, true},
        {"a point moved",
         [](TransferFunktion& tf, auto& p) {
             tf.movePunkt(const_cast<TransferFunktionPunkt*>(&p), 400, 650);
         },
         true},
        {"an end point moved",
         [](TransferFunktion& tf, auto&) {
             // The last point moves to x 0, but as an end point only its opacity changes.
             tf.movePunkt(const_cast<TransferFunktionPunkt*>(&tf.getPunkte().back()), 0, 700);
         },
         true},
        {"a point dragged",
         [&](TransferFunktion& tf, auto& p) {
             tf.beginDrag(at(tf, p).first, at(tf, p).second);
             tf.dragTo(400, 650);
         },
         true},
        {"the colour dialog on a marker",
         [&](TransferFunktion& tf, auto& p) { tf.editFarbe(at(tf, p).first, at(tf, p).second); },
         true},
        {"a file loaded",
         [&](TransferFunktion& tf, auto&) {
             // The loaded file holds the default function's 18 bytes, given with an explicit
             // length because they contain zero bytes, which would end a plain string early.
             const ConsoleCapture quiet;
             tf.load(tff);
         },
         true},
        {"a file refused",
         [](TransferFunktion& tf, auto&) {
             const ConsoleCapture quiet;
             tf.load(::testing::TempDir() + "no-such.tff");
         },
         true},
        {"the table built", [](TransferFunktion& tf, auto&) { tf.buildLookupTable(); }, false},
        {"the rectangle resized", [](TransferFunktion& tf, auto&) { tf.setSize(400, 100); }, false},
        {"the rectangle moved", [](TransferFunktion& tf, auto&) { tf.setPosition(5, 600); }, false},
        {"a marker hit",
         [&](TransferFunktion& tf, auto& p) { tf.findPunkt(at(tf, p).first, at(tf, p).second); },
         false},
        {"a marker picked for a drag that ends unmoved",
         [&](TransferFunktion& tf, auto& p) {
             // Picking a marker and releasing it unmoved changes nothing, so the version stays.
             tf.beginDrag(at(tf, p).first, at(tf, p).second);
             tf.endDrag();
         },
         false},
        {"a drag with nothing dragged", [](TransferFunktion& tf, auto&) { tf.dragTo(400, 650); },
         false},
        {"the colour dialog missing every marker",
         [](TransferFunktion& tf, auto&) { tf.editFarbe(300, 630); }, false},
        {"a file saved",
         [](TransferFunktion& tf, auto&) {
             const ConsoleCapture quiet;
             tf.save(::testing::TempDir() + "version-saved.tff");
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Editor editor;
        // Every row starts from a fresh editor with one point at 2048 and a built table, so only
        // the row's own act can move the version.
        const TransferFunktionPunkt* punkt =
            editor.tf.addPunkt(editor.tf.getGeometry().dichteToX(2048), 700);
        ASSERT_NE(punkt, nullptr);
        editor.lookupTable();
        const std::uint64_t before = editor.tf.getLookupTableVersion();
        row.act(editor.tf, *punkt);
        EXPECT_EQ(editor.tf.getLookupTableVersion() != before, row.edit);
    }
    // A function made anew takes a version no other table had.
    Editor first, second;
    // Two new functions already have different versions, so a version from one never matches the
    // other's table.
    EXPECT_NE(first.tf.getLookupTableVersion(), second.tf.getLookupTableVersion());
}

TEST(TransferFunktion, LoadingEndsTheDrag)
{
    Editor editor;
    // The press at density 1000 adds a point and drags it, which is why three points remain after
    // the refused load.
    editor.tf.beginDrag(editor.tf.getGeometry().dichteToX(1000), 700);
    ASSERT_NE(editor.tf.draggedPunkt(), nullptr);
    const ConsoleCapture quiet;
    editor.tf.load(::testing::TempDir() + "no-such.tff"); // refused: the points stay
    EXPECT_EQ(editor.tf.getPunkte().size(), 3u);
    EXPECT_EQ(editor.tf.draggedPunkt(), nullptr);
    // With no point dragged, dragTo returns false.
    EXPECT_FALSE(editor.tf.dragTo(300, 700));
}

TEST(TransferFunktion, PassTableOpacitiesAreForTheSamplesDistance)
{
    // Colours and opacities as an 8-bit texture holds them; the opacity then made that of a
    // sample `exponent` base distances long: two samples of 0.5 let a quarter through.
    const std::vector<float> table = {0.2f, 0.4f, 0.6f, 0.5f, 1.0f, 0.0f, 0.3f, 1.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.9f, 0.9f, 0.9f};
    // A count of 3 takes three 4-float entries from the 16-float table, so only 12 values come
    // back and the fourth entry is ignored.
    const std::vector<float> twice = opacityCorrected(table, 3, 2.0f);
    ASSERT_EQ(twice.size(), 12u) << "three entries";
    // Channels are first rounded to 8 bits: 0.5 * 255 = 127.5 becomes 128, 0.2 becomes 51, and 0.3
    // * 255 = 76.5 becomes 77.
    const float held = 128.0f / 255.0f; // 0.5 in 8 bits
    // Opacity becomes 1 - (1 - a) ^ exponent. With exponent 2, a held 0.5 lets (1 - 0.5) ^ 2
    // through, while opacities of 1 and 0 stay as they are.
    const float want[12] = {51.0f / 255.0f,
                            102.0f / 255.0f,
                            153.0f / 255.0f,
                            1.0f - (1.0f - held) * (1.0f - held),
                            1.0f,
                            0.0f,
                            77.0f / 255.0f,
                            1.0f,
                            0.0f,
                            0.0f,
                            0.0f,
                            0.0f};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(twice[std::size_t(i)], want[i], 1e-6f) << "channel " << i;
    // A tenth of the base distance: small opacities stay distinct.
    const std::vector<float> tenth = opacityCorrected(table, 1, 0.1f);
    // Exponent 0.1 applies the same formula with the root taken. An opacity near 0.5 drops well
    // below it without reaching 0.
    EXPECT_NEAR(tenth[3], 1.0f - std::pow(1.0f - held, 0.1f), 1e-6f);
    // Exponent 1 leaves the opacity at its 8-bit rounded value.
    EXPECT_NEAR(opacityCorrected(table, 1, 1.0f)[3], held, 1e-6f);
}
