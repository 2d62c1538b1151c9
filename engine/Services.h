#pragma once
// What the game may ask of the outside world: one header per port
// (engine/Clock.h, Links.h, Haptics.h, GameServices.h, AppControl.h,
// AdNetwork.h); platform/ implements them. This bundle is what the World
// hands its components.

#include <string>

#include "engine/AdNetwork.h"
#include "engine/AppControl.h"
#include "engine/Clock.h"
#include "engine/GameServices.h"
#include "engine/Haptics.h"
#include "engine/Links.h"

namespace engine {

class SettingsStore;
class AudioDevice;
class FileStore;
class OnlineBoards;
class TextPrompt;

// Non-owning pointers to the platform's services; the World hands them to components.
struct Services {
  SettingsStore* settings = nullptr;
  Clock* clock = nullptr;
  Links* links = nullptr;
  Haptics* haptics = nullptr;
  AppControl* app = nullptr;
  AudioDevice* audio = nullptr;
  GameServices* gameServices = nullptr;
  AdNetwork* ads = nullptr;
  FileStore* files = nullptr;      // how save files are read and written; null means "no files"
  OnlineBoards* online = nullptr;  // the shared score boards; null: none (engine/OnlineBoards.h)
  TextPrompt* prompt = nullptr;    // typed text (engine/TextPrompt.h); null: none
  std::string dataFolder;          // where save files live; empty means "no files"
};

}  // namespace engine
