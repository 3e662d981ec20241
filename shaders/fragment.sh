#version 120
// Fragment stage. The program picks one of four modes with useLUT and rayCast:
//   plain     (0, 0): current colour times the 2D texture on unit 2
//   lookup    (1, 0): density of the volume at the 3D texture coordinate, classified
//   back-face (0, 1): interpolated colour (the ray's exit point)
//   ray-cast  (1, 1): a ray from the entry point to the exit point

// ---- Inputs: names fixed by the program --------------------------------------------------
uniform sampler1D trasferfunktion; // unit 1: lookup table, 4096 entries over density 0..1
uniform sampler3D normal3DTex;     // unit 3: densities 0..1
uniform sampler2D normal2DTex;     // unit 2: checkerboard pattern, or the 3D view's image
uniform int useLUT;                // 1: classify through the lookup table
uniform int rayCast;               // 1: the volume cube's faces are drawn

// The table's texture repeats: keep density 1.0 on its last entry instead of wrapping to 0.
const float LAST_ENTRY = 4095.5 / 4096.0;

// ---- Classification ------------------------------------------------------------------------
vec4 classify(float density)
{
    return texture1D(trasferfunktion, min(density, LAST_ENTRY));
}

// ---- Modes ---------------------------------------------------------------------------------
vec4 plainColour()
{
    return gl_Color * texture2D(normal2DTex, gl_TexCoord[0].st);
}

vec4 sliceColour()
{
    return classify(texture3D(normal3DTex, gl_TexCoord[0].stp).r);
}

void main()
{
    if (rayCast == 1)
        gl_FragColor = gl_Color;
    else if (useLUT == 1)
        gl_FragColor = sliceColour();
    else
        gl_FragColor = plainColour();
}
