#pragma once
// The shader program and every GPU object, created once at start-up and kept until exit, and
// the program's side of the shader contract.
#include "../view/ViewLayout.h"
#include "GlScopes.h"
#include "ShaderProgram.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <vector>

// Texture units, fixed for the whole run.
const int LUT_UNIT = 1; // GL_TEXTURE_1D lutTexture
const int PATTERN_UNIT =
    2; // GL_TEXTURE_2D patternTexture; rayCastTexture while the 3D image is drawn
const int VOLUME_UNIT = 3;         // GL_TEXTURE_3D volumeTexture
const int EMPTY_SPACE_UNIT = 4;    // GL_TEXTURE_3D occupancyTexture
const int BACKFACE_UNIT = 5;       // GL_TEXTURE_2D backFaceTexture
const int PASS_LUT_UNIT = 6;       // GL_TEXTURE_1D passLutTexture
const int OVERLAY_UNIT = 7;        // GL_TEXTURE_3D overlayTexture
const int OVERLAY_COLOUR_UNIT = 8; // GL_TEXTURE_2D overlayColourTexture

// The ray caster's two off-screen targets, of one size: the rays' exit points and the image.
// A pass fills the lower-left part of the size it casts.
struct RayCastTargets {
    GLuint backFaceTexture = 0;     // exit points of the rays
    GLuint rayCastTexture = 0;      // the image
    GLuint backFaceFramebuffer = 0; // renders into backFaceTexture
    GLuint rayCastFramebuffer = 0;  // renders into rayCastTexture
    int width = 0, height = 0;      // pixels of both textures
};

// A slice view's slab image and what it was made from: it is made anew only when any of that
// changes (SlabImage.h).
const int SLAB_KEY_SIZE = 40;
struct SlabTarget {
    GLuint texture = 0;        // the image, its first row at the view's bottom
    GLuint framebuffer = 0;    // renders into texture
    int width = 0, height = 0; // pixels of the texture; the image fills its lower-left part
    // The numbers the image was made from (SlabImage.cpp); all 0 until one is made.
    std::array<double, SLAB_KEY_SIZE> key = {};
    long renders = 0; // images made, for the tests and the benchmark
    // The slab combined by the program in the data's own grid, where the volume texture holds
    // the data as they are: the plane's combined samples, and a 2D texture of them (made by the
    // first such image, respecified whenever they change).
    std::vector<std::uint16_t> plane;
    GLuint planeTexture = 0;
    int planeWidth = 0, planeHeight = 0;
    GLint planeFilter = GL_LINEAR;
};

// The GPU objects of the main window: one instance, gpu, made by setUpGpuResources() and kept
// until exit; each field names who writes it afterwards.
struct GpuObjects {
    GLuint lutTexture = 0;       // lookup table, respecified when it changes (LookupTexture.h)
    GLuint passLutTexture = 0;   // the table with the opacities of the additive ray cast's
                                 //   samples, respecified when it or the pass's step changes
    GLuint patternTexture = 0;   // 64 x 64 checkerboard of white and light grey
    GLuint whiteTexture = 0;     // 1 x 1 opaque white: on unit 2 while the editor strip is
                                 //   drawn, so that its primitives show their own colours
    GLuint volumeTexture = 0;    // the data set's densities; respecified by each upload
    GLuint occupancyTexture = 0; // per block of the volume: visible under the table, largest
                                 //   density; respecified by refreshEmptySpace()
    // The 3D view's targets: made for the first layout, grown by the pass whenever the view
    // needs more than they hold; backFaceTexture stays on BACKFACE_UNIT.
    RayCastTargets rayCastTargets;
    // The slab images of TopView, SideView and FrontView, in that order (slabTarget()): made
    // for the first layout, grown and made anew by drawSlabView().
    SlabTarget slabTargets[3];
    // The overlay images of the three slice views, in the same order (overlayTarget()), held
    // as the slab images are (their plane fields unused); made by drawOverlayView().
    SlabTarget overlayTargets[3];
    // The overlay on the volume texture's texels, and its colours (a label table or a colour
    // map); respecified by uploadOverlayTexture() and uploadOverlayColours(), which count
    // their uploads so that the overlay images can tell new ones.
    GLuint overlayTexture = 0;
    GLuint overlayColourTexture = 0;
    long overlayUploads = 0;
    long overlayColourUploads = 0;
    float overlayCodeScale = 65535.0f; // a texel's value to its code: 65535, or 255 for a label
                                       //   map held in 8 bits; uploadOverlayTexture()
    // Counts the volume texture's uploads, so that what is drawn from it can tell a new data
    // set; uploadVolumeTexture().
    long volumeUploads = 0;
};
extern GpuObjects gpu;

// The whole text of a file as a new NUL-terminated buffer the caller frees with delete[];
// null, after "Cannot load <name>" on standard output, when it cannot be read.
char* readTextFile(const char* name);

// Plain colours for one drawing step: plain mode with whiteTexture on unit 2, so primitives
// show their own colours whatever their texture coordinates. Puts back the shader mode, the
// active unit and unit 2's texture it found.
class PlainColours {
public:
    PlainColours() = default;
    PlainColours(const PlainColours&) = delete;
    PlainColours& operator=(const PlainColours&) = delete;

private:
    ShaderModeScope m_mode{PlainMode};
    TextureUnitScope m_white{PATTERN_UNIT, GL_TEXTURE_2D, gpu.whiteTexture};
};

// Both targets at width x height, GL_LINEAR, clamped to their edges; the active unit's 2D
// binding is put back.
RayCastTargets createRayCastTargets(int width, int height);
void deleteRayCastTargets(RayCastTargets& targets);
// Makes the targets hold at least width x height: when they are smaller on either side, both
// textures are specified anew at the larger size (rounded up, so that a window being dragged
// larger does not make them anew at every step), never beyond rayCastTargetLimit(). Their
// names stay, and so do the bindings.
void growRayCastTargets(RayCastTargets& targets, int width, int height);
// The largest side a target may have: the GL's limits of textures and viewports.
int rayCastTargetLimit();

// The slab target of a slice view, and its overlay target.
SlabTarget& slabTarget(ViewId view);
SlabTarget& overlayTarget(ViewId view);
// Makes the target hold at least width x height, as growRayCastTargets does.
void growSlabTarget(SlabTarget& target, int width, int height);

// The `span` of a 2D texture over a rectangle of the drawing area in plain mode, in the
// frame's pixel projection: its first row at the top.
struct ImageSpan;
void drawTextureImage(GLuint texture, const ImageSpan& span, const ViewRect& rect);

// Builds the shader programs from "vertex.sh" and "fragment.sh" in shaderFolder
// (ShaderProgram.h), creates the textures and the framebuffers of the 3D view for the first
// layout, then clears the window.
struct ViewLayoutState;
void setUpGpuResources(const ViewLayoutState& layout);
