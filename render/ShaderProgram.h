#pragma once
// The program's side of the shader contract: the four drawing modes, the uniforms by name with
// the values the program has given them, and the programs built from the one shader pair.
// Each mode, and each projection of the ray-cast mode, has a program of its own, compiled from
// "vertex.sh" and "fragment.sh" with a #define naming it, so that no fragment runs the code of
// another mode. Every uniform keeps its value on every program that has it: a program that
// becomes current is handed the values set while another one was.
#include <GL/glew.h>

#include <string>

// SlabLookupMode is the lookup mode of a thick slab: the slab's samples combined, then
// classified. SlabImageMode classifies a slab already combined, an image of the plane's samples
// on PATTERN_UNIT.
// OverlayMode draws an overlay's colours over a slice, OverlaySlabMode over a thick slab.
enum ShaderMode {
    PlainMode,
    LookupMode,
    BackFaceMode,
    RayCastMode,
    SlabLookupMode,
    SlabImageMode,
    OverlayMode,
    OverlaySlabMode
};

enum Uniform {
    UseLutUniform,          // int "useLUT": 1 in the lookup and ray-cast modes
    RayCastUniform,         // int "rayCast": 1 in the back-face and ray-cast modes
    ModeUniform,            // int "mode": projectionMode, 0 additive, 1 maximum intensity
    SampleRateUniform,      // float "sampleRate": distance between ray samples, texture units
    ClippingUniform,        // int "clipping": 1 while the clipping plane is complete
    VecAUniform,            // vec3 "vecA": first clipping point, texture coordinates
    VecBUniform,            // vec3 "vecB": second clipping point
    MaxDensityUniform,      // float "maxDensity": largest density of the volume
    BlockCountUniform,      // vec3 "blockCount": blocks of the occupancy texture along s, t, r
    ShadingUniform,         // int "shading": 1 lights the additive projection
    TargetSizeUniform,      // vec2 "targetSize": pixels of the ray caster's back-face target
    GradientStepUniform,    // vec3 "gradientStep": one texel of the volume along s, t, r
    SlabStepUniform,        // vec3 "slabStep": from one slab sample to the next, texture units
    SlabFirstUniform,       // float "slabFirst": the first slab sample's steps from the plane
    SlabCountUniform,       // float "slabCount": samples in the slab
    SlabModeUniform,        // int "slabMode": 1 maximum, 2 minimum, 3 mean
    SlabLowUniform,         // vec3 "slabLow": the slab's samples lie within slabLow .. slabHigh,
    SlabHighUniform,        // vec3 "slabHigh": texture coordinates
    SlabAcrossUniform,      // vec3 "slabAcross": picks the slab image's first axis from (s, t, r)
    SlabDownUniform,        // vec3 "slabDown": picks its second axis
    OverlayLabelsUniform,   // int "overlayLabels": 1 a label map, 0 a continuous map
    OverlayOpacityUniform,  // float "overlayOpacity": 0..1
    OverlayWindowUniform,   // vec2 "overlayWindow": a map's window as the overlay's codes
    OverlayOutlinesUniform, // int "overlayOutlines": 1 only the labels' edges
    OverlayAcrossUniform,   // vec3 "overlayAcross": one pixel across the view, texture units
    OverlayDownUniform,     // vec3 "overlayDown": one pixel down the view
    OverlayScaleUniform,    // float "overlayScale": the overlay texel's value to its code
    UNIFORMS
};

// The programs drawing uses: one per mode, three for ray casting and three more for ray casting
// with each kind of overlay.
enum ProgramVariant {
    PlainProgram,
    LookupProgram,
    BackFaceProgram,
    AdditiveProgram,
    MaximumIntensityProgram,
    ShadedAdditiveProgram,
    SlabProgram,
    SlabImageProgram,
    OverlayProgram,
    OverlaySlabProgram,
    LabelsAdditiveProgram,
    LabelsMaximumIntensityProgram,
    LabelsShadedAdditiveProgram,
    MapAdditiveProgram,
    MapMaximumIntensityProgram,
    MapShadedAdditiveProgram,
    PROGRAM_VARIANTS
};

struct ProgramSet {
    GLuint programs[PROGRAM_VARIANTS] = {};
};

extern ProgramSet shaderPrograms; // built from the pair at start-up, kept until exit

// The fragment shader with `defines` inserted after its #version line, compiled and linked with
// the vertex shader. With printLogs, "." and the fragment shader's log, then "." and the
// program's log, each on a line of its own. 0 when it does not compile or link.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    const std::string& defines, bool printLogs);

// The folder the pair is read from, ending in '/'; empty for the working directory. Set once
// before the programs are built.
extern std::string shaderFolder;

// Every variant from "vertex.sh" and "fragment.sh" in shaderFolder, each compiled with
// `extraDefines` as well; with printLogs the logs of one of them are printed.
ProgramSet buildProgramSet(const std::string& extraDefines, bool printLogs);

// One program for every mode: the pair as it is read, choosing its mode by the uniforms.
ProgramSet singleProgramSet(GLuint program);

void deleteProgramSet(const ProgramSet& set);

// Makes a set the one drawing uses: its samplers to their units, the uniforms' values handed
// over; the mode in force stays in force.
void activateProgramSet(const ProgramSet& set);

// Makes the mode's program current (for RayCastMode the one of the projection mode and the
// shading).
void useShaderMode(ShaderMode mode);
// Whether the ray-cast mode blends an overlay into its samples, and of which kind: the
// programs with that overlay's code.
enum OverlayCast { NoOverlayCast, LabelsCast, MapCast };
void castOverlay(OverlayCast cast);
ShaderMode currentShaderMode();
// The program drawing in a mode uses now, for tests that read what reached it.
GLuint programOfMode(ShaderMode mode);
// The location of a uniform in a program; -1 where it has none.
GLint uniformLocation(GLuint program, Uniform uniform);

// A uniform's new value, for every program that has it.
void setUniform(Uniform uniform, int value);
void setUniform(Uniform uniform, float value);
void setUniform(Uniform uniform, float x, float y);
void setUniform(Uniform uniform, float x, float y, float z);
