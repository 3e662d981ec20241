// The control panel's callback and the dialogs' filters.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/ControlPanel.h"
#include "../../core/AppState.h"
#include "../../platform/FileDialogs.h"
#include "../../platform/Gtk.h"
#include "../../render/GpuResources.h"
#include "../../render/ShaderProgram.h"
#include "../../view/RayCast.h"
#include "GlEnvironment.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

TEST(PanelActions, RenderingParametersReachTheShaderProgram)
{
    // Ten samples per unit should reach the shader as a sample rate of 1 / 10 = 0.1. Projection
    // mode 1 should pick the maximum-intensity program. The render flag and refinement counter are
    // set to other values first, so the checks below show that rayCastSettingsChanged set them.
    app.viewer.rayCast.samplesPerUnit = 10;
    app.viewer.rayCast.projectionMode = 1;
    app.viewer.rayCast.renderRequested = false;
    app.viewer.rayCast.refinementCounter = 10.0f;
    rayCastSettingsChanged();
    // The maximum-intensity ray caster has the sample rate as soon as it is used.
    useShaderMode(RayCastMode);
    const GLuint rayCaster = programOfMode(RayCastMode);
    // The uniform is read only after switching to another mode. That shows the rate is kept in the
    // program object itself, not just set while the program is in use.
    useShaderMode(LookupMode);
    EXPECT_EQ(rayCaster, shaderPrograms.programs[MaximumIntensityProgram]);
    GLfloat sampleRate = 0.0f;
    glGetUniformfv(rayCaster, uniformLocation(rayCaster, SampleRateUniform), &sampleRate);
    EXPECT_FLOAT_EQ(sampleRate, 0.1f);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    // The counter started at 10.0, so REFINE_ONCE here means the settings change reset it.
    EXPECT_EQ(app.viewer.rayCast.refinementCounter, REFINE_ONCE);

    // A slice moved in the panel touches neither the program nor the render request.
    app.viewer.rayCast.samplesPerUnit = 200;
    // slicesChanged leaves these values unapplied. The final rayCastSettingsChanged applies them
    // before the test ends, since app and the shader programs are shared state.
    app.viewer.rayCast.projectionMode = 0;
    app.viewer.rayCast.renderRequested = false;
    slicesChanged();
    EXPECT_EQ(programOfMode(RayCastMode), rayCaster);
    EXPECT_FALSE(app.viewer.rayCast.renderRequested);
    rayCastSettingsChanged();
}

// Each semicolon-separated pattern becomes its own glob, with every letter matching either case.
// "*.*" becomes "*", so names without a dot, such as README, still match.
TEST(FileDialogs, FiltersMatchTheirExtensionInAnyCaseOrTheirSignature)
{
    using Globs = std::vector<std::string>;
    EXPECT_EQ(filterGlobs("*.DAT"), Globs{"*.[dD][aA][tT]"});
    EXPECT_EQ(filterGlobs("*.tff"), Globs{"*.[tT][fF][fF]"});
    EXPECT_EQ(filterGlobs("*.*"), Globs{"*"});
    EXPECT_EQ(filterGlobs("*.DAT;*.NII.GZ"), (Globs{"*.[dD][aA][tT]", "*.[nN][iI][iI].[gG][zZ]"}));

    // Files for the signature: "DICM" after a 128-byte preamble, the same bytes a byte early,
    // and a file that ends in the middle of them.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nimbara-filters-" + std::to_string(getpid()));
    // The process id in the directory name keeps concurrent runs apart.
    std::filesystem::create_directories(dir);
    // Each call writes `preamble` zero bytes and then `tail` to a new binary file, which is closed
    // at the end of the statement.
    const auto write = [&](const char* name, std::size_t preamble, const std::string& tail) {
        std::ofstream(dir / name, std::ios::binary) << std::string(preamble, '\0') << tail;
    };
    write("IM0001", 128, "DICM\x02\x00");
    write("IM0002", 127, "DICM\x02\x00");
    write("IM0003", 128, "DIC");
    // scan.DCM is empty, so it can pass only on its extension. IM0004 is a directory with a
    // file-like name and must not be shown.
    write("scan.DCM", 0, "");
    std::filesystem::create_directory(dir / "IM0004");
    // A FIFO nobody writes to: reading it would stop the dialog for good.
    ASSERT_EQ(mkfifo((dir / "IM0005").c_str(), 0600), 0);

    // newGtkFileFilter creates GTK objects, so GTK has to be started first.
    ASSERT_TRUE(startGtk());
    // A file passes on either the extensions or "DICM" at byte 128. IM0001 passes on the bytes
    // alone, scan.DCM on the name alone.
    const FileFilter dicom = {"DICOM", "*.DCM;*.IMA", "DICM", 128};
    struct Row {
        FileFilter filter;
        const char* name;
        bool shown;
    };
    const Row rows[] = {{{"Data", "*.DAT"}, "HEAD.DAT", true},
                        {{"Data", "*.DAT"}, "head.dat", true},
                        {{"Data", "*.DAT"}, "Head.Dat", true},
                        {{"Data", "*.DAT"}, "head.raw", false},
                        {{"Data", "*.DAT"}, "dat", false},
                        {{"Data", "*.tff"}, "curve.TFF", true},
                        {{"All", "*.*"}, "README", true},
                        {{"All", "*.*"}, "curve.tff", true},
                        {{"Data", "*.DAT;*.NII;*.NII.GZ"}, "head.nii.gz", true},
                        {{"Data", "*.DAT;*.NII;*.NII.GZ"}, "HEAD.NII", true},
                        {{"Data", "*.DAT;*.NII;*.NII.GZ"}, "head.gz", false},
                        {dicom, "IM0001", true},
                        {dicom, "IM0002", false},
                        {dicom, "IM0003", false},
                        {dicom, "IM0004", false},
                        {dicom, "IM0005", false},
                        {dicom, "scan.DCM", true},
                        {dicom, "missing", false},
                        {{"Data", "*.DAT"}, "IM0001", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.filter.pattern << " " << row.name);
        GtkFileFilter* filter = newGtkFileFilter(row.filter);
        // The new filter is a floating reference. Sinking it gives the loop the reference that the
        // unref below releases.
        g_object_ref_sink(filter);
        const std::string path = (dir / row.name).string();
        GtkFileFilterInfo info = {};
        // Both the display name, for the globs, and the full path, so the filter can read the
        // signature, are given and flagged as present.
        info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
        info.display_name = row.name;
        info.filename = path.c_str();
        EXPECT_EQ(bool(gtk_file_filter_filter(filter, &info)), row.shown);
        g_object_unref(filter);
    }
    // This removes the directory, the FIFO and the written files.
    std::filesystem::remove_all(dir);
}
