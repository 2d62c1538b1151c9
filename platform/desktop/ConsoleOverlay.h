#pragma once
// The in-window developer console. The backquote key opens a panel over the
// top third of the screen; typed lines run through the same Console the
// window's --script uses, and the panel shows the last lines printed. While it
// is open the game gets no key presses and no pointers (Space does not flap,
// the back key does not pause); releases still pass, so nothing held before it
// opened can stick.
//
// It draws with the engine's own UI: a screen canvas of its own, above the
// game's, switched off (so out of every hit test) while closed.

#include <SDL_events.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/SdlInputMap.h"

namespace engine {

class Console;
class GameObject;
class Text;
class World;

}  // namespace engine

namespace platform {

class ConsoleOverlay {
 public:
  static constexpr size_t kShownLines = 6;      // output lines kept and shown
  static constexpr size_t kMaxLineBytes = 512;  // a typed line holds no more
  static constexpr int kSortOrder = 1000;       // above every game canvas

  // Builds the overlay's canvas in world, switched off. Text input is off
  // until the overlay opens.
  ConsoleOverlay(engine::World& world, engine::Console& console);
  ~ConsoleOverlay();
  ConsoleOverlay(const ConsoleOverlay&) = delete;
  ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

  // The window's event hook: the overlay takes what is its own, the rest goes
  // through map onto the game's input; the toggle signal opens it.
  InputSignals Apply(const SDL_Event& event, SdlInputMap& map, engine::Input& input);
  // True when the event was the overlay's (it never reaches the game).
  bool Handle(const SDL_Event& event);

  void Open();
  void Close();
  bool IsOpen() const { return open_; }

  const std::string& Buffer() const { return buffer_; }
  // Oldest first: the lines run ("> " and the line), what they printed and
  // their errors ("error: ...").
  const std::vector<std::string>& Lines() const { return lines_; }
  engine::GameObject& Root() const { return *root_; }

 private:
  void Type(std::string_view text);
  void EraseLast();
  void Execute();
  void AddOutput(std::string_view line);
  void Refresh();

  engine::World& world_;
  engine::Console& console_;
  engine::GameObject* root_ = nullptr;
  std::array<engine::Text*, kShownLines> rows_{};
  engine::Text* prompt_ = nullptr;
  bool open_ = false;
  std::string buffer_;
  std::vector<std::string> lines_;
  std::string shown_;  // scratch for a row's text
};

}  // namespace platform
