// Carte.log: a French plain-text report of every MIDI and wave device the host offers and of what
// the settings make of them, for a user describing a sound problem.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "briioelt.h"
#include "host/audio.h"
#include "services.h"
#include "sounddrv.h"
#include "soundsettings.h"
#include "toolbox/time/Time.h"

namespace {

// Collects what the host knows of its MIDI and wave devices, turns it into a text and saves it in
// the preferences folder. WriteHardwareReport runs the chain: GatherHardwareReport fills a
// HardwareReport from the host and the settings, FormatHardwareReport builds the text from that
// structure alone, and the result is written in one block. The Append helpers add to the caller's
// string and keep no state. In each device list the position is the host's device number, so
// entries must stay in host order.
constexpr char kReportName[] = "Carte.log";

void Append(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* out, const char* format, ...) {
    // Longer text is cut at 511 characters plus the ending zero, so a call should add one short
    // line at a time.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *out += line;
}

// A known number's text, else the number.
void AppendCoded(std::string* out, const char* label, int16_t code, const char* const* texts, int16_t count) {
    *out += label;
    // Codes count from 1 and the texts from 0. An empty text marks a code without a name, which
    // prints as its number like one out of range: product 8 gives "8", product 9 gives "Adlib
    // Compatible.".
    if (code >= 1 && code <= count && texts[code - 1][0]) *out += texts[code - 1];
    else Append(out, "%d", code);
    *out += "\n";
}

void AppendIdentity(std::string* out, const ReportDevice& d) {
    static const char* const kMakers[] = {"Microsoft", "Creative Labs"};
    static const char* const kProducts[] = {
        "Microsoft Midi Mapper", "Microsoft Wave Mapper", "Sound Blaster Midi Output port",
        "Sound Blaster Midi Input port", "Sound Blaster Internal Synth.", "Sound Blaster Waveform Output port.",
        "Sound Blaster Waveform Input port.", "", "Adlib Compatible.", "MPU-401 Output port.",
        "MPU-401 Input port.", "IBM Game Control Adapter.",
    };
    // The counts must match the arrays, since AppendCoded bounds the code with them and nothing
    // else.
    AppendCoded(out, "     Manufacturer : ", d.manufacturer, kMakers, 2);
    AppendCoded(out, "     Product : ", d.product, kProducts, 12);
    Append(out, "     Version : %d.%02d\n", d.versionMajor, d.versionMinor);
}

void AppendWaveDetails(std::string* out, const ReportDevice& d) {
    AppendIdentity(out, d);
    if (d.channels == 1) *out += "     Mono.\n";
    else if (d.channels == 2) *out += "     Stereo.\n";
    else Append(out, "     Ni Mono, ni Stereo. (%d)\n", d.channels);
    *out += "     Formats supportes :\n";
    // Per rate: mono 8, mono 16, stereo 8, stereo 16 (the host's bits run mono 8, stereo 8, ...).
    static const char* const kRates[3] = {"11", "22", "44"};
    // The bits of one rate, in the order printed; the next rate's lie four bits higher. Formats
    // 0x41 hold 0x1 for the first rate and 0x4 << 4 for the second: 11 KHz mono 8 bits and 22 KHz
    // mono 16 bits.
    static const struct {
        uint32_t bit;
        const char* text;
    } kKinds[4] = {{0x1, "Mono,   8 bits"}, {0x4, "Mono,   16 bits"}, {0x2, "Stereo, 8 bits"}, {0x8, "Stereo, 16 bits"}};
    for (int r = 0; r < 3; r++)
        for (const auto& k : kKinds)
            if (d.formats & (k.bit << (4 * r))) Append(out, "      %s KHz %s\n", kRates[r], k.text);
}

// The device's name line, and the line saying the settings chose it; false for a device that
// cannot be reached, which has nothing more.
bool AppendDevice(std::string* out, const ReportDevice& d, const char* configuredLine) {
    if (!d.reachable) {
        *out += " * Acces impossible\n";
        return false;
    }
    Append(out, " * %s\n", d.name.c_str());
    if (d.configured && configuredLine) *out += configuredLine;
    return true;
}

// The host's devices of a kind, marked when the settings' slot names them.
std::vector<ReportDevice> HostDevices(int16_t kind, int16_t slot) {
    std::vector<ReportDevice> devices;
    char name[kDeviceNameMax + 1];
    // The same call returns the number of devices and fills in one name, so device 0 is asked
    // first just for the count.
    const int16_t count = WindowsGetDriverName(0, kind, name, sizeof name);
    const int16_t configured = FindConfiguredDevice(slot);
    for (int16_t n = 0; n < count; n++) {
        ReportDevice d{};
        WindowsGetDriverName(n, kind, name, sizeof name);
        // An empty name stands for a device that cannot be reached. It is listed all the same:
        // dropping it would shift the later entries off their device numbers, which
        // GatherHardwareReport uses to find formats and MIDI ports.
        d.reachable = name[0] != 0;
        d.name = name;
        d.configured = configured == n;
        devices.push_back(d);
    }
    return devices;
}

}  // namespace

std::string FormatHardwareReport(const HardwareReport& r) {
    std::string out;
    Append(&out, "------ Etat de la configuration materielle reference %s -----\n\n", r.product.c_str());
    Append(&out, " %s : editeur de partitions, synthetiseur numerique et ports MIDI\n", r.product.c_str());
    Append(&out, " Compilation  :  %s %s\n", r.buildDate.c_str(), r.buildTime.c_str());
    Append(&out, " Date du jour : %s\n\n", r.today.c_str());

    out += "Cartes Midi :\n-------------\n";
    Append(&out, "%d Sorties:\n", static_cast<int>(r.midiOut.size()));
    for (const ReportDevice& d : r.midiOut) {
        // An output can serve several MIDI ports, so no single configured line is passed; the
        // ports, kept from 0, are printed from 1.
        if (!AppendDevice(&out, d, nullptr)) continue;
        for (int16_t port : d.midiPorts) Append(&out, " Configuree comme MIDI %d\n", port + 1);
        AppendIdentity(&out, d);
        static const char* const kTechnologies[] = {"Midi Hardware Port", "", "Square wave synth.", "FM synth.",
                                                    "Midi Mapper."};
        AppendCoded(&out, "     Technologie : ", d.technology, kTechnologies, 5);
        Append(&out, "     Voix : %d\n", d.voices);
        Append(&out, "     Polyphonie : %d\n", d.notes);
        out += "     Canaux :\n     ";
        // Bit c stands for channel c + 1: a mask of 0x0201 prints "1 10".
        for (int c = 0; c < 16; c++)
            if (d.channelMask & (1u << c)) Append(&out, "%d ", c + 1);
        out += "\n";
        if (d.support & 1) out += "     Supporte le changement de volume\n";
        if (d.support & 2) out += "     Supporte le volume stereo\n";
        if (d.support & 4) out += "     Supporte le 'patch caching'\n";
    }
    Append(&out, "%d Entrees :\n", static_cast<int>(r.midiIn.size()));
    for (const ReportDevice& d : r.midiIn) {
        if (!AppendDevice(&out, d, " Configuree comme entree Midi\n")) continue;
        AppendIdentity(&out, d);
    }

    out += "\nCartes Numeriques :\n-------------------\n";
    Append(&out, "%d Sorties 'Wave' :\n", static_cast<int>(r.waveOut.size()));
    for (const ReportDevice& d : r.waveOut) {
        if (!AppendDevice(&out, d, " Configuree comme Sortie numérique\n")) continue;
        AppendWaveDetails(&out, d);
        static const char* const kCaps[] = {
            "     Supporte le changement de volume.\n", "     Supporte le volume stereo.\n",
            "     Sortie Synchrone uniquement.\n", "     Supporte le changement de pitch.\n",
            "     Supporte le changement de frequence d'echantillonage.\n",
        };
        // Bit i selects text i, so the order of kCaps matters: support 3 prints the two volume
        // lines.
        for (int i = 0; i < 5; i++)
            if (d.support & (1u << i)) out += kCaps[i];
    }
    Append(&out, "%d Entrees 'Wave' :\n", static_cast<int>(r.waveIn.size()));
    for (const ReportDevice& d : r.waveIn) {
        if (!AppendDevice(&out, d, " Configuree comme Entree numérique\n")) continue;
        AppendWaveDetails(&out, d);
    }
    return out;
}

HardwareReport GatherHardwareReport() {
    HardwareReport r;
    r.product = "Brivane";
    r.buildDate = __DATE__;
    r.buildTime = __TIME__;
    uint32_t seconds = 0;
    GetDateTime(&seconds);
    DateTimeRec date{};
    Secs2Date(seconds, &date);
    char today[32];
    // The toolbox counts the years from 1900.
    std::snprintf(today, sizeof today, "%02d/%02d/%04d", date.day, date.month, date.year + 1900);
    r.today = today;

    // The host tells names and formats only: the program's ports are sequencer ports on every
    // channel, and no identity number is known.
    r.midiOut = HostDevices(2, kDeviceMidiOut1);
    // HostDevices has compared the outputs with the first port's slot only. Here all three port
    // slots, which must have consecutive numbers, are matched; an output named by ports 0 and 2
    // gets both in midiPorts.
    for (size_t n = 0; n < r.midiOut.size(); n++) {
        ReportDevice& d = r.midiOut[n];
        d.technology = 1;
        d.channelMask = 0xFFFF;
        for (int16_t port = 0; port < 3; port++)
            if (FindConfiguredDevice(static_cast<int16_t>(kDeviceMidiOut1 + port)) == static_cast<int16_t>(n))
                d.midiPorts.push_back(port);
    }
    r.midiIn = HostDevices(kDriverMidiIn, kDeviceMidiIn);
    r.waveOut = HostDevices(kDriverWaveOut, kDeviceWaveOut);
    r.waveIn = HostDevices(kDriverWaveIn, kDeviceWaveIn);
    const host::AudioOut* out = host::CurrentAudioOut();
    const host::AudioIn* in = host::CurrentAudioIn();
    for (std::vector<ReportDevice>* list : {&r.waveOut, &r.waveIn}) {
        for (size_t n = 0; n < list->size(); n++) {
            ReportDevice& d = (*list)[n];
            const int32_t device = static_cast<int32_t>(n);
            // Without an audio side the formats are 0, and the device is reported as neither mono
            // nor stereo.
            const uint32_t formats = list == &r.waveOut ? (out ? out->formats(device) : 0) : (in ? in->formats(device) : 0);
            d.formats = formats & host::kAudioAllFormats;
            // 0xAAA covers bits 1 and 3 of each group of four, the stereo formats. One of them is
            // enough for two channels: 0x002 gives 2, 0x005 gives 1 and 0 gives 0.
            d.channels = d.formats & 0xAAA ? 2 : d.formats ? 1 : 0;
        }
    }
    return r;
}

bool WriteHardwareReport() {
    const std::string text = FormatHardwareReport(GatherHardwareReport());
    SaveCurrentFolder();
    GoToPrefsFolder();
    bool ok = OpenDataFile(kReportName, "wb") && WriteFileBlock(text.data(), static_cast<int32_t>(text.size()));
    // CloseDataFile stands first in the condition so that it runs even after a failed open or
    // write; its own failure counts too.
    ok = CloseDataFile() && ok;
    RestoreCurrentFolder();
    if (!ok) {
        char message[256];
        CopyBoundedText(message, sizeof message, GetStrListText(kSoundDialogTextsId, kTextReportFailed));
        // The text goes through "%s" so that a percent sign in the resource is not taken for a
        // format.
        AlertMessage("%s", message);
    }
    return ok;
}
