/*
 * Gives a console two commands: one draws the world through a hidden window's GL context, the
 * other only answers with a sentence. Window and renderer sit in one shared object held by the
 * first command, so they are built on first use and kept while the size stays the same. Each
 * drawing borrows the world's screen size and camera aspects for the picture, then puts them back,
 * so the run goes on with its own values. Failures come back as the command's result string.
 */
#include "app/OffscreenCommands.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "platform/desktop/Window.h"
#include "render/BakedFont.h"
#include "render/FontAtlas.h"
#include "render/GlRenderer.h"
#include "render/RenderCommands.h"

namespace app {

void AddOffscreenRenderCommands(engine::Console& console) {
  // Made on the first screenshot (and again for another size); shared by the
  // commands, freed with the console.
  struct Offscreen {
    // Once set it stays set, so later screenshots get the same answer without another try at a
    // context.
    std::string failure;
    platform::Window window;
    render::GlRenderer renderer;
    int width = 0, height = 0;
    // Members are destroyed after this body, so the renderer shuts down while its window still
    // exists.
    ~Offscreen() {
      if (renderer.Ready()) renderer.Shutdown();
    }
    bool Ready(int w, int h) {
      if (!failure.empty()) return false;
      if (window.IsOpen() && w == width && h == height) return true;
      // A new size needs a new context; the renderer lets go of the old one before the window is
      // destroyed.
      if (renderer.Ready()) renderer.Shutdown();
      window.Destroy();
      // Never a window on somebody's desktop: SDL's offscreen driver needs no display.
      if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      platform::WindowOptions o;
      o.hidden = true;
      o.vsync = false;
      o.width = w;
      o.height = h;
      if (const char* es = std::getenv("SKYFOLD_GL"); es && std::string(es) == "es")
        o.preferEs = true;
      if (!window.Create(o)) {
        failure = std::string("no GL context for off-screen drawing (") + SDL_GetError() + ")";
        return false;
      }
      if (!renderer.Init(window.IsEs(), &platform::Window::GetProcAddress)) {
        failure = "the renderer could not start on the off-screen context";
        return false;
      }
      // The atlas survives a new context: the renderer uploads it again.
      if (!renderer.Font()) renderer.SetFont(render::LoadBakedFont());
      // Recorded only after both steps succeed, so a match above means a usable context.
      width = w;
      height = h;
      return true;
    }
  };
  auto offscreen = std::make_shared<Offscreen>();
  engine::Console* c = &console;
  console.AddCommand(
      "screenshot", [offscreen, c](const std::vector<std::string>& args, std::ostream& out) {
        if (args.empty() || args.size() > 2 || args[0].empty())
          return std::string("usage: screenshot FILE [WIDTHxHEIGHT]");
        engine::World& world = c->GetWorld();
        engine::Input& input = world.GetInput();
        const engine::Vec2 screen = input.ScreenSize();
        int w = std::max(1, int(screen.x)), h = std::max(1, int(screen.y));
        if (args.size() == 2) {
          // Another screen: the UI is laid out for it while the frame is drawn.
          engine::Vec2 size;
          if (!engine::Console::ParseScreenSize(args[1], size))
            return "screenshot: " + engine::Console::ScreenSizeError(args[1]);
          w = int(size.x);
          h = int(size.y);
        }
        if (!offscreen->Ready(w, h)) return "screenshot: " + offscreen->failure;
        // The drawable may differ from the size asked for, so layout and aspect follow the real
        // pixels.
        int dw = 0, dh = 0;
        offscreen->window.DrawableSize(dw, dh);
        input.SetScreenSize(engine::Vec2(float(dw), float(dh)));
        std::vector<float> aspects;
        for (engine::Camera* cam : world.cameras) aspects.push_back(cam->aspect);
        world.SetCameraAspect(float(dw) / float(dh));
        const std::string error = render::Screenshot(offscreen->renderer, world, dw, dh, args[0], out);
        input.SetScreenSize(screen);
        // Aspects are matched by position; both bounds hold even if drawing changes the number of
        // cameras.
        for (size_t i = 0; i < world.cameras.size() && i < aspects.size(); ++i)
          world.cameras[i]->aspect = aspects[i];
        return error;
      });
  console.AddCommand("stats", [](const std::vector<std::string>&, std::ostream&) {
    return std::string("stats: frame timing needs the window (skyfold --window)");
  });
}

}  // namespace app
