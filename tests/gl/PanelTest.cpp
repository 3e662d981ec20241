// The control panel's callback and the dialogs' filters.
#include "../../app/ControlPanel.h"
#include "../../core/AppState.h"
#include "../../platform/FileDialogs.h"
#include "../../platform/Gtk.h"
#include "../../render/GpuResources.h"
#include "../../render/RayCast.h"
#include "../../render/ShaderProgram.h"
#include "GlEnvironment.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>

TEST(ControlCallback, RenderingParametersReachTheShaderProgram)
{
    samplesPerUnit = 10;
    projectionMode = 1;
    renderRequested = false;
    refinementCounter = 10.0f;
    ControlCallback(3);
    // The maximum-intensity ray caster has the sample rate as soon as it is used.
    useShaderMode(RayCastMode);
    const GLuint rayCaster = programOfMode(RayCastMode);
    useShaderMode(LookupMode);
    EXPECT_EQ(rayCaster, shaderPrograms.programs[MaximumIntensityProgram]);
    GLfloat sampleRate = 0.0f;
    glGetUniformfv(rayCaster, uniformLocation(rayCaster, SampleRateUniform), &sampleRate);
    EXPECT_FLOAT_EQ(sampleRate, 0.1f);
    EXPECT_TRUE(renderRequested);
    EXPECT_EQ(refinementCounter, REFINE_ONCE);

    // Other ids touch neither the program nor the render request.
    samplesPerUnit = 200;
    projectionMode = 0;
    renderRequested = false;
    for (int id : {0, 7}) {
        ControlCallback(id);
        EXPECT_EQ(programOfMode(RayCastMode), rayCaster);
        EXPECT_FALSE(renderRequested);
    }
    ControlCallback(3);
}

TEST(FileDialogs, FiltersMatchTheirExtensionInAnyCase)
{
    using Globs = std::vector<std::string>;
    EXPECT_EQ(filterGlobs("*.DAT"), Globs{"*.[dD][aA][tT]"});
    EXPECT_EQ(filterGlobs("*.tff"), Globs{"*.[tT][fF][fF]"});
    EXPECT_EQ(filterGlobs("*.*"), Globs{"*"});
    EXPECT_EQ(filterGlobs("*.DAT;*.NII.GZ"), (Globs{"*.[dD][aA][tT]", "*.[nN][iI][iI].[gG][zZ]"}));

    ASSERT_TRUE(startGtk());
    struct Row {
        const char* pattern;
        const char* name;
        bool shown;
    };
    const Row rows[] = {{"*.DAT", "HEAD.DAT", true}, {"*.DAT", "head.dat", true},
                        {"*.DAT", "Head.Dat", true}, {"*.DAT", "head.raw", false},
                        {"*.DAT", "dat", false},     {"*.tff", "curve.TFF", true},
                        {"*.*", "README", true},     {"*.*", "curve.tff", true},
                        {"*.DAT;*.NII;*.NII.GZ", "head.nii.gz", true},
                        {"*.DAT;*.NII;*.NII.GZ", "HEAD.NII", true},
                        {"*.DAT;*.NII;*.NII.GZ", "head.gz", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pattern << " " << row.name);
        GtkFileFilter* filter = gtk_file_filter_new();
        g_object_ref_sink(filter);
        for (const std::string& glob : filterGlobs(row.pattern))
            gtk_file_filter_add_pattern(filter, glob.c_str());
        GtkFileFilterInfo info = {};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = row.name;
        EXPECT_EQ(bool(gtk_file_filter_filter(filter, &info)), row.shown);
        g_object_unref(filter);
    }
}
