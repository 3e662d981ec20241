#pragma once
// GTK for the dialogs: started on first use, and drained after each dialog.

// Starts GTK once; false (reported once on standard error) when it cannot start.
bool startGtk();

// Lets GTK finish closing a dialog, so it disappears at once.
void drainGtkEvents();

// Makes the dialog belong to a GLUT window (transient for it), so that it opens above it.
typedef struct _GtkWidget GtkWidget;
void setDialogOwner(GtkWidget* dialog, int glutWindow);
