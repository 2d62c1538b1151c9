// One frame, in order: sky (a screen-filling triangle), opaque meshes grouped
// by (mesh, look) into instanced draws, transparent meshes back to front (runs
// of the same look still share a draw), ribbons and bolts in one draw,
// world-space canvases, and the screen UI in as few draws as its textures
// allow. Per-frame lists keep their capacity, so a steady frame allocates nothing.
#include "render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/CameraView.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Meshes.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "render/EffectGeometry.h"
#include "render/FontAtlas.h"
#include "render/GlApi.h"
#include "render/GpuCache.h"
#include "render/Shaders.h"
#include "render/UiBuilder.h"

namespace render {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// One drawn copy as the vertex shader receives it: 24 floats, 96 bytes, with no padding. DrawRuns
// uses sizeof(Instance) as the stride and reads the matrix columns at 0, 16, 32 and 48, the colour
// at 64 and the emission at 80. A new field changes the stride by itself but needs its own
// attribute pointer there.
struct Instance {
  float model[16];
  float color[4];
  float emission[4];
};

// Look flags in a draw key (the low byte).
constexpr uint32_t kUnlit = 1;
// Only kUnlit and kTextured are passed on to the shader. kMirrored stays on the CPU side, where
// DrawRuns turns it into a winding order; it is part of the key because winding is fixed for a
// whole draw, so mirrored and plain copies cannot share one.
constexpr uint32_t kTextured = 2;
constexpr uint32_t kMirrored = 1u << 5;

// One queued copy of a mesh. The key holds the mesh id in the high 32 bits, the low 24 bits of the
// texture name in bits 8 to 31 and the look flags in the low byte: mesh 5 with texture 3 and
// kTextured gives 0x0000000500000302. `instance` indexes the unsorted `instances` list, so sorting
// moves these small items and not the matrices.
struct DrawItem {
  uint64_t key = 0;
  float depth = 0;  // squared distance from the eye
  uint32_t instance = 0;
  const GpuCache::MeshEntry* mesh = nullptr;
  GLuint texture = 0;
};

// Squares each channel as a cheap step from display to linear light, so 0.5 becomes 0.25. Alpha is
// dropped.
Vec3 Linear(const Color& c) {
  return Vec3(c) * Vec3(c);
}

// The emission's fourth number carries the instance's pattern and rim light.
void PutInstance(Instance& out, const Mat4& m, const Color& color, const Color& emission,
                 float patternAndRim) {
  std::memcpy(out.model, glm::value_ptr(m), sizeof out.model);
  std::memcpy(out.color, glm::value_ptr(color), sizeof out.color);
  std::memcpy(out.emission, glm::value_ptr(emission), sizeof out.emission);
  // Has to follow the copy above, which fills all four floats and would put the emission's own
  // alpha back here.
  out.emission[3] = patternAndRim;
}

// Folds the two halves of the number's bits together and mixes them. The same time gives the same
// value in every frame, while times that differ only slightly give seeds that look unrelated.
uint32_t HashBits(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  uint32_t x = uint32_t(bits ^ (bits >> 32));
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  return x;
}

}  // namespace

// Everything the renderer keeps between frames: GL names, uniform locations, the CPU lists
// refilled by each Draw, and the settings. A name or size of 0 means "not made", which is what the
// Ensure and Release methods test and restore.
struct GlRenderer::Impl {
  bool ready = false;
  bool es = false;
  int drawCalls = 0;
  int lastWidth = 0, lastHeight = 0;
  // Counts the frames that get past Draw's early return. It paces the cache purge and marks the
  // first frame for skipFirstSample.
  int64_t frames = 0;
  // GL_SAMPLE_BUFFERS of the window's own framebuffer. Above 0 the window is already multisampled,
  // and then neither our multisampled target nor the scaled scene is used.
  GLint defaultSamples = 0;

  ShaderProgram mesh, sky, effect, ui;
  // Build fills these by position, not by name, so the order here and the order of the list there
  // must change together. A swapped pair would still compile, as all of them are GLint.
  struct {
    GLint viewProj, sunDir, sunColor, fillDir, fillColor, ambientSky, ambientGround, rimColor,
        cameraPos, fogColor, fog, flags, baseMap, shadowCaster, shadowShape, shadowClear;
  } mu{};
  // The contact shadow's caster this frame (w = 0: none).
  Vec4 shadowCaster{0};
  // Filled by position in Build, like the mesh locations above.
  struct {
    GLint top, horizon, tint, textured, cover, skyMap;
  } su{};
  GLint effectViewProj = -1;
  GLint uiTransform = -1, uiTexture = -1;

  GpuCache cache;
  GLuint emptyVao = 0;
  GLuint instanceVbo = 0;
  // Capacities are in bytes. They grow in Stream and return to 0 only in Release, when the buffers
  // themselves are gone.
  GLsizeiptr instanceCapacity = 0;
  GLuint effectVao = 0, effectVbo = 0;
  GLsizeiptr effectCapacity = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLsizeiptr uiCapacity = 0;
  GLuint whiteTexture = 0;
  GLuint fontTexture = 0;
  GLuint resolveFbo = 0, resolveRbo = 0;
  int resolveW = 0, resolveH = 0;
  bool resolved = false;  // the last frame also sits in resolveFbo
  bool readBackScaled = false;
  std::vector<uint8_t> smallFrame;  // the last frame read back (BGRA), when it was
  int smallW = 0, smallH = 0;
  // The sample count asked for, not what is in use: BindTarget caps it by maxSamples, and sets it
  // to 0 when the buffer cannot be made.
  int wantSamples = 4;
  bool skipFirstSample = false;
  GLint maxSamples = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int msW = 0, msH = 0, msSamples = 0;
  // The scene's own buffer when it is drawn smaller than the frame.
  float renderScale = 1;
  GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;
  int scaledW = 0, scaledH = 0;

  // Kept after the upload, since UiBuilder reads it for every frame and a new GL context needs the
  // texture made again from it.
  std::unique_ptr<FontAtlas> font;
  // Set by SetFont and Init, cleared by UploadFont at the start of the next Draw. That lets a font
  // be set before any GL context exists.
  bool fontDirty = false;
  engine::MeshRef cube;
  engine::Material fallbackMaterial;
  const engine::PaletteLook* palette = nullptr;  // the world's, set by Gather

  std::vector<Instance> instances;
  // The instances in draw order, all opaque ones and then all transparent ones. This is what goes
  // to the GPU; `instances` holds the same data in the order it was gathered.
  std::vector<Instance> ordered;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<EffectVertex> effects;
  UiBuilder uiBuilder;

  Impl() {
    instances.reserve(2048);
    ordered.reserve(2048);
    opaque.reserve(2048);
    transparent.reserve(256);
    effects.reserve(4096);
    fallbackMaterial.name = "Default";
  }

  void Count() { ++drawCalls; }

  bool Build();
  void Release();
  void UploadFont();
  void DrawSky(const engine::RenderSettings& look, int w, int h);
  void Gather(const engine::World& world, const engine::Frustum& frustum, Vec3 eye);
  void AddItem(const engine::MeshRef& meshRef, const engine::Material& mat, const Mat4& model,
               const engine::Bounds& bounds, bool transparentQueue, Vec3 eye, float rim = 0);
  void DrawMeshes(const Mat4& viewProj, Vec3 eye, engine::Quat eyeRotation,
                  const engine::RenderSettings& look);
  void DrawRuns(const std::vector<DrawItem>& items, size_t base);
  void DrawTransparent();
  void DrawEffects(const engine::World& world, const Mat4& viewProj, Vec3 eye);
  void DrawUi(const engine::World& world, const Mat4* viewProj, bool worldLayers);
  void Stream(GLuint vbo, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes);
  bool BindTarget(int w, int h);
  bool EnsureResolve(int w, int h);
  bool EnsureScaled(int w, int h);
  void ReleaseMultisample();
  void ReleaseScaled();
};

// The multisampled target, (re)made at the frame's size; false when none is wanted or possible.
bool GlRenderer::Impl::BindTarget(int w, int h) {
  // Returns true with the target bound. On false the caller must bind a framebuffer itself, since
  // what is bound then depends on the path taken.
  const int samples = std::min(wantSamples, int(maxSamples));
  if (samples <= 0 || defaultSamples > 0) {
    if (msFbo) ReleaseMultisample();
    return false;
  }
  // Size and sample count must all match. Since the sizes are recorded only after a successful
  // build, a half-made target cannot pass here.
  if (msFbo && msW == w && msH == h && msSamples == samples) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, msFbo);
    return true;
  }
  ReleaseMultisample();
  gl.GenFramebuffers(1, &msFbo);
  gl.GenRenderbuffers(1, &msColor);
  gl.GenRenderbuffers(1, &msDepth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, msColor);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  gl.BindRenderbuffer(GL_RENDERBUFFER, msDepth);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, msFbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
  // A driver may refuse this mix of formats and samples even within GL_MAX_SAMPLES, so the result
  // has to be checked before drawing into it.
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    engine::Log::Error("gl: no multisampled buffer; edges stay hard");
    ReleaseMultisample();
    // Stops the next frame from trying again: with 0 wanted, the test at the top returns false at
    // once, and the error is logged once instead of every frame. A later SetMultisample allows a
    // new attempt.
    wantSamples = 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  msW = w;
  msH = h;
  msSamples = samples;
  return true;
}

// A single-sampled RGBA8 buffer of the frame's size.
bool GlRenderer::Impl::EnsureResolve(int w, int h) {
  // The names are kept when the size changes and only the storage is made anew. There is no depth
  // buffer because nothing is drawn here; the buffer only receives colour blits.
  if (resolveFbo && resolveW == w && resolveH == h) return true;
  if (!resolveFbo) gl.GenFramebuffers(1, &resolveFbo);
  if (!resolveRbo) gl.GenRenderbuffers(1, &resolveRbo);
  gl.BindRenderbuffer(GL_RENDERBUFFER, resolveRbo);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRbo);
  const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // A failed build records 0 by 0, which matches no real frame size, so the next call tries again
  // rather than taking the broken buffer for a good one.
  resolveW = ok ? w : 0;
  resolveH = ok ? h : 0;
  return ok;
}

// A single-sampled colour and depth buffer the scene is drawn into (or, when
// multisampled, resolved into) before it is stretched over the frame.
bool GlRenderer::Impl::EnsureScaled(int w, int h) {
  // Unlike EnsureResolve, a change of size throws the old buffers away first. Depth is needed
  // because without multisampling the scene is drawn straight into this buffer.
  if (scaledFbo && scaledW == w && scaledH == h) return true;
  ReleaseScaled();
  gl.GenFramebuffers(1, &scaledFbo);
  gl.GenRenderbuffers(1, &scaledColor);
  gl.GenRenderbuffers(1, &scaledDepth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, scaledColor);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  gl.BindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
  const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    engine::Log::Error("gl: no buffer for the scaled scene; drawing at full size");
    ReleaseScaled();
    // Back to full size for good, or until SetRenderScale is called again. Otherwise every frame
    // would repeat the failed allocation and the log line.
    renderScale = 1;
    return false;
  }
  scaledW = w;
  scaledH = h;
  return true;
}

// May be called when nothing or only part was made. Clearing the size along with the names makes
// the next EnsureScaled build from scratch.
void GlRenderer::Impl::ReleaseScaled() {
  if (scaledFbo) gl.DeleteFramebuffers(1, &scaledFbo);
  if (scaledColor) gl.DeleteRenderbuffers(1, &scaledColor);
  if (scaledDepth) gl.DeleteRenderbuffers(1, &scaledDepth);
  scaledFbo = scaledColor = scaledDepth = 0;
  scaledW = scaledH = 0;
}

// Works on a partly made target too, as BindTarget needs when the completeness check fails.
// Clearing the size forces a rebuild on the next use.
void GlRenderer::Impl::ReleaseMultisample() {
  if (msFbo) gl.DeleteFramebuffers(1, &msFbo);
  if (msColor) gl.DeleteRenderbuffers(1, &msColor);
  if (msDepth) gl.DeleteRenderbuffers(1, &msDepth);
  msFbo = msColor = msDepth = 0;
  msW = msH = msSamples = 0;
}

// Makes all the GL objects that do not depend on the frame's size. It stops at the first shader
// that fails to build; Init then calls Release, which frees the programs already made.
bool GlRenderer::Impl::Build() {
  if (!mesh.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, es) ||
      !sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, es) ||
      !effect.Build("effect", shaders::kEffectVertex, shaders::kEffectFragment, es) ||
      !ui.Build("ui", shaders::kUiVertex, shaders::kUiFragment, es))
    return false;
  mu = {mesh.Uniform("uViewProj"),      mesh.Uniform("uSunDir"),    mesh.Uniform("uSunColor"),
        mesh.Uniform("uFillDir"),       mesh.Uniform("uFillColor"), mesh.Uniform("uAmbientSky"),
        mesh.Uniform("uAmbientGround"), mesh.Uniform("uRimColor"),  mesh.Uniform("uCameraPos"),
        mesh.Uniform("uFogColor"),      mesh.Uniform("uFog"),       mesh.Uniform("uFlags"),
        mesh.Uniform("uBaseMap"),       mesh.Uniform("uShadowCaster"),  mesh.Uniform("uShadowShape"),
        mesh.Uniform("uShadowClear")};
  su = {sky.Uniform("uTop"),      sky.Uniform("uHorizon"), sky.Uniform("uTint"),
        sky.Uniform("uTextured"), sky.Uniform("uCover"),   sky.Uniform("uSkyMap")};
  effectViewProj = effect.Uniform("uViewProj");
  uiTransform = ui.Uniform("uTransform");
  uiTexture = ui.Uniform("uTexture");

  // Holds no attributes. The sky triangle reads no vertex buffer, yet a core desktop context
  // refuses to draw without some vertex array bound.
  gl.GenVertexArrays(1, &emptyVao);
  gl.GenBuffers(1, &instanceVbo);

  gl.GenVertexArrays(1, &effectVao);
  gl.GenBuffers(1, &effectVbo);
  // VertexAttribPointer stores the buffer bound at that moment in the vertex array, so both binds
  // must come first. Stream later replaces the buffer's storage but keeps its name, which is why
  // these pointers are set just once.
  gl.BindVertexArray(effectVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, effectVbo);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                         reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                         reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                         reinterpret_cast<const void*>(offsetof(EffectVertex, color)));

  gl.GenVertexArrays(1, &uiVao);
  gl.GenBuffers(1, &uiVbo);
  gl.BindVertexArray(uiVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // Slot, float count and byte offset of each UiVertex field. The slots must agree with the
  // attribute locations in the UI shader.
  const struct {
    GLuint slot;
    GLint size;
    size_t offset;
  } uiAttribs[] = {{0, 2, offsetof(UiVertex, position)},
                   {1, 2, offsetof(UiVertex, uv)},
                   {2, 4, offsetof(UiVertex, color)},
                   {3, 4, offsetof(UiVertex, shape)},
                   {4, 4, offsetof(UiVertex, params)}};
  for (const auto& a : uiAttribs) {
    gl.EnableVertexAttribArray(a.slot);
    gl.VertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                           reinterpret_cast<const void*>(a.offset));
  }
  // Unbound so that later attribute calls cannot change the UI's vertex array by accident.
  gl.BindVertexArray(0);

  // One opaque white pixel, bound wherever a draw has no texture of its own, so the sampler still
  // has something valid to read.
  const uint8_t white[4] = {255, 255, 255, 255};
  gl.GenTextures(1, &whiteTexture);
  gl.BindTexture(GL_TEXTURE_2D, whiteTexture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  cube = engine::Box(Vec3(1));
  // The query below describes whichever framebuffer is bound, so the window's must be bound for
  // it.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.GetIntegerv(GL_SAMPLE_BUFFERS, &defaultSamples);
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // GL keeps errors until they are read. Emptying the queue here keeps those raised during set-up
  // from being blamed on a later call.
  while (gl.GetError() != GL_NO_ERROR) {
  }
  return true;
}

// Also used on a half-finished Build: GL ignores the name 0 when deleting, so objects not made yet
// do no harm. The font atlas itself stays, ready for the next Init to upload again.
void GlRenderer::Impl::Release() {
  if (!gl.Loaded()) return;
  cache.Clear();
  mesh.Destroy();
  sky.Destroy();
  effect.Destroy();
  ui.Destroy();
  GLuint vaos[] = {emptyVao, effectVao, uiVao};
  gl.DeleteVertexArrays(3, vaos);
  GLuint buffers[] = {instanceVbo, effectVbo, uiVbo};
  gl.DeleteBuffers(3, buffers);
  GLuint textures[] = {whiteTexture, fontTexture};
  gl.DeleteTextures(2, textures);
  if (resolveFbo) gl.DeleteFramebuffers(1, &resolveFbo);
  if (resolveRbo) gl.DeleteRenderbuffers(1, &resolveRbo);
  ReleaseMultisample();
  ReleaseScaled();
  emptyVao = effectVao = uiVao = instanceVbo = effectVbo = uiVbo = whiteTexture = fontTexture = 0;
  resolveFbo = resolveRbo = 0;
  // The next context's buffers start out empty, and the old capacities would describe storage that
  // no longer exists.
  instanceCapacity = effectCapacity = uiCapacity = 0;
  ready = false;
}

// The flag is cleared even with no font set, so Draw does not come back here each frame. The
// texture name is reused when the font changes.
void GlRenderer::Impl::UploadFont() {
  fontDirty = false;
  if (!font) return;
  if (!fontTexture) gl.GenTextures(1, &fontTexture);
  gl.BindTexture(GL_TEXTURE_2D, fontTexture);
  GpuCache::UploadMipmapped(1, font->Width(), font->Height(), font->Pixels().data());
  // Text drawn smaller than it was baked reads from the smaller mip levels, blended between two of
  // them, which keeps thin strokes from shimmering.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Replaces the contents of a vertex buffer and leaves it bound to GL_ARRAY_BUFFER. The capacity at
// least doubles when it grows: with 1000 bytes held, a need for 1200 gives 2000, and a need for
// 5000 gives 5000. A list that grows slowly therefore causes few changes of size.
void GlRenderer::Impl::Stream(GLuint vbo, GLsizeiptr& capacity, const void* data,
                              GLsizeiptr bytes) {
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
  // Fresh storage each frame, so the driver need not wait for last frame's draws.
  gl.BufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

// After the opaque meshes, on the far plane with the depth test on: the
// screen-filling sky shades only the pixels nothing covers.
void GlRenderer::Impl::DrawSky(const engine::RenderSettings& look, int w, int h) {
  // The depth buffer is cleared to the far plane, where the sky lies, so the test must accept
  // equal depth; GL_LESS would reject the whole sky. Depth writes are left off on return, and a
  // later pass that needs them has to turn them on.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  sky.Use();
  const Color top = look.skybox.baseColor;
  gl.Uniform3f(su.top, top.x, top.y, top.z);
  gl.Uniform3f(su.horizon, look.skyHorizon.x, look.skyHorizon.y, look.skyHorizon.z);
  // 0 both when there is no sky image and when the cache has no texture for it; either way the sky
  // falls back to its plain colours.
  const GLuint tex = look.skybox.baseMap ? cache.Texture(look.skybox.baseMap) : 0;
  gl.Uniform1i(su.textured, tex ? 1 : 0);
  gl.Uniform4f(su.tint, top.x, top.y, top.z, top.w);
  if (tex) {
    const float screen = float(w) / float(std::max(h, 1));
    const float image =
        float(look.skybox.baseMap->width) / float(std::max(look.skybox.baseMap->height, 1));
    // Fills the screen without distorting the image, by cropping the axis that has too much. A
    // 16:9 screen (1.78) with a 2:1 image uses 0.89 of its width and all of its height; a 2:1
    // screen with a 3:2 image uses all of its width and 0.75 of its height.
    if (screen < image)
      gl.Uniform2f(su.cover, screen / image, 1);
    else
      gl.Uniform2f(su.cover, 1, image / screen);
  }
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
  gl.Uniform1i(su.skyMap, 0);
  gl.BindVertexArray(emptyVao);
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
  Count();
}

void GlRenderer::Impl::AddItem(const engine::MeshRef& meshRef, const engine::Material& mat,
                               const Mat4& model, const engine::Bounds& bounds,
                               bool transparentQueue, Vec3 eye, float rim) {
  // Uploads the mesh on demand. With no entry, nothing is queued, so the instance and item lists
  // stay in step.
  const GpuCache::MeshEntry* entry = cache.Mesh(meshRef);
  if (!entry) return;
  const GLuint tex = mat.baseMap ? cache.Texture(mat.baseMap) : 0;
  // Negative when the object is flipped along an odd number of axes. A scale of (-1, 1, 1) gives
  // -1 and reverses the triangles' winding; flipping two axes gives +1 and does not.
  const float det = glm::determinant(glm::mat3(model));
  uint32_t flags = (mat.unlit ? kUnlit : 0) | (tex ? kTextured : 0) | (det < 0 ? kMirrored : 0);
  DrawItem item;
  item.key = (uint64_t(meshRef->id) << 32) | (uint64_t(tex & 0xFFFFFF) << 8) | flags;
  // The distance is left squared: it is used just for sorting, and the order is the same without
  // the root.
  const Vec3 d = bounds.Center() - eye;
  item.depth = glm::dot(d, d);
  // Taken before the new instance is appended, so it is the index that instance is about to get.
  item.instance = uint32_t(instances.size());
  item.mesh = entry;
  item.texture = tex;
  instances.emplace_back();
  // The pattern and the rim ride in the emission's spare alpha (pattern × 8
  // plus the rim), so marked and plain copies of a mesh still share one draw.
  const engine::DrawnLook drawn = engine::ResolvePaletteLook(*palette, mat.baseColor, mat.pattern);
  // Pattern 3 with a rim of 2.5 is stored as 26.5, which splits back into 3 times 8 and 2.5.
  // Capping the rim at 7.99 keeps it from spilling into the next pattern number.
  PutInstance(instances.back(), model, drawn.color, mat.emission,
              float(std::clamp(drawn.pattern, 0, 7)) * 8.0f + std::clamp(rim, 0.0f, 7.99f));
  (transparentQueue || mat.transparent ? transparent : opaque).push_back(item);
}

void GlRenderer::Impl::Gather(const engine::World& world, const engine::Frustum& frustum,
                               Vec3 eye) {
  // Must be set before the first AddItem, which reads it to resolve each colour and pattern.
  palette = &world.Look().palette;
  instances.clear();
  opaque.clear();
  transparent.clear();
  shadowCaster = Vec4(0);
  // Only what is in play; a listed renderer may still be on its way out.
  for (engine::Renderer* r : world.liveRenderers) {
    if (!r->IsLive() || !r->mesh) continue;
    // The caster need not be in view for its shadow to be.
    if (r->castsContactShadow && shadowCaster.w <= 0)
      shadowCaster = Vec4(r->Object().Position(), world.Look().contactShadow.strength);
    const engine::Bounds b = r->WorldBounds();
    // Tested against world bounds before AddItem, so a mesh out of view costs neither an upload
    // nor an instance.
    if (!frustum.Touches(b)) continue;
    const engine::Material* m = r->EffectiveMaterial();
    AddItem(r->mesh, m ? *m : fallbackMaterial, r->Object().LocalToWorld(), b, r->transparentQueue,
            eye, r->rimLight);
  }

  // Particles: little tumbling cubes, one instanced draw for all of them.
  const double now = world.time.time;
  // Shared by all particles and changed for each one. That works because AddItem copies the
  // colours into the instance and keeps no reference to the material.
  engine::Material particle;
  for (engine::ParticleSystem* ps : world.particles) {
    if (!ps->IsLive() || !ps->IsPlaying(now)) continue;
    const Vec3 origin = ps->Object().Position();
    const int count = std::clamp(ps->count, 0, 1024);
    ParticleState p;
    for (int i = 0; i < count; ++i) {
      // False means this particle has nothing to show at the moment; the others are still tried.
      if (!ParticleAt(*ps, i, now, origin, p)) continue;
      const Vec3 reach(p.size);
      const engine::Bounds b{p.position - reach, p.position + reach};
      if (!frustum.Touches(b)) continue;
      // Read from the right: scale the cube, then turn it, then move it into place.
      const Mat4 model =
          glm::scale(glm::translate(Mat4(1), p.position) * glm::mat4_cast(p.rotation), reach);
      particle.baseColor = p.color;
      // A particle that has hardly begun to fade stays in the opaque list, where equal cubes sort
      // together into one draw. Below 0.99 it must be blended, and so be sorted by distance.
      particle.transparent = p.color.w < 0.99f;
      AddItem(cube, particle, model, b, false, eye);
    }
  }

  // The key comes first, so equal looks end up side by side for DrawRuns. Within a look the
  // nearest comes first, and its depth then spares the GPU the shading of what lies behind it.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  // Blending depends on order, so distance alone decides here. Equal looks share a draw only where
  // they happen to be neighbours.
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  // The transparent instances start at opaque.size(), the base that DrawTransparent hands to
  // DrawRuns. Changing the order of these two loops would make both passes read the wrong
  // instances.
  ordered.clear();
  for (const DrawItem& i : opaque) ordered.push_back(instances[i.instance]);
  for (const DrawItem& i : transparent) ordered.push_back(instances[i.instance]);
}

// Draws each stretch of neighbouring items with equal keys as one instanced call: keys A A A B B
// give two draws, of 3 and 2 copies. `base` is where the list begins in the uploaded buffer. The
// caller must have the mesh shader in use and texture unit 0 active.
void GlRenderer::Impl::DrawRuns(const std::vector<DrawItem>& items, size_t base) {
  GLint lastFlags = -1;
  for (size_t i = 0; i < items.size();) {
    size_t j = i + 1;
    while (j < items.size() && items[j].key == items[i].key) ++j;
    const DrawItem& first = items[i];
    const uint32_t flags = uint32_t(first.key & 0xFF);
    gl.BindVertexArray(first.mesh->vao);
    // Needed before the pointers below, which take the buffer bound at the time.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // ES 3 has no draw call that starts at a given instance, so the attribute pointers are moved
    // to the run's first one instead. With 10 opaque items, the transparent item at index 3 starts
    // at 13 * 96 = 1248 bytes.
    const size_t offset = (base + i) * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      gl.VertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                             reinterpret_cast<const void*>(offset + c * 16));
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                           reinterpret_cast<const void*>(offset + offsetof(Instance, color)));
    gl.VertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                           reinterpret_cast<const void*>(offset + offsetof(Instance, emission)));
    // The starting value of -1 cannot equal a flags byte, so the first run sets both the uniform
    // and the winding, whatever an earlier pass left behind.
    if (GLint(flags) != lastFlags) {
      gl.Uniform1i(mu.flags, GLint(flags & (kUnlit | kTextured)));
      // Mirrored objects wind the other way round on screen.
      gl.FrontFace((flags & kMirrored) ? GL_CCW : GL_CW);
      lastFlags = GLint(flags);
    }
    if (flags & kTextured) gl.BindTexture(GL_TEXTURE_2D, first.texture);
    gl.DrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                             GLsizei(j - i));
    Count();
    i = j;
  }
}

void GlRenderer::Impl::DrawMeshes(const Mat4& viewProj, Vec3 eye, engine::Quat eyeRotation,
                                  const engine::RenderSettings& look) {
  // No instances at all means the transparent list is empty too, so skipping the upload and the
  // uniforms leaves nothing for DrawTransparent to miss.
  if (ordered.empty()) return;
  Stream(instanceVbo, instanceCapacity, ordered.data(),
         GLsizeiptr(ordered.size() * sizeof(Instance)));
  mesh.Use();
  gl.UniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  // The setting is the direction in which the light travels; the shader is given the way back
  // towards the sun.
  const Vec3 toSun = -glm::normalize(look.sunDirection);
  gl.Uniform3f(mu.sunDir, toSun.x, toSun.y, toSun.z);
  // Flat colour reads best: the sky's light (mostly white, a little of the
  // ambient tint) carries each face, the sun only adds a lift on its side.
  // A face turned from the sun keeps about nine tenths of its colour.
  const Vec3 sun = Linear(look.sunColor) * 0.42f;
  gl.Uniform3f(mu.sunColor, sun.x, sun.y, sun.z);
  // A soft light from over the viewer's left shoulder: wherever the orbit
  // takes the camera, round shapes shade across and facets stay apart.
  const Vec3 fillDir = glm::normalize(eyeRotation * Vec3(-0.3f, 0.5f, -0.8f));
  gl.Uniform3f(mu.fillDir, fillDir.x, fillDir.y, fillDir.z);
  const Vec3 fill = Linear(look.sunColor) * 0.34f;
  gl.Uniform3f(mu.fillColor, fill.x, fill.y, fill.z);
  const Vec3 tint =
      Linear(look.ambient) / std::max(glm::length(Linear(look.ambient)) / 0.577f, 1e-3f);
  const Vec3 ambSky = glm::mix(Vec3(1), tint, 0.25f) * 0.84f, ambGround = ambSky * 0.72f;
  gl.Uniform3f(mu.ambientSky, ambSky.x, ambSky.y, ambSky.z);
  gl.Uniform3f(mu.ambientGround, ambGround.x, ambGround.y, ambGround.z);
  const Vec3 rim = Linear(glm::mix(look.skybox.baseColor, Color(1), 0.5f)) * 0.22f;
  gl.Uniform3f(mu.rimColor, rim.x, rim.y, rim.z);
  gl.Uniform3f(mu.cameraPos, eye.x, eye.y, eye.z);
  gl.Uniform3f(mu.fogColor, look.skyHorizon.x, look.skyHorizon.y, look.skyHorizon.z);
  // The end is kept at least 0.01 beyond the start, so the fog range can be neither empty nor
  // reversed.
  gl.Uniform2f(mu.fog, look.fogStart, std::max(look.fogEnd, look.fogStart + 0.01f));
  gl.Uniform1i(mu.baseMap, 0);
  const engine::RenderSettings::ContactShadow& cs = look.contactShadow;
  gl.Uniform4f(mu.shadowCaster, shadowCaster.x, shadowCaster.y, shadowCaster.z, shadowCaster.w);
  // Only the axis's x and z are passed, so the shadow's direction lies in the ground plane. The
  // lower limits keep a width or height of 0 from reaching the shader.
  gl.Uniform4f(mu.shadowShape, cs.axis.x, cs.axis.z, std::max(cs.width, 1e-3f),
               std::max(cs.height, 1e-3f));
  gl.Uniform1f(mu.shadowClear, cs.clear);
  gl.ActiveTexture(GL_TEXTURE0);

  // Each pass sets the state it needs instead of trusting the one before; the UI pass, for one,
  // leaves the depth test off and blending on.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  gl.Disable(GL_BLEND);
  DrawRuns(opaque, 0);
  // The last run may have been a mirrored one, which leaves the winding reversed.
  gl.FrontFace(GL_CW);
}

// Relies on DrawMeshes having run in the same frame: that call uploaded these instances along with
// the opaque ones and set the uniforms, which stay with the shader program.
void GlRenderer::Impl::DrawTransparent() {
  if (!transparent.empty()) {
    mesh.Use();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Enable(GL_BLEND);
    // Blending for premultiplied colour: the source is added as it is and covers the background by
    // its alpha. A shader used here must multiply its colour by alpha itself.
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test still hides these behind opaque meshes, but they write no depth, so one clear
    // surface cannot cut out another or the effects drawn later.
    gl.DepthMask(GL_FALSE);
    DrawRuns(transparent, opaque.size());
    gl.DepthMask(GL_TRUE);
  }
  gl.FrontFace(GL_CW);
}

// Builds the ribbons and bolts afresh on the CPU, in world space, as plain triangles. The eye is
// passed along because their shape depends on where they are seen from.
void GlRenderer::Impl::DrawEffects(const engine::World& world, const Mat4& viewProj, Vec3 eye) {
  effects.clear();
  const double now = world.time.time;
  for (engine::TrailRenderer* t : world.trails)
    if (t->IsLive()) AppendTrail(*t, t->Object().Position(), now, eye, effects);
  for (engine::LightningBolt* bolt : world.bolts) {
    // A bolt runs between two objects, so one without an end has nothing to be drawn to.
    if (!bolt->IsLive() || !bolt->end || !bolt->Showing(now)) continue;
    const float age = float(now - bolt->TriggeredAt());
    // Fades from 1 at the trigger to 0.3 at the end of the duration, passing 0.65 halfway. The
    // lower limit on the duration avoids dividing by zero.
    const float strength = 1 - engine::Clamp(age / std::max(bolt->duration, 1e-4f), 0, 1) * 0.7f;
    // The second part steps 20 times a second, so the bolt holds a shape for a twentieth of a
    // second and then jumps: 1.23 s gives 24 and 1.26 s gives 25. The first part gives bolts
    // triggered at different times their own shapes.
    const uint32_t seed = HashBits(bolt->TriggeredAt()) ^ uint32_t(std::floor(now * 20));
    AppendBolt(bolt->Object().Position(), bolt->end->Position(), seed, bolt->color, strength, eye,
               effects);
  }
  if (effects.empty()) return;
  Stream(effectVbo, effectCapacity, effects.data(),
         GLsizeiptr(effects.size() * sizeof(EffectVertex)));
  effect.Use();
  gl.UniformMatrix4fv(effectViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  // Ribbons are flat and may face either way, so neither side may be culled.
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.BindVertexArray(effectVao);
  gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(effects.size()));
  Count();
  gl.DepthMask(GL_TRUE);
}

// Called for the world canvases with worldLayers true and for the screen UI with it false; both
// draw from the one batch that Draw has built and uploaded. Layer 0 is the screen and higher
// layers are canvases, so viewProj may be null for the screen call.
void GlRenderer::Impl::DrawUi(const engine::World& world, const Mat4* viewProj, bool worldLayers) {
  const UiBatch& batch = uiBuilder.Batch();
  if (batch.Vertices().empty()) return;
  ui.Use();
  gl.Uniform1i(uiTexture, 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.BindVertexArray(uiVao);
  const Vec2 screen = world.GetInput().ScreenSize();
  // Maps UI units to the screen with the origin at the bottom left. A screen size of 0 is raised
  // to 1, as the projection divides by it.
  const Mat4 ortho =
      glm::ortho(0.0f, std::max(screen.x, 1.0f), 0.0f, std::max(screen.y, 1.0f), -1.0f, 1.0f);
  // Matches no layer, so the first run drawn sets its transform.
  int currentLayer = -1;
  for (const UiBatch::Run& run : batch.Runs()) {
    if (run.count == 0 || (run.layer > 0) != worldLayers) continue;
    if (run.layer != currentLayer) {
      const Mat4 m = run.layer == 0 ? ortho : *viewProj * uiBuilder.LayerTransform(run.layer);
      gl.UniformMatrix4fv(uiTransform, 1, GL_FALSE, glm::value_ptr(m));
      currentLayer = run.layer;
    }
    // A run's own image wins over the font, and the font over plain white. Should the cache return
    // 0 for the image, white is bound after all.
    GLuint tex = whiteTexture;
    if (run.font && fontTexture) tex = fontTexture;
    if (run.texture) tex = cache.Texture(run.texture);
    gl.BindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
    gl.DrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    Count();
  }
}

// ---- GlRenderer ----

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr can delete Impl only where the type is
// complete.
GlRenderer::~GlRenderer() = default;

// May be called again for a new context: the old objects are released first and the font is marked
// for upload. On failure the renderer is not ready, and Draw then does nothing.
bool GlRenderer::Init(bool es, GlLoader loader) {
  Shutdown();
  impl_->es = es;
  if (!gl.Load(loader)) return false;
  if (!impl_->Build()) {
    impl_->Release();
    return false;
  }
  impl_->ready = true;
  impl_->fontDirty = impl_->font != nullptr;
  return true;
}

// Harmless to call twice or before Init. The context that owns the objects should still be
// current, since they are deleted through it.
void GlRenderer::Shutdown() {
  if (impl_->ready) impl_->Release();
  impl_->ready = false;
}

bool GlRenderer::Ready() const {
  return impl_->ready;
}

// Touches no GL, so it can come before Init. The previous atlas is freed here, which ends the life
// of pointers obtained from Font().
void GlRenderer::SetFont(std::unique_ptr<FontAtlas> font) {
  impl_->font = std::move(font);
  impl_->fontDirty = true;
}

// Null until a font is set. The renderer keeps ownership.
const FontAtlas* GlRenderer::Font() const {
  return impl_->font.get();
}

int GlRenderer::DrawCalls() const {
  return impl_->drawCalls;
}

void GlRenderer::Draw(const engine::World& world, int widthPx, int heightPx) {
  Impl& s = *impl_;
  // Reset before the early return, so a skipped frame reports 0 draws and not the last frame's
  // count.
  s.drawCalls = 0;
  if (!s.ready || widthPx <= 0 || heightPx <= 0) return;
  if (s.fontDirty) s.UploadFont();
  s.lastWidth = widthPx;
  s.lastHeight = heightPx;
  // About every ten seconds at 60 fps. It must come before Gather, whose draw items point at
  // entries in the cache.
  if (++s.frames % 600 == 0) s.cache.Purge();

  // The scene's size: the frame's, or a share of it. A multisampled window
  // cannot be stretched into, so it always gets the full size.
  // The first frame of a window that asked for it goes out at full size too:
  // the stretch's first use costs software GL as much as the buffer's.
  int sceneW = widthPx, sceneH = heightPx;
  if (s.renderScale < 1 && s.defaultSamples == 0 && !(s.skipFirstSample && s.frames <= 1)) {
    // Each side is rounded on its own and kept to at least one pixel: 1366 by 768 at a scale of
    // 0.7 becomes 956 by 538.
    sceneW = std::max(1, int(std::lround(float(widthPx) * s.renderScale)));
    sceneH = std::max(1, int(std::lround(float(heightPx) * s.renderScale)));
  }
  // Has to come before BindTarget, because building the scaled buffers ends with the window's
  // framebuffer bound.
  const bool scaled = (sceneW != widthPx || sceneH != heightPx) && s.EnsureScaled(sceneW, sceneH);
  if (!scaled) {
    sceneW = widthPx;
    sceneH = heightPx;
    // Freed only once the scale is back at 1. A single full-size frame with a smaller scale still
    // set keeps the buffer for the next one.
    if (s.scaledFbo && s.renderScale >= 1) s.ReleaseScaled();
  }
  const bool multisampled =
      !(s.skipFirstSample && s.frames <= 1) && s.BindTarget(sceneW, sceneH);
  if (!multisampled) gl.BindFramebuffer(GL_FRAMEBUFFER, scaled ? s.scaledFbo : 0);
  gl.Viewport(0, 0, sceneW, sceneH);
  // Clearing obeys the scissor box and the write masks. The sky and UI passes can leave depth
  // writes off at the end of a frame, and without this reset the old depth would survive the
  // clear.
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.DepthMask(GL_TRUE);
  const engine::RenderSettings& look = world.Look();
  gl.ClearColor(look.skyHorizon.x, look.skyHorizon.y, look.skyHorizon.z, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The main camera, or else the first live one (the shop swaps cameras).
  engine::Camera* cam = world.mainCamera && world.mainCamera->IsLive() ? world.mainCamera : nullptr;
  for (size_t i = 0; !cam && i < world.cameras.size(); ++i)
    if (world.cameras[i]->IsLive()) cam = world.cameras[i];

  // Built and uploaded once, ahead of both DrawUi calls. It runs without a camera too, as the
  // screen UI is still shown then.
  s.uiBuilder.Build(world, s.font.get());
  const std::vector<UiVertex>& uiVerts = s.uiBuilder.Batch().Vertices();
  s.Stream(s.uiVbo, s.uiCapacity, uiVerts.data(), GLsizeiptr(uiVerts.size() * sizeof(UiVertex)));
  if (cam) {
    // The engine's own matrices and frustum: what is drawn is what the
    // visibility pass calls seen (the front ends keep the camera's aspect
    // at the frame's).
    const Mat4 viewProj = engine::ViewProjection(*cam, float(widthPx) / float(heightPx));
    const Vec3 eye = cam->Object().Position() + cam->ShakeOffset();
    s.Gather(world, engine::Frustum::Of(viewProj), eye);
    s.DrawMeshes(viewProj, eye, cam->Object().Rotation(), look);
    // After the opaque meshes, to skip the pixels they cover, and before the transparent ones,
    // which write no depth and would be painted over by it.
    s.DrawSky(look, sceneW, sceneH);
    s.DrawTransparent();
    s.DrawEffects(world, viewProj, eye);
    s.DrawUi(world, &viewProj, true);
  } else {
    s.DrawSky(look, sceneW, sceneH);
  }
  // Read back, the frame is shown as it is, UI and all: draw that small too.
  const bool readBack = scaled && s.readBackScaled && !multisampled && !s.es;
  // At full size the UI goes into the same target as the scene, and so through the same resolve.
  // For a stretched scene it waits until after the stretch, to stay sharp.
  if (!scaled || readBack) s.DrawUi(world, nullptr, false);
  gl.BindVertexArray(0);
  // Forget the previous frame's copies first, so ReadPixels and ReadBack cannot hand out an older
  // picture.
  s.resolved = false;
  s.smallW = s.smallH = 0;
  if (readBack) {
    // Four bytes a pixel. In this branch nothing is copied to the window; the caller fetches the
    // picture through ReadBack.
    s.smallFrame.resize(size_t(sceneW) * size_t(sceneH) * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.scaledFbo);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    constexpr GLenum kBgra = 0x80E1;  // GL_BGRA: desktop GL's, the X server's own order
    gl.ReadPixels(0, 0, sceneW, sceneH, kBgra, GL_UNSIGNED_BYTE, s.smallFrame.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s.smallW = sceneW;
    s.smallH = sceneH;
  } else if (scaled) {
    if (multisampled) {
      // A multisampled buffer resolves only at its own size: into the scaled
      // buffer first, which then stretches.
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
      gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s.scaledFbo);
      gl.BlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.scaledFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The filter smooths the enlarged scene. GL allows GL_LINEAR here because only colour is
    // copied; with depth in the mask the call would fail.
    gl.BlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, widthPx, heightPx, GL_COLOR_BUFFER_BIT,
                       GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The screen UI at the frame's own size, over the stretched scene.
    gl.Viewport(0, 0, widthPx, heightPx);
    s.DrawUi(world, nullptr, false);
    gl.BindVertexArray(0);
  } else if (multisampled) {
    // ES (and WebGL) resolve only into a buffer of the very same format, which
    // the window's may not be: resolve into our own, then copy that over.
    const bool twoSteps = s.es && s.EnsureResolve(widthPx, heightPx);
    // On desktop GL, or when the extra buffer cannot be made, the samples resolve straight into
    // the window.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, twoSteps ? s.resolveFbo : 0);
    gl.BlitFramebuffer(0, 0, widthPx, heightPx, 0, 0, widthPx, heightPx, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    if (twoSteps) {
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
      gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      gl.BlitFramebuffer(0, 0, widthPx, heightPx, 0, 0, widthPx, heightPx, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
      // Lets ReadPixels take the frame from our buffer instead of from the window.
      s.resolved = true;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

// Takes effect at the next Draw, where BindTarget sees that the count has changed and makes its
// target anew. Negative counts become 0, which means none.
void GlRenderer::SetMultisample(int samples, bool skipFirstFrame) {
  impl_->wantSamples = std::max(samples, 0);
  impl_->skipFirstSample = skipFirstFrame;
}

int GlRenderer::Multisample() const {
  if (impl_->defaultSamples > 0) return 0;  // the window's own, not ours
  // Before Init the driver's limit is unknown, so the count asked for is returned as it is. After
  // a failed attempt to make the buffer this gives 0.
  return impl_->ready ? std::min(impl_->wantSamples, int(impl_->maxSamples)) : impl_->wantSamples;
}

void GlRenderer::SetRenderScale(float scale) {
  // The check for a finite value comes first because clamp would let NaN through. NaN and infinity
  // give 1, and 0.1 gives 0.25.
  impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void GlRenderer::SetReadBackScaled(bool on) {
  impl_->readBackScaled = on;
}

bool GlRenderer::ReadBackScaled() const {
  return impl_->readBackScaled;
}

// Empty unless the last frame was read back. The pixels are BGRA with the bottom row first, as GL
// delivers them, and the pointer leads into a buffer that a later Draw may overwrite or move.
GlRenderer::SmallFrame GlRenderer::ReadBack() const {
  const Impl& s = *impl_;
  if (s.smallW <= 0) return {};
  return {s.smallFrame.data(), s.smallW, s.smallH};
}

float GlRenderer::RenderScale() const {
  // A multisampled window ignores the setting and is drawn at full size, so that is what is
  // reported.
  return impl_->defaultSamples > 0 ? 1.0f : impl_->renderScale;
}

// Reads the last drawn frame as RGBA with the top row first. It returns false before the first
// frame or on a GL error, and `rgba` is then left as it was.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  Impl& s = *impl_;
  if (!s.ready || s.lastWidth <= 0 || s.lastHeight <= 0) return false;
  w = s.lastWidth;
  h = s.lastHeight;
  // Empties the error queue, so the check after the read reports this read and nothing older.
  while (gl.GetError() != GL_NO_ERROR) {
  }
  GLuint readFrom = 0;
  if (s.resolved) {
    readFrom = s.resolveFbo;  // the frame, resolved, in a buffer of a known format
  } else if (s.defaultSamples > 0 && s.EnsureResolve(w, h)) {
    // A multisampled window cannot be read directly: resolve it first.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    readFrom = s.resolveFbo;
  }
  gl.BindFramebuffer(GL_FRAMEBUFFER, readFrom);
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum err = gl.GetError();
  if (err != GL_NO_ERROR) {
    engine::Log::Error("screenshot: reading the frame failed (GL error " + std::to_string(err) +
                       ")");
    return false;
  }
  rgba.resize(raw.size());
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    // GL gives the bottom row first and images start at the top, so the rows are swapped end for
    // end: with 3 rows, output row 0 comes from row 2.
    std::copy_n(raw.begin() + long(size_t(h - 1 - y) * row), row,
                rgba.begin() + long(size_t(y) * row));
  }
  // The frame's alpha is just what blending left behind, and would make parts of a saved picture
  // see-through.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// GetString can return null, for example when the context is lost, so each part falls back to "?"
// instead of building a string from a null pointer.
std::string GlRenderer::Describe() const {
  if (!impl_->ready) return "no GL context";
  auto str = [](GLenum e) {
    const GLubyte* s = gl.GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

// Empty both without a context and when the driver gives no name, so callers have a single case to
// test.
std::string GlRenderer::RendererName() const {
  if (!impl_->ready) return {};
  const GLubyte* s = gl.GetString(GL_RENDERER);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace render
