// The transfer function's points and lookup table, in the editor strip of a 598 x 768 area:
// the rectangle is x 0..598, y 614..767; the plot area x 10..588, y 624..757.
#include "../../transfer/TransferFunktion.h"
#include "GlEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int TOP = 624;    // plot area's top edge: opacity 255
const int BOTTOM = 757; // plot area's bottom edge: opacity 0

struct Editor {
    Editor()
    {
        tf.setSize(598, 153);
        tf.setPosition(0, 614);
    }
    ~Editor() { delete[] table; }

    // The lookup table as the display gets it.
    const float* lookupTable()
    {
        table = tf.buildLookupTable(table);
        return table;
    }
    std::vector<const TransferFunktionPunkt*> order() const
    {
        std::vector<const TransferFunktionPunkt*> points;
        for (const TransferFunktionPunkt& p : tf.getPunkte())
            points.push_back(&p);
        return points;
    }
    // True when the next build makes a new table: a marked buffer handed in comes back
    // unchanged only when nothing changed.
    bool rebuilds()
    {
        delete[] table;
        table = new float[4097 * 4];
        table[0] = -1.0f;
        table = tf.buildLookupTable(table);
        return table[0] != -1.0f;
    }

    TransferFunktion tf;
    float* table = nullptr;
};

} // namespace

TEST(TransferFunktion, DefaultTableIsARampFromTransparentBlackToWhite)
{
    Editor editor;
    const float* table = editor.lookupTable();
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
    const int x = editor.tf.dichteToX(2048);
    const int y = (TOP + BOTTOM) / 2;
    TransferFunktionPunkt* punkt = editor.tf.addPunkt(x, y);
    ASSERT_NE(punkt, nullptr);
    EXPECT_EQ(punkt->dichte, 2048);
    EXPECT_EQ(punkt->farbe.red, 127); // 127.5 truncated
    EXPECT_EQ(punkt->farbe.green, 127);
    EXPECT_EQ(punkt->farbe.blue, 127);
    EXPECT_EQ(punkt->farbe.alfa, editor.tf.yToAlfa(y));
    ASSERT_EQ(editor.order().size(), 3u);
    EXPECT_EQ(editor.order()[1], punkt);

    // Two ramps meeting at the new point.
    const float* table = editor.lookupTable();
    EXPECT_FLOAT_EQ(table[4 * 2048], 127 / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], punkt->farbe.alfa / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 1024], 0.5f * 127 / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 1024 + 3], 0.5f * punkt->farbe.alfa / 255.0f);
    EXPECT_FLOAT_EQ(table[4 * 3072 + 3], (punkt->farbe.alfa / 255.0f + 1.0f) / 2.0f);
}

TEST(TransferFunktion, EqualPositionGoesAfterAndTheTableJumps)
{
    Editor editor;
    const int x = editor.tf.dichteToX(2048);
    TransferFunktionPunkt* low = editor.tf.addPunkt(x, BOTTOM - 10);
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
    EXPECT_NEAR(table[4 * 2047 + 3], low->farbe.alfa / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], high->farbe.alfa / 255.0f);
}

TEST(TransferFunktion, ClicksOffThePlotAreaAddNothingButMarkTheTable)
{
    Editor editor;
    const int rows[][2] = {{10, 700}, {588, 700}, {300, TOP}, {300, BOTTOM}, {300, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "click " << row[0] << ", " << row[1]);
        editor.lookupTable();
        EXPECT_EQ(editor.tf.addPunkt(row[0], row[1]), nullptr);
        EXPECT_EQ(editor.order().size(), 2u);
        EXPECT_TRUE(editor.rebuilds());
    }
}

TEST(TransferFunktion, EndPointsMoveOnlyInOpacity)
{
    Editor editor;
    const auto ends = editor.order();
    TransferFunktionPunkt* first = const_cast<TransferFunktionPunkt*>(ends.front());
    TransferFunktionPunkt* last = const_cast<TransferFunktionPunkt*>(ends.back());
    EXPECT_EQ(editor.tf.movePunkt(first, 400, TOP - 50), first);
    EXPECT_EQ(first->dichte, 0);
    EXPECT_EQ(first->farbe.alfa, 255);
    EXPECT_EQ(editor.tf.movePunkt(last, -900, BOTTOM + 500), last);
    EXPECT_EQ(last->dichte, 4096);
    EXPECT_EQ(last->farbe.alfa, 0);
    EXPECT_EQ(editor.order(), ends);
    const float* table = editor.lookupTable();
    EXPECT_FLOAT_EQ(table[3], 1.0f);
    EXPECT_FLOAT_EQ(table[4 * 2048 + 3], 0.5f);
}

TEST(TransferFunktion, InteriorPointReordersAndLeavesWhenDraggedFarOut)
{
    Editor editor;
    TransferFunktionPunkt* a = editor.tf.addPunkt(editor.tf.dichteToX(1024), 700);
    TransferFunktionPunkt* b = editor.tf.addPunkt(editor.tf.dichteToX(3072), 700);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    // Past its neighbour: it takes its new place at once, its colour unchanged.
    const Farbe colour = a->farbe;
    EXPECT_EQ(editor.tf.movePunkt(a, editor.tf.dichteToX(3500), TOP), a);
    EXPECT_EQ(a->farbe.alfa, 255);
    EXPECT_EQ(a->farbe.red, colour.red);
    auto order = editor.order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], a);

    // Clamped at the edges; a wrapped position of 65535 counts as 0.
    EXPECT_EQ(editor.tf.movePunkt(a, 65535, 700), a);
    EXPECT_EQ(a->dichte, 0);
    EXPECT_EQ(editor.order()[1], a); // behind the first point: the sort is stable
    EXPECT_EQ(editor.tf.movePunkt(a, 697, 614 - 99), a);
    EXPECT_EQ(a->dichte, 4096);
    EXPECT_EQ(editor.order()[2], a); // in front of the last point

    // Ten margins (100 pixels) above the rectangle: removed.
    EXPECT_EQ(editor.tf.movePunkt(a, 300, 614 - 100), nullptr);
    order = editor.order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(editor.tf.movePunkt(b, 598 + 100, 700), nullptr);
    EXPECT_EQ(editor.order().size(), 2u);
}
