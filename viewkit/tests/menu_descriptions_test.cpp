/*
 * Builds a menu description with a submenu in client memory while counting allocation callbacks
 * are installed, frees it with one call and expects the count back at zero. A separate item then
 * shows which mask bits _UIMNIU leaves set.
 */
#include <cstring>

#include "fixture.h"

namespace {

using MenuDescriptions = StartedApp;

// The label is imported into an internal copy, exported from there as the client copy the item
// keeps, and the internal copy is freed here. The item and its label stay allocated until _UIMNF
// releases them.
uiMenuItemAttrs* client_item(yvContext* context, const char* label) {
    auto* item = static_cast<uiMenuItemAttrs*>(_UIAPCAL(context, sizeof(uiMenuItemAttrs)));
    std::memset(item, 0, sizeof *item);
    item->mask = uiMiLabel | uiMiId;
    uiString source{const_cast<char*>(label), -1, 0};
    uiString stored{};
    _UIZUTSTRINGIMPORT(context, &stored, &source);
    _UIZUTSTRINGEXPORT(context, &item->label, &stored);
    _UIZUTSTRINGFREEINTERNAL(context, &stored);
    return item;
}

int live_blocks = 0;
void* allocate(uintptr_t, size_t size) {
    return ++live_blocks, ::operator new(size);
}
void* reallocate(uintptr_t, void*, size_t) {
    return nullptr;
}
void release(uintptr_t, void* pointer) {
    --live_blocks, ::operator delete(pointer);
}

// A nested description in client memory is released whole.
TEST_F(MenuDescriptions, FreeReleasesNestedItems) {
    uiAppAttrs memory{};
    memory.mask = uiAppClientMemory;
    memory.allocate = allocate;
    memory.reallocate = reallocate;
    memory.free = release;
    ASSERT_EQ(_UIAPS(context, &memory), uiOk);
    // Reset only after the callbacks are installed, so the count covers just the description built
    // below.
    live_blocks = 0;
    uiMenuDesc menu{};
    menu.nitems = 3;
    menu.items = static_cast<uiMenuItemAttrs**>(_UIAPCAL(context, 3 * sizeof(uiMenuItemAttrs*)));
    menu.items[0] = client_item(context, "&File");
    // A null entry within nitems: freeing must step over it and still reach the item behind it.
    menu.items[1] = nullptr;
    menu.items[2] = client_item(context, "&Edit");
    uiMenuItemAttrs* edit = menu.items[2];
    edit->mask |= uiMiSubmenu;
    edit->submenu.nitems = 1;
    edit->submenu.items = static_cast<uiMenuItemAttrs**>(_UIAPCAL(context, sizeof(uiMenuItemAttrs*)));
    edit->submenu.items[0] = client_item(context, "Cu&t");
    _UIMNF(context, &menu);
    EXPECT_EQ(menu.nitems, 0);
    EXPECT_EQ(menu.items, nullptr);
    EXPECT_EQ(live_blocks, 0);

    uiMenuItemAttrs item{};
    item.mask = uiMiTearOff | uiMiLabel;
    _UIMNIU(context, &item);
    EXPECT_EQ(item.mask, static_cast<uint32_t>(uiMiLabel));
}

}  // namespace
