// GTK start-up and event draining for the dialogs.
#include "Gtk.h"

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

void drainGtkEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}
