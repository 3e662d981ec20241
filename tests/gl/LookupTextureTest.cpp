// The lookup table's textures: uploaded once after each edit of the transfer function (the
// ray cast's also when its step changes), and not again while nothing changes.
#include "../../app/MainWindow.h"
#include "../../app/Application.h"
#include "../../render/Display.h"
#include "../../render/GpuResources.h"
#include "../../render/LookupTexture.h"
#include "../../render/Reshape.h"
#include "../../transfer/LookupTable.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/ViewLayout.h"
#include "GlEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class LookupTexture : public ::testing::Test {
protected:
    void SetUp() override { reshape(768, 768); }
    void TearDown() override { app.reset(); }

    // The texture's first 4096 entries on its unit, as GL holds them.
    std::vector<float> texels(int unit = LUT_UNIT)
    {
        std::vector<float> got(4096 * 4);
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, got.data());
        glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
        return got;
    }

    OffscreenTarget target{768, 768};
};

} // namespace

TEST_F(LookupTexture, UploadedOnceAfterAnEditAndNotWhileNothingChanges)
{
    drawFrame(app.viewer, false);
    const int start = lookupTableUploads();
    for (int frame = 0; frame < 3; ++frame)
        drawFrame(app.viewer, false);
    EXPECT_EQ(lookupTableUploads(), start) << "nothing changed";

    const EditorGeometry& g = app.transfer->getGeometry();
    ASSERT_NE(app.transfer->addPunkt(g.dichteToX(2048), g.plotBottom() - 1), nullptr);
    for (int frame = 0; frame < 3; ++frame)
        drawFrame(app.viewer, false);
    EXPECT_EQ(lookupTableUploads(), start + 1);
    // The texture holds the edited table, in its 8 bits a channel.
    const std::vector<float>& table = app.transfer->buildLookupTable();
    const std::vector<float> got = texels();
    int differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        differing += std::fabs(got[i] - table[i]) > 0.5f / 255.0f + 1e-6f;
    EXPECT_EQ(differing, 0);

    // A new transfer function has a table of its own.
    app.reset();
    reshape(768, 768);
    drawFrame(app.viewer, false);
    drawFrame(app.viewer, false);
    EXPECT_EQ(lookupTableUploads(), start + 2);
}

TEST_F(LookupTexture, TheRayCastsTableFollowsTheTableAndThePassStep)
{
    drawFrame(app.viewer, false);
    updatePassLookupTable(*app.transfer, 0.5f);
    const int start = passLookupTableUploads();
    updatePassLookupTable(*app.transfer, 0.5f);
    EXPECT_EQ(passLookupTableUploads(), start) << "nothing changed";
    // It holds the table's opacities for samples half the base distance apart, in 16 bits.
    const std::vector<float> want = opacityCorrected(app.transfer->buildLookupTable(), 4096, 0.5f);
    const std::vector<float> got = texels(PASS_LUT_UNIT);
    int differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        differing += std::fabs(got[i] - want[i]) > 1.0f / 65535.0f;
    EXPECT_EQ(differing, 0);

    updatePassLookupTable(*app.transfer, 10.0f); // a coarse pass
    EXPECT_EQ(passLookupTableUploads(), start + 1);
    const EditorGeometry& g = app.transfer->getGeometry();
    ASSERT_NE(app.transfer->addPunkt(g.dichteToX(1024), g.plotBottom() - 1), nullptr);
    updatePassLookupTable(*app.transfer, 10.0f);
    updatePassLookupTable(*app.transfer, 10.0f);
    EXPECT_EQ(passLookupTableUploads(), start + 2);
}
