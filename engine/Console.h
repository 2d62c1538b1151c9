#pragma once
// The developer console: one command per line, read from a script or a terminal,
// run against a World at a fixed frame rate. Tests and tools drive the whole
// game through it, so the meaning of every built-in command is fixed; new
// commands come in through AddCommand and never replace a built-in one.
//
// Every line it prints on the output stream is one JSON object. A bad line
// prints "skyfold: line N: <what is wrong>" on the error stream and ends the
// run with status 2. The end of the input ends the run as `quit` does.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ConsoleOut.h"
#include "engine/Reflect.h"

namespace engine {

class Component;
class GameObject;
class World;

class Console {
 public:
  // A command's words after its name; it may print JSON lines on out and
  // returns an error text (empty on success). Handlers take ConsoleOut&,
  // which natively is std::ostream&.
  using Handler = std::function<std::string(const std::vector<std::string>& args, ConsoleOut& out)>;

  static constexpr int kExitOk = 0;
  static constexpr int kExitError = 2;

  // fps frames per simulated second; each frame ticks the world by 1.0f / fps.
  Console(World& world, int fps);

  // Adds a command; false (and an error line on the log) when the name is taken.
  bool AddCommand(std::string name, Handler handler);
#ifdef SKYFOLD_NO_IOSTREAMS
  // A handler written for std::ostream& compiles natively but not here: say so
  // plainly instead of through std::function's overload errors.
  template <class F>
  requires(!std::is_convertible_v<F, Handler>) bool AddCommand(std::string, F&&) {
    static_assert(std::is_convertible_v<F, Handler>,
                  "a console handler takes (const std::vector<std::string>&, engine::ConsoleOut&)");
    return false;
  }
#endif

#ifndef SKYFOLD_NO_IOSTREAMS
  // Reads and runs lines until the input ends, `quit`, `app quit`, the game's
  // own quit request or an error. Returns the exit status (kExitOk or kExitError).
  int Run(std::istream& in, std::ostream& out, std::ostream& err);
#endif

  // Runs one line (no comment or blank-line handling); returns the error text.
  std::string Execute(std::string_view line, ConsoleOut& out);

  // `frames N` and `wait S` as read by the built-ins, for a front end that
  // lets real frames or real seconds pass instead (the window's scripts).
  struct TimeRequest {
    enum class Kind { None, Frames, Seconds } kind = Kind::None;  // None: another command
    int64_t frames = 0;
    double seconds = 0;
  };
  // Fills request from a line; the built-in's own error text for a bad one.
  std::string ReadTimeRequest(std::string_view line, TimeRequest& request) const;

#ifndef SKYFOLD_NO_IOSTREAMS
  // Reads the next command line of a script as Run does: blank and comment
  // lines are skipped, every line counts in lineNo, the line comes back
  // trimmed. False at the end of the input, or with error set for a line
  // longer than kLineLimit (input that never ends a line, such as /dev/zero,
  // must not fill the memory).
  static bool NextLine(std::istream& in, std::string& raw, std::string_view& line, int64_t& lineNo,
                       std::string& error);
  static constexpr size_t kLineLimit = size_t(64) << 20;
  // The one error line of a failed script line, on err.
  static void ReportError(std::ostream& out, std::ostream& err, int64_t lineNo,
                          std::string_view error);
#endif

  // A word of the input as an error echoes it: cut to kEchoLimit bytes (at a
  // character boundary) with "...", so a huge word cannot make a huge line.
  static std::string Echo(std::string_view word);
  // A screen size as `screenshot`, `rect` and `texts` take it: WIDTHxHEIGHT,
  // 16 to 8192 pixels each; false leaves size alone. The error's text follows.
  static bool ParseScreenSize(const std::string& word, Vec2& size);
  static std::string ScreenSizeError(const std::string& word);
  static constexpr size_t kEchoLimit = engine::kEchoLimit;
  // No error line is longer than this (whatever a command put in it).
  static constexpr size_t kErrorLimit = 1024;

  // Ticks n frames, stopping early once a quit was requested.
  void RunFrames(int64_t n);
  // Called after every frame the console ticks (the game's session host).
  void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
  // Ends the run after the current frame, as `quit` does; for the platform's
  // quit request, which the game may make from inside a frame.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Delivers the app's quit to the world (once) and flushes the settings store.
  void Finish();

  World& GetWorld() const { return world_; }
  int Fps() const { return fps_; }
  float FrameTime() const { return frameTime_; }

  // The component a console target names: "Class" (exactly one on a live
  // object) or "OBJECT/Class" (that class on the first live object of the
  // name). Null with error set when there is no such component.
  Component* ResolveTarget(std::string_view target, std::string& error) const;
  // The live object an object NAME means: the first live object of that
  // name, else, for a name with a '/', the live object at that path from the
  // root (engine/ObjectPath.h), so an object below one of the same name can
  // be named too. Null when neither finds one.
  GameObject* FindLive(std::string_view name) const;

  // Reads up to maxWords words of text: split on blanks; a word that starts
  // with a double quote runs to its closing quote and is read as a JSON string
  // (so names may hold blanks). Returns the offset where reading stopped, or
  // npos (with error set) on a malformed quoted word.
  static size_t ReadWords(std::string_view text, size_t maxWords, std::vector<std::string>& words,
                          std::string& error);

 private:
  std::function<void()> afterFrame_;
  struct Line {
    std::vector<std::string> words;  // words[0] is the command
    std::string_view rest;           // raw text after the words, for set and pref
  };
  using Builtin = std::string (Console::*)(const Line& line, ConsoleOut& out);
  struct BuiltinEntry {
    Builtin run = nullptr;
    // Words read before the rest of the line is kept raw (0: read every word).
    size_t wordsBeforeRest = 0;
  };

  // Reads `frames N` / `wait S` into request; the usage error when malformed.
  std::string ReadTime(const Line& line, TimeRequest& request) const;
  std::string ExecuteLine(std::string_view line, ConsoleOut& out);
  // An error text held to kErrorLimit bytes.
  static std::string Cut(std::string error);
  // `frames N` and `wait S`: the frames they ask for pass.
  std::string Time(const Line& line, ConsoleOut& out);
  std::string Press(const Line& line, ConsoleOut& out);
  std::string Release(const Line& line, ConsoleOut& out);
  std::string Tap(const Line& line, ConsoleOut& out);
  std::string Back(const Line& line, ConsoleOut& out);
  std::string App(const Line& line, ConsoleOut& out);
  std::string Call(const Line& line, ConsoleOut& out);
  std::string Set(const Line& line, ConsoleOut& out);
  std::string Get(const Line& line, ConsoleOut& out);
  std::string Dump(const Line& line, ConsoleOut& out);
  std::string Active(const Line& line, ConsoleOut& out);
  std::string TextOf(const Line& line, ConsoleOut& out);
  std::string RectOf(const Line& line, ConsoleOut& out);
  std::string Texts(const Line& line, ConsoleOut& out);
  std::string Prefs(const Line& line, ConsoleOut& out);
  std::string Pref(const Line& line, ConsoleOut& out);
  std::string LogLines(const Line& line, ConsoleOut& out);
  std::string Seed(const Line& line, ConsoleOut& out);
  std::string Quit(const Line& line, ConsoleOut& out);

  // Splits "TARGET.MEMBER" and resolves the target, filling table with its
  // fields and operations.
  Component* ResolveMember(std::string_view word, std::string& target, std::string& member,
                           FieldTable& table, std::string& error) const;
  static void Print(ConsoleOut& out, const Json& line);

  World& world_;
  int fps_;
  float frameTime_;
  bool quitRequested_ = false;
  bool finished_ = false;
  std::map<std::string, BuiltinEntry, std::less<>> builtins_;
  std::map<std::string, Handler, std::less<>> commands_;
};

}  // namespace engine
