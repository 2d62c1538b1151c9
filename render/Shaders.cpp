// Lighting is done in (approximately) linear light: colours are squared on the
// way in and square-rooted on the way out. That keeps the faceted shading soft
// and the palette saturated where plain sRGB maths would muddy the dark sides.
#include "render/Shaders.h"

#include <string>

#include "engine/Log.h"

namespace render {

namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message. GL never uses
// 0 as a shader's name, so callers can test the result directly. name serves only to tell the
// programs apart in the log.
GLuint Compile(GLenum stage, std::string_view name, const std::string& source) {
  const GLuint s = gl.CreateShader(stage);
  const char* text = source.c_str();
  // The null length array tells GL that the text ends at its zero byte. GL copies the source here,
  // so text need not outlive the call.
  gl.ShaderSource(s, 1, &text, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The info log is cut to the buffer's size and stays zero-terminated, so a very long message
    // loses its end but can still be appended as a C string.
    char log[2048] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    engine::Log::Error("shader " + std::string(name) +
                       (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
    // The failed shader object still exists and has to be deleted, since the caller gets only 0
    // and could not do so.
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Compiles both stages, links them and keeps the program in id_. It needs a current GL context. On
// any failure it logs the reason, frees what it made and returns false with id_ at 0.
bool ShaderProgram::Build(std::string_view name, const char* vertexBody, const char* fragmentBody,
                          bool es) {
  // Lets Build run again on the same object without leaking its program. The old program goes
  // first, so a failed rebuild leaves none at all, not the previous one.
  Destroy();
  // The bodies carry no #version of their own, because the directive must come before any other
  // code and differs between ES and desktop GL. ES also has no default float precision in fragment
  // shaders, so the header sets one; without it the fragment bodies would not compile there.
  const std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
  const GLuint vs = Compile(GL_VERTEX_SHADER, name, head + vertexBody);
  // Compiled even when the vertex stage has failed, so one run logs the errors of both stages.
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, name, head + fragmentBody);
  if (!vs || !fs) {
    // One stage may have succeeded alone, and nothing else holds its name.
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return false;
  }
  id_ = gl.CreateProgram();
  gl.AttachShader(id_, vs);
  gl.AttachShader(id_, fs);
  gl.LinkProgram(id_);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program. Doing this before the link check covers the failing path as well.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    // The log belongs to the program, so it must be read before Destroy deletes it and clears id_.
    gl.GetProgramInfoLog(id_, sizeof log, nullptr, log);
    engine::Log::Error("shader " + std::string(name) + " (link): " + log);
    Destroy();
    return false;
  }
  return true;
}

// Clearing id_ makes a second call do nothing. The entry point is tested too, so an object can be
// destroyed while GL's functions are not loaded; id_ is cleared in that case as well.
void ShaderProgram::Destroy() {
  if (id_ && gl.DeleteProgram) gl.DeleteProgram(id_);
  id_ = 0;
}

namespace shaders {

// ---- meshes: instanced, faceted sun + hemisphere ambient + rim, fog ----

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out float vRim;
flat out int vPattern;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // The cofactor matrix is the inverse transpose scaled by the determinant:
  // right for squashed shapes, and one sign away from right for mirrored ones.
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cof[0]);
  vNormal = cof * aNormal * (det < 0.0 ? -1.0 : 1.0);
  vWorld = world.xyz;
  vLocal = world.xyz - model[3].xyz;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission.rgb;
  vPattern = int(floor(aEmission.a / 8.0 + 1e-4));
  vRim = aEmission.a - float(vPattern) * 8.0;
  gl_Position = uViewProj * world;
}
)";

// The vertex stage unpacks pattern and rim from one emission alpha, pattern * 8 + rim: 17.5 gives
// pattern 2 and rim 1.5, so the rim must stay below 8. Lighting works on squared colour, but
// emission and fog are added after the square root and are therefore display colours. The wrapped
// sun term is 0.3 for a face side-on to the sun and reaches 0 only at a dot product near -0.43.
// The contact shadow skips see-through surfaces. Output is premultiplied by the final alpha, so it
// needs premultiplied blending.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in float vRim;                // the renderer's own extra rim light
flat in int vPattern;        // 0: none, 1 stripes, 2 dots, 3 chevrons, 4 rings, 5 crosses,
                             // 6 panels (the uv counts panels across and rows up)
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;      // linear
uniform vec3 uFillDir;       // towards a soft light over the viewer's shoulder
uniform vec3 uFillColor;     // linear
uniform vec3 uAmbientSky;    // linear, for faces looking up
uniform vec3 uAmbientGround; // linear, for faces looking down
uniform vec3 uRimColor;      // linear
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;           // start, end (metres from the eye)
uniform int uFlags;          // 1: unlit, 2: textured
uniform vec4 uShadowCaster;  // xyz: the caster; w: strength (0: no contact shadow)
uniform vec4 uShadowShape;   // axis x, axis z, half width, half height
uniform float uShadowClear;  // how far in from the caster the shadow begins
uniform sampler2D uBaseMap;
layout(location = 0) out vec4 oColor;

// The caster's soft blob, thrown straight in towards the tower's axis: 1 at
// its heart, 0 outside it and on anything nearer the caster than uShadowClear.
float ContactShadow(vec3 p) {
  if (uShadowCaster.w <= 0.0) return 0.0;
  vec2 in2 = uShadowShape.xy - uShadowCaster.xz;
  float len = length(in2);
  if (len < 1e-3) return 0.0;
  vec2 dir = in2 / len;
  vec2 rel = p.xz - uShadowCaster.xz;
  float along = dot(rel, dir);
  float across = dir.x * rel.y - dir.y * rel.x;
  vec2 q = vec2(across / uShadowShape.z, (p.y - uShadowCaster.y) / uShadowShape.w);
  float blob = 1.0 - smoothstep(0.25, 1.0, length(q));
  return blob * smoothstep(uShadowClear, uShadowClear + 0.8, along);
}

// 1 where the colour-blind pattern marks the surface, soft at its edges.
// Each palette colour has its own shape, so matching works without hue.
float PatternMask(int pattern, vec3 p, vec3 n) {
  if (pattern == 1) {
    float s = (p.x + p.y + p.z) * 1.8;
    float t = abs(fract(s) - 0.5) * 2.0;
    float w = fwidth(s) * 2.0;
    return smoothstep(0.5 - w, 0.5 + w, t);
  }
  vec3 a = abs(n);
  vec2 q = (a.x > a.y && a.x > a.z) ? p.yz : ((a.y > a.z) ? p.xz : p.xy);
  vec2 g = q * 3.0;
  vec2 c = fract(g) - 0.5;
  vec2 fw = fwidth(g);
  float w = length(fw);
  if (pattern == 2) return 1.0 - smoothstep(0.24 - w, 0.24 + w, length(c));
  if (pattern == 3) {
    // Chevrons pointing up: a zig-zag band per row.
    float s = g.y * 0.5 + abs(fract(g.x * 0.5) - 0.5);
    float t = abs(fract(s) - 0.5) * 2.0;
    float ws = fwidth(s) * 2.0;
    return smoothstep(0.5 - ws, 0.5 + ws, t);
  }
  if (pattern == 4) return 1.0 - smoothstep(0.07 - w, 0.07 + w, abs(length(c) - 0.3));
  if (pattern == 5) {
    float arm = min(abs(c.x), abs(c.y));
    float reach = max(abs(c.x), abs(c.y));
    return (1.0 - smoothstep(0.07 - w, 0.07 + w, arm)) * (1.0 - smoothstep(0.32 - w, 0.32 + w, reach));
  }
  return 0.0;
}

// Panel seams: soft grooves along whole numbers of the uv, every other row
// shifted half a panel like courses of brick. Filtered by the pixel's
// footprint, so far off they fade to a faint tone instead of shimmering.
// Returns the groove's darkness (0 to 1) and, in tone, a slight lift or
// dip of the panel's own shade so neighbours read apart.
float PanelSeams(vec2 uv, out float tone) {
  float row = floor(uv.y);
  float across = uv.x + 0.5 * mod(row, 2.0);
  float column = floor(across);
  tone = fract(column * 0.7548777 + row * 0.5698403);  // neighbours apart, no trig
  vec2 d = abs(fract(vec2(across, uv.y) + 0.5) - 0.5);
  vec2 w = max(fwidth(uv), vec2(1e-5));
  const vec2 halfWidth = vec2(0.02, 0.016);
  vec2 m = clamp((halfWidth - d) / w + 0.5, 0.0, 1.0) * min(vec2(1.0), 2.0 * halfWidth / w);
  return max(m.x, m.y);
}

void main() {
  vec4 base = vColor;
  if ((uFlags & 2) != 0) base *= texture(uBaseMap, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = base.rgb;
  if (vPattern == 6) {
    float tone;
    float seam = PanelSeams(vUv, tone);
    albedo *= (0.97 + 0.05 * tone) * (1.0 - 0.3 * seam);
  } else if (vPattern != 0) {
    float lum = dot(albedo, vec3(0.299, 0.587, 0.114));
    vec3 mark = lum < 0.3 ? mix(albedo, vec3(1.0), 0.55) : albedo * 0.5;
    albedo = mix(albedo, mark, PatternMask(vPattern, vLocal, n));
  }
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float facing = max(dot(n, v), 0.0);
  // See-through shells (shield, halo) thicken towards their outline, like a bubble.
  if (base.a < 0.999) base.a = clamp(base.a + pow(1.0 - facing, 2.5) * 0.55, 0.0, 1.0);
  vec3 color;
  if ((uFlags & 1) != 0) {
    color = albedo + vEmission;
  } else {
    vec3 lin = albedo * albedo;
    // Wrapped diffuse: the terminator is soft, so facets read without harsh black sides.
    float ndl = clamp(dot(n, uSunDir) * 0.7 + 0.3, 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - facing, 3.0);
    float fill = max(dot(n, uFillDir), 0.0);
    // Soft sheen from the sun: bevels and round sides catch a highlight
    // (a sixteenth power by squaring, cheaper than pow on a software rasteriser).
    float sheen = max(dot(n, normalize(uSunDir + v)), 0.0);
    sheen *= sheen;
    sheen *= sheen;
    sheen *= sheen;
    sheen *= sheen * 0.22;
    // Faces turning away from the eye fall darker, so an obstacle's sides and,
    // most of all, the tower's curve read as form, not as flat cut-outs.
    float form = mix(vPattern == 6 ? 0.35 : 0.7, 1.0, facing);
    vec3 lit = (lin * (ambient + uSunColor * ndl + uFillColor * fill) + uSunColor * sheen) * form +
               uRimColor * rim;
    // An own rim (the player's plane): a broader, brighter edge, so the plane
    // stands off the pale tower from any side of the orbit.
    lit += uRimColor * vRim * (pow(1.0 - facing, 2.0) * 2.5 + 0.15);
    if (base.a >= 0.999) lit *= 1.0 - uShadowCaster.w * ContactShadow(vWorld);
    color = sqrt(lit) + vEmission;
  }
  color = mix(color, uFogColor, smoothstep(uFog.x, uFog.y, dist));
  oColor = vec4(color * base.a, base.a);
}
)";

// ---- the sky: one screen-filling triangle ----

const char* const kSkyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  // On the far plane: drawn after the opaque meshes, it shades only what they left.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Fills the background with an image or a gradient. uCover scales about the screen's centre: at
// 0.5 the middle half of the texture, 0.25 to 0.75, fills that axis. In the gradient the easing is
// applied twice, so half way up t is already 1 - 0.5 * 0.5 = 0.75 and the top colour dominates.
// uTint affects the image alone. The noise shifts a channel by at most half an 8-bit step, enough
// to break up bands without showing as grain, and alpha is always 1.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec4 uTint;
uniform int uTextured;
uniform vec2 uCover;   // screen uv to texture uv scale (keeps the image's aspect)
uniform sampler2D uSkyMap;
layout(location = 0) out vec4 oColor;
void main() {
  vec3 c;
  if (uTextured == 1) {
    vec2 uv = (vUv - 0.5) * uCover + 0.5;
    c = texture(uSkyMap, uv).rgb * uTint.rgb;
  } else {
    // Most of the change near the bottom, a calm top: reads as depth.
    float t = smoothstep(0.0, 1.0, vUv.y);
    t = 1.0 - (1.0 - t) * (1.0 - t);
    c = mix(uHorizon, uTop, t);
  }
  // A little noise hides the banding of a slow 8-bit gradient.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  oColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// ---- ribbons and bolts: premultiplied colour, soft across their width ----

const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The v coordinate runs across the ribbon: 0.5 is its middle, 0 and 1 are its edges. The colour is
// full until 0.55 of the way out and then eases to nothing; at v = 0.9, across is 0.8 and about
// 0.42 of it is left. All four channels are scaled together because vColor is already
// premultiplied; scaling alpha alone would leave the edges glowing. u has no effect here.
const char* const kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
  float across = abs(vUv.y * 2.0 - 1.0);
  float soft = 1.0 - smoothstep(0.55, 1.0, across);
  oColor = vColor * soft;
}
)";

// ---- UI: rounded rects, fills, sprites, images and SDF text in one shader ----

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // position from the rect's centre, half size
layout(location = 4) in vec4 aParams;  // corner radius, kind, fill amount, fill mode
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// Kind 1 is text and returns early, so shape and fill amount do not touch it. Kind 2 multiplies in
// the texture, 3 to 5 keep just an outline, and other values draw a plain rounded rect. The
// outline lies inside the edge: with a smaller half size of 50, kind 3 gets a band 8 units wide,
// and a tiny sprite still keeps 1.5 pixels or so. The radius is capped at the smaller half size,
// so a huge one gives a pill. Fill modes 1 and 2 measure from the negative side: amount 0.5 cuts
// at the centre. Output is premultiplied.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec4 c = vColor;
  int kind = int(vParams.y + 0.5);
  if (kind == 1) {
    // Text from a signed distance field: crisp at any size, with a faint
    // contrasting halo so a label reads over sky and tower alike.
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float halo = smoothstep(0.36 - w, 0.36 + w, d) * 0.3;
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 haloColor = lum > 0.5 ? vec3(0.04, 0.06, 0.14) : vec3(1.0);
    float a = c.a * max(fill, halo);
    vec3 rgb = mix(haloColor, c.rgb, fill / max(max(fill, halo), 1e-4));
    oColor = vec4(rgb * a, a);
    return;
  }
  if (kind == 2) c *= texture(uTexture, vUv);
  vec2 p = vShape.xy;
  vec2 halfSize = vShape.zw;
  float aa = max(length(fwidth(p)) * 0.7071, 1e-4);
  float r = min(vParams.x, min(halfSize.x, halfSize.y));
  float sd = RoundedBox(p, halfSize, r);
  if (kind >= 3 && kind <= 5) {
    // Ring and frame sprites: a band along the outline (a selected frame's is bolder).
    float share = kind == 3 ? 0.16 : (kind == 4 ? 0.1 : 0.2);
    float band = max(min(halfSize.x, halfSize.y) * share, aa * 1.5);
    sd = abs(sd + band * 0.5) - band * 0.5;
  }
  float cover = clamp(0.5 - sd / aa, 0.0, 1.0);
  int mode = int(vParams.w + 0.5);
  float amount = vParams.z;
  if (mode == 1) cover *= clamp((amount * 2.0 * halfSize.x - (p.x + halfSize.x)) / aa + 0.5, 0.0, 1.0);
  if (mode == 2) cover *= clamp((amount * 2.0 * halfSize.y - (p.y + halfSize.y)) / aa + 0.5, 0.0, 1.0);
  if (mode == 3 && amount < 1.0) {
    // Clockwise from the top, like a countdown ring.
    float turn = atan(p.x, p.y) / 6.2831853;
    if (turn < 0.0) turn += 1.0;
    cover *= step(turn, amount);
  }
  oColor = vec4(c.rgb * c.a, c.a) * cover;
}
)";

}  // namespace shaders

}  // namespace render
