#pragma once
// The UI font's atlas as the build baked it (tools/font-baker) and linked it
// into this binary: reading it back takes about a millisecond, where baking
// it took most of a second in a browser. Every front end starts with it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "render/FontAtlas.h"

namespace render {

// The atlas linked into this binary; null with an error line (or the reason
// in `error`) when the build baked none (no font was installed) or the bytes
// do not read back.
std::unique_ptr<FontAtlas> LoadBakedFont(std::string* error = nullptr);

// The linked bytes, in FontAtlas::Serialize()'s form (empty when none were
// baked). Defined by the source file the font baker writes.
std::span<const uint8_t> BakedFontBytes();

}  // namespace render
