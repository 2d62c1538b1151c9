#pragma once
// Draws a World with OpenGL 3.3 core or OpenGL ES 3.0 (and so WebGL2): the sky,
// the meshes (instanced by mesh and look), transparent objects back to front,
// particles, trails and lightning, world-space canvases, then the screen UI.
// It only reads the world; game state is never changed here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace render {

class FontAtlas;
using GlLoader = void* (*)(const char* name);

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current context; es picks the GLSL ES dialect. False (with error
  // lines) when an entry point or a shader is missing.
  bool Init(bool es, GlLoader loader);
  // Frees every GL object; the context must still be current.
  void Shutdown();
  bool Ready() const;

  // The font used for all text; the atlas is uploaded at the next Draw.
  // Without one, text is left out.
  void SetFont(std::unique_ptr<FontAtlas> font);
  const FontAtlas* Font() const;

  // Edge smoothing: with samples > 0 and a window that is not multisampled
  // itself, frames are drawn into a multisampled buffer and resolved into
  // the window. 4 by default; 0 turns it off. A window may let its first
  // frame go out without it: making the buffer and the resolve's first use
  // cost software GL a good part of the start-up budget. The same holds for
  // a scene drawn smaller (SetRenderScale): the first frame is full size.
  void SetMultisample(int samples, bool skipFirstFrame = false);
  int Multisample() const;

  // The scene (sky, meshes, effects, world-space canvases) is drawn at this
  // share of the frame's size per side, 0.25 to 1, into a buffer of its own,
  // and stretched over the frame; the screen UI is drawn after it at the
  // full size, so text stays sharp. 1 by default. A window that is itself
  // multisampled cannot be stretched into and keeps 1.
  void SetRenderScale(float scale);
  float RenderScale() const;

  // For a window whose display scales a small frame up itself (the X
  // server, on a software renderer): a frame drawn smaller then gets its UI
  // drawn small too and is read back instead of stretched, so the stretch
  // costs the game's cores nothing, as a browser's small canvas. Desktop GL
  // only (the read is BGRA); off by default.
  void SetReadBackScaled(bool on);
  bool ReadBackScaled() const;
  struct SmallFrame {
    const uint8_t* bgra = nullptr;  // rows from the bottom, as GL reads them
    int width = 0;                  // 0: the last Draw went to the window as usual
    int height = 0;
  };
  // The last Draw's frame when it was read back; valid until the next Draw.
  SmallFrame ReadBack() const;

  // Draws one frame into the current framebuffer (widthPx x heightPx).
  void Draw(const engine::World& world, int widthPx, int heightPx);
  // Draw calls issued by the last Draw.
  int DrawCalls() const;
  // The last frame drawn, as RGBA rows from the top, alpha 255. Call after
  // Draw and before the buffers are swapped.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
  // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe ..." for logs.
  std::string Describe() const;
  // GL_RENDERER alone ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty without a context.
  std::string RendererName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
