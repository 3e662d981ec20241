// GTK start-up and event draining for the dialogs.
#include "Gtk.h"

#include "../core/Console.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// Whether a session bus can be reached: by its address, or by the user's bus socket.
bool sessionBusReachable()
{
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return false;
    gchar* socket = g_build_filename(runtime, "bus", nullptr);
    const bool found = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return found;
}

// The file dialog's location field completes a typed name inline from a list of the folder's
// files that it loads in the background; typed faster than the list arrives, GTK's completion
// asks the missing list for its first row and reports a critical error of its own making, once
// a key. That one message is dropped; every other goes to GLib's own handler.
void quietCompletionOfMissingList(const gchar* domain, GLogLevelFlags level, const gchar* message,
                                  gpointer data)
{
    if (message &&
        g_str_has_prefix(message, "gtk_tree_model_get_iter_first: assertion 'GTK_IS_TREE_MODEL"))
        return;
    g_log_default_handler(domain, level, message, data);
}

} // namespace

bool startGtk()
{
    static const bool started = [] {
        // Without a session bus the dialogs' settings could not reach dconf, and every change
        // would print a warning: they are kept in memory for the run instead.
        if (!sessionBusReachable())
            g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        const bool ok = gtk_init_check(nullptr, nullptr);
        g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL), quietCompletionOfMissingList,
                          nullptr);
        if (!ok)
            printErrorLine("Could not start GTK: file and colour dialogs are not available.");
        return ok;
    }();
    return started;
}

void setDialogOwner(GtkWidget* dialog, int glutWindow)
{
    // A GLUT window's X window is the drawable of its context.
    const int current = glutGetWindow();
    glutSetWindow(glutWindow);
    const Window owner = glXGetCurrentDrawable();
    glutSetWindow(current);
    GdkDisplay* display = gtk_widget_get_display(dialog);
    if (owner == None || !GDK_IS_X11_DISPLAY(display))
        return;
    gtk_widget_realize(dialog);
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, owner);
    if (!parent)
        return;
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
    g_object_unref(parent);
}

void drainGtkEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}
