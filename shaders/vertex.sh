#version 120
// Vertex stage for every mode: fixed-function transform, colour and first texture coordinate
// passed through. On the volume cube the colour is the vertex's place in the unit cube (the
// ray's entry or exit point) and the position is at +-half-extents of the box.

varying vec3 boxScale; // the box's half-extents, for lengths in the data's true proportions

void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    boxScale = abs(gl_Vertex.xyz);
}
