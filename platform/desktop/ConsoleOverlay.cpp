#include "platform/desktop/ConsoleOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace platform {
namespace {

// A row longer than this would wrap into the next one; it is cut instead.
constexpr size_t kRowChars = 60;

// Text input pops up IMEs and on-screen keyboards; only the open console wants it.
void SetTextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

engine::Text& AddRow(engine::World& world, engine::GameObject& panel, const char* name, int row,
                     int rows) {
  engine::GameObject& o = world.CreateObject(name, &panel);
  engine::Text& t = o.AddComponent<engine::Text>();
  // Rows from the top of the panel down, with a margin at the sides.
  t.anchorMin = engine::Vec2(0, 1 - float(row + 1) / float(rows));
  t.anchorMax = engine::Vec2(1, 1 - float(row) / float(rows));
  t.sizeDelta = engine::Vec2(-48, 0);
  t.align = engine::Text::Align::Left;
  t.fontSize = 32;
  t.richText = false;  // JSON and typed text show as written
  t.raycastTarget = false;
  return t;
}

}  // namespace

ConsoleOverlay::ConsoleOverlay(engine::World& world, engine::Console& console)
    : world_(world), console_(console) {
  root_ = &world.CreateObject("ConsoleOverlay");
  root_->SetActive(false);
  engine::Canvas& canvas = root_->AddComponent<engine::Canvas>();
  canvas.sortOrder = kSortOrder;

  engine::GameObject& panel = world.CreateObject("ConsolePanel", root_);
  engine::Image& back = panel.AddComponent<engine::Image>();
  back.anchorMin = engine::Vec2(0, 2.0f / 3.0f);
  back.anchorMax = engine::Vec2(1, 1);
  back.sizeDelta = engine::Vec2(0);
  back.color = engine::Color(0.04f, 0.05f, 0.09f, 0.8f);
  back.raycastTarget = true;  // pointers on the panel stop there

  const int rows = int(kShownLines) + 1;
  static constexpr const char* kRowNames[kShownLines] = {"ConsoleLine1", "ConsoleLine2",
                                                         "ConsoleLine3", "ConsoleLine4",
                                                         "ConsoleLine5", "ConsoleLine6"};
  for (size_t i = 0; i < kShownLines; ++i)
    rows_[i] = &AddRow(world, panel, kRowNames[i], int(i), rows);
  prompt_ = &AddRow(world, panel, "ConsolePrompt", rows - 1, rows);
  prompt_->color = engine::Color(1, 0.85f, 0.35f, 1);
  lines_.reserve(kShownLines + 1);
  Refresh();
  SetTextInput(false);
}

ConsoleOverlay::~ConsoleOverlay() {
  if (open_) SetTextInput(false);
}

InputSignals ConsoleOverlay::Apply(const SDL_Event& event, SdlInputMap& map, engine::Input& input) {
  if (Handle(event)) return {};
  const InputSignals signals = map.Apply(event, input);
  if (signals.toggleConsole) Open();
  return signals;
}

bool ConsoleOverlay::Handle(const SDL_Event& event) {
  if (!open_) return false;
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      switch (key.scancode) {
        case SDL_SCANCODE_GRAVE:
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
          if (!event.key.repeat) Close();
          return true;
        case SDL_SCANCODE_BACKSPACE:
          EraseLast();
          return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
          if (!event.key.repeat) Execute();
          return true;
        case SDL_SCANCODE_F11:
          return false;  // fullscreen is the window's, not the game's
        default:
          return true;
      }
    }
    case SDL_TEXTINPUT:
      Type(event.text.text);
      return true;
    case SDL_TEXTEDITING:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
      return true;
    default:
      // Releases, window events and quit carry on to the game's map.
      return false;
  }
}

void ConsoleOverlay::Open() {
  if (open_) return;
  open_ = true;
  root_->SetActive(true);
  SetTextInput(true);
  Refresh();
}

void ConsoleOverlay::Close() {
  if (!open_) return;
  open_ = false;
  root_->SetActive(false);
  SetTextInput(false);
}

void ConsoleOverlay::Type(std::string_view text) {
  // Whole characters only, so a full line never ends in half of one.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 || IsContinuation(char(c)) ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    len = std::min(len, text.size() - i);
    // The toggle key's own character may follow it as text; it never types.
    const bool skip = c == '`' || c < 0x20 || c == 0x7F;
    if (!skip) {
      if (buffer_.size() + len > kMaxLineBytes) break;
      buffer_.append(text.substr(i, len));
    }
    i += len;
  }
  Refresh();
}

void ConsoleOverlay::EraseLast() {
  // One character, not one byte.
  while (!buffer_.empty() && IsContinuation(buffer_.back())) buffer_.pop_back();
  if (!buffer_.empty()) buffer_.pop_back();
  Refresh();
}

void ConsoleOverlay::Execute() {
  const std::string line(Trim(buffer_));
  buffer_.clear();
  if (!line.empty()) {
    AddOutput("> " + line);
    std::ostringstream out;
    const std::string error = console_.Execute(line, out);
    const std::string printed = out.str();
    size_t start = 0;
    while (start < printed.size()) {
      size_t end = printed.find('\n', start);
      if (end == std::string::npos) end = printed.size();
      if (end > start) AddOutput(std::string_view(printed).substr(start, end - start));
      start = end + 1;
    }
    if (!error.empty()) AddOutput("error: " + error);
  }
  Refresh();
}

void ConsoleOverlay::AddOutput(std::string_view line) {
  if (lines_.size() == kShownLines) lines_.erase(lines_.begin());
  lines_.emplace_back(line);
}

void ConsoleOverlay::Refresh() {
  if (!open_) return;  // nothing shows; the rows catch up when it opens
  const size_t first = kShownLines - lines_.size();
  for (size_t i = 0; i < kShownLines; ++i) {
    if (i < first) {
      rows_[i]->SetText("");
      continue;
    }
    const std::string& line = lines_[i - first];
    if (line.size() <= kRowChars) {
      rows_[i]->SetText(line);
      continue;
    }
    size_t cut = kRowChars;
    while (cut > 0 && IsContinuation(line[cut])) --cut;
    shown_.assign(line, 0, cut);
    shown_ += "…";
    rows_[i]->SetText(shown_);
  }
  // The prompt keeps the end of a long line in view.
  std::string_view tail(buffer_);
  if (tail.size() > kRowChars - 2) {
    tail.remove_prefix(tail.size() - (kRowChars - 2));
    while (!tail.empty() && IsContinuation(tail.front())) tail.remove_prefix(1);
  }
  shown_.assign("> ");
  shown_.append(tail);
  prompt_->SetText(shown_);
}

}  // namespace platform
