// Dialog 1052: the drum channel of an imported MIDI file, and whether to quantise it.
#include "bridial.h"
#include "briiomid.h"
#include "preferences.h"
#include "quantize.h"
#include "services.h"

namespace {

enum : int16_t {
    kChannelItem = 3,
    kQuantizeSettingsItem = 4,
};

}  // namespace

int16_t AskMidiDrumChannel(bool* quantize) {
    if (quantize) *quantize = false;
    const int16_t preferred = static_cast<int16_t>(gPreferences.drumChannel - 1);
    if (!gPreferences.askDrumChannel) return preferred;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kDrumChannelDialog, true, false, &ctx);
    if (!d) return preferred;
    ctx.keyFilter = EscapeCancels;
    SetItemNumber(d, kChannelItem, gPreferences.drumChannel);
    SelectItemText(d, kChannelItem);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == 1 || item == 2) break;
        if (item == kHelpItem) ShowHelpTopic(kDrumChannelHelp);
        if (item == kQuantizeSettingsItem) DoQuantizeDialog();
    }
    // Both answers take the channel typed; a number outside 1..16 names no drum channel.
    int16_t channel = gPreferences.drumChannel;
    if (!GetItemNumber(d, kChannelItem, &channel)) channel = gPreferences.drumChannel;
    CloseModalDialog(&ctx);
    if (quantize) *quantize = item == 1;
    return static_cast<int16_t>(channel - 1);
}
