/*
 * Fills the shared table of GL functions by running the entry-point list through the loader, one
 * name at a time, and stops at the first name it can't get.
 */
#include "render/GlApi.h"

#include <string>

#include "engine/Log.h"

namespace render {

GlApi gl;

bool GlApi::Load(GlLoader loader) {
  // Stays false after a failure, even though some pointers are already set.
  loaded_ = false;
  if (!loader) {
    engine::Log::Error("gl: no function loader");
    return false;
  }
#define SKYFOLD_GL_FETCH(upper, name)                                     \
  name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name));        \
  if (!name) {                                                            \
    engine::Log::Error(std::string("gl: the context has no gl") + #name); \
    return false;                                                         \
  }
  SKYFOLD_GL_FUNCTIONS(SKYFOLD_GL_FETCH)
#undef SKYFOLD_GL_FETCH
  loaded_ = true;
  return true;
}

}  // namespace render
