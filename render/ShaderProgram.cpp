// The shader programs and their uniforms; see ShaderProgram.h.
#include "ShaderProgram.h"

#include "../core/Console.h"
#include "GpuResources.h"

ProgramSet shaderPrograms;
std::string shaderFolder;

namespace {

// The buffer in printLog has one more character than this and is zero-filled, so a log cut off at
// LOG_SIZE still ends in a terminator.
const int LOG_SIZE = 2000; // characters of an info log that are printed

enum Kind { INT, FLOAT, VEC2, VEC3 };

// Every kind is kept as three floats; an INT is sent as int(value[0]), so slabMode 3 is stored as
// 3.0f and uploaded as 3.
struct UniformValue {
    const char* name;
    Kind kind;
    float value[3];
    // Versions start at 1 and only grow, while activateProgramSet resets uploaded to 0, so every
    // uniform counts as unsent the first time each variant is made current.
    int version; // counts the changes, so that a program can tell a value it has not had
};

// Indexed by Uniform, so the rows must stay in the enum's order; the values here are what each
// program gets until setUniform changes them.
UniformValue uniforms[UNIFORMS] = {
    {"useLUT", INT, {0, 0, 0}, 1},
    {"rayCast", INT, {0, 0, 0}, 1},
    {"mode", INT, {0, 0, 0}, 1},
    {"sampleRate", FLOAT, {1.0f / 200, 0, 0}, 1},
    {"clipping", INT, {0, 0, 0}, 1},
    {"vecA", VEC3, {0, 0, 0}, 1},
    {"vecB", VEC3, {0, 0, 0}, 1},
    {"maxDensity", FLOAT, {1, 0, 0}, 1},
    {"blockCount", VEC3, {1, 1, 1}, 1},
    {"shading", INT, {0, 0, 0}, 1},
    {"targetSize", VEC2, {1, 1, 0}, 1},
    {"gradientStep", VEC3, {1, 1, 1}, 1},
    {"slabStep", VEC3, {0, 0, 0}, 1},
    {"slabFirst", FLOAT, {0, 0, 0}, 1},
    {"slabCount", FLOAT, {1, 0, 0}, 1},
    {"slabMode", INT, {1, 0, 0}, 1},
    {"slabLow", VEC3, {0, 0, 0}, 1},
    {"slabHigh", VEC3, {1, 1, 1}, 1},
    {"slabAcross", VEC3, {1, 0, 0}, 1},
    {"slabDown", VEC3, {0, 1, 0}, 1},
    {"overlayLabels", INT, {1, 0, 0}, 1},
    {"overlayOpacity", FLOAT, {0.5f, 0, 0}, 1},
    {"overlayWindow", VEC2, {0, 1, 0}, 1},
    {"overlayOutlines", INT, {0, 0, 0}, 1},
    {"overlayAcross", VEC3, {0, 0, 0}, 1},
    {"overlayDown", VEC3, {0, 0, 0}, 1},
    {"overlayScale", FLOAT, {65535, 0, 0}, 1},
};

// Indexed by ProgramVariant, so the entries must keep that enum's order.
const char* const VARIANT_DEFINES[PROGRAM_VARIANTS] = {
    "#define PLAIN_MODE\n",
    "#define LOOKUP_MODE\n",
    "#define BACK_FACE_MODE\n",
    "#define RAY_CAST_MODE\n#define ADDITIVE_PROJECTION\n",
    "#define RAY_CAST_MODE\n#define MAXIMUM_INTENSITY_PROJECTION\n",
    "#define RAY_CAST_MODE\n#define ADDITIVE_PROJECTION\n#define SHADING\n",
    "#define LOOKUP_MODE\n#define SLAB\n",
    "#define LOOKUP_MODE\n#define SLAB_IMAGE\n",
    "#define OVERLAY_MODE\n",
    "#define OVERLAY_MODE\n#define SLAB\n",
    "#define RAY_CAST_MODE\n#define ADDITIVE_PROJECTION\n#define OVERLAY\n#define OVERLAY_LABELS\n",
    "#define RAY_CAST_MODE\n#define MAXIMUM_INTENSITY_PROJECTION\n#define OVERLAY\n"
    "#define OVERLAY_LABELS\n",
    "#define RAY_CAST_MODE\n#define ADDITIVE_PROJECTION\n#define SHADING\n#define OVERLAY\n"
    "#define OVERLAY_LABELS\n",
    "#define RAY_CAST_MODE\n#define ADDITIVE_PROJECTION\n#define OVERLAY\n#define OVERLAY_MAP\n",
    "#define RAY_CAST_MODE\n#define MAXIMUM_INTENSITY_PROJECTION\n#define OVERLAY\n"
    "#define OVERLAY_MAP\n",
    "#define RAY_CAST_MODE\n#define ADDITIVE_PROJECTION\n#define SHADING\n#define OVERLAY\n"
    "#define OVERLAY_MAP\n",
};

ProgramSet active;
GLint locations[PROGRAM_VARIANTS][UNIFORMS];
int uploaded[PROGRAM_VARIANTS][UNIFORMS]; // the version each variant's program holds
// -1 means no program has been made current since the last activation; store then only records the
// value.
int currentVariant = -1;
ShaderMode mode = PlainMode;
OverlayCast overlayCast = NoOverlayCast; // castOverlay()

void printLog(void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), GLuint object)
{
    char vpLog[LOG_SIZE + 1] = {};
    getLog(object, LOG_SIZE, nullptr, vpLog);
    printLine(std::string(".") + vpLog);
}

// No compile status is read here; a shader that fails shows only in buildProgram's link check.
GLuint compileShader(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A file that cannot be read gives an empty source, which cannot link, so each program built from
// it comes out 0.
std::string readSource(const char* name)
{
    char* text = readTextFile(name);
    const std::string source = text ? text : "";
    delete[] text;
    return source;
}

// The version is recorded even where the program lacks the uniform (location -1), so makeCurrent
// does not try it again on every switch.
void upload(int variant, Uniform u)
{
    const GLint location = locations[variant][u];
    uploaded[variant][u] = uniforms[u].version;
    if (location < 0)
        return;
    const float* v = uniforms[u].value;
    switch (uniforms[u].kind) {
    case INT: glUniform1i(location, int(v[0])); break;
    case FLOAT: glUniform1f(location, v[0]); break;
    case VEC2: glUniform2f(location, v[0], v[1]); break;
    case VEC3: glUniform3f(location, v[0], v[1], v[2]); break;
    }
}

// glUseProgram runs only on a change of variant, but the catch-up runs every time. For example, a
// slabCount set while the plain program was current reaches the slab program here, when that
// program becomes current.
void makeCurrent(int variant)
{
    if (variant != currentVariant) {
        glUseProgram(active.programs[variant]);
        currentVariant = variant;
    }
    for (int u = 0; u < UNIFORMS; ++u)
        if (uploaded[variant][u] != uniforms[u].version)
            upload(variant, Uniform(u));
}

// An unchanged value returns early and keeps its version, so no program re-uploads it. glUniform
// acts on the program in use, so only the current variant gets the value now; the others take it
// in makeCurrent.
void store(Uniform u, float x, float y, float z)
{
    float* v = uniforms[u].value;
    if (v[0] == x && v[1] == y && v[2] == z)
        return;
    v[0] = x;
    v[1] = y;
    v[2] = z;
    ++uniforms[u].version;
    if (currentVariant >= 0)
        upload(currentVariant, u);
}

int variantOf(ShaderMode m)
{
    switch (m) {
    case PlainMode: return PlainProgram;
    case LookupMode: return LookupProgram;
    case BackFaceMode: return BackFaceProgram;
    case SlabLookupMode: return SlabProgram;
    case SlabImageMode: return SlabImageProgram;
    case OverlayMode: return OverlayProgram;
    case OverlaySlabMode: return OverlaySlabProgram;
    // Ray-cast mode: the projection is chosen first, and a nonzero mode wins over shading. With
    // mode 0, shading 1 and MapCast, row 2 and column 2 give MapShadedAdditiveProgram. The row is
    // the OverlayCast value in enum order.
    default: {
        // The projection's program, then its counterpart of the overlay's kind.
        const int projection = uniforms[ModeUniform].value[0] != 0      ? 1
                               : uniforms[ShadingUniform].value[0] != 0 ? 2
                                                                        : 0;
        const ProgramVariant programs[3][3] = {
            {AdditiveProgram, MaximumIntensityProgram, ShadedAdditiveProgram},
            {LabelsAdditiveProgram, LabelsMaximumIntensityProgram, LabelsShadedAdditiveProgram},
            {MapAdditiveProgram, MapMaximumIntensityProgram, MapShadedAdditiveProgram}};
        return programs[overlayCast][projection];
    }
    }
}

} // namespace

GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                    const std::string& defines, bool printLogs)
{
    std::string fragment = fragmentSource;
    // The defines go after the first line, since GLSL needs #version first; a source with no
    // newline gets them appended at its end.
    const std::size_t lineEnd = fragment.find('\n');
    fragment.insert(lineEnd == std::string::npos ? fragment.size() : lineEnd + 1, defines);
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragment);
    // Only the fragment shader's log can be printed; the vertex shader's never is.
    if (printLogs)
        printLog(glGetShaderInfoLog, fragmentShader);
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, fragmentShader);
    glAttachShader(program, vertexShader);
    glLinkProgram(program);
    if (printLogs)
        printLog(glGetProgramInfoLog, program);
    // The program keeps its code; the shader objects go with it.
    glDeleteShader(fragmentShader);
    glDeleteShader(vertexShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A program that fails to link is deleted, so callers get either a linked program or 0 and
    // never a name to clean up.
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

ProgramSet buildProgramSet(const std::string& extraDefines, bool printLogs)
{
    const std::string vertex = readSource((shaderFolder + "vertex.sh").c_str());
    const std::string fragment = readSource((shaderFolder + "fragment.sh").c_str());
    ProgramSet set;
    // The shaded ray caster holds all of the pair's code: its logs stand for the others'.
    for (int v : {ShadedAdditiveProgram, PlainProgram, LookupProgram, BackFaceProgram,
                  AdditiveProgram, MaximumIntensityProgram, SlabProgram, SlabImageProgram,
                  OverlayProgram, OverlaySlabProgram, LabelsAdditiveProgram,
                  LabelsMaximumIntensityProgram, LabelsShadedAdditiveProgram, MapAdditiveProgram,
                  MapMaximumIntensityProgram, MapShadedAdditiveProgram})
        set.programs[v] = buildProgram(vertex, fragment, VARIANT_DEFINES[v] + extraDefines,
                                       printLogs && v == ShadedAdditiveProgram);
    return set;
}

ProgramSet singleProgramSet(GLuint program)
{
    ProgramSet set;
    // Every slot holds the same name, which is why deleteProgramSet deletes a name only at its
    // first slot.
    for (GLuint& p : set.programs)
        p = program;
    return set;
}

void deleteProgramSet(const ProgramSet& set)
{
    for (int v = 0; v < PROGRAM_VARIANTS; ++v) {
        bool first = true;
        // first stays true only if no earlier slot holds the same name, so a shared program is
        // deleted once and a 0 slot is skipped.
        for (int w = 0; w < v; ++w)
            first = first && set.programs[w] != set.programs[v];
        if (first && set.programs[v] != 0)
            glDeleteProgram(set.programs[v]);
    }
}

void activateProgramSet(const ProgramSet& set)
{
    active = set;
    for (int v = 0; v < PROGRAM_VARIANTS; ++v) {
        const GLuint program = set.programs[v];
        // Each program is made current in turn because glUniform1i sets the sampler units on the
        // program in use; the uniform locations are cached once here for makeCurrent and upload.
        glUseProgram(program);
        for (int u = 0; u < UNIFORMS; ++u) {
            locations[v][u] = program ? glGetUniformLocation(program, uniforms[u].name) : -1;
            uploaded[v][u] = 0;
        }
        if (program == 0)
            continue;
        glUniform1i(glGetUniformLocation(program, "trasferfunktion"), LUT_UNIT);
        glUniform1i(glGetUniformLocation(program, "passTable"), PASS_LUT_UNIT);
        glUniform1i(glGetUniformLocation(program, "normal2DTex"), PATTERN_UNIT);
        glUniform1i(glGetUniformLocation(program, "normal3DTex"), VOLUME_UNIT);
        glUniform1i(glGetUniformLocation(program, "occupancy3DTex"), EMPTY_SPACE_UNIT);
        glUniform1i(glGetUniformLocation(program, "back2DTex"), BACKFACE_UNIT);
        glUniform1i(glGetUniformLocation(program, "overlay3DTex"), OVERLAY_UNIT);
        glUniform1i(glGetUniformLocation(program, "overlayColours"), OVERLAY_COLOUR_UNIT);
    }
    // Forgetting the current variant makes useShaderMode call glUseProgram and send every value to
    // the new set's program for the mode in force.
    currentVariant = -1;
    useShaderMode(mode);
}

void useShaderMode(ShaderMode m)
{
    mode = m;
    // UseLutUniform and RayCastUniform follow from the mode, so callers never set them;
    // RayCastMode has both at 1 and BackFaceMode only rayCast.
    const bool lookup =
        m == LookupMode || m == RayCastMode || m == SlabLookupMode || m == SlabImageMode;
    store(UseLutUniform, lookup ? 1.0f : 0.0f, 0, 0);
    store(RayCastUniform, m == BackFaceMode || m == RayCastMode ? 1.0f : 0.0f, 0, 0);
    makeCurrent(variantOf(m));
}

void castOverlay(OverlayCast cast)
{
    overlayCast = cast;
    // Outside ray-cast mode the cast is only recorded; it takes effect the next time
    // useShaderMode(RayCastMode) chooses a program.
    if (mode == RayCastMode)
        makeCurrent(variantOf(mode));
}

ShaderMode currentShaderMode()
{
    return mode;
}

GLuint programOfMode(ShaderMode m)
{
    // The answer depends on the present overlay cast and the mode and shading values, as variantOf
    // reads them.
    return active.programs[variantOf(m)];
}

GLint uniformLocation(GLuint program, Uniform uniform)
{
    // This asks GL directly instead of the cache, so it also works for a program outside the
    // active set.
    return program ? glGetUniformLocation(program, uniforms[uniform].name) : -1;
}

void setUniform(Uniform uniform, int value)
{
    // The value is stored before the program is re-chosen, so variantOf reads the new projection
    // and the old program has the value too. Only this int overload re-chooses the program.
    store(uniform, float(value), 0, 0);
    // The projection mode and the shading choose the ray caster's program.
    if ((uniform == ModeUniform || uniform == ShadingUniform) && mode == RayCastMode)
        makeCurrent(variantOf(mode));
}

void setUniform(Uniform uniform, float value)
{
    store(uniform, value, 0, 0);
}

void setUniform(Uniform uniform, float x, float y)
{
    store(uniform, x, y, 0);
}

void setUniform(Uniform uniform, float x, float y, float z)
{
    store(uniform, x, y, z);
}
