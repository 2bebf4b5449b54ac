// The one lock of the font engine. fontconfig's configuration and FreeType's library and faces
// are not safe to use from several threads at once, so every entry point of FontMatcher,
// ScaledFace and RealizedFont holds this lock. It is recursive: entry points call each other.
#pragma once

#include <mutex>

namespace gdi {

std::recursive_mutex& fontEngineLock();

} // namespace gdi
