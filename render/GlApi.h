/*
 * A single macro list drives the whole function table. It is expanded once inside GlApi, to
 * declare a typed pointer for each entry, and once in GlApi::Load, to fetch each of those pointers
 * by name, so the declarations and the fetching can't drift apart. The rest of the renderer calls
 * through the global table gl, and only after Load has returned true: until then the pointers are
 * null or only partly filled. The prototypes are switched off before the GL header is included, so
 * a direct call to a gl function fails to compile instead of going round the table.
 */
#pragma once
// The OpenGL entry points the renderer uses, fetched at run time through the
// platform's loader (SDL_GL_GetProcAddress on desktop). Only the subset shared
// by OpenGL 3.3 core and OpenGL ES 3.0 is listed, so the same calls serve the
// desktop, the ES fallback and a WebGL2 build. The ES 3 header gives us the
// types and constants without declaring any prototypes.

#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

namespace render {

using GlLoader = void* (*)(const char* name);

// Each row gives the same function twice: in capitals, to form the pointer type, and in its normal
// spelling, to form both the member and the string that is looked up. X(CLEAR, Clear) becomes a
// PFNGLCLEARPROC called Clear, fetched as "glClear". The two spellings must name the same
// function, because Load casts whatever the loader returns and a wrong pair of existing names
// would still compile. A new entry needs just one row here, but every row is required: a context
// without it makes Load fail. Load follows this order, so the first missing row is the one it
// logs.
#define SKYFOLD_GL_FUNCTIONS(X)                                     \
  X(GETSTRING, GetString)                                           \
  X(GETINTEGERV, GetIntegerv)                                       \
  X(GETERROR, GetError)                                             \
  X(VIEWPORT, Viewport)                                             \
  X(SCISSOR, Scissor)                                               \
  X(CLEARCOLOR, ClearColor)                                         \
  X(CLEAR, Clear)                                                   \
  X(ENABLE, Enable)                                                 \
  X(DISABLE, Disable)                                               \
  X(BLENDFUNC, BlendFunc)                                           \
  X(BLENDFUNCSEPARATE, BlendFuncSeparate)                           \
  X(DEPTHMASK, DepthMask)                                           \
  X(DEPTHFUNC, DepthFunc)                                           \
  X(CULLFACE, CullFace)                                             \
  X(FRONTFACE, FrontFace)                                           \
  X(COLORMASK, ColorMask)                                           \
  X(CREATESHADER, CreateShader)                                     \
  X(SHADERSOURCE, ShaderSource)                                     \
  X(COMPILESHADER, CompileShader)                                   \
  X(GETSHADERIV, GetShaderiv)                                       \
  X(GETSHADERINFOLOG, GetShaderInfoLog)                             \
  X(DELETESHADER, DeleteShader)                                     \
  X(CREATEPROGRAM, CreateProgram)                                   \
  X(ATTACHSHADER, AttachShader)                                     \
  X(LINKPROGRAM, LinkProgram)                                       \
  X(GETPROGRAMIV, GetProgramiv)                                     \
  X(GETPROGRAMINFOLOG, GetProgramInfoLog)                           \
  X(DELETEPROGRAM, DeleteProgram)                                   \
  X(USEPROGRAM, UseProgram)                                         \
  X(GETUNIFORMLOCATION, GetUniformLocation)                         \
  X(UNIFORM1I, Uniform1i)                                           \
  X(UNIFORM1F, Uniform1f)                                           \
  X(UNIFORM2F, Uniform2f)                                           \
  X(UNIFORM3F, Uniform3f)                                           \
  X(UNIFORM4F, Uniform4f)                                           \
  X(UNIFORMMATRIX4FV, UniformMatrix4fv)                             \
  X(GENBUFFERS, GenBuffers)                                         \
  X(DELETEBUFFERS, DeleteBuffers)                                   \
  X(BINDBUFFER, BindBuffer)                                         \
  X(BUFFERDATA, BufferData)                                         \
  X(BUFFERSUBDATA, BufferSubData)                                   \
  X(GENVERTEXARRAYS, GenVertexArrays)                               \
  X(DELETEVERTEXARRAYS, DeleteVertexArrays)                         \
  X(BINDVERTEXARRAY, BindVertexArray)                               \
  X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray)               \
  X(VERTEXATTRIBPOINTER, VertexAttribPointer)                       \
  X(VERTEXATTRIBDIVISOR, VertexAttribDivisor)                       \
  X(VERTEXATTRIB4F, VertexAttrib4f)                                 \
  X(DRAWARRAYS, DrawArrays)                                         \
  X(DRAWELEMENTS, DrawElements)                                     \
  X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)                   \
  X(GENTEXTURES, GenTextures)                                       \
  X(DELETETEXTURES, DeleteTextures)                                 \
  X(BINDTEXTURE, BindTexture)                                       \
  X(ACTIVETEXTURE, ActiveTexture)                                   \
  X(TEXIMAGE2D, TexImage2D)                                         \
  X(TEXPARAMETERI, TexParameteri)                                   \
  X(PIXELSTOREI, PixelStorei)                                       \
  X(READPIXELS, ReadPixels)                                         \
  X(GENFRAMEBUFFERS, GenFramebuffers)                               \
  X(DELETEFRAMEBUFFERS, DeleteFramebuffers)                         \
  X(BINDFRAMEBUFFER, BindFramebuffer)                               \
  X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)               \
  X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)                 \
  X(GENRENDERBUFFERS, GenRenderbuffers)                             \
  X(DELETERENDERBUFFERS, DeleteRenderbuffers)                       \
  X(BINDRENDERBUFFER, BindRenderbuffer)                             \
  X(RENDERBUFFERSTORAGE, RenderbufferStorage)                       \
  X(RENDERBUFFERSTORAGEMULTISAMPLE, RenderbufferStorageMultisample) \
  X(BLITFRAMEBUFFER, BlitFramebuffer)                               \
  X(READBUFFER, ReadBuffer)                                         \
  X(FINISH, Finish)

// One pointer per entry point, named without the gl prefix: gl.DrawArrays(...).
struct GlApi {
// The null default matters for code that runs before Load, such as a clean-up path that has to ask
// Loaded() first. The helper macro is undefined straight after use, so it doesn't leak into the
// files that include this header.
#define SKYFOLD_GL_MEMBER(upper, name) PFNGL##upper##PROC name = nullptr;
  SKYFOLD_GL_FUNCTIONS(SKYFOLD_GL_MEMBER)
#undef SKYFOLD_GL_MEMBER

  // Fetches every entry point; false (with an error line naming the first
  // missing one) when the context lacks any of them.
  bool Load(GlLoader loader);
  // True only after a Load that found every entry. Check it before making GL calls on a path that
  // can run without a context, as the renderer's release code does.
  bool Loaded() const {
    return loaded_;
  }

 private:
  // Cleared at the start of Load and set at its very end, so a failed second Load also turns an
  // earlier success back to false.
  bool loaded_ = false;
};

// The process has one GL context at a time, so one table serves everybody.
extern GlApi gl;

}  // namespace render
