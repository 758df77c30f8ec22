// The menu readers on any bytes. The input is a 'MENU' (16-bit length first), a 'wmnu' (the same)
// and, in the rest, an 'MBAR'; they are put in a resource file opened from memory as 'MENU' 1 and
// 2, 'wmnu' 1 and 'MBAR' 1, so that hierarchical items naming 1 or 2 open them. The menus read are
// searched for keys, mnemonics and the edit menu, edited, put in a bar and disposed.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/headless/headless.h"
#include "tests/fuzz/FuzzInput.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/Resources.h"
#include "tools/rescomp/ResFileWriter.h"

namespace {

using fuzzinput::Part;
using fuzzinput::Res;

void Exercise(MenuHandle menu) {
    char text[256];
    int16_t n = CountMItems(menu);
    for (int16_t i = 0; i <= n + 1 && i < 64; i++) {
        GetItem(menu, i, text);
        uint8_t c = 0;
        GetItemCmd(menu, i, &c);
        GetItemMark(menu, i, &c);
    }
    for (int key = 0; key < 256; key += 7) OrvoFindMenuKeyItem(menu, static_cast<uint8_t>(key), true, key % 2 == 0);
    InsMenuItem(menu, "(a;/Bb;-", 2);
    DelMenuItem(menu, 1);
    SetItem(menu, 40, "!\x12<B^9/Kx");
    EnableItem(menu, 3);
    DisableItem(menu, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kQuiet = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    (void)kQuiet;
    OrvoReader r(data, size);
    std::vector<uint8_t> menu = Part(r);
    std::vector<uint8_t> letters = Part(r);
    std::vector<uint8_t> bar(data + r.pos(), data + size);
    std::vector<OrvoResource> res = {Res(FourCC("MENU"), 1, menu), Res(FourCC("MENU"), 2, menu),
                                     Res(FourCC("wmnu"), 1, letters), Res(FourCC("MBAR"), 1, bar)};
    std::vector<uint8_t> file;
    std::string error;
    if (!OrvoWriteResFile(res, &file, &error)) return 0;
    FILE* f = fmemopen(file.data(), file.size(), "rb");
    if (!f) return 0;
    int16_t ref = OrvoOpenResStream(f, "fuzz.rsr");
    if (ref <= 0) return 0;

    InitMenus();
    if (MenuHandle m = GetMenu(1)) {
        Exercise(m);
        InsertMenu(m, -1);
        DisposeMenu(m);
    }
    if (Handle list = GetNewMBar(1)) {
        SetMenuBar(list);
        DisposeHandle(list);
        DrawMenuBar();
        for (int key = 'A'; key <= 'Z'; key += 3) MenuKey(static_cast<uint8_t>(key));
        int16_t id = 0;
        OrvoFindEditMenu(&id);
        Rect title;
        for (int key = 'a'; key <= 'z'; key += 5) OrvoFindMenuMnemonic(static_cast<uint8_t>(key), &title);
        OrvoRestoreMenuEnables(OrvoSaveMenuEnables());
        HiliteMenu(0);
        std::vector<MenuHandle> menus;
        for (int16_t i = 0; i < OrvoCountBarMenus(); i++) menus.push_back(OrvoGetBarMenu(i));
        for (MenuHandle m : menus) {
            Exercise(m);
            DisposeMenu(m);
        }
    }
    OrvoResetMenus();
    CloseResFile(ref);
    host::headless::ClearRecords();
    return 0;
}
