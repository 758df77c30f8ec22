#include "prompts.h"

#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "drawhelpers.h"
#include "potard.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"

namespace {

constexpr int16_t kTextPrompt = 1009;
constexpr int16_t kSliderPrompt = 1034;
constexpr int16_t kPasswordHelp = 67;
constexpr uint8_t kBullet = 0xA5;
constexpr uint8_t kBackspace = 8;

// One prompt runs at a time: its typed password, kept out of the dialog's field.
struct PasswordEntry {
    char typed[256];
    size_t length;
};
PasswordEntry gPassword;
PasswordPromptHook gPasswordHook = nullptr;
DialogPtr gSliderDialog = nullptr;
void (*gLiveAction)(int16_t) = nullptr;

void Wipe(void* p, size_t n) {
    volatile auto* bytes = static_cast<volatile char*>(p);
    for (size_t i = 0; i < n; i++) bytes[i] = 0;
}

void ShowBullets(DialogContext* ctx) {
    char bullets[256];
    std::memset(bullets, kBullet, gPassword.length);
    bullets[gPassword.length] = 0;
    SetItemText(ctx->dialog, 3, bullets);
    SelIText(ctx->dialog, 3, 32767, 32767);
    RedrawItem(ctx->dialog, 3);
    Wipe(bullets, sizeof bullets);
}

// Every key of the hidden field: the characters go to the private buffer, the field gets bullets;
// nothing can be cut, copied or pasted, and arrows cannot select inside it.
bool PasswordKeys(DialogContext* ctx, int16_t modifiers, uint8_t c) {
    if (EscapeCancels(ctx, modifiers, c)) return true;
    if (modifiers & cmdKey) {
        uint8_t letter = static_cast<uint8_t>(c | 0x20);
        return letter == 'c' || letter == 'x' || letter == 'v';
    }
    if (c == '\t') return true;
    if (c == kBackspace) {
        if (gPassword.length > 0) gPassword.typed[--gPassword.length] = 0;
    } else if (c >= 0x20 && c != 0x7F) {
        if (gPassword.length + 1 >= sizeof gPassword.typed) return true;
        gPassword.typed[gPassword.length++] = static_cast<char>(c);
    } else {
        return true;
    }
    ShowBullets(ctx);
    return true;
}

void SliderMoved(ControlHandle, int16_t value) {
    if (gSliderDialog) SetItemNumber(gSliderDialog, 4, value);
    if (gLiveAction) gLiveAction(value);
}

// Runs the open text prompt until OK or Cancel; help shows topic.
int16_t RunTextPrompt(DialogContext* ctx, int16_t helpTopic, bool (*accept)(DialogContext*)) {
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(ctx, &item);
        if (item == kHelpItem) ShowHelpTopic(helpTopic);
        if (item == 2) return 2;
        if (item == 1 && (!accept || accept(ctx))) return 1;
    }
}

int16_t gRangeMin, gRangeMax;
int16_t gRangeValue;

bool AcceptNumber(DialogContext* ctx) {
    char text[256];
    GetItemText(ctx->dialog, 3, text);
    int16_t v = 0;
    if (!ParseShortNumber(text, &v)) {
        AlertMessage("%s", GetStrListText(kDialogTextsId, kTextNotANumber));
    } else if (v < gRangeMin || v > gRangeMax) {
        char shown[256];
        const int32_t bounds[2] = {gRangeMin, gRangeMax};
        FormatNumberText(shown, sizeof shown, GetStrListText(kDialogTextsId, kTextNumberRange), bounds, 2);
        AlertMessage("%s", shown);
    } else {
        gRangeValue = v;
        return true;
    }
    SelectItemText(ctx->dialog, 3);
    return false;
}

}  // namespace

uint32_t HashPassword(const char* text) {
    // FNV-1a: cheap, and every character moves every bit of the result.
    uint32_t hash = 2166136261u;
    for (const char* c = text ? text : ""; *c; c++) {
        auto b = static_cast<uint8_t>(*c);
        if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
        hash = (hash ^ b) * 16777619u;
    }
    return hash;
}

bool AskText(const char* prompt, char* text, int16_t maxLength, int16_t helpTopic) {
    if (!text || maxLength < 1) return false;
    DialogContext ctx;
    if (!OpenModalDialog(kTextPrompt, true, false, &ctx)) return false;
    ctx.keyFilter = EscapeCancels;
    SetItemText(ctx.dialog, 4, prompt ? prompt : "");
    SetItemText(ctx.dialog, 3, text);
    SelectItemText(ctx.dialog, 3);
    bool ok = RunTextPrompt(&ctx, helpTopic, nullptr) == 1;
    if (ok) {
        char typed[256];
        GetItemText(ctx.dialog, 3, typed);
        CopyBoundedText(text, static_cast<size_t>(maxLength), typed);
    }
    CloseModalDialog(&ctx);
    return ok;
}

bool AskNumberInRange(const char* prompt, int16_t* n, int16_t min, int16_t max, int16_t helpTopic) {
    if (!n) return false;
    DialogContext ctx;
    if (!OpenModalDialog(kTextPrompt, true, false, &ctx)) return false;
    ctx.keyFilter = EscapeCancels;
    SetItemText(ctx.dialog, 4, prompt ? prompt : "");
    SetItemNumber(ctx.dialog, 3, *n);
    SelectItemText(ctx.dialog, 3);
    gRangeMin = min;
    gRangeMax = max;
    bool ok = RunTextPrompt(&ctx, helpTopic, AcceptNumber) == 1;
    if (ok) *n = gRangeValue;
    CloseModalDialog(&ctx);
    return ok;
}

bool AskNumber(const char* prompt, int16_t* n, int16_t helpTopic) {
    return AskNumberInRange(prompt, n, INT16_MIN, INT16_MAX, helpTopic);
}

void SetPasswordPromptHook(PasswordPromptHook hook) { gPasswordHook = hook; }

bool AskPassword(const char* prompt, uint32_t* hash, bool showTyping) {
    if (gPasswordHook) {
        Wipe(&gPassword, sizeof gPassword);
        bool ok = gPasswordHook(prompt ? prompt : "", gPassword.typed, sizeof gPassword.typed);
        gPassword.typed[sizeof gPassword.typed - 1] = 0;
        if (ok && hash) *hash = HashPassword(gPassword.typed);
        Wipe(&gPassword, sizeof gPassword);
        return ok;
    }
    DialogContext ctx;
    // No Edit menu: the password must not reach the scrap.
    if (!OpenModalDialog(kTextPrompt, false, false, &ctx)) return false;
    Wipe(&gPassword, sizeof gPassword);
    ctx.keyFilter = showTyping ? EscapeCancels : PasswordKeys;
    SetItemText(ctx.dialog, 4, prompt ? prompt : "");
    SetItemText(ctx.dialog, 3, "");
    SelectItemText(ctx.dialog, 3);
    bool ok = RunTextPrompt(&ctx, kPasswordHelp, nullptr) == 1;
    if (ok && hash) {
        if (showTyping) {
            GetItemText(ctx.dialog, 3, gPassword.typed);
        }
        *hash = HashPassword(gPassword.typed);
    }
    if (showTyping) SetItemText(ctx.dialog, 3, "");
    Wipe(&gPassword, sizeof gPassword);
    CloseModalDialog(&ctx);
    return ok;
}

bool AskValueWithSlider(int16_t sliderId, int16_t* value, bool withNumber, void (*liveAction)(int16_t),
                        int16_t helpTopic) {
    if (!value) return false;
    DialogContext ctx;
    if (!OpenModalDialog(kSliderPrompt, withNumber, false, &ctx)) return false;
    ctx.keyFilter = EscapeCancels;
    ControlHandle slider = NewPotard(ctx.dialog, 3, *value, sliderId);
    if (!slider) {
        CloseModalDialog(&ctx);
        return false;
    }
    gSliderDialog = withNumber ? ctx.dialog : nullptr;
    gLiveAction = liveAction;
    SetPotardAction(slider, SliderMoved);
    if (withNumber) {
        SetItemNumber(ctx.dialog, 4, GetCtlValue(slider));
        SelectItemText(ctx.dialog, 4);
    } else {
        ShowHideItem(ctx.dialog, 4, false);
    }
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == kHelpItem) ShowHelpTopic(helpTopic);
        if (item == 1 || item == 2) break;
        if (item == 4 && withNumber) {
            int16_t typed;
            if (GetItemNumber(ctx.dialog, 4, &typed)) SetCtlValue(slider, typed);
        }
    }
    if (item == 1) *value = GetCtlValue(slider);
    gSliderDialog = nullptr;
    gLiveAction = nullptr;
    CloseModalDialog(&ctx);
    return item == 1;
}
