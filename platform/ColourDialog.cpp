// Colour dialog on GTK 3.
#include "ColourDialog.h"

#include "Gtk.h"

#include <gtk/gtk.h>

namespace {

const int CUSTOM_COLOURS = 16;
// Custom colours offered by every dialog, 0x00BBGGRR, newest first.
unsigned customColors[CUSTOM_COLOURS] = {};

GdkRGBA toRgba(unsigned colour)
{
    return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
            ((colour >> 16) & 0xFF) / 255.0, 1.0};
}

std::uint8_t toByte(double channel)
{
    return std::uint8_t(channel * 255.0 + 0.5);
}

void remember(unsigned colour)
{
    int at = CUSTOM_COLOURS - 1;
    for (int i = 0; i < CUSTOM_COLOURS; ++i)
        if (customColors[i] == colour)
            at = i;
    for (int i = at; i > 0; --i)
        customColors[i] = customColors[i - 1];
    customColors[0] = colour;
}

} // namespace

bool chooseFarbe(Farbe& farbe)
{
    if (!startGtk())
        return false;
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Colour", nullptr);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    GdkRGBA palette[CUSTOM_COLOURS];
    for (int i = 0; i < CUSTOM_COLOURS; ++i)
        palette[i] = toRgba(customColors[i]);
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, 8, CUSTOM_COLOURS, palette);
    const GdkRGBA start = toRgba(farbe.red | farbe.green << 8 | farbe.blue << 16);
    gtk_color_chooser_set_rgba(chooser, &start);

    const bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (confirmed) {
        GdkRGBA chosen;
        gtk_color_chooser_get_rgba(chooser, &chosen);
        farbe.red = toByte(chosen.red);
        farbe.green = toByte(chosen.green);
        farbe.blue = toByte(chosen.blue);
        remember(farbe.red | farbe.green << 8 | unsigned(farbe.blue) << 16);
    }
    gtk_widget_destroy(dialog);
    drainGtkEvents();
    return confirmed;
}
