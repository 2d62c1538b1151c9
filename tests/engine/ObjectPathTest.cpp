// An object's path names it from its root, with an index only where siblings
// share a name, and finds the same object again however many objects were
// made before it.

#include "engine/ObjectPath.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Canvas/{Panel/{Retry, Label, Label}, Retry}, a second root "Canvas", and
// an inactive "Label" among the panel's children.
struct Tree {
  World world;
  GameObject& canvas = world.CreateObject("Canvas");
  GameObject& panel = world.CreateObject("Panel", &canvas);
  GameObject& retry = world.CreateObject("RetryButton", &panel);
  GameObject& label0 = world.CreateObject("Label", &panel);
  GameObject& label1 = world.CreateObject("Label", &panel);
  GameObject& outerRetry = world.CreateObject("RetryButton", &canvas);
  GameObject& canvas1 = world.CreateObject("Canvas");
  GameObject& lone = world.CreateObject("Lone");
};

TEST(ObjectPathTest, NamesFromTheRootWithAnIndexOnlyWhereSiblingsShareAName) {
  Tree t;
  t.label0.SetActive(false);  // inactive siblings still count: a path does not move as panels open
  const struct {
    const GameObject* object;
    const char* path;
  } cases[] = {
      {&t.retry, "Canvas[0]/Panel/RetryButton"},
      {&t.label0, "Canvas[0]/Panel/Label[0]"},
      {&t.label1, "Canvas[0]/Panel/Label[1]"},
      {&t.outerRetry, "Canvas[0]/RetryButton"},
      {&t.canvas1, "Canvas[1]"},
      {&t.lone, "Lone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ObjectPath(*c.object), c.path);
    EXPECT_EQ(FindByPath(t.world, c.path), c.object);
  }
}

TEST(ObjectPathTest, APathThatNamesNothingOrMoreThanOneFindsNothing) {
  Tree t;
  const char* nothing[] = {
      "",                              // no name at all
      "Canvas/Panel/RetryButton",      // two roots are named Canvas: which?
      "Canvas[0]/Panel/Label",         // two labels
      "Canvas[0]/Panel/Label[2]",      // there are two
      "Canvas[0]/Panel/Missing",
      "Canvas[0]/Panel/RetryButton/",  // a trailing slash names an empty child
      "Canvas[0]//Panel",
      "Lone/Child",
      "Canvas[x]",
  };
  for (const char* path : nothing) EXPECT_EQ(FindByPath(t.world, path), nullptr) << path;
  EXPECT_EQ(FindByPath(t.world, "Lone[0]"), &t.lone) << "an index to a lone name is its only one";
}

// What ids cannot do: objects made first (or under another parent) leave
// the path of a button made after them as it was.
TEST(ObjectPathTest, ObjectsMadeElsewhereDoNotMoveAPath) {
  World a, b;
  for (int i = 0; i < 5; ++i) b.CreateObject("Extra" + std::to_string(i));
  GameObject& canvasA = a.CreateObject("AdCanvas");
  GameObject& canvasB = b.CreateObject("AdCanvas");
  b.CreateObject("Backdrop", &canvasB);
  GameObject& closeA = a.CreateObject("AdCloseButton", &canvasA);
  GameObject& closeB = b.CreateObject("AdCloseButton", &canvasB);
  ASSERT_NE(closeA.Id(), closeB.Id());
  EXPECT_EQ(ObjectPath(closeA), ObjectPath(closeB));
  EXPECT_EQ(FindByPath(b, ObjectPath(closeA)), &closeB);
}

}  // namespace
}  // namespace engine
