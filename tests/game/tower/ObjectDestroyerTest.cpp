/*
 * Checks that an object which leaves the camera's view is removed by one component and merely
 * switched off by the other, and that neither acts on an object that was never in view.
 */
#include "game/tower/ObjectDestroyer.h"

#include "ShortLivedFixture.h"
#include "game/tower/ObjectDisabler.h"

namespace game {
namespace {

using ObjectDestroyerTest = ShortLivedFixture;

TEST_F(ObjectDestroyerTest, AnObjectOutOfSightIsRemovedOrSwitchedOffAndNotBefore) {
  engine::GameObject& gone = Thing("Gone");
  gone.AddComponent<ObjectDestroyer>();
  engine::GameObject& off = Thing("Off");
  off.AddComponent<ObjectDisabler>();
  RunFor(0.5);
  EXPECT_TRUE(Exists("Gone"));
  EXPECT_TRUE(off.ActiveSelf());
  for (engine::GameObject* o : {&gone, &off}) o->SetPosition(engine::Vec3(0, 0, -10));  // behind the camera
  RunFor(0.1);
  // Looked up by name, because the reference may no longer be valid once the object is removed.
  EXPECT_FALSE(Exists("Gone"));
  EXPECT_FALSE(off.ActiveSelf());
}

TEST_F(ObjectDestroyerTest, AnObjectNeverSeenStays) {
  engine::GameObject& behind = Thing("Behind", engine::Vec3(0, 0, -10));
  behind.AddComponent<ObjectDestroyer>();
  behind.AddComponent<ObjectDisabler>();
  RunFor(0.5);
  EXPECT_TRUE(Exists("Behind"));
  EXPECT_TRUE(behind.ActiveSelf());
}

}  // namespace
}  // namespace game
