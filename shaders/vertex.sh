#version 120
// Vertex stage for every mode: fixed-function transform, colour and first texture coordinate
// passed through (the cube's colour is the ray's entry point in back-face and ray-cast modes).

void main()
{
    gl_Position = ftransform();
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
