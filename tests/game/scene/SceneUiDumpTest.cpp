// Every UI object of the built scene, written out (name, parent, activity,
// rect at three screen sizes, colours, sprite, text, handlers) and compared
// with the dump kept beside this file, so the screens' builders can be
// reorganised without moving a single pixel. After a deliberate change to the
// screens, write the dump again: SKYFOLD_WRITE_UI_DUMP=1 game_tests
// --gtest_filter='SceneUiDump*'.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/config/Config.h"
#include "game/scene/Scene.h"

namespace game {
namespace {

// The path climbs out of the assets folder to the source tree, so writing the dump changes the
// file that is kept there, not a copy beside the binary.
const std::string kDumpPath = std::string(SKYFOLD_ASSETS) + "/../tests/game/scene/SceneUiDump.txt";

// A tall phone, the reference canvas and a wide tablet.
const engine::Vec2 kScreens[] = {{720, 1600}, {1080, 1920}, {1600, 1200}};

// Two decimals hide differences below a hundredth, and snprintf cuts a number too long for the
// buffer instead of running past it.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", double(v));
  std::string s = buf;
  // A tiny negative such as -0.001 prints as "-0.00"; folding it into "0.00" keeps the sign of a
  // rounding error from counting as a change.
  return s == "-0.00" ? "0.00" : s;
}

std::string Col(engine::Color c) {
  return "(" + Num(c.x) + " " + Num(c.y) + " " + Num(c.z) + " " + Num(c.w) + ")";
}

// Writes one line for one UI component: its rects first, then the details of its kind. An element
// that matches no branch still gets its rects and flags.
void DumpElement(std::ostream& out, engine::World& world, const engine::UIElement& e) {
  out << "  rects";
  for (engine::Vec2 screen : kScreens) {
    // The rect is worked out from the current screen size, so the size must be set before each
    // ScreenRect call. The last size stays set afterwards, which is harmless here because the next
    // element sets its own.
    world.GetInput().SetScreenSize(screen);
    const engine::Rect r = e.ScreenRect();
    out << " [" << Num(r.min.x) << " " << Num(r.min.y) << " " << Num(r.max.x) << " "
        << Num(r.max.y) << "]";
  }
  out << (e.raycastTarget ? " ray" : "") << (e.Enabled() ? "" : " off");
  // The first cast that succeeds decides what is written, so a class derived from one of these
  // must be tested before its base.
  if (const auto* image = dynamic_cast<const engine::Image*>(&e)) {
    out << " image " << Col(image->color) << " '" << image->sprite << "'"
        << (image->texture ? " tex" : "") << " fill" << int(image->fill) << " "
        << Num(image->fillAmount) << " r" << Num(image->cornerRadius);
  } else if (const auto* text = dynamic_cast<const engine::Text*>(&e)) {
    out << " text " << Col(text->color) << " " << Num(text->fontSize) << " a"
        << int(text->align) << (text->richText ? "" : " plain") << " '" << text->GetText() << "'";
  } else if (const auto* button = dynamic_cast<const engine::Button*>(&e)) {
    out << " button " << Col(button->normalColor) << " " << Col(button->pressedColor) << " "
        << Col(button->disabledColor) << (button->interactable ? "" : " locked") << " on"
        << button->onClick.size();
  } else if (const auto* slider = dynamic_cast<const engine::Slider*>(&e)) {
    out << " slider " << Col(slider->backColor) << " " << Col(slider->fillColor) << " "
        << Num(slider->Value());
  } else if (const auto* canvas = dynamic_cast<const engine::Canvas*>(&e)) {
    out << " canvas " << canvas->sortOrder << (canvas->worldSpace ? " world" : "");
  } else if (dynamic_cast<const engine::TouchControl*>(&e)) {
    out << " touch";
  }
  out << "\n";
}

// Builds a fresh world over an empty settings store, so that no saved progress or choice can leak
// into the text.
std::string DumpScene() {
  engine::Log::SetEcho(false);
  // Declared before the world, which keeps a pointer to it, so it is destroyed after the world.
  engine::MemorySettingsStore store;
  engine::World world;
  world.services.settings = &store;
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  EXPECT_TRUE(config) << error;
  // ASSERT macros return void and can't be used in a function that returns a string, so a failed
  // load hands back an empty dump.
  if (!config) return {};
  BuildScene(world, *config);
  // The single frame runs at the reference size; DumpElement changes the size only after it.
  world.GetInput().SetScreenSize(kScreens[1]);
  world.Tick(1.0f / 60);  // the screens fill their texts as they start
  std::ostringstream out;
  for (const auto& object : world.Objects()) {
    // The object's own line is written once, ahead of its first UI component. Objects without any
    // are left out, and one with two UI components gets one heading and two detail lines.
    bool any = false;
    for (const auto& component : object->Components()) {
      const auto* e = dynamic_cast<const engine::UIElement*>(component.get());
      if (!e) continue;
      if (!any) {
        out << object->Name() << " < " << (object->Parent() ? object->Parent()->Name() : "-")
            << (object->ActiveSelf() ? "" : " hidden") << "\n";
        any = true;
      }
      DumpElement(out, world, *e);
    }
  }
  return out.str();
}

TEST(SceneUiDumpTest, EveryUiObjectIsWhereAndWhatItWas) {
  const std::string dump = DumpScene();
  ASSERT_FALSE(dump.empty());
  // Any value of the variable counts, even "0". The test then ends as skipped, so that writing the
  // dump can't be mistaken for having passed the comparison.
  if (std::getenv("SKYFOLD_WRITE_UI_DUMP")) {
    std::ofstream(kDumpPath, std::ios::binary) << dump;
    GTEST_SKIP() << "wrote " << kDumpPath;
  }
  // Binary mode on both the writing and the reading side keeps line ends untranslated, since the
  // texts are compared byte for byte.
  std::ifstream in(kDumpPath, std::ios::binary);
  ASSERT_TRUE(in) << "no dump at " << kDumpPath;
  std::stringstream kept;
  kept << in.rdbuf();
  const std::string want = kept.str();
  if (dump == want) return;
  // Name the first line that differs rather than printing thousands.
  std::istringstream a(dump), b(want);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
    if (!ha && !hb) break;
    // The second condition catches one text ending early: its empty last read would otherwise
    // equal a blank line in the other.
    if (la != lb || ha != hb) {
      FAIL() << "line " << line << "\n built: " << (ha ? la : "<end>")
             << "\n kept:  " << (hb ? lb : "<end>");
    }
  }
}

// Two builds in one process must agree, or state left behind by the first build, or an unstable
// order, would make the comparison with the kept dump meaningless.
TEST(SceneUiDumpTest, TheDumpIsTheSameOnEveryBuild) { EXPECT_EQ(DumpScene(), DumpScene()); }

}  // namespace
}  // namespace game
