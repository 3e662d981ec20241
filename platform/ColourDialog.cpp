// Colour dialog on GTK 3.
#include "ColourDialog.h"

#include "Gtk.h"

#include <gtk/gtk.h>

namespace {

// Zero-initialised: until colours are confirmed, all sixteen custom entries are black.
const int CUSTOM_COLOURS = 16;
// Custom colours offered by every dialog, 0x00BBGGRR, newest first.
unsigned customColors[CUSTOM_COLOURS] = {};

// Basic colours: nine hues in three shades, and nine greys.
const int BASIC_PER_LINE = 9;
// Three lines of shaded hues and one of greys: 36 colours.
const int BASIC_COLOURS = 4 * BASIC_PER_LINE;

void basicColours(GdkRGBA (&colours)[BASIC_COLOURS])
{
    // One pair per line of hues, pale to dark. Hue i of nine is i/9 of the circle, so i = 3 gives
    // one third, green.
    const double shades[3][2] = {{0.45, 1.0}, {0.9, 0.85}, {1.0, 0.55}}; // saturation, value
    for (int shade = 0; shade < 3; ++shade)
        for (int i = 0; i < BASIC_PER_LINE; ++i) {
            GdkRGBA& c = colours[shade * BASIC_PER_LINE + i];
            gtk_hsv_to_rgb(i / double(BASIC_PER_LINE), shades[shade][0], shades[shade][1], &c.red,
                           &c.green, &c.blue);
            c.alpha = 1.0;
        }
    for (int i = 0; i < BASIC_PER_LINE; ++i) {
        // Greys step in eighths from black at i = 0 to white at i = 8.
        const double v = i / double(BASIC_PER_LINE - 1);
        colours[3 * BASIC_PER_LINE + i] = {v, v, v, 1.0};
    }
}

// Red is the low byte: 0x0000FF gives opaque red.
GdkRGBA toRgba(unsigned colour)
{
    return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
            ((colour >> 16) & 0xFF) / 255.0, 1.0};
}

// Rounds to the nearest byte: 0.5 gives 128.
std::uint8_t toByte(double channel)
{
    return std::uint8_t(channel * 255.0 + 0.5);
}

// Moves the colour to the front. When it is present, the entries before its last occurrence shift
// down one and cover that place; otherwise the oldest, at index 15, drops out.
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

bool chooseFarbe(Farbe& farbe, int owner)
{
    if (!startGtk())
        return false;
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Colour", nullptr);
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    // The basic colours, then the custom ones in two rows.
    GdkRGBA basic[BASIC_COLOURS];
    basicColours(basic);
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, BASIC_PER_LINE,
                                  BASIC_COLOURS, basic);
    GdkRGBA custom[CUSTOM_COLOURS];
    for (int i = 0; i < CUSTOM_COLOURS; ++i)
        custom[i] = toRgba(customColors[i]);
    gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, CUSTOM_COLOURS / 2,
                                  CUSTOM_COLOURS, custom);
    const GdkRGBA start = toRgba(farbe.red | farbe.green << 8 | farbe.blue << 16);
    gtk_color_chooser_set_rgba(chooser, &start);
    setDialogOwner(dialog, owner);

    // Blocks in GTK's own loop until a response; cancelling or closing the window is any response
    // but OK and leaves farbe untouched.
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
    // The events left by destroying the dialog are handled here, so that its window is gone before
    // control returns to GLUT.
    drainGtkEvents();
    return confirmed;
}
