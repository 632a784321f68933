#pragma once
// The small synthesizer the game's sounds are made with: oscillators, noise, envelopes,
// filters, a room and a few helpers to place and level sounds. Everything is mono float
// samples at 44100 Hz; noise is seeded, so every run writes the same sounds.
#include <cstdint>
#include <functional>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
using Mono = std::vector<float>;
using Curve = std::function<double(double t)>;  // a value over time in seconds

size_t Samples(double seconds);
double Midi(double note);  // frequency of a MIDI note number (69 = A 440 Hz)

// A value that moves from `from` to `to` over `seconds`, exponentially (frequencies) or
// in a straight line, then stays.
Curve Sweep(double from, double to, double seconds);
Curve Ramp(double from, double to, double seconds);
Curve Constant(double value);

enum class Wave { Sine, Triangle, Saw, Square };
// An oscillator whose frequency follows `hz`; saw and square are band-limited.
Mono Tone(double seconds, const Curve& hz, Wave wave = Wave::Sine, double phase = 0.0);
// Two-operator FM: a sine carrier at `hz` modulated at `hz * ratio` with `index(t)`.
Mono Fm(double seconds, const Curve& hz, double ratio, const Curve& index);

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float White();  // -1..1
    Mono WhiteSignal(double seconds);
    Mono PinkSignal(double seconds);
    // Sparse clicks (crackle): on average `perSecond` of them, each a single sample.
    Mono Crackle(double seconds, double perSecond);

private:
    uint32_t state_;
};

// Envelopes: multiply a signal by a gain over time.
void Shape(Mono& s, const Curve& gain);
Curve Percussive(double attack, double decay);             // fast rise, exponential fall
Curve Adsr(double attack, double decay, double sustain, double hold, double release);

// State-variable filters whose cutoff follows a curve; q 0.5 (soft) to 10 (ringing).
Mono LowPass(const Mono& s, const Curve& cutoff, double q = 0.707);
Mono HighPass(const Mono& s, const Curve& cutoff, double q = 0.707);
Mono BandPass(const Mono& s, const Curve& cutoff, double q = 1.0);

// A small room (combs and all-passes); `size` 0..1, `damp` 0..1. Returns the wet sound only,
// `tail` seconds longer than the input.
Mono Room(const Mono& s, double size, double damp, double tail);
// The same room on a loop, run twice round so that its tail wraps into the loop's start.
Mono LoopedRoom(const Mono& loop, double size, double damp);

void SoftClip(Mono& s, double drive);
// Adds `src` into `dst` from `atSeconds` on (growing `dst` as needed).
void Mix(Mono& dst, const Mono& src, double gain = 1.0, double atSeconds = 0.0);
// Adds `src` into a loop of fixed length from `atSample`, wrapping past the end to the start.
void MixWrapped(Mono& loop, const Mono& src, double gain, size_t atSample);
void Normalize(Mono& s, double peak);
// Short fades at both ends so that a sound never starts or stops on a jump.
void FadeEdges(Mono& s, double inSeconds, double outSeconds);
double Peak(const Mono& s);

}  // namespace synth
