#pragma once
// What the world looks like, as data: materials, renderers, the camera, trails,
// particles, the sky. render/ draws it; engine/ only tests visibility.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

class World;
using Color = Vec4;

// Two colours are equal when the squared distance of their rgba vectors is below 1e-10.
bool ColorsEqual(const Color& a, const Color& b);

// An RGBA8 image made in code (plane textures, skies, sprites). MakeTexture
// gives each one a fresh id; a pixel buffer that does not hold exactly
// width * height * 4 bytes (or a negative size) is logged and yields null.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  // width * height * 4; of a painted texture, empty until Pixels paints it.
  mutable std::vector<uint8_t> rgba;
  uint32_t id = 0;
  // Paints the pixels of a texture made by MakePaintedTexture, at its first Pixels.
  mutable std::function<std::vector<uint8_t>()> paint;

  // The pixels, painted now if they were left for later; on the thread that
  // draws. A painter that gives the wrong size is logged and leaves none.
  const std::vector<uint8_t>& Pixels() const;
};
using TextureRef = std::shared_ptr<const Texture>;
TextureRef MakeTexture(std::string name, int width, int height, std::vector<uint8_t> rgba);
// A texture whose pixels are painted only when something first needs them
// (the renderer, to upload it): images nobody may see cost nothing at start.
TextureRef MakePaintedTexture(std::string name, int width, int height,
                              std::function<std::vector<uint8_t>()> paint);

// Copying a material never allocates as long as its name fits the small-string buffer.
struct Material {
  std::string name;
  Color baseColor{1};  // "_BaseColor"
  TextureRef baseMap;  // "_BaseMap"
  Color emission{0};
  bool transparent = false;
  bool unlit = false;
  int pattern = 0;  // per-material pattern id (0: none; see PaletteLook for the numbers)

  // Only "_BaseColor" and "_BaseMap" exist; other names read as transparent
  // black / no texture and writes to them are ignored.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& c);
  TextureRef GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, TextureRef t);
};
using MaterialRef = std::shared_ptr<Material>;

class Renderer final : public Component {
  SKY_COMPONENT(Renderer)
 public:
  Renderer() : Component(false) {}
  MeshRef mesh;
  MaterialRef sharedMaterial;
  bool transparentQueue = false;  // drawn after opaque objects
  // Extra light on the silhouette, in the sky's colour (0: only the scene's
  // faint rim): the player's plane wears it so it stands off the tower.
  float rimLight = 0;
  // Throws the soft contact shadow on what lies between it and the tower's
  // axis (RenderSettings::contactShadow); the first live one counts.
  bool castsContactShadow = false;

  // The renderer's own material, copied from the shared one on first use.
  Material& GetMaterial();
  // Gives the renderer its own copy of m.
  void SetMaterial(const Material& m);
  // What is drawn: the own copy if there is one, else the shared material.
  const Material* EffectiveMaterial() const;
  bool HasOwnMaterial() const { return own_.has_value(); }
  // Seen by the main camera at the last visibility pass.
  bool IsVisible() const { return seen_; }
  // World-space bounds from the mesh bounds and the object's transform (the
  // box around the 8 transformed corners); without a mesh, a point at the
  // object's position.
  Bounds WorldBounds() const;
  void Reflect(Reflector& r) override;

 private:
  friend void UpdateVisibility(World& world);
  void Attached() override;
  void Detached() override;
  void LivenessChanged() override;
  bool seen_ = false;  // before the material copy: the visibility pass reads it every frame
  std::optional<Material> own_;
};

// The first camera attached becomes the world's main camera; destroying the
// main camera hands the role to the next registered one, if any.
//
// Conventions: the world is left-handed like the rest of the engine (+x right,
// +y up, +z forward). The camera looks along its object's Forward() (+z) with
// its Up() up, so an object's Right() is on the right of the screen. View() is
// glm::lookAtLH and Projection() glm::perspectiveLH_NO (OpenGL clip depth
// -1..1). Under these, a triangle wound counter-clockwise seen from outside
// (normal cross(b - a, c - a)) appears clockwise on screen: the renderer culls
// with glFrontFace(GL_CW), see kOutwardFacesClockwise.
class Camera final : public Component {
  SKY_COMPONENT(Camera)
 public:
  static constexpr bool kOutwardFacesClockwise = true;
  Camera() : Component(false) {}
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 400;
  float aspect = 9.0f / 16.0f;  // width / height; the platform keeps it current
  Color clearColor{0.6f, 0.8f, 1, 1};

  // Shakes the view for duration seconds with the given magnitude (world units).
  // A new shake replaces the one running. The offset is a deterministic
  // pseudo-random jitter (the camera's own sequence, not the game's random
  // draws) whose size falls linearly to zero over the duration.
  void Shake(float magnitude, float duration);
  // The current shake offset, advanced once a frame by UpdateVisibility for
  // the main camera with unscaled time, so a shake also ends while paused.
  Vec3 ShakeOffset() const { return shakeOffset_; }
  float ShakeRemaining() const { return shakeRemaining_; }
  // From the object's world position plus the shake offset, and its rotation:
  // what is drawn.
  Mat4 View() const;
  // The same without the shake: what the game counts as seen. A shake is a
  // look; it must not decide which chunk is refilled or which plane is out.
  Mat4 SteadyView() const;
  // Perspective; out-of-range settings are clamped to something drawable
  // (fov 0.01..179 degrees, aspect and near at least 1e-4, far beyond near).
  Mat4 Projection() const;
  // True when a world-space box touches the steady view's frustum
  // (conservative: a box near a frustum corner may count as seen).
  bool SeesBounds(const Bounds& worldBounds) const;
  void AdvanceShake(float dt);

 private:
  void Attached() override;
  void Detached() override;
  float shakeMagnitude_ = 0;
  float shakeRemaining_ = 0;
  float shakeDuration_ = 0;
  Vec3 shakeOffset_{0};
  uint32_t shakeState_ = 0x2545F491u;
};

// A ribbon behind a moving object: a fixed ring of recent positions. Each
// frame after OnLateFrame, a live trail that is emitting records its object's
// world position when it moved more than minVertexDistance from the newest
// point (the ring overwrites its oldest point when full); points older than
// lifetime (scaled seconds) are dropped whether emitting or not.
class TrailRenderer final : public Component {
  SKY_COMPONENT(TrailRenderer)
 public:
  static constexpr int kMaxPoints = 48;
  TrailRenderer() : Component(false) {}
  bool emitting = true;
  float lifetime = 0.5f;  // seconds a point lives
  float width = 0.3f;
  float minVertexDistance = 0.1f;
  Color color{1, 1, 1, 0.6f};
  // A wider ribbon drawn under the first in this colour (alpha 0: none): a
  // white trail with a dark edge reads over a pale tower and a blue sky alike.
  Color edgeColor{0, 0, 0, 0};
  float edgeWidth = 2.0f;  // times width
  void Reflect(Reflector& r) override;

  void Clear() { count_ = 0; }
  int PointCount() const { return count_; }
  // i = 0 is the oldest point.
  Vec3 Point(int i) const {
    return points_[(head_ + kMaxPoints - count_ + i) % kMaxPoints].position;
  }
  float PointAge(int i, double now) const;
  void Update(double now);

 private:
  void Attached() override;
  void Detached() override;
  void LivenessChanged() override;
  struct P {
    Vec3 position;
    double time;
  };
  P points_[kMaxPoints] = {};
  int head_ = 0;
  int count_ = 0;
};

// A burst of particles whose motion follows from its start time and seed, so
// that nothing is simulated per frame; the renderer derives each particle.
class ParticleSystem final : public Component {
  SKY_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() : Component(false) {}
  int count = 16;
  float lifetime = 0.8f;
  float speed = 6;
  float size = 0.25f;
  float gravity = 4;
  Color color{1};
  bool playOnEnable = true;
  bool loop = false;

  // Starts a burst now (world time) with a fresh seed: the object's id mixed
  // with a count of this system's plays, so a world replays the same bursts.
  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying(double now) const { return playing_ && (loop || now - startTime_ < lifetime); }
  double StartTime() const { return startTime_; }
  uint32_t Seed() const { return seed_; }

 private:
  void Attached() override;
  void Detached() override;
  void OnEnable() override;
  bool playing_ = false;
  double startTime_ = 0;
  uint32_t seed_ = 1;
  uint32_t plays_ = 0;
};

// A jagged bolt from its own object to `end`, shown for a moment when triggered.
class LightningBolt final : public Component {
  SKY_COMPONENT(LightningBolt)
 public:
  LightningBolt() : Component(false) {}
  GameObject* end = nullptr;
  float duration = 0.25f;
  Color color{0.8f, 0.9f, 1, 1};
  void Trigger();
  bool Showing(double now) const { return now - triggeredAt_ < duration; }
  double TriggeredAt() const { return triggeredAt_; }

 private:
  void Attached() override;
  void Detached() override;
  double triggeredAt_ = -1e9;
};

// How palette colours are told apart on screen. The game compares colours as
// they are (a hit is judged on "_BaseColor"); this only changes what is drawn:
// whatever wears palette colour i is shown in shown[i] and, with patterns on,
// marked with pattern i mod 5 + 1, so obstacles, gates, pads, the plane and bursts
// all follow without each of them knowing.
struct PaletteLook {
  static constexpr int kMax = 8;
  static constexpr int kPatterns = 5;  // stripes, dots, chevrons, rings, crosses
  Color colors[kMax]{};  // the palette as the game compares it
  Color shown[kMax]{};   // drawn instead; equal to colors when no other set is on
  int count = 0;
  bool patterns = false;
};

struct DrawnLook {
  Color color;
  int pattern = 0;
};

// What a surface of this colour and material pattern is drawn as. A colour
// matches a palette entry on its rgb alone (bursts fade their alpha) and keeps
// its alpha. A material's own pattern wins over the palette's.
DrawnLook ResolvePaletteLook(const PaletteLook& look, const Color& color, int materialPattern);

// Scene-wide look: the sky material (a vertical gradient from its base colour
// to `horizon`, or its base texture), light, fog, and how palette colours
// are drawn.
struct RenderSettings {
  Material skybox{"Sky", {0.55f, 0.75f, 0.95f, 1}};
  Color skyHorizon{0.95f, 0.9f, 0.85f, 1};
  Vec3 sunDirection = glm::normalize(Vec3(-0.4f, -1, -0.3f));
  Color sunColor{1, 0.97f, 0.92f, 1};
  Color ambient{0.45f, 0.5f, 0.6f, 1};
  float fogStart = 60;
  float fogEnd = 220;
  // A soft dark blob where a line from the caster straight in to the tower's
  // axis (vertical, through `axis`) meets a surface: the plane's height
  // against the tower and its obstacles reads at a glance. Look only.
  struct ContactShadow {
    Vec3 axis{0};
    float width = 1.5f;    // half size of the blob along the travel
    float height = 0.8f;   // half size up and down
    float strength = 0.45f;  // darkening at its heart (0: none)
    float clear = 1.9f;    // surfaces nearer the caster than this stay lit (its own wings)
  } contactShadow;
  PaletteLook palette;
};

// Advances the main camera's shake, then tests every renderer against the main
// camera's steady view (the shake left out) and sends OnUnseen to the live components of the renderer's object
// where a renderer that was seen is seen no longer (also when it was disabled,
// lost its mesh or its object was switched off). A renderer that was never
// seen sends nothing. Without a main camera nothing changes; a main camera
// that is not live sees nothing.
void UpdateVisibility(World& world);
// Records a point on every live trail (see TrailRenderer).
void UpdateTrails(World& world);

}  // namespace engine
