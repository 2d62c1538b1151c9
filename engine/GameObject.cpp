#include "engine/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint32_t id)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

uint64_t GameObject::fateStamp_ = 0;

uint64_t GameObject::NextStamp() {
  static uint64_t next = 0;
  return ++next;
}

void GameObject::TreeChanged() {
  const uint64_t stamp = NextStamp();
  for (GameObject* o = this; o; o = o->parent_) o->treeStamp_ = stamp;
}

void GameObject::ChainChanged() {
  chainStamp_ = NextStamp();
  for (GameObject* c : children_) c->ChainChanged();
}

void GameObject::FateChanged() {
  fateStamp_ = NextStamp();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  TreeChanged();
  world_->Register(ref);
  ref.Attached();
  world_->LivenessChanged(ref);
  if (live_ && !world_->Building()) world_->ComponentBecameLive(ref);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshLiveness();
}

// Propagates liveness down the tree and delivers the enable/disable calls.
// Hooks may change the hierarchy, so children are walked by index.
void GameObject::RefreshLiveness() {
  const bool newLive = activeSelf_ && (parent_ ? parent_->live_ : true);
  if (newLive == live_) return;
  live_ = newLive;
  // The live lists first: no game code runs there, so they agree with the
  // flags before any hook below can look.
  for (size_t i = 0; i < components_.size(); ++i) world_->LivenessChanged(*components_[i]);
  if (!world_->Building()) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (live_)
        world_->ComponentBecameLive(c);
      else
        world_->ComponentLostLiveness(c);
      if (live_ != newLive) return;  // a hook flipped us back; that call did the rest
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshLiveness();
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  assert(parent != this && !(parent && parent->IsDescendantOf(this)) && "a parent cycle");
  const Vec3 wp = Position();
  const Quat wr = Rotation();
  const Vec3 ws = LossyScale();
  auto& oldList = parent_ ? parent_->children_ : world_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  TreeChanged();
  parent_ = parent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  TreeChanged();
  ChainChanged();
  if (keepWorld) {
    SetPositionAndRotation(wp, wr);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  offsetDirty_ = true;
  MarkDirty(true);
  RefreshLiveness();
}

void GameObject::MarkDirty(bool turned) {
  // A dirty node's subtree is dirty already, and a turned one's is turned.
  if (dirty_ && (turnDirty_ || !turned)) return;
  dirty_ = true;
  if (turned) turnDirty_ = true;
  for (GameObject* c : children_) c->MarkDirty(turned);
}

// The same arithmetic as a full recompute, in the same order, so cached and
// fresh values agree to the bit; only the products that cannot have changed
// are kept.
void GameObject::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->UpdateWorld();
    if (turnDirty_) {
      worldRotation_ = parent_->worldRotation_ * localRotation_;
      worldScale_ = parent_->worldScale_ * localScale_;
    }
    if (turnDirty_ || offsetDirty_) offset_ = parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    worldPosition_ = parent_->worldPosition_ + offset_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  if (turnDirty_) axesDirty_ = true;
  matrixDirty_ = true;
  dirty_ = false;
  turnDirty_ = false;
  offsetDirty_ = false;
}

void GameObject::UpdateMatrix() const {
  // T * R * S written out: the columns of R scaled, then the translation.
  if (axesDirty_) {
    const glm::mat3 r = glm::mat3_cast(worldRotation_);
    localToWorld_[0] = Vec4(r[0] * worldScale_.x, 0);
    localToWorld_[1] = Vec4(r[1] * worldScale_.y, 0);
    localToWorld_[2] = Vec4(r[2] * worldScale_.z, 0);
    axesDirty_ = false;
  }
  localToWorld_[3] = Vec4(worldPosition_, 1);
  matrixDirty_ = false;
}

// Writing the value a transform already holds changes nothing, so its subtree
// keeps its cached world values: animators and behaviours that write the same
// pose every frame cost no recomputation below them.
void GameObject::SetLocalPosition(Vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  offsetDirty_ = true;
  MarkDirty(false);
}
void GameObject::SetLocalRotation(Quat q) {
  q = glm::normalize(q);
  if (q == localRotation_) return;
  localRotation_ = q;
  MarkDirty(true);
}
void GameObject::SetLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty(true);
}

void GameObject::SetPosition(Vec3 p) {
  if (parent_) {
    parent_->UpdateWorld();
    const Vec3 s = parent_->worldScale_;
    const Vec3 local = glm::inverse(parent_->worldRotation_) * (p - parent_->worldPosition_);
    SetLocalPosition(Vec3(s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
                          s.z != 0 ? local.z / s.z : local.z));
  } else {
    SetLocalPosition(p);
  }
}

void GameObject::SetRotation(Quat q) {
  if (parent_) {
    parent_->UpdateWorld();
    SetLocalRotation(glm::inverse(parent_->worldRotation_) * q);
  } else {
    SetLocalRotation(q);
  }
}

void GameObject::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

}  // namespace engine
