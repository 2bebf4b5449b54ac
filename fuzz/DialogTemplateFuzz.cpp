// Fuzz target for dialog templates: any input is read (classic or extended) or refused without a
// bad access, and what was read, written again as an extended template by the builder's writer,
// reads back to the same fields.
#include "platform/user/dialog/internal/DialogTemplate.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkSameItem(const user::DialogItem& a, const user::DialogItem& b) {
    check(a.helpId == b.helpId && a.exStyle == b.exStyle && a.style == b.style);
    check(a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy && a.id == b.id);
    check(a.windowClass == b.windowClass && a.title == b.title);
    check(a.creationData == b.creationData);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = user::DialogTemplate::parse(data, size);
    if (!read)
        return 0;
    const std::vector<BYTE> written = user::writeDialogTemplate(*read);
    const auto back = user::DialogTemplate::parse(written.data(), written.size());
    check(back.has_value() && back->extended);
    check(back->helpId == read->helpId && back->exStyle == read->exStyle);
    check(back->style == read->style);
    check(back->x == read->x && back->y == read->y && back->cx == read->cx && back->cy == read->cy);
    check(back->menu == read->menu && back->windowClass == read->windowClass);
    check(back->title == read->title && back->hasFont == read->hasFont);
    check(back->pointSize == read->pointSize && back->weight == read->weight);
    check(back->italic == read->italic && back->charset == read->charset);
    check(back->faceName == read->faceName);
    check(back->items.size() == read->items.size());
    for (std::size_t i = 0; i < read->items.size(); ++i)
        checkSameItem(back->items[i], read->items[i]);
    return 0;
}
