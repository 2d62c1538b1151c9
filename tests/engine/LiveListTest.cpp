// The lists of what is live: a frame walks them instead of every registered
// component, so they must follow activation, enabling and destruction exactly,
// and a walk must visit what a walk over every component would.
#include "engine/LiveList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Item {
  uint32_t order;
  uint32_t Order() const { return order; }
};

// Walks the list, calling during(index visited, list) at each entry, and
// returns the orders visited.
std::vector<uint32_t> Walk(LiveList<Item>& list, const std::function<void(uint32_t)>& during) {
  std::vector<uint32_t> seen;
  list.Rewind();
  while (Item* i = list.Next()) {
    seen.push_back(i->order);
    if (during) during(i->order);
  }
  return seen;
}

TEST(LiveList, KeepsAttachOrderWhateverTheOrderOfInsertion) {
  Item a{1}, b{2}, c{3};
  LiveList<Item> list;
  EXPECT_TRUE(list.Insert(&c));
  EXPECT_TRUE(list.Insert(&a));
  EXPECT_TRUE(list.Insert(&b));
  EXPECT_FALSE(list.Insert(&b));
  EXPECT_EQ(Walk(list, nullptr), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_TRUE(list.Remove(&b));
  EXPECT_FALSE(list.Remove(&b));
  EXPECT_FALSE(list.Contains(&b));
  EXPECT_EQ(Walk(list, nullptr), (std::vector<uint32_t>{1, 3}));
}

// What a walk by index over every component visits when handlers change
// liveness: entries switched on ahead of the walk are visited, entries behind
// it wait for the next walk, and the entry under the walk may leave.
TEST(LiveList, AWalkVisitsWhatIsListedWhenItsTurnComes) {
  struct Case {
    const char* what;
    uint32_t at;  // the entry whose visit changes the list
    std::function<void(LiveList<Item>&, std::vector<Item>&)> change;
    std::vector<uint32_t> visited;
  };
  const std::vector<Case> cases = {
      {"one ahead switched on", 2, [](auto& l, auto& it) { l.Insert(&it[4]); }, {2, 4, 5, 6}},
      {"one behind switched on", 4, [](auto& l, auto& it) { l.Insert(&it[1]); }, {2, 4, 6}},
      {"the current one leaves", 4, [](auto& l, auto& it) { l.Remove(&it[3]); }, {2, 4, 6}},
      {"one behind leaves", 4, [](auto& l, auto& it) { l.Remove(&it[1]); }, {2, 4, 6}},
      {"one ahead leaves", 2, [](auto& l, auto& it) { l.Remove(&it[5]); }, {2, 4}},
      {"the current leaves, one ahead comes", 4,
       [](auto& l, auto& it) {
         l.Remove(&it[3]);
         l.Insert(&it[4]);
       },
       {2, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<Item> items;
    for (uint32_t i = 1; i <= 6; ++i) items.push_back({i});
    LiveList<Item> list;
    for (uint32_t i : {2u, 4u, 6u}) list.Insert(&items[i - 1]);
    const auto visited = Walk(list, [&](uint32_t order) {
      if (order == c.at) c.change(list, items);
    });
    EXPECT_EQ(visited, c.visited) << c.what;
  }
}

class Ears final : public Component {
  SKY_COMPONENT(Ears)
 public:
  int unseen = 0;
  std::function<void()> react;
  void OnUnseen() override {
    ++unseen;
    if (react) react();
  }
};

MeshRef UnitCube() {
  auto m = std::make_shared<Mesh>();
  m->positions = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
  m->indices = {0, 1, 2};
  m->Finish();
  return m;
}

class LiveListsTest : public ::testing::Test {
 protected:
  LiveListsTest() {
    w.CreateObject("Camera").AddComponent<Camera>().aspect = 1;
    pool = &w.CreateObject("Pool");
  }
  // A pooled copy in front of the camera: a renderer, a trigger box and an
  // animator on a child of the (switched off) pool.
  GameObject& Copy(const char* name) {
    GameObject& o = w.CreateObject(name, pool);
    o.SetPosition({0, 0, 10});
    o.AddComponent<Renderer>().mesh = cube;
    o.AddComponent<BoxCollider>().isTrigger = true;
    o.AddComponent<Animator>();
    return o;
  }
  bool Listed(GameObject& o) {
    return w.liveRenderers.Contains(o.GetComponent<Renderer>()) &&
           w.liveColliders.Contains(o.GetComponent<Collider>()) &&
           w.liveAnimators.Contains(o.GetComponent<Animator>());
  }
  bool Unlisted(GameObject& o) {
    return !w.liveRenderers.Contains(o.GetComponent<Renderer>()) &&
           !w.liveColliders.Contains(o.GetComponent<Collider>()) &&
           !w.liveAnimators.Contains(o.GetComponent<Animator>());
  }
  void Frame() { w.Tick(1.0f / 60); }
  World w;
  GameObject* pool = nullptr;
  MeshRef cube = UnitCube();
};

TEST_F(LiveListsTest, PooledCopiesAreListedOnlyWhileTheyAndTheirAncestorsAreActive) {
  GameObject& a = Copy("A");
  GameObject& b = Copy("B");
  pool->SetActive(false);
  EXPECT_TRUE(Unlisted(a));
  EXPECT_TRUE(Unlisted(b));
  b.SetActive(false);
  pool->SetActive(true);  // the ancestor on: A is live, B is still off itself
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Unlisted(b));
  b.SetActive(true);
  EXPECT_TRUE(Listed(b));
  // Only the live ones are on the lists: the camera has no renderer.
  EXPECT_EQ(w.liveColliders.size(), 2u);
  a.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(w.liveColliders.Contains(a.GetComponent<Collider>()));
  a.GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(w.liveColliders.Contains(a.GetComponent<Collider>()));
  // Moving under a switched-off parent takes it off.
  GameObject& off = w.CreateObject("Off");
  off.SetActive(false);
  a.SetParent(&off);
  EXPECT_TRUE(Unlisted(a));
}

TEST_F(LiveListsTest, ARendererSwitchedOffWhileSeenStaysListedUntilItsOnUnseen) {
  GameObject& a = Copy("A");
  Ears& ears = a.AddComponent<Ears>();
  Frame();
  ASSERT_TRUE(a.GetComponent<Renderer>()->IsVisible());
  pool->SetActive(false);
  // Owed its OnUnseen: still listed for the pass, off the other lists at once.
  EXPECT_TRUE(w.liveRenderers.Contains(a.GetComponent<Renderer>()));
  EXPECT_FALSE(w.liveColliders.Contains(a.GetComponent<Collider>()));
  pool->SetActive(true);
  pool->SetActive(false);
  Frame();
  EXPECT_EQ(ears.unseen, 0) << "components of a switched-off object hear nothing";
  EXPECT_FALSE(a.GetComponent<Renderer>()->IsVisible());
  EXPECT_TRUE(Unlisted(a));
  // Back on and seen again; switched off and on between two passes, it
  // stays seen and owes nothing.
  pool->SetActive(true);
  Frame();
  EXPECT_TRUE(a.GetComponent<Renderer>()->IsVisible());
  a.SetActive(false);
  a.SetActive(true);
  Frame();
  EXPECT_TRUE(a.GetComponent<Renderer>()->IsVisible());
  EXPECT_EQ(ears.unseen, 0);
  EXPECT_TRUE(Listed(a));
}

TEST_F(LiveListsTest, DestroyedComponentsLeaveTheLists) {
  GameObject& a = Copy("A");
  Frame();
  Renderer* r = a.GetComponent<Renderer>();
  ASSERT_TRUE(r->IsVisible());
  const size_t renderers = w.liveRenderers.size();
  w.Destroy(a);
  EXPECT_EQ(w.liveRenderers.size(), renderers - 1);
  EXPECT_TRUE(w.liveColliders.empty());
  EXPECT_TRUE(w.liveAnimators.empty());
  Frame();  // the pass must not touch the destroyed renderer
  EXPECT_EQ(w.liveRenderers.size(), renderers - 1);
}

// A handler of the pass switches on a pooled copy listed after the renderer
// being visited, and one before it: as in a walk over every renderer, the one
// after is seen in the same pass, the one before at the next.
TEST_F(LiveListsTest, CopiesSwitchedOnByAnOnUnseenAreSeenInTheSamePassWhenTheyComeLater) {
  GameObject& before = Copy("Before");
  GameObject& leaving = Copy("Leaving");
  GameObject& after = Copy("After");
  before.SetActive(false);
  after.SetActive(false);
  Ears& ears = leaving.AddComponent<Ears>();
  ears.react = [&] {
    before.SetActive(true);
    after.SetActive(true);
  };
  Frame();
  leaving.SetPosition({0, 0, -10});  // behind the camera
  Frame();
  EXPECT_EQ(ears.unseen, 1);
  EXPECT_TRUE(after.GetComponent<Renderer>()->IsVisible());
  EXPECT_FALSE(before.GetComponent<Renderer>()->IsVisible());
  Frame();
  EXPECT_TRUE(before.GetComponent<Renderer>()->IsVisible());
}

// The frame calls follow the list too: a behaviour on a pooled copy gets
// OnFrame only while it is live, in creation order among the others.
class Counter final : public Component {
  SKY_COMPONENT(Counter)
 public:
  std::vector<int>* log = nullptr;
  int id = 0;
  void OnFrame() override { log->push_back(id); }
};

TEST_F(LiveListsTest, BehavioursOnPooledCopiesGetFrameCallsOnlyWhileLiveInCreationOrder) {
  std::vector<int> log;
  std::vector<GameObject*> copies;
  for (int i = 0; i < 4; ++i) {
    GameObject& o = w.CreateObject("Copy", pool);
    auto& c = o.AddComponent<Counter>();
    c.log = &log;
    c.id = i;
    copies.push_back(&o);
  }
  copies[3]->SetActive(false);
  copies[1]->SetActive(false);
  Frame();
  EXPECT_EQ(log, (std::vector<int>{0, 2}));
  log.clear();
  copies[3]->SetActive(true);
  copies[1]->SetActive(true);
  pool->SetActive(false);
  Frame();
  EXPECT_TRUE(log.empty());
  pool->SetActive(true);
  Frame();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace engine
