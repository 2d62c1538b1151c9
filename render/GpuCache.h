#pragma once
// GL copies of the engine's meshes and textures, uploaded once and found again
// by id. An entry whose mesh or texture is gone is dropped by Purge, which the
// renderer runs now and then, so pooled objects cost nothing per frame.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Mesh.h"
#include "engine/Render.h"
#include "render/GlApi.h"

namespace render {

class GpuCache {
 public:
  struct MeshEntry {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::weak_ptr<const engine::Mesh> source;
  };

  GpuCache() = default;
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;
  ~GpuCache() { Clear(); }

  // The GL copy of a mesh (its VAO binds positions, normals and uvs); null for
  // a mesh with nothing to draw or with indices out of range (logged once).
  const MeshEntry* Mesh(const engine::MeshRef& mesh);
  // The GL texture of an image, mipmapped, clamped at its edges; rows are
  // taken top row first.
  GLuint Texture(const engine::TextureRef& texture);
  void Purge();
  void Clear();

  // Uploads an image with its mipmap chain made on the CPU (a box filter):
  // glGenerateMipmap costs a tenth of a second on software GL, at start-up.
  // channels is 1 (GL_R8) or 4 (GL_RGBA8); rows as given, row 0 at v = 0.
  static void UploadMipmapped(int channels, int width, int height, const uint8_t* pixels);
  size_t MeshCount() const { return meshes_.size(); }

 private:
  struct TextureEntry {
    GLuint id = 0;
    std::weak_ptr<const engine::Texture> source;
  };
  std::unordered_map<uint32_t, MeshEntry> meshes_;
  std::unordered_map<uint32_t, TextureEntry> textures_;
};

}  // namespace render
