// The transfer-function buttons, their file dialogs answered from inside GTK's loop.
#include "../../app/Application.h"
#include "../../app/TffFileCallback.h"
#include "../../core/AppState.h"
#include "../../platform/FileDialogs.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/RayCast.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The "user" of the next file dialog: chooses `path` and confirms, or cancels when it is empty.
struct Choice {
    std::string path;
    bool seen = false;
    Window owner = None; // the X window the dialog is transient for
};

// Answers every 100 ms while the dialog shows: GTK may take a moment (loading the folder)
// before it accepts a name.
gboolean answerFileDialog(gpointer data)
{
    Choice& choice = *static_cast<Choice*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (!GTK_IS_FILE_CHOOSER_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data)))
            continue;
        choice.seen = true;
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w->data));
        XGetTransientForHint(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &choice.owner);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(w->data);
        if (choice.path.empty()) {
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
            continue;
        }
        const std::filesystem::path path(choice.path);
        if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
            gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
            gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        } else {
            gtk_file_chooser_set_filename(chooser, choice.path.c_str());
        }
        gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_ACCEPT);
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
}

// Presses the button with the main window current, as the panel does; the dialog belongs to
// the main window.
void press(void (*button)(), Choice& choice)
{
    glutSetWindow(mainWindow);
    const Window mainXWindow = glXGetCurrentDrawable();
    const guint answering = g_timeout_add(100, answerFileDialog, &choice);
    {
        const ConsoleCapture console;
        button();
    }
    EXPECT_TRUE(choice.seen);
    EXPECT_EQ(choice.owner, mainXWindow);
    g_source_remove(answering);
}

class TransferFunktionButtons : public GlTest {};

} // namespace

TEST_F(TransferFunktionButtons, LoadEndsTheDragAndAsksForAPassEvenWhenCancelled)
{
    app.reset();
    app.transfer->setSize(500, 153);
    app.transfer->setPosition(0, 614);
    app.transfer->beginDrag(app.transfer->getGeometry().dichteToX(1000), 700);
    ASSERT_NE(app.transfer->draggedPunkt(), nullptr);

    app.viewer.rayCast.renderRequested = false;
    Choice cancel;
    press(loadTransferFunction, cancel);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(app.viewer.rayCast.refinementCounter, REFINE_ONCE);
    EXPECT_NE(app.transfer->draggedPunkt(), nullptr) << "nothing loaded, the drag goes on";
    EXPECT_EQ(app.transfer->getPunkte().size(), 3u);

    // Saved under a name without extension, then loaded back: the drag ends.
    const std::string dir = ::testing::TempDir() + "buttons/";
    std::filesystem::create_directories(dir);
    Choice save{dir + "curve"};
    app.viewer.rayCast.renderRequested = false;
    press(saveTransferFunction, save);
    EXPECT_FALSE(app.viewer.rayCast.renderRequested);
    ASSERT_TRUE(std::filesystem::exists(dir + "curve.tff"));
    EXPECT_EQ(std::filesystem::file_size(dir + "curve.tff"), 26u);

    Choice load{dir + "curve.tff"};
    press(loadTransferFunction, load);
    EXPECT_EQ(app.transfer->draggedPunkt(), nullptr);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(app.transfer->getPunkte().size(), 3u);
}

TEST(TransferFunktionFile, SaveNameGetsTheExtensionOnlyWhenItHasNone)
{
    const std::pair<std::string, std::string> rows[] = {
        {"/d/curve", "/d/curve.tff"},
        {"/d/curve.tff", "/d/curve.tff"},
        {"/d/curve.dat", "/d/curve.dat"},
        {"/d.v2/curve", "/d.v2/curve.tff"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(savedFileName(row.first, ".tff"), row.second);
}
