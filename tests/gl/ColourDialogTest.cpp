// The colour dialog, answered from inside GTK's loop while it runs.
#include "../../core/AppState.h"
#include "../../platform/ColourDialog.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

namespace {

// What the "user" does once the dialog shows: note the colour it starts at, pick another
// (when `pick` is set) and answer.
struct Answer {
    GtkResponseType response;
    bool pick;
    GdkRGBA picked;
    GdkRGBA shown;
    bool seen;
    Window owner; // the X window the dialog is transient for
};

gboolean answerDialog(gpointer data)
{
    Answer& answer = *static_cast<Answer*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (!GTK_IS_COLOR_CHOOSER_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data)))
            continue;
        GtkColorChooser* chooser = GTK_COLOR_CHOOSER(w->data);
        gtk_color_chooser_get_rgba(chooser, &answer.shown);
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w->data));
        XGetTransientForHint(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &answer.owner);
        if (answer.pick)
            gtk_color_chooser_set_rgba(chooser, &answer.picked);
        answer.seen = true;
        gtk_dialog_response(GTK_DIALOG(w->data), answer.response);
    }
    g_list_free(windows);
    return answer.seen ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// The dialog belongs to the main window: it is transient for the main window's X window. It
// leaves the main window current, with its context, for the drawing that follows.
bool runDialog(Farbe& farbe, Answer& answer)
{
    glutSetWindow(mainWindow);
    const Window mainXWindow = glXGetCurrentDrawable();
    const GLXContext mainContext = glXGetCurrentContext();
    g_timeout_add(100, answerDialog, &answer);
    const bool confirmed = chooseFarbe(farbe, mainWindow);
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ(answer.owner, mainXWindow);
    EXPECT_EQ(glutGetWindow(), mainWindow);
    EXPECT_EQ(glXGetCurrentContext(), mainContext);
    return confirmed;
}

} // namespace

TEST(ColourDialog, StartsAtTheColourAndKeepsTheOpacity)
{
    Farbe farbe(200, 40, 40, 77);
    Answer cancel = {GTK_RESPONSE_CANCEL, true, {0.0, 1.0, 0.0, 1.0}, {}, false, None};
    EXPECT_FALSE(runDialog(farbe, cancel));
    EXPECT_NEAR(cancel.shown.red, 200 / 255.0, 1e-6);
    EXPECT_NEAR(cancel.shown.green, 40 / 255.0, 1e-6);
    EXPECT_EQ(farbe.red, 200);
    EXPECT_EQ(farbe.green, 40);
    EXPECT_EQ(farbe.blue, 40);

    Answer confirm = {GTK_RESPONSE_OK, true, {0.0, 128 / 255.0, 1.0, 1.0}, {}, false, None};
    EXPECT_TRUE(runDialog(farbe, confirm));
    EXPECT_EQ(farbe.red, 0);
    EXPECT_EQ(farbe.green, 128);
    EXPECT_EQ(farbe.blue, 255);
    EXPECT_EQ(farbe.alfa, 77);

    // Confirming without a change keeps the colour.
    Answer keep = {GTK_RESPONSE_OK, false, {}, {}, false, None};
    EXPECT_TRUE(runDialog(farbe, keep));
    EXPECT_EQ(farbe.green, 128);
    EXPECT_EQ(farbe.alfa, 77);
}
