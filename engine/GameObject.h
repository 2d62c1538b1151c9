#pragma once
// A scene object: name, tag, active flag, parent and children, a transform and
// its components. An object is live when it and all its ancestors are active.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class World;

class GameObject {
 public:
  GameObject(World& world, std::string name, uint32_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& GetWorld() const { return *world_; }
  uint32_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool IsLive() const { return live_; }
  void SetActive(bool active);

  GameObject* Parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless keepWorld is false.
  void SetParent(GameObject* parent, bool keepWorld = true);
  const std::vector<GameObject*>& Children() const { return children_; }
  bool IsDescendantOf(const GameObject* ancestor) const;
  bool PendingDestroy() const { return pendingDestroy_; }
  // The rigid body on this object itself, if any (kept by Rigidbody).
  class Rigidbody* Body() const { return body_; }
  // Changes whenever an object or component is added to or taken from this
  // object's subtree, or the subtree is moved: what a walk over the subtree
  // found stays true while the stamp holds. Never the same value twice.
  uint64_t TreeStamp() const { return treeStamp_; }
  // Changes whenever this object or an ancestor gets another parent.
  uint64_t ChainStamp() const { return chainStamp_; }
  // Changes whenever any object is marked for destruction or an object gains
  // or loses its body: with ChainStamp, what a walk up the ancestors for the
  // nearest body and for one on its way out found stays true while both hold.
  static uint64_t FateStamp() { return fateStamp_; }

  // Transform: local values are stored, world values are derived and cached.
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 Position() const {
    if (dirty_) UpdateWorld();
    return worldPosition_;
  }
  Quat Rotation() const {
    if (dirty_) UpdateWorld();
    return worldRotation_;
  }
  Vec3 LossyScale() const {
    if (dirty_) UpdateWorld();
    return worldScale_;
  }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  const Mat4& LocalToWorld() const {
    if (dirty_) UpdateWorld();
    if (matrixDirty_) UpdateMatrix();
    return localToWorld_;
  }
  Vec3 TransformPoint(Vec3 local) const {
    if (dirty_) UpdateWorld();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
  }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Rigidbody;
  void Attach(std::unique_ptr<Component> c);
  // turned: the world rotation or scale changes too, so every descendant's
  // offset from its parent must be rotated again; a move only shifts them.
  void MarkDirty(bool turned);
  void UpdateWorld() const;
  void UpdateMatrix() const;
  void RefreshLiveness();
  // Gives this object and its ancestors a fresh TreeStamp.
  void TreeChanged();
  // Gives this object and its whole subtree a fresh ChainStamp.
  void ChainChanged();
  static void FateChanged();
  static uint64_t NextStamp();

  // The fields every frame reads come first, so that the walks over hundreds
  // of objects touch one or two cache lines of each.
  World* world_;
  uint32_t id_;
  bool activeSelf_ = true;
  bool live_ = false;
  bool pendingDestroy_ = false;
  mutable bool dirty_ = true;
  mutable bool matrixDirty_ = true;  // the matrix is built only when asked for
  // The world rotation and scale (and so the offset below) are stale: an
  // ancestor or this object turned or was scaled. Only dirty_ means a move.
  mutable bool turnDirty_ = true;
  mutable bool offsetDirty_ = true;  // localPosition_ changed
  mutable bool axesDirty_ = true;    // the matrix's rotation columns are stale
  GameObject* parent_ = nullptr;
  class Rigidbody* body_ = nullptr;
  mutable Vec3 worldPosition_{0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  // The parent's world rotation and scale applied to localPosition_, kept so
  // that a parent that only moves shifts this object by an addition.
  mutable Vec3 offset_{0};
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint64_t treeStamp_ = 0;
  uint64_t chainStamp_ = 0;
  static uint64_t fateStamp_;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_ = "Untagged";
  mutable Mat4 localToWorld_{1};
};

inline bool Component::IsLive() const { return enabled_ && !destroyed_ && gameObject_->IsLive(); }

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
