/*
 * Copies engine meshes and textures into GL objects the first time they are asked for, and hands
 * the same objects back on later calls. Entries are keyed by the source's id and hold a reference
 * that can expire, so the cache can tell when the engine has dropped a source. Mesh and Texture
 * replace an expired entry if its id turns up again, while Purge deletes the remaining expired
 * ones. Uploads and deletions act on the current GL context, so one must be current whenever these
 * run.
 */
#include "render/GpuCache.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "render/Shaders.h"

namespace render {

namespace {

// Interleaved layout of one vertex in the buffer: 32 bytes, with the normal at byte 12 and the uv
// at byte 24. The attribute pointers in Mesh take their stride and offsets from it, so a new field
// needs a matching pointer there.
struct PackedVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

}  // namespace

// Returns null for a null mesh or one that can't be drawn. A live source counts as a hit without
// its contents being compared, so editing positions under the same id does not reach the GPU.
// Don't keep the pointer across Purge or Clear, which erase entries.
const GpuCache::MeshEntry* GpuCache::Mesh(const engine::MeshRef& mesh) {
  if (!mesh) return nullptr;
  auto it = meshes_.find(mesh->id);
  if (it != meshes_.end() && !it->second.source.expired())
    return it->second.vao ? &it->second : nullptr;

  MeshEntry entry;
  entry.source = mesh;
  const size_t n = mesh->positions.size();
  bool valid = n > 0 && !mesh->indices.empty() && mesh->indices.size() % 3 == 0;
  // One index at or past the vertex count rejects the whole mesh, since the GPU would otherwise
  // fetch beyond the end of the vertex buffer.
  for (uint32_t i : mesh->indices) valid = valid && i < n;
  if (!valid) {
    engine::Log::Error("mesh " + mesh->name + ": nothing to draw or indices out of range");
    meshes_[mesh->id] = entry;  // remembered as empty, so the error is said once
    return nullptr;
  }
  std::vector<PackedVertex> packed(n);
  for (size_t i = 0; i < n; ++i) {
    const engine::Vec3 p = mesh->positions[i];
    // Normals and uvs may be shorter than positions; the vertices left over get an up normal and
    // uv 0.
    const engine::Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : engine::kUp;
    const engine::Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : engine::Vec2(0);
    packed[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}};
  }
  gl.GenVertexArrays(1, &entry.vao);
  gl.GenBuffers(1, &entry.vbo);
  gl.GenBuffers(1, &entry.ibo);
  gl.BindVertexArray(entry.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(PackedVertex)), packed.data(),
                GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(kPosition);
  gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), nullptr);
  gl.EnableVertexAttribArray(kNormal);
  gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                         reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
  gl.EnableVertexAttribArray(kUv);
  gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                         reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
  // Per-instance attributes advance once per instance instead of per vertex. Only their enable and
  // divisor are stored here; their pointers must be set with this vertex array bound before
  // drawing.
  for (GLuint a = kModel0; a <= kEmission; ++a) {
    gl.EnableVertexAttribArray(a);
    gl.VertexAttribDivisor(a, 1);
  }
  // The vertex array records this binding, so it has to happen before the array is unbound below.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)),
                mesh->indices.data(), GL_STATIC_DRAW);
  gl.BindVertexArray(0);
  entry.indexCount = GLsizei(mesh->indices.size());
  if (it != meshes_.end()) {
    // The id came back with a new mesh (the old one died): replace the copy.
    if (it->second.vao) {
      gl.DeleteVertexArrays(1, &it->second.vao);
      gl.DeleteBuffers(1, &it->second.vbo);
      gl.DeleteBuffers(1, &it->second.ibo);
    }
    it->second = entry;
    return &it->second;
  }
  return &meshes_.emplace(mesh->id, entry).first->second;
}

// Returns 0 when there is nothing usable to upload. A hit leaves the GL binding alone while an
// upload changes it, so callers must bind the returned id themselves.
GLuint GpuCache::Texture(const engine::TextureRef& t) {
  if (!t || t->width <= 0 || t->height <= 0) return 0;
  auto it = textures_.find(t->id);
  if (it != textures_.end() && !it->second.source.expired()) return it->second.id;
  const std::vector<uint8_t>& rgba = t->Pixels();
  if (rgba.size() != size_t(t->width) * size_t(t->height) * 4) return 0;
  // GL's v = 0 is the bottom row; images are stored top row first.
  std::vector<uint8_t> flipped(rgba.size());
  const size_t row = size_t(t->width) * 4;
  // With height 4, source row 0 lands in row 3 and row 3 in row 0.
  for (int y = 0; y < t->height; ++y)
    std::copy_n(rgba.begin() + long(size_t(y) * row), row,
                flipped.begin() + long(size_t(t->height - 1 - y) * row));
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  UploadMipmapped(4, t->width, t->height, flipped.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamped: images, skies and plane skins span 0..1 once, and a repeat would
  // bleed each edge into the opposite one.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (it != textures_.end()) {
    gl.DeleteTextures(1, &it->second.id);
    it->second = {id, t};
  } else {
    textures_.emplace(t->id, TextureEntry{id, t});
  }
  return id;
}

// Fills the bound 2D texture and builds each smaller level on the CPU by averaging 2x2 blocks,
// down to 1x1, because a mipmapped filter needs the complete chain. One channel is stored as red,
// anything else as RGBA.
void GpuCache::UploadMipmapped(int channels, int width, int height, const uint8_t* pixels) {
  const GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
  const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
  const size_t c = size_t(channels);
  // Rows are tightly packed: a one-channel row 5 pixels wide is 5 bytes, where the default
  // alignment of 4 would step 8.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, format, GL_UNSIGNED_BYTE,
                pixels);
  std::vector<uint8_t> level(pixels, pixels + size_t(width) * size_t(height) * c), next;
  int w = width, h = height;
  for (int mip = 1; w > 1 || h > 1; ++mip) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(size_t(nw) * size_t(nh) * c, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // The clamp matters once a side is down to 1: both samples then read the same column or
        // row instead of running past the level.
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (size_t k = 0; k < c; ++k) {
          const auto at = [&](int px, int py) {
            return int(level[(size_t(py) * size_t(w) + size_t(px)) * c + k]);
          };
          // Adding 2 rounds to nearest: 1, 2, 2 and 2 sum to 7, and 9 / 4 gives 2 where 7 / 4
          // would give 1.
          next[(size_t(y) * size_t(nw) + size_t(x)) * c + k] =
              uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    gl.TexImage2D(GL_TEXTURE_2D, mip, GLint(internal), nw, nh, 0, format, GL_UNSIGNED_BYTE,
                  next.data());
    level.swap(next);
    w = nw;
    h = nh;
  }
}

void GpuCache::Purge() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    // Meshes remembered as undrawable have no GL objects, only an entry to erase.
    if (it->second.vao) {
      gl.DeleteVertexArrays(1, &it->second.vao);
      gl.DeleteBuffers(1, &it->second.vbo);
      gl.DeleteBuffers(1, &it->second.ibo);
    }
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    gl.DeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }
}

void GpuCache::Clear() {
  // Without loaded entry points no delete call can be made, so the entries are simply forgotten.
  if (!gl.Loaded()) {
    meshes_.clear();
    textures_.clear();
    return;
  }
  for (auto& [id, m] : meshes_)
    if (m.vao) {
      gl.DeleteVertexArrays(1, &m.vao);
      gl.DeleteBuffers(1, &m.vbo);
      gl.DeleteBuffers(1, &m.ibo);
    }
  for (auto& [id, t] : textures_) gl.DeleteTextures(1, &t.id);
  meshes_.clear();
  textures_.clear();
}

}  // namespace render
