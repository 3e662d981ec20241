// GTK start-up and event draining for the dialogs.
#include "Gtk.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <iostream>

bool startGtk()
{
    static const bool started = [] {
        const bool ok = gtk_init_check(nullptr, nullptr);
        if (!ok)
            std::cerr << "Could not start GTK: file and colour dialogs are not available."
                      << std::endl;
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
