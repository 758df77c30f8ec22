/*
 * Keeps one window showing an 8-bit image, and turns SDL's events into calls on an InputSink.
 * Pixels go from BlitScreen into an index image, through the colour table into a texture, and
 * reach the window only when Present draws the texture and the scroll bars over it. The drawing
 * calls just mark the window dirty; PumpEvents decides when to present, so the program has to keep
 * pumping for its drawing to show. A press in a scroll bar becomes a hold in gWin, which takes the
 * pointer's events away from the program until the left button comes up.
 */
#include "host/sdl/window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/clock.h"
#include "host/pixels.h"
#include "host/sdl/handles.h"
#include "host/sdl/scrollbars.h"

namespace host::sdl::detail {
namespace {

// A held arrow or trough scrolls again after the first delay, then at the repeat rate.
constexpr uint64_t kFirstRepeatMillis = 350;
constexpr uint64_t kRepeatMillis = 50;

// A loop that polls without waiting (a drag, a tracked button) has its drawing shown this often.
constexpr uint64_t kPresentMillis = 8;

// Single bits, so that gWin.buttons can hold both buttons at once.
constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;

// A press in a scroll bar, followed until the button comes up.
struct BarHold {
    bool active = false;
    ScrollBarKind bar = kHorizontalBar;
    BarPart part = kNoPart;
    // With a thumb starting at 76 and a press at 90, this is 14; taking it off later pointer
    // positions keeps the thumb from jumping to the pointer.
    int32_t grab = 0;  // the thumb: where along it the press came
    int32_t x = 0;     // the pointer now
    int32_t y = 0;
    // The position last reported for the drag, starting from the bar's own, so that moves within
    // one position send nothing.
    int32_t dragPosition = 0;
    uint64_t nextRepeat = 0;
};

struct MainWindowState {
    // Destroyed texture first, window last.
    WindowHandle window;
    RendererHandle renderer;
    TextureHandle texture;
    // What the client area shows, as palette indexes, so that new colours can be applied to it; its
    // size is the client area's and the texture's.
    IndexImage image;
    // Reused by each Convert, so that small blits need not allocate.
    std::vector<uint32_t> scratch;
    uint32_t colours[256] = {};  // ARGB
    bool dirty = false;
    ScrollBarState horizontal{};
    ScrollBarState vertical{};
    ScreenArea normal{};
    BarHold hold;
    uint8_t buttons = 0;  // as the toolbox was told
    uint64_t presented = 0;  // when the window last showed the texture
};

MainWindowState gWin;

// Made at first use and kept until FreeCursors, indexed by CursorShape's system number. An image
// cursor lives only until SetCursor puts another in its place.
CursorHandle gSystemCursors[8];
CursorHandle gImageCursor;

// Worked out afresh at each use, so that drawing and hit tests follow the same sizes and ranges
// even after a callback has changed them.
BarsLayout Layout() {
    return LayOutBars(gWin.image.width, gWin.image.height, kScrollBarSize, gWin.horizontal, gWin.vertical);
}

// Converts a rect of the index copy (already clipped) through the colours into the texture.
void Convert(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!gWin.texture || width <= 0 || height <= 0) return;
    // The scratch rows are packed to the width of the rect, not of the image, so the pitch passed
    // to SDL is the rect's: 40 bytes for a rect 10 wide.
    gWin.scratch.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* from = &gWin.image.pixels[static_cast<size_t>(top + y) * gWin.image.width + left];
        uint32_t* to = &gWin.scratch[static_cast<size_t>(y) * width];
        for (int32_t x = 0; x < width; x++) to[x] = gWin.colours[from[x]];
    }
    SDL_Rect r{left, top, width, height};
    SDL_UpdateTexture(gWin.texture.get(), &r, gWin.scratch.data(), width * static_cast<int>(sizeof(uint32_t)));
    gWin.dirty = true;
}

void Resize(int32_t width, int32_t height) {
    ResizeIndexImage(&gWin.image, width, height);
    // The size is read back from the image, so that the texture matches it exactly. An empty
    // client area leaves no texture, and both Convert and Present allow for that.
    width = gWin.image.width;
    height = gWin.image.height;
    gWin.texture.reset();
    if (width > 0 && height > 0)
        gWin.texture.reset(
            SDL_CreateTexture(gWin.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    Convert(0, 0, width, height);
    // Convert marks the window dirty only when there is a texture; an emptied window needs it too.
    gWin.dirty = true;
}

void Fill(const BarRect& r, uint32_t rgb) {
    // Callers may pass empty or negative sizes, such as the inside of a thumb less than 2 long.
    if (r.width <= 0 || r.height <= 0) return;
    SDL_SetRenderDrawColor(gWin.renderer.get(), static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255);
    SDL_Rect s{r.x, r.y, r.width, r.height};
    SDL_RenderFillRect(gWin.renderer.get(), &s);
}

// An arrow box with its triangle pointing towards the bar's start (before) or its end.
void DrawArrow(const BarRect& box, bool vertical, bool before) {
    Fill(box, 0xC0C0C0);
    SDL_SetRenderDrawColor(gWin.renderer.get(), 0x40, 0x40, 0x40, 255);
    const int32_t cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    // A box of 16 gives half = 4: five lines, 1 to 9 pixels long, at offsets -2 to 2 from the
    // centre.
    const int32_t half = std::max(box.width, box.height) / 4;
    for (int32_t i = 0; i <= half; i++) {
        // Row i of the triangle, counted from its point.
        const int32_t at = (before ? -half / 2 + i : half / 2 - i);
        if (vertical)
            SDL_RenderDrawLine(gWin.renderer.get(), cx - i, cy + at, cx + i, cy + at);
        else
            SDL_RenderDrawLine(gWin.renderer.get(), cx + at, cy - i, cx + at, cy + i);
    }
}

void DrawBar(const BarLayout& bar) {
    if (!bar.shown) return;
    const BarRect& f = bar.frame;
    Fill(f, 0xDCDCDC);
    const int32_t t = bar.thickness;
    const int32_t length = bar.vertical ? f.height : f.width;
    // Turns a stretch along the bar into a client rect across its full thickness, so that the rest
    // of the drawing is the same for both directions.
    auto along = [&](int32_t start, int32_t size) {
        return bar.vertical ? BarRect{f.x, f.y + start, f.width, size} : BarRect{f.x + start, f.y, size, f.height};
    };
    DrawArrow(along(0, t), bar.vertical, true);
    DrawArrow(along(length - t, t), bar.vertical, false);
    const BarRect thumb = along(bar.thumbStart, bar.thumbLength);
    Fill(thumb, 0x606060);
    // Leaves a border of one pixel in the darker colour around the thumb.
    Fill(BarRect{thumb.x + 1, thumb.y + 1, thumb.width - 2, thumb.height - 2}, 0x909090);
}

void Present() {
    if (!gWin.renderer) return;
    const BarsLayout layout = Layout();
    SDL_Renderer* renderer = gWin.renderer.get();
    // SDL does not promise to keep the back buffer after a present, so the whole window is drawn
    // again each time.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (gWin.texture && layout.view.width > 0 && layout.view.height > 0) {
        // The same rect serves as source and target: the image is shown unscaled, and the strips
        // under the bars are left out, though they stay in the index image.
        SDL_Rect view{0, 0, layout.view.width, layout.view.height};
        SDL_RenderCopy(renderer, gWin.texture.get(), &view, &view);
    }
    DrawBar(layout.horizontal);
    DrawBar(layout.vertical);
    Fill(layout.corner, 0xDCDCDC);
    SDL_RenderPresent(renderer);
    gWin.dirty = false;
    gWin.presented = SteadyMillis();
}

// The rect a user would get back on restoring the window: kept while it is neither maximised nor
// minimised.
void TrackPlacement() {
    if (!gWin.window) return;
    SDL_Window* window = gWin.window.get();
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    gWin.normal = ScreenArea{x, y, x + w, y + h};
}

const BarLayout& BarOf(const BarsLayout& layout, ScrollBarKind bar) {
    return bar == kVerticalBar ? layout.vertical : layout.horizontal;
}

void SendPart(const InputSink& sink, ScrollBarKind bar, BarPart part) {
    int action;
    switch (part) {
        case kArrowBefore: action = kScrollLineUp; break;
        case kArrowAfter: action = kScrollLineDown; break;
        case kPageBefore: action = kScrollPageUp; break;
        case kPageAfter: action = kScrollPageDown; break;
        // A thumb press scrolls nothing by itself; DragHold and EndHold report its moves.
        default: return;
    }
    if (sink.scrolled) sink.scrolled(bar, action, 0);
}

// Returns true when the click belongs to the bars or their corner, and the caller then keeps it
// from the program. A click in the corner starts no hold.
bool StartHold(const InputSink& sink, int32_t x, int32_t y) {
    const BarsLayout layout = Layout();
    for (ScrollBarKind bar : {kHorizontalBar, kVerticalBar}) {
        const BarLayout& b = BarOf(layout, bar);
        const BarPart part = HitBar(b, x, y);
        if (part == kNoPart) continue;
        gWin.hold = BarHold{true, bar, part, AlongBar(b, x, y) - b.thumbStart, x, y, b.position,
                            SteadyMillis() + kFirstRepeatMillis};
        // The hold is stored before the callback runs, so that a window closed from within the
        // callback leaves it cleared.
        SendPart(sink, bar, part);
        return true;
    }
    // The corner between the bars takes the click too.
    const BarRect& c = layout.corner;
    return c.width > 0 && x >= c.x && y >= c.y && x < c.x + c.width && y < c.y + c.height;
}

void RepeatHold(const InputSink& sink) {
    BarHold& hold = gWin.hold;
    if (!hold.active || hold.part == kThumb || SteadyMillis() < hold.nextRepeat) return;
    // Counted from now, not from the time missed, so a late pump sends one step and not a burst. A
    // press at 1000 repeats at 1350 and then at 1400 if pumped on time.
    hold.nextRepeat = SteadyMillis() + kRepeatMillis;
    // Only while the pointer stays on the part first pressed (a page scroll stops at the thumb).
    if (HitBar(BarOf(Layout(), hold.bar), hold.x, hold.y) == hold.part) SendPart(sink, hold.bar, hold.part);
}

void DragHold(const InputSink& sink, int32_t x, int32_t y) {
    BarHold& hold = gWin.hold;
    // The pointer is noted for every part, because RepeatHold tests it again between moves.
    hold.x = x;
    hold.y = y;
    if (hold.part != kThumb) return;
    const BarsLayout layout = Layout();
    const BarLayout& b = BarOf(layout, hold.bar);
    // With grab 14, a pointer at 104 puts the thumb at 90; for a thickness of 16, a travel of 150
    // and a range of 300, that is position 148.
    const int32_t position = PositionForThumb(b, AlongBar(b, x, y) - hold.grab);
    if (position == hold.dragPosition) return;
    hold.dragPosition = position;
    if (sink.scrolled) sink.scrolled(hold.bar, kScrollThumbTrack, position);
}

void EndHold(const InputSink& sink) {
    // Copied and cleared before the callback, which therefore finds no hold active. The final
    // position is sent even if the thumb never moved.
    BarHold hold = gWin.hold;
    gWin.hold.active = false;
    if (hold.part == kThumb && sink.scrolled) sink.scrolled(hold.bar, kScrollThumbPosition, hold.dragPosition);
}

uint8_t ButtonOf(uint8_t sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return kLeftButton;
    if (sdlButton == SDL_BUTTON_RIGHT) return kRightButton;
    return 0;  // the middle button and the others are not used
}

// SDL's scancodes are the keyboard page's usage codes. AltGr shows up as the right Alt key that
// the layout makes a level-three shift, or as a mode key of its own.
uint16_t UsageOf(const SDL_Keysym& key) {
    const SDL_Scancode code = key.scancode;
    if (code == SDL_SCANCODE_MODE) return kKeyAltGr;
    if (code == SDL_SCANCODE_RALT &&
        (key.sym == SDLK_MODE || SDL_GetKeyFromScancode(SDL_SCANCODE_RALT) == SDLK_MODE))
        return kKeyAltGr;
    // Codes outside this range give 0, and Handle then reports no key for them.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_RGUI) return static_cast<uint16_t>(code);
    return 0;
}

uint32_t BaseCharacter(SDL_Scancode code) {
    const SDL_Keycode key = SDL_GetKeyFromScancode(code);
    // SDL marks keys that have no character, such as the arrows, with the scancode mask. For the
    // others the keycode is the unshifted character: the A key of a Latin layout gives 97, whether
    // or not Shift is down.
    if (key < 0x20 || key == 0x7F || (key & SDLK_SCANCODE_MASK)) return 0;
    return static_cast<uint32_t>(key);
}

// Keys that type a control character, which SDL leaves out of its text.
uint32_t ControlCharacter(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 13;
        case SDL_SCANCODE_TAB: return 9;
        case SDL_SCANCODE_BACKSPACE: return 8;
        case SDL_SCANCODE_ESCAPE: return 27;
        default: return 0;
    }
}

// Each code point of UTF-8 text; malformed bytes are skipped.
void DeliverText(const InputSink& sink, const char* text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    while (*s) {
        uint32_t c = *s;
        // The number of continuation bytes the lead byte announces, or -1 for a byte that cannot
        // lead. For C3 A9, more is 1, the mask 0x3F >> 1 leaves 3, and 3 << 6 | 0x29 gives E9.
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (more < 0) {
            s++;
            continue;
        }
        c &= more == 0 ? 0x7F : (0x3F >> more);
        int i = 1;
        for (; i <= more && (s[i] & 0xC0) == 0x80; i++) c = (c << 6) | (s[i] & 0x3F);
        // A broken sequence is dropped up to the byte that broke it, which is then read as a new
        // start. The closing zero is no continuation byte, so a sequence cut short cannot run past
        // the end.
        if (i <= more) {
            s += i;
            continue;
        }
        s += more + 1;
        if (sink.character) sink.character(c);
    }
}

void HandleWindowEvent(const InputSink& sink, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            TrackPlacement();
            // The image and texture take the new size before the program is told, so that it can
            // draw into them from within the callback.
            Resize(e.data1, e.data2);
            if (sink.resized) sink.resized(gWin.image.width, gWin.image.height);
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            TrackPlacement();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The next present repairs the window from the texture, whether or not the program
            // draws anything.
            gWin.dirty = true;
            if (sink.exposed) sink.exposed();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (sink.activation) sink.activation(e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (sink.closeRequested) sink.closeRequested();
            break;
    }
}

void Handle(const InputSink& sink, const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // Other windows' events are left alone; only the main window's may resize the image or
            // ask to close.
            if (gWin.window && e.window.windowID == SDL_GetWindowID(gWin.window.get())) HandleWindowEvent(sink, e.window);
            break;
        case SDL_QUIT:
            if (sink.closeRequested) sink.closeRequested();
            break;
        case SDL_MOUSEMOTION:
            if (gWin.hold.active)
                DragHold(sink, e.motion.x, e.motion.y);
            else if (sink.mouseMoved)
                sink.mouseMoved(e.motion.x, e.motion.y, gWin.buttons);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const uint8_t button = ButtonOf(e.button.button);
            if (!button || gWin.hold.active) break;
            // A bar takes the left button only when no other is down, so a press made while the
            // program follows the right button still reaches the program.
            if (button == kLeftButton && !gWin.buttons && StartHold(sink, e.button.x, e.button.y)) break;
            gWin.buttons |= button;
            if (sink.mouseButton) sink.mouseButton(e.button.x, e.button.y, button, true);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const uint8_t button = ButtonOf(e.button.button);
            if (button == kLeftButton && gWin.hold.active) {
                EndHold(sink);
                break;
            }
            // A release is passed on only if its press was. This drops the end of a click in the
            // corner, or of a right press made during a hold.
            if (!(gWin.buttons & button)) break;
            gWin.buttons = static_cast<uint8_t>(gWin.buttons & ~button);
            if (sink.mouseButton) sink.mouseButton(e.button.x, e.button.y, button, false);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const uint16_t usage = UsageOf(e.key.keysym);
            const bool down = e.type == SDL_KEYDOWN;
            // The key goes out before the character it types. SDL's automatic repeats are not
            // filtered, so a held key sends both again.
            if (usage && sink.key) sink.key(usage, down, BaseCharacter(e.key.keysym.scancode));
            if (down)
                if (uint32_t c = ControlCharacter(e.key.keysym.scancode); c && sink.character) sink.character(c);
            break;
        }
        case SDL_TEXTINPUT:
            DeliverText(sink, e.text.text);
            break;
    }
}

void FreeCursors() {
    // Another cursor is put in use first, so that none of those freed below is the one on show.
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (CursorHandle& c : gSystemCursors) c.reset();
    gImageCursor.reset();
}

}  // namespace

bool OpenWindow(const char* title, const ScreenArea& normal, bool maximised) {
    if (gWin.window) return false;
    const int w = std::max(normal.right - normal.left, 1), h = std::max(normal.bottom - normal.top, 1);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (maximised ? SDL_WINDOW_MAXIMIZED : 0);
    // Both handles stay local until the two creations have succeeded; an early return frees what
    // was made and leaves gWin untouched.
    WindowHandle window(SDL_CreateWindow(title ? title : "", normal.left, normal.top, w, h, flags));
    if (!window) return false;
    RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer) return false;
    gWin.window = std::move(window);
    gWin.renderer = std::move(renderer);
    // Taken from the caller, since a window opened maximised cannot report the rect it would be
    // restored to.
    gWin.normal = normal;
    gWin.buttons = 0;
    gWin.hold = BarHold{};
    SDL_StartTextInput();
    int cw = 0, ch = 0;
    // The window system may give another size than was asked for, above all when maximised, so the
    // image follows the actual one.
    SDL_GetWindowSize(gWin.window.get(), &cw, &ch);
    Resize(cw, ch);
    Present();
    return true;
}

void CloseWindow() {
    if (!gWin.window) return;
    SDL_StopTextInput();
    FreeCursors();
    // Destroying a renderer also frees its textures in SDL2, so the texture has to go before it.
    // The colours and scroll bar states are kept and serve the next window.
    gWin.texture.reset();
    gWin.renderer.reset();
    gWin.window.reset();
    gWin.image = IndexImage{};
    gWin.hold = BarHold{};
}

void ClientSize(int32_t* width, int32_t* height) {
    if (width) *width = gWin.window ? gWin.image.width : 0;
    if (height) *height = gWin.window ? gWin.image.height : 0;
}

bool GetPlacement(WindowPlacement* placement) {
    if (!gWin.window || !placement) return false;
    // For a maximised or minimised window this changes nothing, and the last normal rect is given.
    TrackPlacement();
    placement->normal = gWin.normal;
    placement->maximised = (SDL_GetWindowFlags(gWin.window.get()) & SDL_WINDOW_MAXIMIZED) != 0;
    return true;
}

void RaiseWindow() {
    if (!gWin.window) return;
    SDL_Window* window = gWin.window.get();
    // Raising alone does not bring back a minimised window.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void SetScrollBars(const ScrollBarState& horizontal, const ScrollBarState& vertical) {
    gWin.horizontal = horizontal;
    gWin.vertical = vertical;
    // Only noted here: the bars change on the next present, while the client size given to the
    // program stays the same, bars included.
    gWin.dirty = true;
}

void SetScreenColours(const uint32_t colours[256]) {
    // The top byte is replaced by full opacity, so 0x00112233 becomes 0xFF112233. The whole image
    // is then converted again, since its pixels are indexes. Without a window the colours are just
    // stored, and OpenWindow applies them.
    for (int i = 0; i < 256; i++) gWin.colours[i] = 0xFF000000u | (colours[i] & 0xFFFFFFu);
    Convert(0, 0, gWin.image.width, gWin.image.height);
}

void BlitScreen(const ScreenPixels& screen, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcLeft,
                int32_t srcTop) {
    if (!gWin.window) return;
    const ScreenArea written = BlitIndexes(&gWin.image, screen, left, top, width, height, srcLeft, srcTop);
    // Only the rect that BlitIndexes reports as written is converted; an empty one ends in
    // Convert's first test.
    Convert(written.left, written.top, written.right - written.left, written.bottom - written.top);
}

// Handles what is queued and, only if there was nothing, waits up to waitMillis for more. With
// events already handled it returns without waiting, so that the program can act on them.
void PumpEvents(const InputSink& sink, uint32_t waitMillis) {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        Handle(sink, e);
        any = true;
    }
    RepeatHold(sink);
    if (!any && waitMillis > 0) {
        uint32_t wait = waitMillis;
        if (gWin.hold.active && gWin.hold.part != kThumb) {
            const uint64_t now = SteadyMillis();
            // The wait ends no later than the next repeat is due: with 100 asked for and 20 left,
            // it is 20. If the repeat is already due it is 0, and the RepeatHold below sends it.
            wait = static_cast<uint32_t>(std::min<uint64_t>(wait, gWin.hold.nextRepeat > now ? gWin.hold.nextRepeat - now : 0));
        }
        // What was drawn shows before the wait.
        if (gWin.dirty) Present();
        if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(wait))) {
            Handle(sink, e);
            while (SDL_PollEvent(&e)) Handle(sink, e);
        }
        RepeatHold(sink);
    }
    // A caller that allows a wait gets its drawing shown at once; one that polls with 0 gets it at
    // most every kPresentMillis, so that a tight loop is not slowed by presenting each time.
    if (gWin.dirty && (waitMillis > 0 || SteadyMillis() - gWin.presented >= kPresentMillis)) Present();
}

void SetCursor(const CursorShape& cursor) {
    static const SDL_SystemCursor kSystem[8] = {
        SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_WAIT,
        SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
    };
    SDL_Cursor* shown = nullptr;
    if (cursor.system >= 0 && cursor.system < 8) {
        CursorHandle& c = gSystemCursors[cursor.system];
        // A creation that failed leaves the slot empty, so the next call tries again.
        if (!c) c.reset(SDL_CreateSystemCursor(kSystem[cursor.system]));
        shown = c.get();
    } else {
        // Rows as bytes, the leftmost pixel in the high bit of the first; SDL's data and mask mean
        // what ours do (mask 0 with data 1 inverts the screen where the system can).
        Uint8 data[32], mask[32];
        for (int row = 0; row < 16; row++) {
            // A row of 0x8001 becomes the bytes 0x80 and 0x01, with its outermost pixels set.
            data[2 * row] = static_cast<Uint8>(cursor.data[row] >> 8);
            data[2 * row + 1] = static_cast<Uint8>(cursor.data[row]);
            mask[2 * row] = static_cast<Uint8>(cursor.mask[row] >> 8);
            mask[2 * row + 1] = static_cast<Uint8>(cursor.mask[row]);
        }
        // SDL refuses a hot spot outside the image, so it is kept within 0 to 15.
        shown = SDL_CreateCursor(data, mask, 16, 16, std::clamp<int>(cursor.hotH, 0, 15), std::clamp<int>(cursor.hotV, 0, 15));
    }
    if (!shown) return;
    // The new cursor is put in use before the old image is freed, never the other way round. If
    // none could be made, the return above keeps the present one.
    SDL_SetCursor(shown);
    // Each image is made afresh, so the one it replaces can go.
    gImageCursor.reset(cursor.system >= 0 && cursor.system < 8 ? nullptr : shown);
}

void ReleaseHandles() {
    CloseWindow();
    // CloseWindow returns early without a window, so cursors set after it closed are freed here.
    // Repeating the call does no harm.
    FreeCursors();
}

// Null while no window is open; the window stays owned by gWin.
SDL_Window* MainWindow() { return gWin.window.get(); }

}  // namespace host::sdl::detail
