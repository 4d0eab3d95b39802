/*
 * Runs the touch piano section through RunSection on the Piano class. SetUp registers the key
 * zones with the touch setup, opens graphics, draws the picture, the company name and "Quit", and
 * gives every voice the "PIANO" instrument. Each Loop pass reads the zone under the finger and
 * hands it to keyboard_.Step, which decides whether to hide the shown key, play a new one or let
 * go. Play sends the note to an FM voice chosen by voices_, or to the speaker when none is given.
 * Tick waits out the pass and stops notes whose time is up, and Leave keys off every voice.
 */
#include "demo/sections/piano/piano_section.h"

#include <array>

#include "demo/framework/section_scope.h"
#include "demo/framework/styled_text.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/piano/piano_keys.h"
#include "demo/sections/piano/piano_rules.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using namespace piano;
using vtdrvr::MODE_STREAM;
using vtdrvr::MODE_TRANSLATE;
using vtdrvr::MODE_UNTOUCH;
using vtdrvr::MODE_ZONES;

constexpr uint16_t kPianoMode = MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_ZONES;  // 1Eh

constexpr WindowSpec kWindows[] = {
    {.range = kPixels640x480, .zones = kKeyZones, .word0 = 1, .bytes08 = {0x12, 0, 0, 0}}};

constexpr int kSet = 1;
constexpr unsigned kPlayMs = 20, kPassMs = 35;
constexpr int kQuitKey = -1;
// Without pressure measurement every note is full and long.
constexpr int kNoPressure = 15;

class Piano {
public:
    Piano(Framework& fw, SectionScope& scope)
        : fw_(fw), scope_(scope), windows_(fw, kWindows), voices_(fw.sound.FmPresent()) {}

    bool SetUp() {
        // The touch setup is given a pointer to windows_, so ReadKey's Poll reads reports for
        // these zones.
        scope_.SetUpTouch({.slot = kSlotVga16, .mode = kPianoMode, .windows = &windows_, .range = kPixels640x480});
        // On failure nothing is drawn and no instrument is set, and the section returns.
        if (!scope_.OpenGraphics(kVgaState)) return false;
        fw_.ShowPicture("PIANO.PIC");
        fw_.LoadImageSet("PIANO.IMG", kSet);
        const TextStyle name{.font = graphics::GothicFont, .size = kNameSize, .colour = kCaptionColour};
        const std::string& company = fw_.settings.CompanyName;
        // Centres the name on kNameCentre: a name 200 pixels wide starts at kNameCentre - 100.
        DrawStyledText(fw_.graph, kNameCentre - StyledTextWidth(fw_.graph, company, name) / 2, kNameY, company, name);
        DrawStyledText(fw_.graph, kQuitX, kQuitY, "Quit",
                       {.font = graphics::GothicFont, .size = kQuitSize, .colour = kCaptionColour});
        // Restarted after loading and drawing, so the idle timeout counts from when the screen is
        // ready.
        fw_.RestartIdleClock();
        for (int v = 1; v <= kVoices; ++v) fw_.sound.SetInstrument("PIANO", v, 0.0);
        return true;
    }

    // Until "Quit" or the idle timeout.
    void Loop() {
        // Declared outside the do-while so the loop condition can test the last key read.
        int key = 0;
        do {
            bool pressed = false;
            // Stays kNoPressure unless ReadKey finds a key in a zone that is not "Quit".
            int z = kNoPressure;
            key = ReadKey(pressed, z);
            // The old key is hidden before the new one is shown, so ShowKey saves the bare
            // keyboard in its slots rather than the previous pressed look.
            const Keyboard::Pass pass = keyboard_.Step(key, pressed);
            if (pass.hideShown) HideKey();
            if (pass.play) {
                Play(pass.play, z);
                ShowKey(pass.play);
            }
            if (pass.letGo) HideKey();
            // Runs on every pass, touched or not, so sounding notes still reach their stop time.
            Tick();
        } while (key != kQuitKey && !fw_.CheckIdleTimeout());
    }

    void Leave() {
        for (int v = 1; v <= kVoices; ++v) fw_.sound.NoteOff(v);
    }

private:
    // The key under the finger (0 none, kQuitKey on "Quit"), whether it is
    // pressed (not the untouch report) and the touch's pressure.
    int ReadKey(bool& pressed, int& z) {
        ZoneTouch t;
        // With no report, or a touch outside every zone, this returns 0 and leaves pressed false.
        if (!windows_.Poll(t) || !t.inZone()) return 0;
        fw_.RestartIdleClock();
        if (t.kind == kQuitKind) {
            // Only the speaker is silenced here; FM voices are keyed off in Leave.
            fw_.sound.ToneOff();
            return kQuitKey;
        }
        uint16_t measured = 0;
        // The last point's z is used only when the driver reports pressure measurement; otherwise
        // the note plays at full strength.
        z = fw_.driver.GetPressure(measured) ? windows_.LastPoint(0).z : kNoPressure;
        pressed = !t.untouch();
        return t.value;
    }

    void Play(int key, int z) {
        Sound& s = fw_.sound;
        // Silences any speaker tone from the previous key, even when this key goes to an FM voice.
        s.ToneOff();
        const PianoVoices::Note note = voices_.Play(key, z);
        if (note.voice) {
            // Keying the voice off first restarts a voice that is still sounding an earlier note.
            s.NoteOff(note.voice);
            s.SetVolume(note.voice, note.volume);
            s.NoteOn(note.voice, note.note);
        } else {
            // A voice of 0 means the speaker plays the key's own pitch; kPianoKeys is indexed from
            // key 1, hence key - 1.
            s.ToneOn(kPianoKeys[size_t(key - 1)].hz);
        }
        fw_.console.Delay(kPlayMs);
    }

    // The pressed look: up to three images, each saving what it covers.
    void ShowKey(int key) {
        const auto& images = kPianoKeys[size_t(key - 1)].images;
        for (size_t part = 0; part < images.size(); ++part)
            if (images[part].image)
                fw_.images.PutSetImage(images[part].x, kImageRows[part], kSet, images[part].image, int(part) + 1);
    }

    void HideKey() {
        // Restores in reverse order of drawing, so the background saved in slot 1, taken before
        // the other parts were put, is the last one laid back.
        for (int slot = 3; slot >= 1; --slot) fw_.images.RestoreBackground(slot);
    }

    // One pass's wait, and the notes whose time is up stop.
    void Tick() {
        fw_.console.Delay(kPassMs);
        const PianoVoices::Stops stops = voices_.Tick();
        // Each voice in the list has reached its time and is keyed off; the speaker flag does the
        // same for a tone.
        for (int v : stops.voices) fw_.sound.NoteOff(v);
        if (stops.speaker) fw_.sound.ToneOff();
    }

    Framework& fw_;
    SectionScope& scope_;
    ZoneWindows windows_;
    PianoVoices voices_;
    Keyboard keyboard_;
};

}  // namespace

void PianoSection(Framework& fw) { RunSection<Piano>(fw); }

}  // namespace vt::vtshow
