// Menus from their resources: 'MENU' (items), 'wmnu' (mnemonic letters), 'MBAR' (the bar's ids).
// Every count, length and offset is checked against the resource's size: damaged data make no
// menu, or a menu or bar cut where the damage begins.
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenusInternal.h"

using namespace orvo_menus;

namespace {

constexpr ResType kMENU = FourCC("MENU");
constexpr ResType kMBAR = FourCC("MBAR");
constexpr ResType kWmnu = FourCC("wmnu");
// More items than any menu shows; a larger count is damage, and would make the build slow.
constexpr int16_t kMaxResourceItems = 1000;

// The resource's bytes, copied so that nothing done while reading can move them; false when it is
// missing or empty. The resource is released.
bool TakeResource(ResType type, int16_t id, std::vector<uint8_t>* bytes) {
    Handle h = GetResource(type, id);
    if (!h) return false;
    bool loaded = *h && GetHandleSize(h) > 0;
    if (loaded) bytes->assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h));
    ReleaseResource(h);
    return loaded;
}

// A mnemonic letter: upper case; 0 for none.
uint8_t Letter(char c) { return static_cast<uint8_t>(c) & ~0x20; }

}  // namespace

namespace orvo_menus {

MenuHandle ReadMenu(int16_t resourceID, bool* outOfMemory) {
    *outOfMemory = false;
    std::vector<uint8_t> bytes;
    if (!TakeResource(kMENU, resourceID, &bytes)) return nullptr;
    OrvoReader r(bytes.data(), bytes.size());
    r.skip(2 + 8);  // menu id, then width, height, definition id and filler, none of them used
    uint32_t enableFlags = r.u32();
    std::string title;
    if (!r.pstring(&title)) return nullptr;
    int failures = AllocationFailures();
    MenuHandle menu = NewMenu(resourceID, title.c_str());
    if (!menu) {
        *outOfMemory = true;
        return nullptr;
    }
    std::string text;
    for (int16_t n = 0; n < kMaxResourceItems && r.has(1); n++) {
        if (!r.pstring(&text) || text.empty()) break;
        uint8_t icon = r.u8(), cmd = r.u8(), mark = r.u8(), style = r.u8();
        if (!r.ok()) break;
        int16_t before = CountMItems(menu);
        AppendMenu(menu, text.c_str());
        // The stored bytes override what the text's meta-characters set, on every item it made.
        for (int16_t item = before + 1; item <= CountMItems(menu); item++) {
            SetItemStyle(menu, item, style);
            SetItemIcon(menu, item, icon);
            SetItemMark(menu, item, mark);
            SetItemCmd(menu, item, cmd);
        }
    }
    // A menu cut short by memory is no menu.
    if (AllocationFailures() != failures) {
        DisposeMenu(menu);
        *outOfMemory = true;
        return nullptr;
    }
    (**menu).enableFlags = enableFlags;
    OrvoReadMenuMnemonics(menu, resourceID);
    CalcMenuSize(menu);
    return menu;
}

}  // namespace orvo_menus

MenuHandle GetMenu(int16_t resourceID) {
    bool outOfMemory;
    return ReadMenu(resourceID, &outOfMemory);
}

void OrvoReadMenuMnemonics(MenuHandle menu, int16_t resourceID) {
    if (!menu || !*menu) return;
    std::vector<uint8_t> bytes;
    TakeResource(kWmnu, resourceID, &bytes);
    // The letters end at the first NUL, or at the resource's end when it has none.
    std::string letters(bytes.begin(), bytes.end());
    letters.resize(std::strlen(letters.c_str()));

    MenuInfo& m = **menu;
    m.mnemonicIndex = -1;
    m.mnemonicLetter = 0;
    if (!letters.empty() && letters[0] != '_') {
        const char* title = m.menuTitle ? m.menuTitle : "";
        const char* at = std::strchr(title, letters[0]);
        // A letter missing from the title still reaches the menu, with nothing underlined.
        m.mnemonicIndex = static_cast<int16_t>(at ? at - title : static_cast<ptrdiff_t>(std::strlen(title)));
        m.mnemonicLetter = Letter(letters[0]);
    }
    size_t n = 1;
    for (MenuItem* item = m.items; item; item = item->next, n++) {
        item->mnemonicIndex = -1;
        item->mnemonicLetter = 0;
        if (n >= letters.size() || letters[n] == '_' || !item->text) continue;
        const char* at = std::strchr(item->text, letters[n]);
        if (!at) continue;
        item->mnemonicIndex = static_cast<int16_t>(at - item->text);
        item->mnemonicLetter = Letter(letters[n]);
    }
}

Handle GetNewMBar(int16_t menuBarID) {
    std::vector<uint8_t> bytes;
    if (!TakeResource(kMBAR, menuBarID, &bytes)) return nullptr;
    OrvoReader r(bytes.data(), bytes.size());
    int16_t count = r.s16();
    if (!r.ok() || count < 0) return nullptr;
    // A count past the ids present reads those present; an id given twice is read once.
    std::vector<int16_t> ids;
    for (int16_t k = 0; k < count && r.has(2); k++) {
        int16_t id = r.s16();
        bool seen = false;
        for (int16_t other : ids) seen = seen || other == id;
        if (!seen) ids.push_back(id);
    }

    std::vector<MenuHandle> menus;
    MenuHandle help = nullptr;
    bool outOfMemory = false;
    for (size_t i = 0; i < ids.size() && !outOfMemory; i++) {
        // A menu that cannot be read is left out of the bar.
        MenuHandle menu = ReadMenu(ids[i], &outOfMemory);
        if (!menu) continue;
        char* title = (**menu).menuTitle;
        if (i == 0 && static_cast<uint8_t>(title[0]) == kOrvoHelpMenuTitleChar) {
            title[0] = '?';
            help = menu;
        } else {
            menus.push_back(menu);
        }
    }
    if (help) menus.push_back(help);
    Handle list = outOfMemory ? nullptr : NewMenuList(menus.data(), static_cast<int16_t>(menus.size()));
    if (!list)
        for (MenuHandle menu : menus) DisposeMenu(menu);
    return list;
}
