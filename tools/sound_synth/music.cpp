/*
 * Builds three looping stereo tracks from tables of notes. The instrument functions each return
 * one mono sound; the theme functions place those sounds by beat on a Loop, which pans them and
 * wraps what runs past its end, and add the room last, over everything placed so far. The menu
 * theme sets its own level, while the two fight tracks come back unscaled, because Music() has to
 * measure them together first. Noise seeds are fixed, so every run gives the same samples.
 */
#include "tools/sound_synth/music.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A stereo loop of a whole number of beats, with beats an exact number of samples long.
class Loop {
public:
    Loop(int bpm, int bars) : beatSamples_(kRate * 60 / bpm), left_(beatSamples_ * 4 * bars), right_(left_.size()) {}
    // Derived from the whole-sample beat and not from the tempo, so that note lengths follow the
    // same grid Add() places them on.
    double beatSeconds() const { return static_cast<double>(beatSamples_) / kRate; }
    // Places a sound at a beat (0-based, may be fractional), panned -1..1; what runs past
    // the end of the loop sounds again at its start.
    void Add(const Mono& sound, double beat, double gain, double pan = 0.0) {
        // Equal-power panning: -1..1 becomes an angle of 0..90 degrees. At the centre both factors
        // are cos 45° * sqrt(2) = 1, so the gain passes unchanged; at -1 the left gets 1.41 times
        // the gain and the right nothing.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        // The beat must not be negative, as it becomes an unsigned position. One beyond the end is
        // brought back into the loop by the modulo below.
        const auto at = static_cast<size_t>(std::llround(beat * static_cast<double>(beatSamples_)));
        MixWrapped(left_, sound, gain * std::cos(angle) * std::sqrt(2.0), at % left_.size());
        MixWrapped(right_, sound, gain * std::sin(angle) * std::sqrt(2.0), at % right_.size());
    }
    // Call it after the last Add(): only what is already in the loop gets an echo. The right side
    // uses a slightly smaller room, so the two tails differ and the echo sounds wide. The wet
    // signal is added on top of the dry one, which raises the peak.
    void AddRoom(double size, double damp, double wet) {
        const Mono l = LoopedRoom(left_, size, damp);
        const Mono r = LoopedRoom(right_, size * 0.98, damp);
        for (size_t i = 0; i < left_.size(); ++i) {
            left_[i] += static_cast<float>(l[i] * wet);
            right_[i] += static_cast<float>(r[i] * wet);
        }
    }
    std::vector<Mono> channels() const { return {left_, right_}; }
    double peak() const { return std::max(Peak(left_), Peak(right_)); }

private:
    // Must stay declared before the channels: members are initialized in this order, and left_
    // takes its size from beatSamples_, right_ from left_.
    size_t beatSamples_;
    Mono left_, right_;
};

// One factor for all channels keeps the balance between left and right.
void Scale(std::vector<Mono>& channels, double gain) {
    for (Mono& c : channels)
        for (float& v : c) v = static_cast<float>(v * gain);
}

// --- Instruments --------------------------------------------------------------------------

Mono Pluck(double note, double seconds, double brightness) {
    // The filter's limits are multiples of the pitch, so high and low notes have the same colour.
    // With note 69 and brightness 5 the cutoff falls from 2200 to 660 Hz over the first half. The
    // decay still leaves about 6% at the end, which the closing fade takes to zero to avoid a
    // click.
    const double hz = Midi(note);
    Mono s = Tone(seconds, Constant(hz), Wave::Saw);
    Mix(s, Tone(seconds, Constant(hz * 2.0)), 0.3);
    s = LowPass(s, Sweep(hz * brightness, hz * 1.5, seconds * 0.5), 1.0);
    Shape(s, Percussive(0.003, seconds * 0.35));
    FadeEdges(s, 0.001, 0.01);
    return s;
}

// Three saws per note, 0.3% apart, beat slowly against each other and thicken the chord. The
// envelope's stages are 0.25 + 0.2 + 0.3 + 0.25 of the length, so it reaches silence exactly at
// the end and needs no fade.
Mono Pad(const std::vector<double>& notes, double seconds, double cutoff) {
    Mono s;
    for (double note : notes)
        for (double detune : {0.997, 1.0, 1.003}) Mix(s, Tone(seconds, Constant(Midi(note) * detune), Wave::Saw), 0.12);
    s = LowPass(s, Constant(cutoff), 0.8);
    Shape(s, Adsr(seconds * 0.25, seconds * 0.2, 0.8, seconds * 0.3, seconds * 0.25));
    return s;
}

// A square an octave below adds weight, and the cutoff drops within 0.12 s for the bite at the
// start. The stages add up to 6 ms less than the length; a note under 0.12 s gets no hold, since a
// negative one is cut to 0.
Mono Bass(double note, double seconds, double bite) {
    const double hz = Midi(note);
    Mono s = Tone(seconds, Constant(hz), Wave::Saw);
    Mix(s, Tone(seconds, Constant(hz * 0.5), Wave::Square), 0.4);
    s = LowPass(s, Sweep(hz * bite, hz * 2.5, 0.12), 1.3);
    Shape(s, Adsr(0.004, 0.08, 0.7, std::max(0.0, seconds - 0.12), 0.03));
    return s;
}

// The ratio of 3.5 puts the overtones off the harmonic series, as in a bell, and the falling index
// lets them die away before the fundamental. The sound is 0.8 s longer than the note, so it rings
// into the following ones.
Mono BellNote(double note, double seconds) {
    const double hz = Midi(note);
    Mono s = Fm(seconds + 0.8, Constant(hz), 3.5, [](double t) { return 1.3 * std::exp(-t * 3.0); });
    Mix(s, Tone(seconds + 0.8, Constant(hz)), 0.6);
    Shape(s, Percussive(0.004, 0.5 + seconds * 0.3));
    FadeEdges(s, 0.001, 0.05);
    return s;
}

Mono Lead(double note, double seconds) {
    const double hz = Midi(note);
    // The vibrato, 5.5 times a second and 0.6% deep, grows from nothing over the first third of a
    // second, so short notes stay nearly steady.
    Mono s = Tone(seconds + 0.1, [hz](double t) { return hz * (1.0 + 0.006 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 3)); },
                  Wave::Saw);
    Mix(s, Tone(seconds + 0.1, Constant(hz), Wave::Square), 0.3);
    s = LowPass(s, Constant(2600), 1.2);
    Shape(s, Adsr(0.01, 0.1, 0.75, std::max(0.0, seconds - 0.11), 0.1));
    return s;
}

// The fast fall from 160 to 45 Hz makes the thump; 10 ms of high noise adds the beater's click.
Mono Kick() {
    Mono s = Tone(0.35, Sweep(160, 45, 0.08));
    Shape(s, Percussive(0.001, 0.14));
    Noise n(101);
    Mono click = HighPass(n.WhiteSignal(0.01), Constant(3000));
    Mix(s, click, 0.3);
    FadeEdges(s, 0.0005, 0.02);
    return s;
}

Mono Snare() {
    Noise n(102);
    Mono s = BandPass(n.WhiteSignal(0.25), Constant(1900), 0.6);
    Shape(s, Percussive(0.001, 0.08));
    Mono body = Tone(0.15, Sweep(230, 180, 0.05));
    Shape(body, Percussive(0.001, 0.04));
    Mix(s, body, 0.6);
    FadeEdges(s, 0.0005, 0.02);
    return s;
}

// Five decay times long: by then the envelope is below 1%, so the cut is not heard. Callers vary
// the seed to keep neighbouring hits from being identical.
Mono Hat(double decay, uint32_t seed) {
    Noise n(seed);
    Mono s = HighPass(n.WhiteSignal(decay * 5.0), Constant(7500), 1.0);
    Shape(s, Percussive(0.0005, decay));
    FadeEdges(s, 0.0005, 0.005);
    return s;
}

Mono Tom(double hz) {
    Mono s = Tone(0.4, Sweep(hz * 1.6, hz, 0.06));
    Shape(s, Percussive(0.001, 0.16));
    Noise n(103);
    Mono skin = LowPass(n.WhiteSignal(0.05), Constant(1200));
    Shape(skin, Percussive(0.0005, 0.015));
    Mix(s, skin, 0.4);
    FadeEdges(s, 0.0005, 0.02);
    return s;
}

Mono Crash() {
    Noise n(104);
    Mono s = HighPass(n.WhiteSignal(1.6), Constant(4500), 0.8);
    Shape(s, Percussive(0.002, 0.5));
    FadeEdges(s, 0.0005, 0.1);
    return s;
}

// Root, fifth and octave without a third, so the same shape fits the minor chord and the major
// ones alike.
Mono Stab(double root, double seconds) {
    Mono s;
    for (double step : {0.0, 7.0, 12.0})
        for (double detune : {0.996, 1.004}) Mix(s, Tone(seconds, Constant(Midi(root + step) * detune), Wave::Saw), 0.2);
    s = LowPass(s, Sweep(900, 2600, 0.05), 1.0);
    Shape(s, Adsr(0.012, 0.12, 0.55, std::max(0.0, seconds - 0.2), 0.07));
    return s;
}

// Beat and length count in beats, with the beat taken from the start of the melody; pitch is a
// MIDI note number.
struct Note {
    double beat, length, pitch;
};

// --- The menu theme: F major, 90 beats a minute, 8 bars -----------------------------------

std::vector<Mono> MenuTheme() {
    Loop loop(90, 8);
    const double beat = loop.beatSeconds();
    const std::vector<std::vector<double>> chords = {{53, 57, 60, 64}, {57, 60, 64, 67}, {50, 53, 57, 60}, {46, 50, 53, 57},
                                                     {53, 57, 60, 64}, {57, 60, 64, 67}, {55, 58, 62, 65}, {48, 53, 55, 58}};
    const double roots[] = {41, 45, 38, 34, 41, 45, 43, 36};
    for (int bar = 0; bar < 8; ++bar) {
        const double at = bar * 4.0;
        // Pads last 4.2 beats in a bar of 4, so each chord overlaps the next, and the last one
        // wraps into the first bar.
        loop.Add(Pad(chords[bar], beat * 4.2, 1100), at, 0.5, bar % 2 ? 0.25 : -0.25);
        loop.Add(Bass(roots[bar], beat * 1.9, 5.0), at, 0.5);
        loop.Add(Bass(roots[bar], beat * 1.9, 4.0), at + 2.0, 0.4);
        // A slow rolling arpeggio of the chord, an octave up.
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        // Eight half-beat steps fill the bar. In the first one, 53 57 60 64 is played as 65 69 72
        // 76 72 69 72 76.
        for (int i = 0; i < 8; ++i)
            loop.Add(Pluck(chords[bar][order[i]] + 12, beat * 1.2, 5.0), at + 0.5 * i, 0.22, i % 2 ? 0.45 : -0.45);
        for (int i = 0; i < 8; ++i) loop.Add(Hat(0.02, 200 + static_cast<uint32_t>(i)), at + 0.5 * i, i % 2 ? 0.05 : 0.03, 0.5);
    }
    const std::vector<Note> melody = {
        {0, 2, 72},  {2, 1, 69},  {3, 1, 72},  {4, 3, 76},  {7, 1, 74},  {8, 2, 77},  {10, 1, 76},
        {11, 1, 74}, {12, 4, 74}, {16, 2, 72}, {18, 1, 77}, {19, 1, 81}, {20, 2, 79}, {22, 2, 76},
        {24, 1, 77}, {25, 1, 74}, {26, 2, 70}, {28, 3, 72},
    };
    for (const Note& n : melody) loop.Add(BellNote(n.pitch, n.length * beat), n.beat, 0.3, 0.1);
    loop.AddRoom(0.85, 0.4, 0.45);
    std::vector<Mono> out = loop.channels();
    // Measured after the room was added, so the echo is included in the peak of 0.8.
    Scale(out, 0.8 / loop.peak());
    return out;
}

// --- The fight theme: D minor, 140 beats a minute, 16 bars; its boss layer spans 4 bars ---

constexpr int kFightBpm = 140;
// Shared by the theme and its boss layer, which keeps the two in harmony when they play together.
const double kFightRoots[] = {38, 34, 41, 36};  // Dm, Bb, F, C: one chord a bar, four bars a phrase
const std::vector<std::vector<double>> kFightChords = {{62, 65, 69}, {58, 62, 65}, {65, 69, 72}, {60, 64, 67}};

// Kicks fall on all four beats plus one at 2.5, snares on the second and fourth. The fill adds
// eight snares from beat 2 to 3.75, rising in gain from 0.25 to 0.6.
void FightDrums(Loop& loop, int bar, bool fill) {
    const double at = bar * 4.0;
    for (int b = 0; b < 4; ++b) loop.Add(Kick(), at + b, 0.9);
    loop.Add(Kick(), at + 2.5, 0.6);
    for (int b : {1, 3}) loop.Add(Snare(), at + b, 0.6, 0.05);
    for (int i = 0; i < 8; ++i) loop.Add(Hat(i == 7 ? 0.09 : 0.025, 300 + static_cast<uint32_t>(i)), at + 0.5 * i, i % 2 ? 0.22 : 0.14, 0.35);
    if (fill)  // the last bar rolls into the loop's first
        for (int i = 0; i < 8; ++i) loop.Add(Snare(), at + 2.0 + 0.25 * i, 0.25 + 0.05 * i, 0.05);
}

// Both versions fill exactly 16 beats, one phrase of four bars; the caller relies on that when it
// places them at phrase * 16.
std::vector<Note> FightMelody(bool high) {
    if (!high)
        return {{0, 1.5, 69}, {1.5, 0.5, 65}, {2, 1, 62},  {3, 1, 64},  {4, 1.5, 65}, {5.5, 0.5, 62}, {6, 1, 58},
                {7, 1, 60},   {8, 1.5, 72},   {9.5, 0.5, 69}, {10, 1, 65}, {11, 1, 67}, {12, 2, 64},   {14, 1, 67},
                {15, 1, 64}};
    return {{0, 1, 74},  {1, 0.5, 72},  {1.5, 0.5, 69}, {2, 1, 74},   {3, 1, 77},   {4, 1.5, 74}, {5.5, 0.5, 70},
            {6, 2, 65},  {8, 0.5, 69},  {8.5, 0.5, 72}, {9, 1, 77},   {10, 1, 76},  {11, 1, 72}, {12, 1.5, 79},
            {13.5, 0.5, 76}, {14, 1, 72}, {15, 1, 76}};
}

std::vector<Mono> FightTheme() {
    Loop loop(kFightBpm, 16);
    const double beat = loop.beatSeconds();
    for (int bar = 0; bar < 16; ++bar) {
        const int phrase = bar / 4, chord = bar % 4;
        const double at = bar * 4.0;
        FightDrums(loop, bar, bar == 15);
        const int pattern[] = {0, 0, 12, 0, 0, 12, 0, 7};
        for (int i = 0; i < 8; ++i) loop.Add(Bass(kFightRoots[chord] + pattern[i], beat * 0.45, 7.0), at + 0.5 * i, 0.5);
        // The third phrase swaps the arpeggio for pads, under the high melody. Elsewhere i % 3
        // picks the chord note and i / 3 % 2 lifts every second group by an octave: 62 65 69 74 77
        // 81, then again from 62.
        if (phrase != 2)
            for (int i = 0; i < 16; ++i) {
                const double note = kFightChords[chord][static_cast<size_t>(i % 3)] + (i / 3 % 2 ? 12 : 0);
                loop.Add(Pluck(note, beat * 0.5, 7.0), at + 0.25 * i, 0.16, i % 2 ? 0.5 : -0.5);
            }
        else
            loop.Add(Pad(kFightChords[chord], beat * 4.1, 1600), at, 0.45);
    }
    for (int phrase : {1, 2, 3})
        for (const Note& n : FightMelody(phrase == 2)) loop.Add(Lead(n.pitch, n.length * beat * 0.95), phrase * 16.0 + n.beat, 0.24, 0.1);
    loop.Add(Crash(), 0.0, 0.3, -0.2);
    loop.AddRoom(0.55, 0.5, 0.25);
    return loop.channels();
}

// One pass through the four roots, at the tempo of the fight theme, so four repeats match its 16
// bars sample for sample.
std::vector<Mono> FightRise() {
    Loop loop(kFightBpm, 4);
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4.0;
        const double root = kFightRoots[bar];
        for (int i = 0; i < 8; ++i) loop.Add(Tom(i % 4 == 0 ? 70 : 95), at + 0.5 * i, i % 4 == 0 ? 0.7 : 0.45, i % 2 ? 0.3 : -0.3);
        for (double b : {0.0, 1.5, 3.0}) loop.Add(Stab(root + 12, loop.beatSeconds() * 0.7), at + b, 0.45, 0.0);
        for (int i = 0; i < 16; ++i) {
            // Each beat plays the root twice, then the fifth and the octave: for root 38 that is
            // 74 74 81 86.
            const double note = root + 36 + (i % 4 == 2 ? 7 : i % 4 == 3 ? 12 : 0);
            loop.Add(Pluck(note, loop.beatSeconds() * 0.3, 9.0), at + 0.25 * i, 0.13, 0.55);
        }
    }
    loop.Add(Crash(), 0.0, 0.35, 0.3);
    loop.AddRoom(0.55, 0.5, 0.25);
    return loop.channels();
}

}  // namespace

std::vector<MusicTrack> Music() {
    std::vector<Mono> fight = FightTheme();
    std::vector<Mono> rise = FightRise();
    // The fight theme and its layer share one level, so that together they stay in range.
    double peak = 0.0;
    // The layer is repeated under the whole theme, as when both start together. If the loudest sum
    // is 1.8, both are halved and the sum peaks at 0.9; separate factors would change the balance
    // between them.
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < fight[c].size(); ++i)
            peak = std::max(peak, static_cast<double>(std::abs(fight[c][i] + rise[c][i % rise[c].size()])));
    Scale(fight, 0.9 / peak);
    Scale(rise, 0.9 / peak);
    return {{"menu", MenuTheme()}, {"fight", std::move(fight)}, {"fight_rise", std::move(rise)}};
}

}  // namespace synth
