#pragma once
// Bytes from the operating system's random source (the browser's crypto
// source under emscripten), for identifiers that must not repeat across
// devices. The engine's generator is seeded and replayable, so it is no use here.

#include <cstdint>
#include <span>

namespace platform {

void SystemRandomBytes(std::span<uint8_t> bytes);

}  // namespace platform
