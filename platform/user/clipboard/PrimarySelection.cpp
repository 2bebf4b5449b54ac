// The primary selection through the attached display (display::Backend), handed valid UTF-8.
#include "platform/user/clipboard/internal/PrimarySelection.h"

#include "platform/display/Backend.h"
#include "platform/gdi/internal/Utf8Decoder.h"
#include "platform/user/internal/Desktop.h"

namespace user {

void offerPrimarySelection(const std::string& utf8) {
    if (display::Backend* backend = Desktop::instance().backend())
        backend->setPrimaryText(gdi::validUtf8(utf8));
}

std::optional<std::string> primarySelection() {
    display::Backend* backend = Desktop::instance().backend();
    return backend ? backend->primaryText() : std::nullopt;
}

} // namespace user
