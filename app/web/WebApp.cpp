#include "app/web/WebApp.h"

// The GL entry points are called directly here, so their prototypes are
// wanted; the renderer's own table only needs the types.
#define GL_GLES_PROTOTYPES 1
#include <GLES3/gl3.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/SettingsStore.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/art/Sounds.h"
#include "game/config/Config.h"
#include "game/config/OnlineConfig.h"
#include "game/scene/Scene.h"
#include "game/services/ScoreClient.h"
#include "platform/common/FileSettingsStore.h"
#include "platform/common/OsFileStore.h"
#include "platform/common/SystemClock.h"
#include "platform/common/SystemRandom.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/FetchHttp.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebLinks.h"
#include "platform/web/WebPrompt.h"
#include "render/BakedFont.h"
#include "render/FrameStats.h"
#include "render/GlApi.h"
#include "render/GlRenderer.h"
#include "render/RenderCommands.h"
#include "render/ResolutionGovernor.h"

EM_JS(void, skyfold_js_log, (int error, const char* text), {
  var line = UTF8ToString(text);
  if (error)
    console.error('skyfold: ' + line);
  else
    console.log('skyfold: ' + line);
});

EM_JS(void, skyfold_js_first_frame, (), {
  Module['skyfold']['firstFrameMs'] = performance.now();
  skyfoldAfterFirstFrame();
});

// The real GPU's name: WebGL reports a generic one unless asked through the
// debug extension (where a browser hides it, the generic name is all there is).
EM_JS(void, skyfold_js_renderer_name, (char* out, int size), {
  var gl = GL.currentContext && GL.currentContext.GLctx;
  var name = "";
  if (gl) {
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
  }
  stringToUTF8(String(name || ""), out, size);
});

// A number from the page's address (`?scale=0.5`), or fallback: lets a
// measurement hold the drawing scale or the samples.
EM_JS(double, skyfold_js_query_number, (const char* key, double fallback), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(key));
  var n = v === null ? NaN : Number(v);
  return isFinite(n) ? n : fallback;
});

EM_JS(void, skyfold_js_page_events, (), {
  window.addEventListener(
      'pagehide', function() { _skyfold_page_left(); });
  window.addEventListener(
      'pageshow', function(e) {
        if (e.persisted) _skyfold_page_returned();
      });
});

namespace app {

using namespace engine;
using namespace platform;

namespace {

constexpr const char* kCanvas = "#canvas";
// Touch identifiers are small and never negative; the mouse gets an id of its own.
constexpr int kMousePointer = 1 << 30;

// The renderer fetches its entry points by name; in a WebGL build they are
// plain functions, so the table is made from the renderer's own list.
void* GetGlProc(const char* name) {
  struct Entry {
    const char* name;
    void* fn;
  };
#define SKYFOLD_GL_ENTRY(upper, fname) {"gl" #fname, reinterpret_cast<void*>(&gl##fname)},
  static const Entry kEntries[] = {SKYFOLD_GL_FUNCTIONS(SKYFOLD_GL_ENTRY)};
#undef SKYFOLD_GL_ENTRY
  for (const Entry& e : kEntries)
    if (std::strcmp(e.name, name) == 0) return e.fn;
  return nullptr;
}

}  // namespace

struct WebApp::State {
  // Declared before the runner, so they outlive its world: components may
  // still write settings or play sounds while the world is torn down.
  std::unique_ptr<FileSettingsStore> store;
  SystemClock systemClock;
  WebHaptics haptics;
  WebLinks links;
  WebAudioDevice audio;
  FetchHttp http;
  WebPrompt prompt;
  std::optional<game::Config> config;
  std::unique_ptr<Runner> runner;  // made with the configuration
  render::GlRenderer renderer;
  render::FrameStats stats;
  render::ResolutionGovernor governor;

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool contextLost = false;
  int widthPx = 0;
  int heightPx = 0;
  double cssWidth = 1;
  double cssHeight = 1;
  double canvasScale = 1;  // the canvas's pixels per CSS pixel, over the device's ratio
  double fontMs = 0;
  size_t logPrinted = 0;
  bool hidden = false;
  bool left = false;
};

WebApp::WebApp() : s_(std::make_unique<State>()) {}

WebApp::~WebApp() {
  if (s_->renderer.Ready()) s_->renderer.Shutdown();
}

bool WebApp::Start() {
  State& s = *s_;
  const double startMs = emscripten_get_now();
  Log::SetEcho(false);  // lines go to the browser console, errors as errors
  Random::SeedFromClock();
  // One clip is made after each frame drawn, the first frame waiting for none.
  game::SoundFactory::Shared().SetMode(game::SoundSynthesis::OnCall);

  std::string error;
  const std::optional<game::Config> config = game::LoadConfig(game::DefaultConfigPath(), error);
  if (!config) {
    Log::Error(error);
    PrintNewLogLines();
    return false;
  }
  if (!StartGraphics()) {
    PrintNewLogLines();
    return false;
  }

  s.store = FileSettingsStore::Open(std::string(BrowserStorage::kFolder) + "/settings.txt");
  s.store->SetOnWritten([] { BrowserStorage::RequestSync(); });
  BrowserStorage::RequestPersistence();
  s.config = config;
  s.runner = std::make_unique<Runner>(
      Devices{.settings = s.store.get(),
              .clock = &s.systemClock,
              .audio = &s.audio,
              .haptics = &s.haptics,
              .links = &s.links,
              .app = this,
              .prompt = &s.prompt,
              .dataFolder = BrowserStorage::kFolder,
              // The shared boards: the configuration's server unless the player's setting names
              // another.
              .online =
                  [&s](const engine::Clock* clock) {
                    return std::make_unique<game::ScoreClient>(game::ScoreClient::Setup{
                        .server = game::ChooseScoreServer(s.config->raw, s.store.get(), nullptr),
                        .files = &platform::OsFileStore::Shared(),
                        .folder = BrowserStorage::kFolder,
                        .clock = clock,
                        .transport = &s.http,
                        .randomBytes = &platform::SystemRandomBytes,
                    });
                  }},
      *s.config, 60);
  render::AddStatsCommand(s.runner->GetConsole(), s.stats, s.renderer, [&s](Json& stats) {
    stats["width"] = s.widthPx;
    stats["height"] = s.heightPx;
  });

  FollowCanvasSize();
  s.runner->Start();
  InstallEvents();
  s.runner->RestartClock(Now());
  Log::Line("web: " + s.renderer.Describe() + "; started in " +
            std::to_string(std::lround(emscripten_get_now() - startMs)) + " ms (font " +
            std::to_string(std::lround(s.fontMs)) + " ms)");
  PrintNewLogLines();
  return true;
}

bool WebApp::StartGraphics() {
  State& s = *s_;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  // The renderer multisamples in its own buffer when the device can afford
  // it; a multisampled canvas could not take a scene drawn smaller.
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_TRUE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attrs.failIfMajorPerformanceCaveat = EM_FALSE;
  s.context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (s.context <= 0) {
    Log::Error("web: this browser cannot draw WebGL2");
    return false;
  }
  emscripten_webgl_make_context_current(s.context);
  if (!s.renderer.Init(true, &GetGlProc)) {
    Log::Error("web: the renderer could not start on WebGL2");
    return false;
  }
  StartScaling();
  const double fontStart = emscripten_get_now();
  s.renderer.SetFont(render::LoadBakedFont());
  s.fontMs = emscripten_get_now() - fontStart;
  return true;
}

void WebApp::StartScaling() {
  State& s = *s_;
  char name[256] = {};
  skyfold_js_renderer_name(name, int(sizeof name));
  const int samples = std::clamp(int(skyfold_js_query_number("samples", 4)), 0, 16);
  s.governor.Start(name, samples);
  const double fixed = skyfold_js_query_number("scale", 0);
  if (fixed > 0) s.governor.Fix(float(fixed), int(skyfold_js_query_number("samples", -1)));
  ApplyScaling();
  Log::Line(s.governor.Describe());
}

void WebApp::ApplyScaling() {
  State& s = *s_;
  const render::RenderLevel level = s.governor.Level();
  // The canvas itself gives way first, down to one pixel per CSS pixel: the
  // browser stretches it on its own (no pass of ours) and the UI at that size
  // is still a plain phone screen's. Only below that is the scene drawn
  // smaller than the canvas.
  // `?canvas=0` keeps the canvas at the device's ratio, for comparing.
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  const bool canvasGivesWay = skyfold_js_query_number("canvas", 1) != 0;
  s.canvasScale = canvasGivesWay ? std::clamp(double(level.scale), 1.0 / ratio, 1.0) : 1.0;
  s.renderer.SetMultisample(level.samples);
  s.renderer.SetRenderScale(float(double(level.scale) / s.canvasScale));
  FollowCanvasSize();
}

void WebApp::InstallEvents() {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebApp::OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebApp::OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebApp::OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebApp::OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebApp::OnMouse);
  // Ups anywhere in the window, so a press dragged off the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebApp::OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebApp::OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebApp::OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebApp::OnVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &WebApp::OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &WebApp::OnContextRestored);
  skyfold_js_page_events();
}

FrameSize WebApp::MeasureCanvas() {
  State& s = *s_;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio() * s.canvasScale;
  const int w = std::max(1, int(std::lround(cssW * ratio)));
  const int h = std::max(1, int(std::lround(cssH * ratio)));
  s.cssWidth = std::max(cssW, 1.0);
  s.cssHeight = std::max(cssH, 1.0);
  if (w != s.widthPx || h != s.heightPx) {
    s.widthPx = w;
    s.heightPx = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
  }
  return {w, h};
}

void WebApp::FollowCanvasSize() {
  const FrameSize size = MeasureCanvas();
  if (s_->runner) s_->runner->ApplySize(size);
}

void WebApp::Frame() {
  s_->runner->Frame(*this);
}

// Input comes in through the event handlers between frames, and a tab has
// no quit of its own: every frame runs.
bool WebApp::PollInput(World&) {
  return true;
}

double WebApp::Now() {
  return emscripten_get_now() / 1000.0;
}

// Fixed steps of 1/60 s, however long the frame took, so a session replays exactly.
double WebApp::Step() {
  return 1.0 / 60;
}

FrameSize WebApp::Sizes() {
  return MeasureCanvas();
}

void WebApp::Pump() {
  s_->audio.Pump();
}

void WebApp::Present(const World& world, FrameSize size) {
  State& s = *s_;
  if (!s.contextLost) s.renderer.Draw(world, size.width, size.height);
  PrintNewLogLines();
  BrowserStorage::EndFrame();
}

void WebApp::Measured(const FrameTiming& t) {
  State& s = *s_;
  s.stats.Record((t.end - t.start) * 1000.0, t.end);
  if (t.number == 1) skyfold_js_first_frame();
  game::SoundFactory::Shared().RunOne();
  // The drawing itself runs on the GPU after this returns: only the time
  // between frames tells what the device sustains.
  if (!s.hidden && s.governor.Observe(t.dt * 1000.0)) {
    ApplyScaling();
    Log::Line(s.governor.Describe());
  }
}

// The page's animation frames pace the loop.
void WebApp::Pace(const FrameTiming&) {}

void WebApp::PrintNewLogLines() {
  const std::vector<LogLine>& all = Log::All();
  if (s_->logPrinted > all.size()) s_->logPrinted = 0;  // somebody cleared the log
  for (; s_->logPrinted < all.size(); ++s_->logPrinted) {
    const LogLine& line = all[s_->logPrinted];
    skyfold_js_log(line.error ? 1 : 0, line.text.c_str());
  }
}

void WebApp::SaveNow() {
  if (s_->store) s_->store->Save();
  BrowserStorage::SyncNow();
}

void WebApp::Quit() {
  Log::Line("web: a browser tab cannot close itself; progress is saved");
  SaveNow();
}

void WebApp::PageVisible(bool visible) {
  State& s = *s_;
  if (visible == !s.hidden) return;
  s.hidden = !visible;
  s.runner->GetWorld().AppPause(!visible);
  if (!visible) {
    SaveNow();
    s.audio.Suspend();
  } else {
    s.audio.Resume();
    // The frames missed while hidden are not one long frame.
    s.runner->RestartClock(Now());
  }
  PrintNewLogLines();
}

void WebApp::PageLeft() {
  State& s = *s_;
  if (s.left) return;
  s.left = true;
  s.runner->GetWorld().AppQuit();
  SaveNow();
  PrintNewLogLines();
}

void WebApp::PageReturned() {
  s_->left = false;
  s_->runner->RestartClock(Now());
}

void WebApp::Gesture() {
  WebAudioDevice& audio = s_->audio;
  if (audio.Started())
    audio.Resume();
  else if (!s_->hidden)
    audio.Start();
}

EM_BOOL WebApp::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto* app = static_cast<WebApp*>(self);
  State& s = *app->s_;
  if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) return EM_TRUE;  // no scrolling, no zoom
  const double sx = s.widthPx / s.cssWidth, sy = s.heightPx / s.cssHeight;
  Input& in = s.runner->GetWorld().GetInput();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at(float(double(t.clientX) * sx), float(s.heightPx - double(t.clientY) * sy));
    const int id = int(t.identifier & 0x3FFFFFFF);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      in.QueuePointerDown(id, at);
    else
      in.QueuePointerUp(id, at);
  }
  // Browsers let sound start on the end of a touch, not its start.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) app->Gesture();
  return EM_TRUE;  // no emulated mouse events, no page gestures
}

EM_BOOL WebApp::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto* app = static_cast<WebApp*>(self);
  State& s = *app->s_;
  if (e->button != 0) return EM_FALSE;
  const double sx = s.widthPx / s.cssWidth, sy = s.heightPx / s.cssHeight;
  const Vec2 at(float(double(e->clientX) * sx), float(s.heightPx - double(e->clientY) * sy));
  Input& in = s.runner->GetWorld().GetInput();
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    in.QueuePointerDown(kMousePointer, at);
    app->Gesture();
    return EM_TRUE;
  }
  in.QueuePointerUp(kMousePointer, at);
  return EM_FALSE;  // ups elsewhere on the page keep their meaning
}

EM_BOOL WebApp::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto* app = static_cast<WebApp*>(self);
  Input& in = app->s_->runner->GetWorld().GetInput();
  const bool space = std::strcmp(e->code, "Space") == 0;
  const bool escape = std::strcmp(e->code, "Escape") == 0;
  if (!space && !escape) return EM_FALSE;  // every other key stays the browser's
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (e->repeat) return EM_TRUE;
    if (space) {
      in.QueueTouchPress();
      app->Gesture();
    } else {
      in.QueueBack();
    }
  } else if (space) {
    in.QueueTouchRelease();
  }
  return EM_TRUE;  // Space would scroll the page
}

EM_BOOL WebApp::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebApp*>(self)->PageVisible(!e->hidden);
  return EM_FALSE;
}

EM_BOOL WebApp::OnContextLost(int, const void*, void* self) {
  auto* app = static_cast<WebApp*>(self);
  app->s_->contextLost = true;
  Log::Line("web: the WebGL context was lost; waiting for it to come back");
  return EM_TRUE;  // lets the browser restore it
}

EM_BOOL WebApp::OnContextRestored(int, const void*, void* self) {
  State& s = *static_cast<WebApp*>(self)->s_;
  emscripten_webgl_make_context_current(s.context);
  // Every GL object died with the old context; Init makes them anew and uploads the font again.
  s.contextLost = !s.renderer.Init(true, &GetGlProc);
  if (!s.contextLost) static_cast<WebApp*>(self)->ApplyScaling();
  if (s.contextLost) Log::Error("web: the renderer could not start on the restored WebGL context");
  return EM_TRUE;
}

// ---- the page's view into the game ----

std::string WebApp::Command(std::string_view line) {
  engine::ConsoleOut out;
  const std::string error = s_->runner->GetConsole().Execute(line, out);
  Json result = {{"out", Json::array()}, {"error", error}};
  std::string_view rest = out.str();
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view l = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // As a view, like every console parse: one JSON reader in the module, not two.
    Json parsed = Json::parse(l, nullptr, false);
    result["out"].push_back(parsed.is_discarded() ? Json(std::string(l)) : parsed);
  }
  PrintNewLogLines();
  return result.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string WebApp::RectOf(std::string_view name) {
  const State& s = *s_;
  const GameObject* o = s.runner->GetWorld().Find(name);
  const UIElement* e = o ? o->GetComponent<UIElement>() : nullptr;
  if (!e) return "null";
  const Rect r = e->ScreenRect();
  const double sx = s.widthPx / s.cssWidth, sy = s.heightPx / s.cssHeight;
  const Json rect = {{"x", r.min.x / sx},
                     {"y", (s.heightPx - r.max.y) / sy},
                     {"width", (r.max.x - r.min.x) / sx},
                     {"height", (r.max.y - r.min.y) / sy}};
  return rect.dump();
}

std::string WebApp::Graphics() const {
  const Json g = {{"webgl", s_->context > 0 ? 2 : 0},
                  {"ready", s_->renderer.Ready()},
                  {"renderer", s_->renderer.Ready() ? s_->renderer.Describe() : ""},
                  {"width", s_->widthPx},
                  {"height", s_->heightPx},
                  {"canvasScale", s_->canvasScale},
                  {"sceneScale", s_->renderer.RenderScale()}};
  return g.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int64_t WebApp::FramesDrawn() const {
  return s_->runner ? s_->runner->FramesDrawn() : 0;
}

}  // namespace app
