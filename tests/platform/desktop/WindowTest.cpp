// The window through SDL's offscreen driver (no display needed); skipped
// with the reason where it cannot make a GL context at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/desktop/ServerScaler.h"
#include "platform/desktop/Window.h"

namespace platform {
namespace {

// Tests get their window through Open and skip with skip_ as the reason when it returns false.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A driver already named in the environment is kept, so the suite can also run on a real
    // display. This must happen before SDL starts its video part, which is when the variable is
    // read.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  // Opens one or skips the test.
  bool Open(Window& w, WindowOptions o) {
    // The options are a copy, so the caller's stay as they were. GTEST_SKIP only leaves the
    // function it stands in, which is why this returns a bool and the test does the skipping.
    o.hidden = true;
    if (w.Create(o)) return true;
    skip_ = std::string("no GL context here: ") + SDL_GetError();
    return false;
  }
  std::string skip_;
};

TEST_F(WindowTest, OpensAContextOfTheAskedSizeAndClosesAgain) {
  Window w;
  WindowOptions o;
  o.width = 300;
  o.height = 500;
  if (!Open(w, o)) GTEST_SKIP() << skip_;
  EXPECT_TRUE(w.IsOpen());
  int dw = 0, dh = 0, ww = 0, wh = 0;
  w.DrawableSize(dw, dh);
  w.WindowSize(ww, wh);
  EXPECT_EQ(ww, 300);
  EXPECT_EQ(wh, 500);
  EXPECT_GE(dw, 300) << "a high-DPI drawable is at least the window's size";
  EXPECT_GE(dh, 500);
  EXPECT_NE(Window::GetProcAddress("glDrawElementsInstanced"), nullptr);
  EXPECT_GT(w.RefreshRate(), 0);
  EXPECT_NE(w.Describe().find("OpenGL"), std::string::npos);
  w.Destroy();
  EXPECT_FALSE(w.IsOpen());
  w.Destroy();  // twice is harmless
  // Starts at -1, so the 0 below shows that a closed window still writes its answer.
  int after = -1;
  w.DrawableSize(after, after);
  EXPECT_EQ(after, 0);
}

TEST_F(WindowTest, AnEsContextCanBeAskedFor) {
  Window w;
  WindowOptions o;
  o.preferEs = true;
  if (!Open(w, o)) GTEST_SKIP() << skip_;
  EXPECT_TRUE(w.IsEs());
  EXPECT_NE(w.Describe().find("ES 3.0"), std::string::npos);
}

TEST_F(WindowTest, OffScreenThereIsNoVsyncAndAskingIsNoError) {
  Window w;
  if (!Open(w, {})) GTEST_SKIP() << skip_;
  if (w.VideoDriver() != "offscreen") GTEST_SKIP() << "another video driver: " << w.VideoDriver();
  EXPECT_FALSE(w.HasVsync());
  // Switching vsync on reports false because this driver has none; switching it off succeeds,
  // since it is off already.
  EXPECT_FALSE(w.SetVsync(true));
  EXPECT_FALSE(w.HasVsync());
  EXPECT_TRUE(w.SetVsync(false));
}

// Only an X server stretches a small frame; anywhere else the window says no
// and the game swaps full frames as before.
TEST_F(WindowTest, OffScreenNoServerStretchesASmallFrame) {
  ServerScaler none;
  EXPECT_FALSE(none.Open(nullptr));
  Window w;
  EXPECT_FALSE(w.CanPresentScaled()) << "no window yet";
  if (!Open(w, {})) GTEST_SKIP() << skip_;
  if (w.VideoDriver() != "offscreen") GTEST_SKIP() << "another video driver: " << w.VideoDriver();
  EXPECT_FALSE(w.CanPresentScaled());
  const uint8_t frame[4 * 4 * 4] = {};
  w.PresentScaled(frame, 4, 4);  // nothing to present on: harmless
  EXPECT_EQ(w.Describe().find("X server"), std::string::npos) << w.Describe();
}

TEST_F(WindowTest, TheHookSeesEventsAndAQuitEndsThePolling) {
  Window w;
  if (!Open(w, {})) GTEST_SKIP() << skip_;
  int seen = 0;
  // Adds 1 for user events only, as opening the window may have queued others.
  w.SetEventHook([&seen](const SDL_Event& e) { seen += e.type == SDL_USEREVENT; });
  SDL_Event user;
  SDL_zero(user);
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  EXPECT_TRUE(w.PollEvents());
  EXPECT_EQ(seen, 1);
  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(w.PollEvents());
  EXPECT_TRUE(w.QuitRequested());
  // A new window starts afresh.
  ASSERT_TRUE(Open(w, {}));
  // The same object was created again without a Destroy, and the quit seen before must not carry
  // over to it.
  EXPECT_FALSE(w.QuitRequested());
}

}  // namespace
}  // namespace platform
