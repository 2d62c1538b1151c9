#pragma once
// The renderer's shaders, written once in the subset GLSL 3.30 core and GLSL
// ES 3.00 share; Build() puts the right version line (and precision) on top.

#include <string_view>

#include "render/GlApi.h"

namespace render {

// Attribute slots shared by the mesh shader's VAOs and the instance buffer.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel0 = 3,  // four columns: 3..6
  kColor = 7,
  kEmission = 8,
};

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram() { Destroy(); }

  // Compiles and links; false with an error line (name and the driver's log) on failure.
  bool Build(std::string_view name, const char* vertexBody, const char* fragmentBody, bool es);
  void Destroy();
  void Use() const { gl.UseProgram(id_); }
  GLint Uniform(const char* name) const { return gl.GetUniformLocation(id_, name); }
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
};

namespace shaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace render
