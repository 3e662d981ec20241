// The main window's title, set through GLUT.
#include "WindowTitle.h"

#include <GL/freeglut.h>

#include <cstdio>

// snprintf returns the length the whole title would have had, so a result of TITLE_BUFFER_SIZE or
// more means only the first 127 bytes were kept and the end may hold part of a UTF-8 character.
std::string dataSetWindowTitle(const std::string& fileTitle)
{
    char vcTitle[TITLE_BUFFER_SIZE];
    const int length =
        std::snprintf(vcTitle, sizeof vcTitle, "Volume Visualisation - %s", fileTitle.c_str());
    std::string title(vcTitle);
    if (length >= int(sizeof vcTitle)) {
        // Cut: drop a trailing partial UTF-8 sequence (continuation bytes and their lead).
        std::size_t end = title.size();
        std::size_t start = end;
        // Walks back over trailing continuation bytes (10xxxxxx); when the last byte is itself a
        // lead byte, start stays at end.
        while (start > 0 && (static_cast<unsigned char>(title[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0 && (static_cast<unsigned char>(title[start - 1]) & 0x80)) {
            const unsigned char lead = static_cast<unsigned char>(title[start - 1]);
            // need is the length the lead byte announces: lead 0xE2 followed by one continuation
            // byte gives 2 bytes present, fewer than need 3, so both are dropped; a complete
            // character is kept.
            const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (end - (start - 1) < need)
                title.resize(start - 1);
        }
    }
    return title;
}

void setDataSetWindowTitle(int window, const std::string& fileTitle)
{
    // GLUT titles its current window, so the target is made current for the call and the window
    // current before is restored.
    const int current = glutGetWindow();
    glutSetWindow(window);
    glutSetWindowTitle(dataSetWindowTitle(fileTitle).c_str());
    glutSetWindow(current);
}
