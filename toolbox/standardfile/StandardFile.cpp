/*
 * Runs modal dialogs for choosing a file to open or a name to save under. A public call puts a
 * State on its stack, points gState at it, opens the dialog, loops over the items hit, then closes
 * it and restores the outer gState, so dialogs can nest. Drawing procedures, the list definition
 * and the event filter take no context argument and reach the running dialog through gState. The
 * folder layer's current folder is the shared position: moving to another folder or drive changes
 * it and then refills the list from it. The answer comes back in an SFReply, where good stays 0
 * unless a file was chosen.
 */
#include "toolbox/standardfile/StandardFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/macroman.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

// Letters past this length are ignored, but still keep the typed prefix alive.
constexpr size_t kPrefixMax = 20;
// Ticks are sixtieths of a second, so a pause longer than half a second starts a new prefix.
constexpr int32_t kPrefixTicks = 30;
// Equal to the height of the small icons, so an icon fills its row exactly and does not touch the
// next one.
constexpr int16_t kCellHeight = 16;

// One line of the list. The entry at index i is row i of the list, and code here converts freely
// between the two, so the entries may not be reordered without refilling the list.
struct Entry {
    // A digit character. DrawSmallIcon turns it into an index into the icon resource.
    char kind;
    // A disabled entry is drawn greyed and can still be the selected row, so code that acts on a
    // selection has to test this flag itself.
    bool enabled;
    std::string shown;  // Macintosh character set
};

struct FilterPair {
    std::string description;
    std::string pattern;
};

// Decides who filters the files: the caller's procedure for kToolbox, the pattern pairs for the
// other two. kSave also has a name field, so typed characters go there and not to the list.
enum class Mode { kToolbox, kOpen, kSave };

// What one running dialog owns. It must outlive the dialog, since update events, list drawing and
// the modal filter read it through gState until CloseTheDialog has finished.
struct State {
    Mode mode = Mode::kToolbox;
    DialogPtr dialog = nullptr;
    ListHandle list = nullptr;
    Handle icons = nullptr;
    FileFilterProcPtr fileFilter = nullptr;
    ModalFilterProcPtr callerFilter = nullptr;
    std::vector<Entry> entries;
    std::vector<FilterPair> pairs;
    // Index into pairs, meaningful only when pairs is not empty. ParsePairs returns at least one
    // pair; kToolbox leaves the vector empty and does not read it.
    size_t pair = 0;
    // Upper-cased letters typed in quick succession; refilling the list clears it, because it
    // refers to the rows of the old folder.
    std::string prefix;
    int32_t lastKeyTicks = 0;
    // The key SFModalFilter caught, kept here because the filter can hand back nothing but an item
    // number; RunDialog reads it on sfHookKey.
    char typed = 0;
    // In the dialog's local coordinates. It is not a dialog item, so its drawing and its clicks
    // are handled by hand.
    Rect pathBox{};
};

// Null when no dialog runs. The helpers below dereference it unchecked; the public queries at the
// end test it first.
State* gState = nullptr;
// Pattern in use when an open dialog was last accepted. The next open dialog starts on a pair with
// this same pattern, if its own filters contain one.
std::string gRememberedPattern;
// Belongs to no particular dialog: it stays in force for later ones until replaced or reset.
ModalFilterProcPtr gExtraFilter = nullptr;

// --- Names and patterns ---

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "*" and "?" over the name, ignoring case; several patterns may be joined by ';'.
bool Glob(const char* p, const char* s) {
    if (!*p) return !*s;
    // The star is tried against every tail of the name, the empty one included. For "*.txt" and
    // "A.TXT" it first stands for nothing and fails on '.' against 'A', then stands for "A" and
    // the rest matches.
    if (*p == '*') {
        for (const char* t = s;; t++) {
            if (Glob(p + 1, t)) return true;
            if (!*t) return false;
        }
    }
    if (!*s) return false;
    if (*p != '?' && Upper(*p) != Upper(*s)) return false;
    return Glob(p + 1, s + 1);
}

bool MatchesPattern(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    // The bound is inclusive so that an empty string still gives one, empty, pattern, which
    // matches no listed name. For "*.txt;*.doc" (11 characters) start goes 0, 6, 12 and the loop
    // ends.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(start, end - start);
        // "*.*" lists names without a dot too, as the desktop's dialogs do.
        if (one == "*.*" || one == "*" || Glob(one.c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

// Splits "Text|*.txt|All|*.*" into description and pattern pairs, here two. A last part without a
// partner is dropped, and so is a pair whose pattern is empty. When nothing is left, one pair with
// an empty description lists everything, so callers may index the result without a check.
std::vector<FilterPair> ParsePairs(const char* filters) {
    std::vector<FilterPair> pairs;
    if (filters) {
        std::vector<std::string> parts;
        std::string cur;
        for (const char* p = filters; *p; p++) {
            if (*p == '|') {
                parts.push_back(cur);
                cur.clear();
            } else {
                cur += *p;
            }
        }
        parts.push_back(cur);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            if (!parts[i + 1].empty()) pairs.push_back({parts[i], parts[i + 1]});
    }
    if (pairs.empty()) pairs.push_back({"", "*.*"});
    return pairs;
}

// Looks at no more than three characters after the first dot, ignoring case. The result changes
// the icon kind, not whether the file can be chosen.
bool IsProgramName(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1, 3);
    for (char& c : ext) c = Upper(c);
    return ext == "COM" || ext == "EXE";
}

// A name the folder layer can carry: no separator, and short enough for the reply.
bool UsableName(const std::string& name) {
    return !name.empty() && name.size() <= kSFNameMax && name.find_first_of("\\/:") == std::string::npos;
}

// The order of the list, and also the comparison TypeAhead searches with, so both must keep using
// it. Bytes are compared unsigned, which puts accented characters after the plain letters. When
// one name begins the other the shorter comes first: "ab" sorts before "ABC".
bool SortsBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        const int x = static_cast<uint8_t>(Upper(a[i])), y = static_cast<uint8_t>(Upper(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// --- The list ---

void DrawSmallIcon(char kind, int16_t left, int16_t top) {
    State& s = *gState;
    if (!s.icons) return;
    // The resource holds 16 by 16 one-bit icons end to end, 2 bytes a row and so 32 bytes each.
    // Kind '3' starts at byte 96 and needs a resource of at least 128 bytes; a kind outside the
    // resource draws nothing.
    const int index = kind - '0';
    const Size size = GetHandleSize(s.icons);
    if (index < 0 || static_cast<Size>((index + 1) * 32) > size) return;
    BitMap bits{*s.icons + index * 32, 2, Rect{0, 0, 16, 16}};
    const Rect src = {0, 0, 16, 16};
    const Rect dst = {top, left, static_cast<int16_t>(top + 16), static_cast<int16_t>(left + 16)};
    HLock(s.icons);
    CopyBits(&bits, nullptr, &src, &dst, srcOr, nullptr);
    HUnlock(s.icons);
}

// Clears the pixels that are set in the grey pattern, which thins out what is already drawn there.
// It therefore has to come after the icon and the text.
void GreyRect(const Rect* r) {
    PenPat(&gray);
    PenMode(patBic);
    PaintRect(r);
    PenNormal();
}

// Cells hold the kind, '+' or '-', then the name.
void SFListDef(int16_t message, Boolean selected, Rect* cellRect, Cell, int32_t dataOffset, int16_t dataLength,
               ListHandle list) {
    switch (message) {
        case lInitMsg:
        case lCloseMsg: return;
        case lDrawMsg: {
            EraseRect(cellRect);
            if (dataLength < 2) return;
            Handle cells = (**list).cells;
            HLock(cells);
            const char* data = *cells + dataOffset;
            const char kind = data[0];
            const bool enabled = data[1] == '+';
            // The name is copied while the cells are locked, because the drawing calls that follow
            // may move memory and leave data pointing at the old place.
            std::string name(data + 2, static_cast<size_t>(dataLength - 2));
            HUnlock(cells);
            DrawSmallIcon(kind, cellRect->left, cellRect->top);
            FontInfo info{};
            GetFontInfo(&info);
            MoveTo(static_cast<int16_t>(cellRect->left + 20), static_cast<int16_t>(cellRect->top + info.ascent + 1));
            DrawText(name.data(), 0, static_cast<int16_t>(name.size()));
            if (!enabled) GreyRect(cellRect);
            // Must agree with lHiliteMsg below: inverting is its own undo, so a row inverted here
            // but skipped there, or the reverse, would be left with the wrong highlight.
            if (selected && enabled) InvertRect(cellRect);
            return;
        }
        case lHiliteMsg: {
            if (dataLength >= 2) {
                Handle cells = (**list).cells;
                if ((*cells)[dataOffset + 1] == '-') return;
            }
            InvertRect(cellRect);
            return;
        }
        default: OrvoShowSystemError("orvo_vectList : Bad lMessage");
    }
}

Rect ItemRect(int16_t n) {
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{};
    GetDItem(gState->dialog, n, &type, &h, &r);
    return r;
}

// Every entry of the current folder the dialog may show, sorted ignoring case.
void ReadFolder() {
    State& s = *gState;
    s.entries.clear();
    std::string hostFolder;
    std::vector<host::FolderEntry> found;
    // When the folder cannot be read the list is simply empty, and the user can still move
    // elsewhere through the path or the drives.
    if (!OrvoToHostPath(OrvoCurrentFolder().c_str(), &hostFolder) || !host::ListFolder(hostFolder, &found)) return;
    const std::string& pattern = s.pairs.empty() ? std::string("*.*") : s.pairs[s.pair].pattern;
    for (const host::FolderEntry& f : found) {
        if (f.name.empty() || f.name[0] == '.') continue;
        std::string shown;
        const bool converts = host::Utf8ToMacRoman(f.name, &shown);
        // A name that has no exact Macintosh form is shown with '?' in place of the lost
        // characters, but disabled: the reply could not carry a name that leads back to the file.
        if (!converts) shown = host::Utf8ToMacRomanLossy(f.name, '?');
        // A link that leads to a folder counts as a folder, so it can be entered and escapes the
        // file filters.
        const bool folder = f.isFolder || (f.isLink && host::IsFolder(hostFolder + "/" + f.name));
        Entry e{folder ? kSFKindFolder : kSFKindFile, converts && UsableName(shown), shown};
        if (!folder) {
            if (s.mode == Mode::kToolbox) {
                OrvoSFParamBlock pb{shown.c_str()};
                // A file filter answers true to leave the file out, the reverse of MatchesPattern.
                if (s.fileFilter && s.fileFilter(&pb)) continue;
            } else if (!MatchesPattern(pattern, shown)) {
                continue;
            }
            // The save dialog lists the files only to show what is there.
            if (s.mode == Mode::kSave) e.enabled = false;
            if (IsProgramName(shown)) e.kind = kSFKindProgram;
        }
        s.entries.push_back(e);
    }
    // TypeAhead depends on this order. Being stable, the sort keeps names that differ only in case
    // in the order the host listed them.
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [](const Entry& a, const Entry& b) { return SortsBefore(a.shown, b.shown); });
}

void InvalItem(int16_t n) {
    Rect r = ItemRect(n);
    InsetRect(&r, -4, -4);
    InvalRect(&r);
}

// Rereads the current folder and rebuilds the rows; to be called after any change of folder, drive
// or pattern. It replaces the entries, so references and pointers to an Entry held from before are
// dead afterwards.
void FillList() {
    State& s = *gState;
    if (CursHandle watch = GetCursor(kOrvoWatchCursor)) SetCursor(*watch);
    ReadFolder();
    // Drawing is off while rows are removed, added and filled, which avoids a redraw for each
    // cell. The areas are invalidated at the end and painted by the next update.
    LDoDraw(false, s.list);
    // A count of 0 removes every row.
    LDelRow(0, 0, s.list);
    const int16_t rows = static_cast<int16_t>(std::min<size_t>(s.entries.size(), INT16_MAX - 1));
    if (rows > 0) LAddRow(rows, 0, s.list);
    for (int16_t i = 0; i < rows; i++) {
        const Entry& e = s.entries[static_cast<size_t>(i)];
        std::string cell;
        // The layout SFListDef reads back: kind, '+' or '-', name. A file "Letter" might give
        // "1+Letter" if its kind were '1'.
        cell += e.kind;
        cell += e.enabled ? '+' : '-';
        cell += e.shown;
        LSetCell(cell.data(), static_cast<int16_t>(std::min<size_t>(cell.size(), 255)), Cell{i, 0}, s.list);
    }
    if (rows > 0) LSetSelect(true, Cell{0, 0}, s.list);
    s.prefix.clear();
    LDoDraw(true, s.list);
    InvalItem(sfItemList);
    InvalItem(sfItemDrive);
    InvalRect(&s.pathBox);
    InitCursor();
}

// The selected row, or -1 when there is no list, no selection, or a row beyond the entries. A
// result of 0 or more is a valid index into entries.
int16_t Selected() {
    Cell c{0, 0};
    if (!gState->list || !LGetSelect(true, &c, gState->list)) return -1;
    return c.v < static_cast<int16_t>(gState->entries.size()) ? c.v : -1;
}

// A row out of range leaves nothing selected. The old row has to be deselected here, since setting
// a cell from code does not clear the others.
void Select(int16_t row) {
    State& s = *gState;
    const int16_t old = Selected();
    if (old == row) return;
    if (old >= 0) LSetSelect(false, Cell{old, 0}, s.list);
    if (row >= 0 && row < static_cast<int16_t>(s.entries.size())) LSetSelect(true, Cell{row, 0}, s.list);
    LAutoScroll(s.list);
}

// --- The folder path and the drives ---

std::vector<std::string> CurrentPathParts() {
    std::vector<std::string> parts;
    char dir[kOrvoPathMax];
    OrvoGetCurDir(dir);
    std::string cur;
    // The terminator is processed like a separator before the loop ends, so the last part is
    // stored too.
    for (const char* p = dir;; p++) {
        if (*p == '\\' || !*p) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
            if (!*p) break;
        } else {
            cur += *p;
        }
    }
    return parts;
}

std::string DriveText(int drive) {
    char label[256];
    GetIndString(label, kSFDriveLabelList, 1);
    return std::string(label) + " " + static_cast<char>('A' + drive) + ":";
}

// Enters the folder at depth (0 the drive's root) of the current path.
void EnterPathDepth(size_t depth) {
    std::vector<std::string> parts = CurrentPathParts();
    std::string path = "\\";
    // With parts A, B, C and depth 2 the path becomes "\A\B\". A depth beyond the parts stops at
    // the current folder.
    for (size_t i = 0; i < depth && i < parts.size(); i++) path += parts[i] + "\\";
    if (OrvoSetCurDir(path.c_str())) FillList();
}

void EnterFolder(const std::string& name) {
    // The name is copied into path before FillList runs. That matters because callers pass the
    // shown text of an Entry, which FillList destroys.
    std::string path = OrvoCurrentFolder();
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
    if (OrvoEnterFolder(path.c_str())) FillList();
}

// --- The pop-up menus of the path and the drives ---

constexpr int16_t kSFPathMenu = -1999;
constexpr int16_t kSFDriveMenu = -1998;

// Items "K-name": the small icon of kind K in the mark column, then the name.
int16_t DrawKindItem(MenuHandle menu, MenuItem* item, int16_t number) {
    char* text = item ? item->text : nullptr;
    // Items without the "K-" prefix are drawn the ordinary way.
    if (!text || !text[0] || text[1] != '-') return OrvoDrawMenuItem(menu, item, number);
    // The text pointer is moved past the prefix for the standard drawing, then put back: the item
    // still owns the whole string. With "3-Docs" the standard code sees "Docs".
    item->text = text + 2;
    const int16_t height = OrvoDrawMenuItem(menu, item, number);
    item->text = text;
    // Centres the icon in height: an item 20 high puts it 2 down, one of 16 or less puts it at the
    // top.
    DrawSmallIcon(text[0], static_cast<int16_t>(item->itemRect.left + 1),
                  static_cast<int16_t>(item->itemRect.top + std::max(0, height - 16) / 2));
    return height;
}

// Drives 0 and 1, A: and B:, get one icon and the rest another, the same split as in DrawDriveBox.
std::string DriveItemText(int drive) { return std::string(drive < 2 ? "2-" : "5-") + DriveText(drive); }

// The items' texts begin with a digit, so none is read for menu meta-characters.
MenuHandle NewKindMenu(int16_t id, const char* title, const std::vector<std::string>& texts) {
    MenuHandle menu = NewMenu(id, title);
    if (!menu) return nullptr;
    for (const std::string& text : texts) {
        // A blank is appended and then replaced, so a folder's name does not pass through
        // AppendMenu, where characters such as ';' and '(' have a meaning of their own.
        AppendMenu(menu, " ");
        SetItem(menu, CountMItems(menu), text.c_str());
    }
    (**menu).drawItem = DrawKindItem;
    return menu;
}

// The menu popped up over box (local) with item under the mouse, then disposed; the item chosen,
// 0 for none.
int16_t PopUpOver(MenuHandle menu, const Rect& box, int16_t item) {
    const int16_t id = (**menu).menuID;
    // With -1 the menu joins the menu list without appearing in the menu bar, as a pop-up must
    // before PopUpMenuSelect.
    InsertMenu(menu, -1);
    Point at = {box.top, box.left};
    LocalToGlobal(&at);
    const int32_t choice = PopUpMenuSelect(menu, at.v, at.h, item);
    // It leaves the menu list before it is disposed of; otherwise the list would keep a dead
    // handle.
    DeleteMenu(id);
    DisposeMenu(menu);
    // The high word is the menu's ID and the low word the item. The shift keeps the sign, so
    // 0xF8310002 compares equal to menu -1999 and yields item 2.
    return (choice >> 16) == id ? static_cast<int16_t>(choice & 0xFFFF) : 0;
}

// The current folder at the top, its parents below it, the drive last: a choice enters it.
void PathPopUp() {
    const std::vector<std::string> parts = CurrentPathParts();
    std::vector<std::string> texts;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) texts.push_back("3-" + *it);
    texts.push_back(DriveItemText(OrvoGetDrive()));
    MenuHandle menu = NewKindMenu(kSFPathMenu, "Path", texts);
    if (!menu) {
        OrvoShowSystemError("SFput: Popup non créé ");
        return;
    }
    const int16_t chosen = PopUpOver(menu, gState->pathBox, 1);
    if (chosen < 2 || chosen > static_cast<int16_t>(texts.size())) return;
    // In \A\B\C the items are C, B, A, drive. Item 2 gives depth 3 - 1 = 2, which is \A\B; item 4
    // gives depth 0, the root. Item 1 is the folder already open and was turned away above.
    EnterPathDepth(parts.size() - static_cast<size_t>(chosen - 1));
}

// The usable drives, the current one under the mouse; a drive that does not work leaves the
// former one current.
void DrivePopUp() {
    std::vector<int> drives;
    std::vector<std::string> texts;
    int16_t current = 1;
    for (int d = 0; d < OrvoCountDrives(); d++) {
        if (!OrvoIsDriveUsable(d)) continue;
        // An item number, not a drive number: unusable drives are skipped. With drives 0, 2 and 3
        // usable and 2 current, one text is already stored, so current becomes 2.
        if (d == OrvoGetDrive()) current = static_cast<int16_t>(texts.size() + 1);
        drives.push_back(d);
        texts.push_back(DriveItemText(d));
    }
    if (texts.empty()) return;
    MenuHandle menu = NewKindMenu(kSFDriveMenu, "Disques", texts);
    if (!menu) {
        OrvoShowSystemError("SFput: Popup non créé ");
        return;
    }
    const int16_t chosen = PopUpOver(menu, ItemRect(sfItemDrive), current);
    if (chosen < 1 || chosen > static_cast<int16_t>(drives.size())) return;
    const int former = OrvoGetDrive();
    OrvoSetDrive(drives[static_cast<size_t>(chosen - 1)]);
    // Tested again after the switch, since a drive that was usable when the menu was built may no
    // longer be.
    if (!OrvoIsDriveUsable(OrvoGetDrive())) OrvoSetDrive(former);
    FillList();
}

void DrawPathBox() {
    State& s = *gState;
    std::vector<std::string> parts = CurrentPathParts();
    EraseRect(&s.pathBox);
    FrameRect(&s.pathBox);
    const int16_t left = static_cast<int16_t>(s.pathBox.left + 2);
    // At the root there is no folder name to show, so the drive's icon and label take its place.
    const char kind = parts.empty() ? (OrvoGetDrive() < 2 ? kSFKindFloppy : kSFKindDrive) : kSFKindPathFolder;
    DrawSmallIcon(kind, left, static_cast<int16_t>(s.pathBox.top + 1));
    std::string text = parts.empty() ? DriveText(OrvoGetDrive()) : parts.back();
    MoveTo(static_cast<int16_t>(left + 20), static_cast<int16_t>(s.pathBox.bottom - 5));
    DrawString(text.c_str());
}

void DrawFilterText() {
    State& s = *gState;
    Rect r = ItemRect(sfItemFilter);
    // Erased before the mode is tested, so a dialog without patterns shows an empty area here.
    EraseRect(&r);
    if (s.mode == Mode::kToolbox || s.pairs.empty()) return;
    FrameRect(&r);
    MoveTo(static_cast<int16_t>(r.left + 4), static_cast<int16_t>(r.bottom - 5));
    DrawString(s.pairs[s.pair].description.c_str());
}

void DrawDefaultRing(DialogPtr dialog);

// --- User items ---

void DrawSeparator(DialogPtr, int16_t, const Rect* r, OrvoDialogItem*) {
    // A move and a line to the same point set one pixel with the pen of size 1; the step of 2
    // makes a dotted line.
    for (int16_t h = r->left; h < r->right; h += 2) {
        MoveTo(h, r->top);
        LineTo(h, r->top);
    }
}

void DrawDriveBox(DialogPtr, int16_t, const Rect* r, OrvoDialogItem*) {
    Rect box = *r;
    // The box gives up one pixel at the right and the bottom, where the two lines after the frame
    // draw its shadow.
    box.right = static_cast<int16_t>(box.right - 1);
    box.bottom = static_cast<int16_t>(box.bottom - 1);
    EraseRect(r);
    FrameRect(&box);
    MoveTo(static_cast<int16_t>(box.left + 1), box.bottom);
    LineTo(box.right, box.bottom);
    LineTo(box.right, static_cast<int16_t>(box.top + 1));
    const int drive = OrvoGetDrive();
    DrawSmallIcon(drive < 2 ? kSFKindFloppy : kSFKindDrive, static_cast<int16_t>(box.left + 2),
                  static_cast<int16_t>(box.top + 1));
    MoveTo(static_cast<int16_t>(box.left + 22), static_cast<int16_t>(box.bottom - 5));
    DrawString(DriveText(drive).c_str());
    // The triangle that says the box pops up.
    const int16_t tx = static_cast<int16_t>(box.right - 14), ty = static_cast<int16_t>(box.top + (box.bottom - box.top) / 2 - 2);
    // Rows run from tx + i to tx + 8 - i, so they are 9, 7, 5, 3 and 1 pixels wide: a triangle
    // pointing down.
    for (int16_t i = 0; i < 5; i++) {
        MoveTo(static_cast<int16_t>(tx + i), static_cast<int16_t>(ty + i));
        LineTo(static_cast<int16_t>(tx + 8 - i), static_cast<int16_t>(ty + i));
    }
}

void DrawFileList(DialogPtr dialog, int16_t, const Rect* r, OrvoDialogItem*) {
    State& s = *gState;
    // The window is shown before the list is created, so this can be reached without one.
    if (!s.list) return;
    LUpdate(dialog->visRgn, s.list);
    Rect frame = *r;
    InsetRect(&frame, -1, -1);
    FrameRect(&frame);
    // The path box and the ring around the default button are not items with a drawing procedure
    // of their own, so they are painted along with the list.
    DrawPathBox();
    DrawFilterText();
    DrawDefaultRing(dialog);
}

void DrawFilterBox(DialogPtr, int16_t, const Rect*, OrvoDialogItem*) { DrawFilterText(); }

// Keeps the item's rectangle and turns it into a user item; for this type the handle field carries
// the drawing procedure.
void MakeUserItem(int16_t n, UserItemProcPtr proc) {
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{};
    GetDItem(gState->dialog, n, &type, &h, &r);
    SetDItem(gState->dialog, n, userItem, reinterpret_cast<Handle>(proc), &r);
}

// --- Keys and the modal filter ---

void TypeAhead(char c) {
    State& s = *gState;
    const int16_t rows = static_cast<int16_t>(s.entries.size());
    if (rows == 0) return;
    // The down and up arrows move one row and stop at the ends. With nothing selected either one
    // picks the first row.
    if (c == 0x1F || c == 0x1E) {
        const int16_t cur = Selected();
        int16_t next = c == 0x1F ? static_cast<int16_t>(cur + 1) : static_cast<int16_t>(cur - 1);
        if (cur < 0) next = 0;
        Select(std::clamp<int16_t>(next, 0, static_cast<int16_t>(rows - 1)));
        return;
    }
    c = Upper(c);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter) return;
    const int32_t now = TickCount();
    if (now - s.lastKeyTicks > kPrefixTicks) s.prefix.clear();
    s.lastKeyTicks = now;
    if (s.prefix.size() < kPrefixMax) s.prefix += c;
    // Finds the first entry whose beginning does not sort before the prefix. With Alpha, Beta,
    // Delta and "C" typed, "A" and "B" come before it and "D" does not, so Delta is selected. When
    // every entry sorts before it, the last row is taken.
    int16_t row = static_cast<int16_t>(rows - 1);
    for (int16_t i = 0; i < rows; i++) {
        std::string head = s.entries[static_cast<size_t>(i)].shown.substr(0, s.prefix.size());
        if (!SortsBefore(head, s.prefix)) {
            row = i;
            break;
        }
    }
    Select(row);
}

// The ring lies outside the button's rectangle, 4 pixels out with a pen of 3. The port is saved
// and restored because the pen and the drawing act on the current port.
void DrawDefaultRing(DialogPtr dialog) {
    Rect r = ItemRect(sfItemOpen);
    InsetRect(&r, -4, -4);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    PenSize(3, 3);
    FrameRoundRect(&r, 16, 16);
    PenNormal();
    SetPort(saved);
}

Boolean SFModalFilter(DialogPtr dialog, EventRecord* event, int16_t* item) {
    State& s = *gState;
    Boolean handled = false;
    if (event->what == keyDown || event->what == autoKey) {
        const char c = static_cast<char>(event->message & charCodeMask);
        if (c == '\r' || c == 0x03) {
            *item = sfItemOpen;
            handled = true;
        } else if (c == 0x1B) {
            *item = sfItemCancel;
            handled = true;
        } else if (s.mode != Mode::kSave || c == 0x1E || c == 0x1F) {
            // In the save dialog only the arrows come here; other characters go on to the standard
            // filter for the name field.
            s.typed = c;
            *item = sfHookKey;
            handled = true;
        }
    } else if (event->what == mouseDown) {
        Point p = event->where;
        GrafPtr saved;
        GetPort(&saved);
        // GlobalToLocal converts by the current port, while pathBox is in the dialog's
        // coordinates, so the dialog has to be the port for the conversion.
        SetPort(dialog);
        GlobalToLocal(&p);
        SetPort(saved);
        if (PtInRect(p, &s.pathBox)) {
            *item = sfHookPathMenu;
            handled = true;
        }
    }
    if (!handled) handled = OrvoStdModalFilter(dialog, event, item);
    // The two added filters run even when the event is already handled, the extra one last, and
    // may overwrite the item; the last value written is the one returned.
    if (s.callerFilter && s.callerFilter(dialog, event, item)) handled = true;
    if (gExtraFilter && gExtraFilter(dialog, event, item)) handled = true;
    return handled;
}

// --- The dialog's life ---

bool OpenDialog(int16_t id, Point where, const char* title) {
    State& s = *gState;
    s.icons = GetResource(FourCC("SICN"), kSFIconList);
    if (!s.icons) {
        OrvoShowSystemError(id == kSFPutDialog ? "SFPUTFILE : SICN non trouvé" : "SFGETFILE : SICN non trouvé");
        return false;
    }
    // The pointer -1 asks for a window in front of the others.
    s.dialog = GetNewDialog(id, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    if (!s.dialog) {
        ReleaseResource(s.icons);
        s.icons = nullptr;
        OrvoShowSystemError(id == kSFPutDialog ? "SFPUTFILE : DLOG id -3999 non trouvée"
                                               : "SFGETFILE : DLOG id -4000 non trouvée");
        return false;
    }
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{};
    // Null keeps the title and prompt that the dialog resource provides; an empty string blanks
    // them.
    if (title) {
        SetWTitle(s.dialog, title);
        GetDItem(s.dialog, sfItemPrompt, &type, &h, &r);
        // The mask drops the top bit of the type, which marks a disabled item and would spoil the
        // comparison.
        if ((type & 0x7F) == statText && h) SetIText(h, title);
    }
    GetDItem(s.dialog, sfItemOpen, &type, &h, &r);
    if ((type & 0x7F) == ctrlItem + btnCtrl && h) SetCtlValue(reinterpret_cast<ControlHandle>(h), 1);
    if (s.mode != Mode::kSave) {
        GetDItem(s.dialog, sfItemEject, &type, &h, &r);
        // 255 draws the button dimmed and makes it ignore clicks.
        if ((type & 0x7F) == ctrlItem + btnCtrl && h) HiliteControl(reinterpret_cast<ControlHandle>(h), 255);
    }
    // Centres only when both coordinates are zero or less. On a 640 by 480 screen a dialog of 340
    // by 200 goes to h 150, v 140.
    if (where.h <= 0 && where.v <= 0) {
        // Centred on the screen, as the desktop's own dialogs open.
        const Rect& screen = screenBits.bounds;
        const Rect& port = s.dialog->portRect;
        where.h = static_cast<int16_t>((screen.right - screen.left - (port.right - port.left)) / 2);
        where.v = static_cast<int16_t>((screen.bottom - screen.top - (port.bottom - port.top)) / 2);
    }
    MoveWindow(s.dialog, where.h, where.v, false);
    // Installed before the window is shown, so the first update already finds the drawing
    // procedures.
    MakeUserItem(sfItemSeparator, DrawSeparator);
    MakeUserItem(sfItemDrive, DrawDriveBox);
    MakeUserItem(sfItemList, DrawFileList);
    MakeUserItem(sfItemFilter, DrawFilterBox);
    ShowWindow(s.dialog);
    SelectWindow(s.dialog);
    SetPort(s.dialog);
    TextFont(0);
    const Rect list = ItemRect(sfItemList);
    // A strip 18 high just above the list: with the list's top at 60 it runs from 38 to 56, which
    // fits a 16 pixel icon with one pixel to spare on each side.
    s.pathBox = Rect{static_cast<int16_t>(list.top - 22), list.left, static_cast<int16_t>(list.top - 4), list.right};
    Rect view = list;
    // Leaves room for the vertical scroll bar, which a list draws outside its view.
    view.right = static_cast<int16_t>(view.right - 15);
    // No rows and one column; FillList adds the rows.
    const ListBounds bounds = {0, 0, 0, 1};
    s.list = LNew(&view, &bounds, Point{kCellHeight, static_cast<int16_t>(view.right - view.left)}, 0, s.dialog, false,
                  false, false, true);
    // The dialog and the icons are left as they are: callers run CloseTheDialog whether opening
    // succeeded or not.
    if (!s.list) return false;
    (**s.list).selFlags = lOnlyOne;
    (**s.list).listDefProc = SFListDef;
    FillList();
    return true;
}

// Works after a partly failed OpenDialog too, since each part is tested. The list goes before the
// dialog because it lives in the dialog's window and its scroll bar would go with the window.
void CloseTheDialog() {
    State& s = *gState;
    if (s.list) LDispose(s.list);
    s.list = nullptr;
    if (s.dialog) DisposeDialog(s.dialog);
    s.dialog = nullptr;
    if (s.icons) ReleaseResource(s.icons);
    s.icons = nullptr;
}

// Copies at most kSFNameMax bytes and then the terminator, so fName needs one byte more than that.
// Names that passed UsableName fit without being cut.
void SetReplyName(SFReply* reply, const std::string& name) {
    const size_t n = std::min(name.size(), kSFNameMax);
    std::memcpy(reply->fName, name.data(), n);
    reply->fName[n] = 0;
}

bool AskReplace(const std::string& name) {
    // The name fills the first placeholder of the alert's text; item 1 is the button that agrees
    // to the replacement.
    ParamText(name.c_str(), nullptr, nullptr, nullptr);
    return CautionAlert(kSFReplaceAlert, nullptr) == 1;
}

// The save dialog's name: a bare name the folder layer can carry.
bool NameFieldText(std::string* name) {
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{};
    GetDItem(gState->dialog, sfItemName, &type, &h, &r);
    char text[256];
    GetIText(h, text);
    *name = text;
    // The text is stored even when the answer is false: RunDialog looks at it to tell an empty
    // field from an unusable name.
    return UsableName(*name) && *name != "." && *name != "..";
}

void SetNameField(const std::string& name) {
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{};
    GetDItem(gState->dialog, sfItemName, &type, &h, &r);
    SetIText(h, name.c_str());
    // Selects the whole text, so the next key typed replaces it.
    SelIText(gState->dialog, sfItemName, 0, 32767);
}

// Runs the dialog until a file is chosen or it is cancelled; the reply's folder is the one current.
void RunDialog(DlgHookProcPtr dlgHook, SFReply* reply) {
    State& s = *gState;
    reply->good = 0;
    for (;;) {
        int16_t item = 0;
        ModalDialog(SFModalFilter, &item);
        // The caller's hook sees each item before it is acted on and may return another, for
        // instance sfHookRebuild to have the folder read again.
        if (dlgHook) item = dlgHook(item, s.dialog);
        // Taken after the hook has run. The pointer e is good only until the next FillList, so the
        // branches that refill the list leave the switch without using it again.
        const int16_t sel = Selected();
        const Entry* e = sel >= 0 ? &s.entries[static_cast<size_t>(sel)] : nullptr;
        switch (item) {
            case sfItemOpen: {
                if (s.mode == Mode::kSave) {
                    // A folder's name typed enters it; an empty name enters the folder selected.
                    std::string name;
                    const bool usable = NameFieldText(&name);
                    std::string hostPath;
                    if (usable && OrvoHostPathInFolder(name.c_str(), &hostPath) && host::IsFolder(hostPath)) {
                        EnterFolder(name);
                        SetNameField("");
                        break;
                    }
                    // An empty field is not usable, so this case has to be tested before the beep
                    // for unusable names.
                    if (name.empty() && e && e->kind == kSFKindFolder && e->enabled) {
                        EnterFolder(e->shown);
                        break;
                    }
                    if (!usable) {
                        SysBeep(1);
                        break;
                    }
                    // Declining the replacement goes back to the dialog with the name still in its
                    // field.
                    if (OrvoHostPathInFolder(name.c_str(), &hostPath) && host::IsFile(hostPath) && !AskReplace(name))
                        break;
                    reply->good = 1;
                    SetReplyName(reply, name);
                    // The volume reference is taken while the chosen folder is still current;
                    // later the caller may move back to another one.
                    GetVol(nullptr, &reply->vRefNum);
                    return;
                }
                // With nothing selected, as in an empty folder, the dialog ends and good stays 0,
                // like a cancel.
                if (!e) return;
                if (!e->enabled) break;
                if (e->kind == kSFKindFolder) {
                    EnterFolder(e->shown);
                    break;
                }
                reply->good = 1;
                SetReplyName(reply, e->shown);
                GetVol(nullptr, &reply->vRefNum);
                return;
            }
            case sfItemCancel: return;
            case sfItemDrive: DrivePopUp(); break;
            case sfItemNextDrive:
                OrvoNextUsableDrive();
                FillList();
                break;
            case sfHookRebuild: FillList(); break;
            case sfItemFilter:
                if (s.mode != Mode::kToolbox && s.pairs.size() > 1) {
                    // Steps to the next pair and wraps round: with 3 pairs, index 2 is followed by
                    // 0.
                    s.pair = (s.pair + 1) % s.pairs.size();
                    FillList();
                    InvalItem(sfItemFilter);
                }
                break;
            case sfItemList: {
                Point p;
                GetMouse(&p);
                const bool twice = LClick(p, 0, s.list);
                const int16_t now = Selected();
                if (!twice || now < 0) {
                    // A single click on a file in the save dialog copies its name to the field,
                    // although the entry is disabled, so it can be saved over or altered.
                    if (s.mode == Mode::kSave && now >= 0 && s.entries[static_cast<size_t>(now)].kind != kSFKindFolder)
                        SetNameField(s.entries[static_cast<size_t>(now)].shown);
                    break;
                }
                const Entry& chosen = s.entries[static_cast<size_t>(now)];
                // Files in the save dialog stop here, being disabled, so a double click accepts a
                // file only in the other two modes.
                if (!chosen.enabled) break;
                if (chosen.kind == kSFKindFolder) {
                    EnterFolder(chosen.shown);
                } else if (s.mode != Mode::kSave) {
                    reply->good = 1;
                    SetReplyName(reply, chosen.shown);
                    GetVol(nullptr, &reply->vRefNum);
                    return;
                }
                break;
            }
            case sfHookPathMenu: PathPopUp(); break;
            case sfHookKey: TypeAhead(s.typed); break;
            default: break;
        }
    }
}

// Drops the mouse and key events still waiting, so that input meant for the dialog does not reach
// the window behind it.
void FlushInput() { FlushEvents(static_cast<EventMask>(0x1E), 0); }

// The open or save dialog standing for the desktop's: the chosen folder stays current.
int32_t RunDesktopDialog(Mode mode, const char* title, const char* defaultName, const char* filters,
                         SFReply* reply) {
    // Returns the number of the pair in use, counted from 1, or 0 when cancelled or not opened.
    // The callers clear the reply first, so good is 0 even when the dialog cannot open.
    State state;
    State* outer = gState;
    gState = &state;
    state.mode = mode;
    state.pairs = ParsePairs(filters);
    if (mode == Mode::kOpen)
        for (size_t i = 0; i < state.pairs.size(); i++)
            if (state.pairs[i].pattern == gRememberedPattern) state.pair = i;
    GrafPtr savedPort;
    GetPort(&savedPort);
    // Noted before the user can move about; a cancel goes back to it, while an accepted choice
    // stays where it was made.
    const std::string before = OrvoCurrentFolder();
    int32_t chosen = 0;
    if (OpenDialog(mode == Mode::kSave ? kSFPutDialog : kSFGetDialog, Point{0, 0}, title ? title : "")) {
        if (mode == Mode::kSave) SetNameField(defaultName ? defaultName : "");
        RunDialog(nullptr, reply);
        if (reply->good) {
            chosen = static_cast<int32_t>(state.pair + 1);
            // The name is whole, not cut to the desktop dialog's 31 characters: a cut name opens
            // another file, or saves over one.
            if (mode == Mode::kOpen) gRememberedPattern = state.pairs[state.pair].pattern;
        } else {
            OrvoEnterFolder(before.c_str());
        }
    }
    // Must come before gState is set back, since closing works on the State that gState points to.
    CloseTheDialog();
    SetPort(savedPort);
    FlushInput();
    gState = outer;
    return chosen;
}

}  // namespace

void SFGetFile(Point where, const char* prompt, FileFilterProcPtr fileFilter, int16_t numTypes, const OSType* typeList,
               DlgHookProcPtr dlgHook, SFReply* reply) {
    // The plain call is the general one with the standard dialog and no event filter.
    SFPGetFile(where, prompt, fileFilter, numTypes, typeList, dlgHook, reply, kSFGetDialog, nullptr);
}

void SFPGetFile(Point where, const char* prompt, FileFilterProcPtr fileFilter, int16_t, const OSType*,
                DlgHookProcPtr dlgHook, SFReply* reply, int16_t dialogID, ModalFilterProcPtr filterProc) {
    if (!reply) return;
    // A prompt, or the lack of a file filter, selects the desktop form. The position, the hook,
    // the dialog number and the event filter have no effect there; they serve only the form with a
    // file filter below.
    if ((prompt && prompt[0]) || !fileFilter) {
        std::string title = prompt ? prompt : "";
        const size_t bar = title.find('|');
        // "Open|Text|*.txt" splits at the first bar into the title "Open" and the filters
        // "Text|*.txt". Without a bar the whole prompt is the title and all files are listed.
        const std::string filters = bar == std::string::npos ? std::string() : title.substr(bar + 1);
        if (bar != std::string::npos) title.resize(bar);
        OrvoSFGetFileWindows(title.c_str(), filters.empty() ? nullptr : filters.c_str(), reply);
        return;
    }
    State state;
    State* outer = gState;
    gState = &state;
    state.fileFilter = fileFilter;
    state.callerFilter = filterProc;
    GrafPtr savedPort;
    GetPort(&savedPort);
    const std::string before = OrvoCurrentFolder();
    if (OpenDialog(dialogID, where, nullptr)) RunDialog(dlgHook, reply);
    CloseTheDialog();
    SetPort(savedPort);
    // The folder is put back even after a choice, unlike the desktop form: the caller finds the
    // file through the reply's vRefNum.
    OrvoEnterFolder(before.c_str());
    gState = outer;
}

int32_t SFPutFile(const char* title, const char* defaultName, const char* filters, SFReply* reply) {
    if (!reply) return 0;
    // Clearing the reply is what makes good 0 when the dialog cannot open, which ends the loop
    // below.
    std::memset(reply, 0, sizeof(*reply));
    do {
        const int32_t chosen = RunDesktopDialog(Mode::kSave, title, defaultName, filters, reply);
        // Accepted with an empty name, the dialog is run again; a cancel leaves the loop and
        // returns 0.
        if (reply->good && reply->fName[0]) return chosen;
    } while (reply->good);
    return 0;
}

void OrvoSFGetFileWindows(const char* title, const char* filters, SFReply* reply) {
    if (!reply) return;
    std::memset(reply, 0, sizeof(*reply));
    do {
        // The pair number is not passed on; callers learn the outcome from the reply alone.
        RunDesktopDialog(Mode::kOpen, title, nullptr, filters, reply);
    } while (reply->good && !reply->fName[0]);
}

// This and the queries below serve hooks and filters while a dialog runs. With none running they
// answer 0, null, false or -1.
char OrvoSFTypedChar() { return gState ? gState->typed : 0; }
DialogPtr OrvoSFDialog() { return gState ? gState->dialog : nullptr; }
int16_t OrvoSFCountEntries() { return gState ? static_cast<int16_t>(gState->entries.size()) : 0; }

// Any of the three outputs may be null. The name is cut to capacity - 1 bytes and terminated; a
// capacity of 0 writes nothing.
bool OrvoSFGetEntry(int16_t index, char* kind, bool* enabled, char* name, size_t capacity) {
    if (!gState || index < 0 || index >= static_cast<int16_t>(gState->entries.size())) return false;
    const Entry& e = gState->entries[static_cast<size_t>(index)];
    if (kind) *kind = e.kind;
    if (enabled) *enabled = e.enabled;
    if (name && capacity) {
        const size_t n = std::min(e.shown.size(), capacity - 1);
        std::memcpy(name, e.shown.data(), n);
        name[n] = 0;
    }
    return true;
}

int16_t OrvoSFSelectedEntry() { return gState ? Selected() : -1; }
// One more than the folders, for the drive that ends the path menu: in \A\B it is 3.
int16_t OrvoSFCountPathItems() { return gState ? static_cast<int16_t>(CurrentPathParts().size() + 1) : 0; }
void OrvoSetSFExtraFilter(ModalFilterProcPtr filter) { gExtraFilter = filter; }
void OrvoResetStandardFile() {
    gRememberedPattern.clear();
    gExtraFilter = nullptr;
}
