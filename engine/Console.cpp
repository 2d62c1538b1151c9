/*
 * Drives the game world from text commands, one per line: they run frames, queue input, read and
 * change component fields, and answer in JSON, one value per line. Run pulls lines through
 * NextLine and hands each to Execute, which splits it into words and calls a built-in or an added
 * command. A handler returns an empty string on success and an error text otherwise, and the first
 * error ends Run. Input commands only queue; among the built-ins, frames and wait are what
 * advances the world.
 */
#include "engine/Console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#ifndef SKYFOLD_NO_IOSTREAMS
#include <istream>
#include <ostream>
#endif
#include <limits>
#include <variant>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the same characters, so it lives no longer than the text passed in.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Quote(std::string_view s) {
  return "'" + Console::Echo(s) + "'";
}

// How a value reads in an error: "an int", "a string"...
const char* KindOf(const Json& j) {
  if (j.is_number_integer()) return "an int";
  if (j.is_number_float()) return "a float";
  if (j.is_boolean()) return "a bool";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

// Overflow shows in ec, and the check on ptr refuses trailing text such as 10x. The caller's n may
// already be overwritten when this returns false, so it is to be used only on success.
bool ParseCount(std::string_view s, int64_t& n) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && n >= 0;
}

// For an unsigned type from_chars takes no minus sign, so -1 is refused instead of wrapping round
// to a huge number.
bool ParseUnsigned(std::string_view s, uint64_t& n) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod needs a terminated string, hence the copy. It also reads inf and nan, and gives infinity
// on overflow; the isfinite check turns all of these down.
bool ParseDouble(std::string_view s, double& v) {
  const std::string tmp(s);
  char* end = nullptr;
  v = std::strtod(tmp.c_str(), &end);
  return !tmp.empty() && end == tmp.c_str() + tmp.size() && std::isfinite(v);
}

// Usage errors name the whole command, so a script writer sees the shape at once.
std::string Usage(std::string_view shape) {
  return "usage: " + std::string(shape);
}

}  // namespace

// The extra %c catches trailing text: 640x360 converts two items and passes, 640x360p converts
// three and fails. size is written only on success, so a caller's default survives a bad word.
bool Console::ParseScreenSize(const std::string& word, Vec2& size) {
  int w = 0, h = 0;
  char rest = 0;
  if (std::sscanf(word.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 || w > 8192 ||
      h > 8192)
    return false;
  size = Vec2(float(w), float(h));
  return true;
}

std::string Console::ScreenSizeError(const std::string& word) {
  return "a size is WIDTHxHEIGHT, 16 to 8192 pixels each, not " + Echo(word);
}

namespace {

// A screen rect (origin at the bottom left) as an image has it: from the top left.
Json TopLeftRect(const Rect& r, Vec2 screen) {
  Json at = Json::object();
  at["x"] = FloatJson(r.min.x);
  // Screen y grows upwards, so the top edge is max.y: on a screen 720 high, a rect reaching from y
  // 600 to 700 comes out at y 720 - 700 = 20.
  at["y"] = FloatJson(screen.y - r.max.y);
  at["w"] = FloatJson(r.Size().x);
  at["h"] = FloatJson(r.Size().y);
  return at;
}

}  // namespace

Console::Console(World& world, int fps)
    : world_(world), fps_(fps > 0 ? fps : 60), frameTime_(1.0f / float(fps > 0 ? fps : 60)) {
  // A number beside a handler is how many words are split off before the remainder is kept raw in
  // Line::rest. With 2 for set, the line set A.b [1, 2] gives the words set and A.b and the rest
  // [1, 2], blanks and quotes intact. frames and wait share one handler, which tells them apart by
  // the first word.
  builtins_ = {
      {"frames", {&Console::Time}},  {"wait", {&Console::Time}},
      {"press", {&Console::Press}},  {"release", {&Console::Release}},
      {"tap", {&Console::Tap}},      {"back", {&Console::Back}},
      {"app", {&Console::App}},      {"call", {&Console::Call}},
      {"set", {&Console::Set, 2}},   {"get", {&Console::Get}},
      {"dump", {&Console::Dump}},    {"active", {&Console::Active}},
      {"text", {&Console::TextOf}},  {"prefs", {&Console::Prefs}},
      {"pref", {&Console::Pref, 3}}, {"log", {&Console::LogLines}},
      {"seed", {&Console::Seed}},    {"quit", {&Console::Quit}},
      {"rect", {&Console::RectOf}},  {"texts", {&Console::Texts}},
  };
}

// Names are unique across both tables. ExecuteLine looks among the built-ins first, so an added
// command with a built-in's name could not be reached.
bool Console::AddCommand(std::string name, Handler handler) {
  if (name.empty() || builtins_.count(name) || commands_.count(name) || !handler) {
    Log::Error("the console command " + Quote(name) + " is taken or empty");
    return false;
  }
  commands_.emplace(std::move(name), std::move(handler));
  return true;
}

#ifndef SKYFOLD_NO_IOSTREAMS
// line is a view into raw, so raw has to stay alive and unchanged while Execute uses it; the next
// NextLine call overwrites it. An error returns before Finish, so the quit calls and the closing
// save belong to the successful ending only.
int Console::Run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string raw;
  std::string_view line;
  int64_t lineNo = 0;
  std::string error;
  while (!quitRequested_ && NextLine(in, raw, line, lineNo, error)) {
    error = Execute(line, out);
    if (!error.empty()) break;
  }
  if (!error.empty()) {
    ReportError(out, err, lineNo, error);
    return kExitError;
  }
  // Running out of commands ends the run the way quitting the app does.
  Finish();
  out.flush();
  return kExitOk;
}

// Returns true with the next line that holds a command, skipping blank ones and those starting
// with #. False means either the end of input, with error empty, or an overlong line, with error
// set. Skipped lines still count in lineNo, so error messages match the script's own numbering.
bool Console::NextLine(std::istream& in, std::string& raw, std::string_view& line, int64_t& lineNo,
                       std::string& error) {
  error.clear();
  // Whatever was printed is out before the next line is waited for.
  if (in.tie()) in.tie()->flush();
  std::streambuf* buf = in.rdbuf();
  while (in.good() && buf) {
    raw.clear();
    bool ended = false;  // by a newline
    // Reading straight from the buffer goes round the stream's own state keeping, so the end of
    // input has to be recorded by hand below.
    for (int c; (c = buf->sbumpc()) != std::char_traits<char>::eof();) {
      if (c == '\n') {
        ended = true;
        break;
      }
      // The newline is tested first, so a line of exactly kLineLimit bytes still passes, and raw
      // never grows beyond that however long the input runs on.
      if (raw.size() == kLineLimit) {
        error = "the line is longer than " + std::to_string(kLineLimit >> 20) + " MiB";
        ++lineNo;
        return false;
      }
      raw.push_back(char(c));
    }
    if (!ended) {
      // A last line without a newline is still executed; the eofbit set here makes the following
      // call stop at in.good().
      in.setstate(std::ios::eofbit);
      if (raw.empty()) return false;
    }
    ++lineNo;
    line = Trim(raw);
    if (!line.empty() && line.front() != '#') return true;
  }
  return false;
}

void Console::ReportError(std::ostream& out, std::ostream& err, int64_t lineNo,
                          std::string_view error) {
  // Flushing the normal output first keeps earlier answers ahead of the error when both streams
  // end up in the same place.
  out.flush();
  err << "skyfold: line " << lineNo << ": " << error << '\n';
  err.flush();
}
#endif

std::string Console::Echo(std::string_view word) {
  return CutForEcho(word, kEchoLimit);
}

// Splits text at blanks into at most maxWords words and returns the offset just past the last one
// read, or npos with error set. Words read before a failure stay in words, which ReadTimeRequest
// relies on to tell whose line is malformed.
size_t Console::ReadWords(std::string_view text, size_t maxWords, std::vector<std::string>& words,
                          std::string& error) {
  words.clear();
  size_t i = 0;
  while (words.size() < maxWords) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    if (text[i] != '"') {
      const size_t start = i;
      while (i < text.size() && !IsBlank(text[i])) ++i;
      words.emplace_back(text.substr(start, i - start));
      continue;
    }
    // A backslash takes the next character with it, so the inner quote of "a\"b" does not close
    // the word. Such a step can land one past the end, hence the >= test.
    size_t close = i + 1;
    while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
    if (close >= text.size()) {
      error = "unterminated quoted word " + Echo(text.substr(i));
      return std::string_view::npos;
    }
    // The word is decoded as a JSON string, quotes included, so JSON's escapes work. With
    // exceptions off, a bad one gives a discarded value, which is not a string either.
    const Json quoted = Json::parse(text.substr(i, close + 1 - i), nullptr, false);
    if (!quoted.is_string()) {
      error = "bad quoted word " + Echo(text.substr(i, close + 1 - i));
      return std::string_view::npos;
    }
    i = close + 1;
    // Without this, "a"b would silently split into the two words a and b.
    if (i < text.size() && !IsBlank(text[i])) {
      error = "a quoted word must end at a blank: " + Echo(text.substr(0, i + 1)) + "...";
      return std::string_view::npos;
    }
    words.push_back(quoted.get<std::string>());
  }
  return i;
}

// Every error, from a built-in or an added command, passes through Cut here, so handlers need not
// limit the length of what they return.
std::string Console::Execute(std::string_view text, ConsoleOut& out) {
  return Cut(ExecuteLine(text, out));
}

std::string Console::ExecuteLine(std::string_view text, ConsoleOut& out) {
  text = Trim(text);
  Line line;
  std::string error;
  // Only the command's name is read at first, because the name decides how many words may be split
  // off. It also lets an unknown command be reported as such even when a later word on the line is
  // badly quoted.
  if (ReadWords(text, 1, line.words, error) == std::string_view::npos) return error;
  if (line.words.empty()) return {};
  const std::string name = line.words[0];

  if (auto b = builtins_.find(name); b != builtins_.end()) {
    // Zero stands for no limit: the whole line is split and rest comes out empty. words is cleared
    // and read again from the start, so the command name is words[0] in each handler.
    const size_t limit =
        b->second.wordsBeforeRest ? b->second.wordsBeforeRest : std::numeric_limits<size_t>::max();
    const size_t end = ReadWords(text, limit, line.words, error);
    if (end == std::string_view::npos) return error;
    line.rest = Trim(text.substr(end));
    return (this->*(b->second.run))(line, out);
  }
  if (auto c = commands_.find(name); c != commands_.end()) {
    if (ReadWords(text, std::numeric_limits<size_t>::max(), line.words, error) ==
        std::string_view::npos)
      return error;
    // An added command gets its arguments without its own name, unlike the built-ins, which see it
    // as words[0].
    const std::vector<std::string> args(line.words.begin() + 1, line.words.end());
    return c->second(args, out);
  }
  return "unknown command " + Quote(name);
}

std::string Console::Cut(std::string error) {
  return error.size() > kErrorLimit ? CutForEcho(error, kErrorLimit) : error;
}

// The quit flag is looked at before each frame, so a request made during a frame lets that frame
// and its afterFrame_ call complete and then drops the remaining ones.
void Console::RunFrames(int64_t n) {
  for (int64_t i = 0; i < n && !quitRequested_; ++i) {
    world_.Tick(frameTime_);
    if (afterFrame_) afterFrame_();
  }
}

void Console::Finish() {
  if (finished_) return;
  // Set before AppQuit, so a call to Finish from within the quit hooks returns at once. Saving
  // comes last so that settings written by those hooks are stored too.
  finished_ = true;
  world_.AppQuit();
  if (world_.services.settings) world_.services.settings->Save();
}

void Console::Print(ConsoleOut& out, const Json& line) {
  // Replace, never throw: label texts and stored strings may hold broken UTF-8.
  out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  out.flush();
}

// ---- targets ----

GameObject* Console::FindLive(std::string_view name) const {
  // The whole name is tried first, so an object whose own name contains a slash is found before
  // the name is read as a path.
  if (GameObject* o = world_.Find(name)) return o;
  if (name.find('/') == std::string_view::npos) return nullptr;
  GameObject* o = FindByPath(world_, name);
  return o && o->IsLive() ? o : nullptr;
}

Component* Console::ResolveTarget(std::string_view target, std::string& error) const {
  if (target.empty()) {
    error = "empty target";
    return nullptr;
  }
  // Splitting at the last slash leaves earlier ones to the object part: A/B/Door means class Door
  // on the object A/B. With two components of that class on one object, the first in its list is
  // taken.
  const size_t slash = target.rfind('/');
  if (slash != std::string_view::npos) {
    const std::string_view objectName = target.substr(0, slash);
    const std::string_view className = target.substr(slash + 1);
    if (objectName.empty() || className.empty()) {
      error = "bad target " + Quote(target) + " (expected Class or OBJECT/Class)";
      return nullptr;
    }
    GameObject* o = FindLive(objectName);
    if (!o) {
      error = "unknown target " + Quote(target) + ": no live object named " + Quote(objectName);
      return nullptr;
    }
    for (const auto& c : o->Components())
      if (c->ClassName() == className) return c.get();
    error =
        "unknown target " + Quote(target) + ": " + Quote(objectName) + " has no " + Echo(className);
    return nullptr;
  }

  // A bare class name must match exactly one live instance. The walk goes on after the first match
  // so that the error can give the full count; two on the same object count as two.
  Component* found = nullptr;
  int count = 0;
  for (const auto& o : world_.Objects()) {
    if (!o->IsLive()) continue;
    for (const auto& c : o->Components())
      if (c->ClassName() == target) {
        if (!found) found = c.get();
        ++count;
      }
  }
  if (count == 1) return found;
  if (count == 0)
    error = "unknown target " + Quote(target) + ": no live object carries a " + Echo(target);
  else
    error = "target " + Quote(target) + " is ambiguous: " + std::to_string(count) +
            " live instances (name one as OBJECT/" + Echo(target) + ")";
  return nullptr;
}

Component* Console::ResolveMember(std::string_view word, std::string& target, std::string& member,
                                  FieldTable& table, std::string& error) const {
  // The last dot separates the member, so an object name may hold dots itself: Lv.2/Door.open
  // splits into the target Lv.2/Door and the member open. The table is filled only when the target
  // resolves; whether the member exists is left to the caller, who knows if it wants a field or an
  // operation.
  const size_t dot = word.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == word.size()) {
    error = "expected TARGET.NAME, got " + Quote(word);
    return nullptr;
  }
  target = std::string(word.substr(0, dot));
  member = std::string(word.substr(dot + 1));
  Component* c = ResolveTarget(target, error);
  if (c) c->Reflect(table);
  return c;
}

// ---- frames and input ----

std::string Console::ReadTime(const Line& line, TimeRequest& request) const {
  // Callers make sure that words holds at least the command name, since words[0] is read without a
  // check.
  request = {};
  if (line.words[0] == "frames") {
    int64_t n = 0;
    if (line.words.size() != 2 || !ParseCount(line.words[1], n))
      return Usage("frames N (N a whole number of frames, 0 or more)");
    request.kind = TimeRequest::Kind::Frames;
    request.frames = n;
    return {};
  }
  double seconds = 0;
  if (line.words.size() != 2 || !ParseDouble(line.words[1], seconds) || seconds < 0)
    return Usage("wait S (S seconds, 0 or more)");
  const double exact = seconds * double(fps_);
  // The cap keeps the product well inside int64, so the cast below is defined. A part of a frame
  // counts as a whole one: 0.01 s at 60 fps is 0.6 and runs 1 frame.
  if (exact > 1e15) return "wait " + Echo(line.words[1]) + " is too long";
  request.kind = TimeRequest::Kind::Seconds;
  request.seconds = seconds;
  // The tolerance keeps decimal seconds from gaining a frame through rounding
  // (0.1 s at 60 fps is 6 frames, not 7).
  request.frames = int64_t(std::ceil(exact - 1e-9));
  return {};
}

// Reads a line the way Time would but runs nothing, so a caller can learn the frame count
// beforehand. For any other command the request keeps its default state and no error is returned.
std::string Console::ReadTimeRequest(std::string_view text, TimeRequest& request) const {
  request = {};
  Line line;
  std::string error;
  const bool read = ReadWords(Trim(text), std::numeric_limits<size_t>::max(), line.words, error) !=
                    std::string_view::npos;
  // Any other command is Execute's business, its malformed words too.
  if (line.words.empty() || (line.words[0] != "frames" && line.words[0] != "wait")) return {};
  if (!read) return Cut(error);
  return Cut(ReadTime(line, request));
}

std::string Console::Time(const Line& line, ConsoleOut&) {
  TimeRequest request;
  if (std::string error = ReadTime(line, request); !error.empty()) return error;
  RunFrames(request.frames);
  return {};
}

std::string Console::Press(const Line& line, ConsoleOut&) {
  if (line.words.size() != 1) return Usage("press");
  // Runs no frame by itself; the press waits in the input queue until the world is ticked.
  world_.GetInput().QueueTouchPress();
  return {};
}

std::string Console::Release(const Line& line, ConsoleOut&) {
  if (line.words.size() != 1) return Usage("release");
  world_.GetInput().QueueTouchRelease();
  return {};
}

std::string Console::Back(const Line& line, ConsoleOut&) {
  if (line.words.size() != 1) return Usage("back");
  world_.GetInput().QueueBack();
  return {};
}

std::string Console::Tap(const Line& line, ConsoleOut&) {
  if (line.words.size() != 2) return Usage("tap NAME");
  const std::string& name = line.words[1];
  GameObject* o = FindLive(name);
  if (!o) return "tap: no live object named " + Quote(name);
  if (!o->GetComponent<Button>()) return "tap: " + Quote(name) + " is not a button";
  // Queued by id, not by pointer, so the queue does not depend on the object still existing later.
  // The checks above describe the moment of the command, not of the frame that follows.
  world_.GetInput().QueueTap(o->Id());
  return {};
}

std::string Console::App(const Line& line, ConsoleOut&) {
  if (line.words.size() == 2) {
    const std::string& what = line.words[1];
    if (what == "pause" || what == "resume") {
      // Pause and resume reach the world at once, while quit below is a request that ends the
      // frame and line loops.
      world_.AppPause(what == "pause");
      return {};
    }
    if (what == "quit") {
      RequestQuit();
      return {};
    }
  }
  return Usage("app pause|resume|quit");
}

std::string Console::Quit(const Line& line, ConsoleOut&) {
  if (line.words.size() != 1) return Usage("quit");
  RequestQuit();
  return {};
}

// ---- fields and operations ----

std::string Console::Call(const Line& line, ConsoleOut&) {
  if (line.words.size() < 2) return Usage("call TARGET.OP [ARG ...]");
  std::string target, name, error;
  FieldTable table;
  if (!ResolveMember(line.words[1], target, name, table, error)) return error;
  const OpAccess* op = table.FindOp(name);
  if (!op) return Echo(target) + " has no operation " + Quote(name);
  // The command and the member are dropped: call A.Op 1 "x y" passes the two arguments 1 and x y.
  // Turning them into the right types is up to the operation, whose error text is passed back.
  const std::vector<std::string> args(line.words.begin() + 2, line.words.end());
  error = op->call(args);
  if (!error.empty()) return "call " + Echo(line.words[1]) + ": " + error;
  return {};
}

std::string Console::Set(const Line& line, ConsoleOut&) {
  if (line.words.size() != 2 || line.rest.empty()) return Usage("set TARGET.FIELD VALUE");
  std::string target, name, error;
  FieldTable table;
  if (!ResolveMember(line.words[1], target, name, table, error)) return error;
  const FieldAccess* field = table.FindField(name);
  if (!field) return Echo(target) + " has no field " + Quote(name);

  // JSON when it reads as JSON, otherwise the bare text as a string.
  Json value = Json::parse(line.rest, nullptr, false);
  // So hello becomes the string hello, while 12 is a number; a string made of digits has to be
  // written in quotes.
  if (value.is_discarded()) value = Json(std::string(line.rest));
  // A number the field cannot hold (also inside a list or a vector) would be
  // cut to another whole number or overflow without a word; refuse it first.
  if (field->inRange && !field->inRange(value))
    return Echo(line.rest) + " is out of range for " + Echo(line.words[1]);
  // Read before the attempt so that a refusal can name both kinds, as in holds an int, not a bool.
  // When the kinds agree, or the old value was null, the general message below is used.
  const Json before = field->get();
  if (!field->set(value)) {
    // An unset reference prints null and says nothing of its kind.
    if (!before.is_null() && std::string(KindOf(before)) != KindOf(value))
      return Echo(line.words[1]) + " holds " + KindOf(before) + ", not " + KindOf(value) + " (" +
             Echo(line.rest) + ")";
    return Echo(line.words[1]) + " cannot be set to " + Echo(line.rest);
  }
  return {};
}

std::string Console::Get(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 2) return Usage("get TARGET.FIELD");
  std::string target, name, error;
  FieldTable table;
  if (!ResolveMember(line.words[1], target, name, table, error)) return error;
  const FieldAccess* field = table.FindField(name);
  if (!field) return Echo(target) + " has no field " + Quote(name);
  Json j = Json::object();
  // The key is the word as typed, so a script can match the answer to its question.
  j[line.words[1]] = field->get();
  Print(out, j);
  return {};
}

std::string Console::Dump(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 2) return Usage("dump TARGET");
  std::string error;
  Component* c = ResolveTarget(line.words[1], error);
  if (!c) return error;
  FieldTable table;
  c->Reflect(table);
  Json fields = Json::object();
  for (const auto& [name, access] : table.fields) fields[name] = access.get();
  Json j = Json::object();
  j["target"] = line.words[1];
  j["time"] = world_.time.time;
  j["frame"] = world_.time.frameCount;
  j["fields"] = std::move(fields);
  Print(out, j);
  return {};
}

// ---- objects ----

std::string Console::Active(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 2) return Usage("active NAME");
  Json j = Json::object();
  // A name that is missing or not live is an answer, false, and not an error; a script can
  // therefore ask about objects that may be gone.
  j["active"][line.words[1]] = FindLive(line.words[1]) != nullptr;
  Print(out, j);
  return {};
}

std::string Console::TextOf(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 2) return Usage("text NAME");
  // Null covers both no live object and an object without a Text, which keeps them apart from a
  // text that is empty.
  Json value = nullptr;
  if (GameObject* o = FindLive(line.words[1]))
    if (const Text* t = o->GetComponent<Text>()) value = t->GetText();
  Json j = Json::object();
  j["text"][line.words[1]] = std::move(value);
  Print(out, j);
  return {};
}

// Where a UI object lies on the screen, in pixels from the top left as an
// image has it, so a screenshot check samples the very pixels of a control.
std::string Console::RectOf(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 2 && line.words.size() != 3) return Usage("rect NAME [WIDTHxHEIGHT]");
  const std::string& name = line.words[1];
  GameObject* o = FindLive(name);
  if (!o) return "rect: no live object named " + Quote(name);
  const UIElement* e = o->GetComponent<UIElement>();
  if (!e) return "rect: " + Quote(name) + " is not on a canvas";
  Input& input = world_.GetInput();
  const Vec2 screen = input.ScreenSize();
  Vec2 size = screen;
  // A bad size returns before the screen size is touched, so there is nothing to put back on that
  // path.
  if (line.words.size() == 3 && !ParseScreenSize(line.words[2], size))
    return "rect: " + ScreenSizeError(line.words[2]);
  // The layout follows the screen size, so another size is set while it is read.
  input.SetScreenSize(size);
  const Rect r = e->ScreenRect();
  // Put back before anything else happens, or the game would go on with the borrowed size in its
  // next frame.
  input.SetScreenSize(screen);
  Json j = Json::object();
  j["rect"][name] = TopLeftRect(r, size);
  Print(out, j);
  return {};
}

// Every text a player sees now over the screen, found in the scene rather than
// listed by hand, so a check of how texts read covers texts added later too.
std::string Console::Texts(const Line& line, ConsoleOut& out) {
  if (line.words.size() > 2) return Usage("texts [WIDTHxHEIGHT]");
  Input& input = world_.GetInput();
  const Vec2 screen = input.ScreenSize();
  Vec2 size = screen;
  if (line.words.size() == 2 && !ParseScreenSize(line.words[1], size))
    return "texts: " + ScreenSizeError(line.words[1]);
  // The size stays borrowed for the whole walk. The loop leaves entries out with continue and
  // never returns, so the restore after it is always reached; an early return added here would
  // have to restore it as well.
  input.SetScreenSize(size);
  Json list = Json::array();
  for (const auto& object : world_.Objects()) {
    if (!object->IsLive()) continue;
    const Text* t = object->GetComponent<Text>();
    // Written as a negated comparison so that an alpha that is not a number is skipped along with
    // zero and negative ones.
    if (!t || t->GetText().empty() || !(t->color.w > 0)) continue;
    const Canvas* canvas = t->GetCanvas();
    if (!canvas || canvas->worldSpace) continue;
    const Rect r = t->ScreenRect();
    // Off the screen or of no size: nothing is there to read.
    if (!(r.Size().x > 0) || !(r.Size().y > 0) || r.max.x <= 0 || r.max.y <= 0 ||
        r.min.x >= size.x || r.min.y >= size.y)
      continue;
    Json entry = Json::object();
    entry["name"] = object->Name();
    entry["text"] = t->GetText();
    const Json at = TopLeftRect(r, size);
    for (const auto& [key, value] : at.items()) entry[key] = value;
    // The type's size in pixels and the alignment let a check find the ink in the rect.
    entry["size"] = FloatJson(t->fontSize * t->CanvasScale());
    entry["align"] = t->align == Text::Align::Left    ? "left"
                     : t->align == Text::Align::Right ? "right"
                                                       : "center";
    list.push_back(std::move(entry));
  }
  input.SetScreenSize(screen);
  Json j = Json::object();
  j["texts"] = std::move(list);
  Print(out, j);
  return {};
}

// ---- settings, log, random ----

std::string Console::Prefs(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 1) return Usage("prefs");
  SettingsStore* store = world_.services.settings;
  if (!store) return "prefs: there is no settings store";
  Json values = Json::object();
  for (const auto& [key, value] : store->Snapshot()) {
    // The stored type decides how a value prints: whole numbers stay whole, floats go through
    // FloatJson, and what is neither is taken as a string.
    if (const auto* i = std::get_if<int32_t>(&value))
      values[key] = *i;
    else if (const auto* f = std::get_if<float>(&value))
      values[key] = FloatJson(*f);
    else
      values[key] = std::get<std::string>(value);
  }
  Json j = Json::object();
  j["prefs"] = std::move(values);
  Print(out, j);
  return {};
}

std::string Console::Pref(const Line& line, ConsoleOut&) {
  // The value is the raw remainder of the line, so pref K string a b stores a b with its blank. An
  // empty string has to be written as a pair of quotes, since a missing value is a usage error.
  if (line.words.size() != 3 || line.rest.empty()) return Usage("pref KEY int|float|string VALUE");
  SettingsStore* store = world_.services.settings;
  if (!store) return "pref: there is no settings store";
  const std::string& key = line.words[1];
  const std::string& type = line.words[2];
  const std::string_view text = line.rest;
  if (type == "int") {
    // Each branch checks its value before storing it, so a refused one leaves the store as it was
    // and skips the save below.
    int v = 0;
    if (!ParseArg(text, v))
      return "pref " + Echo(key) + ": " + Quote(text) + " is not a 32-bit int";
    store->SetInt(key, v);
  } else if (type == "float") {
    float v = 0;
    if (!ParseArg(text, v) || !std::isfinite(v))
      return "pref " + Echo(key) + ": " + Quote(text) + " is not a finite float";
    store->SetFloat(key, v);
  } else if (type == "string") {
    // Quotes are optional; with them a value may be empty or keep outer blanks.
    std::string v(text);
    if (!text.empty() && text.front() == '"') {
      const Json quoted = Json::parse(text, nullptr, false);
      if (!quoted.is_string()) return "pref " + Echo(key) + ": bad quoted string " + Echo(text);
      v = quoted.get<std::string>();
    }
    store->SetString(key, v);
  } else {
    return "pref " + Echo(key) + ": the type must be int, float or string, not " + Quote(type);
  }
  // Saved with each change, so a value set here does not depend on the run reaching Finish.
  store->Save();
  return {};
}

std::string Console::LogLines(const Line& line, ConsoleOut& out) {
  if (line.words.size() != 1) return Usage("log");
  Json lines = Json::array();
  // The list holds plain strings, so the prefix is what marks an error line in the output.
  for (const LogLine& l : Log::Take()) lines.push_back(l.error ? "error: " + l.text : l.text);
  Json j = Json::object();
  j["log"] = std::move(lines);
  Print(out, j);
  return {};
}

std::string Console::Seed(const Line& line, ConsoleOut&) {
  uint64_t seed = 0;
  // Parsed as unsigned so that the upper half of the 64-bit range works as a seed too, which
  // ParseCount would refuse.
  if (line.words.size() != 2 || !ParseUnsigned(line.words[1], seed))
    return Usage("seed N (N a whole number, 0 or more)");
  Random::Seed(seed);
  return {};
}

}  // namespace engine
