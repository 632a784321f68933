/*
 * Supplies the building blocks of sound synthesis: oscillators and noise make mono signals, while
 * filters, envelopes, rooms and mixing change or combine them. Anything that varies over time,
 * such as pitch, cutoff or gain, is a Curve, a function of seconds that is evaluated for each
 * sample. Filters and rooms return new signals, whereas shaping, clipping, mixing and fading work
 * in place. Filter and room state is local to a call, but a Noise object carries its state on, so
 * the order of calls on it affects the result.
 */
#include "tools/sound_synth/synth_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {
constexpr double kPi = 3.14159265358979323846;

// The correction that takes the jump out of a saw or square wave at its discontinuity.
double PolyBlep(double t, double dt) {
    // Here t is the phase in 0..1 and dt the phase step per sample. At t = 0 the result is -1, so
    // a saw gives -1 + 1 = 0, the middle of its jump, instead of an abrupt edge. With dt = 0
    // neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

enum class Pass { Low, High, Band };

// A state-variable filter: one pass yields low, band and high outputs, and the pass only picks
// among them. Coefficients are recomputed for each sample, so the cutoff may sweep freely. The
// output is as long as the input, so any ringing past the end is cut off.
Mono Filter(const Mono& s, const Curve& cutoff, double q, Pass pass) {
    Mono out(s.size());
    double ic1 = 0.0, ic2 = 0.0;
    const double k = 1.0 / std::max(0.1, q);
    for (size_t i = 0; i < s.size(); ++i) {
        // The tangent below grows without limit towards half the sample rate, so the cutoff stops
        // at 0.45 of it.
        const double fc = std::clamp(cutoff(static_cast<double>(i) / kRate), 10.0, 0.45 * kRate);
        const double g = std::tan(kPi * fc / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = s[i] - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        // At its centre frequency the band output has a gain of q, so a low q also makes it
        // quieter.
        const double y = pass == Pass::Low ? v2 : pass == Pass::Band ? v1 : s[i] - k * v1 - v2;
        out[i] = static_cast<float>(y);
    }
    return out;
}

// An echo that repeats every buffer length, each time multiplied by the feedback, which must stay
// below 1 to die out. The store is a low-pass inside the loop, so higher damping makes the treble
// fade sooner than the bass. The length must not be zero, as it is used as a modulus.
class Comb {
public:
    explicit Comb(size_t length) : buffer_(length, 0.0f) {}
    float Process(float in, float feedback, float damp) {
        const float out = buffer_[pos_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buffer_[pos_] = in + store_ * feedback;
        pos_ = (pos_ + 1) % buffer_.size();
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
    float store_ = 0.0f;
};

// Multiplies the echoes without a long tail of its own: a single 1 comes out as -1 at once, then
// as 1, 0.5, 0.25 and so on, one buffer length apart.
class AllPass {
public:
    explicit AllPass(size_t length) : buffer_(length, 0.0f) {}
    float Process(float in) {
        const float delayed = buffer_[pos_];
        buffer_[pos_] = in + delayed * 0.5f;
        pos_ = (pos_ + 1) % buffer_.size();
        return delayed - in;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
};

// Returns the echo alone, without the dry sound, and no longer than the input, so callers must
// provide space for the tail. Eight combs run side by side and are summed, then four all-passes in
// a row blur the result. The spread lengthens every delay, which gives a different tail.
Mono RunRoom(const Mono& in, double size, double damp, size_t spread) {
    constexpr std::array<size_t, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<size_t, 4> kAllPasses{556, 441, 341, 225};
    std::vector<Comb> combs;
    for (size_t n : kCombs) combs.emplace_back(n + spread);
    std::vector<AllPass> passes;
    for (size_t n : kAllPasses) passes.emplace_back(n + spread);
    // Stays within 0.7..0.98, below 1, so the echo dies away at any size; a size of 0.85 gives
    // 0.938.
    const auto feedback = static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0));
    const auto d = static_cast<float>(0.4 * std::clamp(damp, 0.0, 1.0));
    Mono out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Scaled down because the feedback builds up: at 0.98 a comb can raise a steady input 50
        // times, and eight are added.
        const float x = in[i] * 0.015f;
        float y = 0.0f;
        for (Comb& c : combs) y += c.Process(x, feedback, d);
        for (AllPass& a : passes) y = a.Process(y);
        out[i] = y * 3.0f;
    }
    return out;
}
}  // namespace

// Rounds to the nearest sample; a negative time gives 0.
size_t Samples(double seconds) { return static_cast<size_t>(std::max(0.0, std::round(seconds * kRate))); }

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Moves by equal ratios, which the ear hears as an even glide: 160 to 45 is at about 85 halfway.
// Both ends must be above zero. A duration of 0 gives the end value at once, without a division.
Curve Sweep(double from, double to, double seconds) {
    return [=](double t) { return t >= seconds ? to : from * std::pow(to / from, t / seconds); };
}

Curve Ramp(double from, double to, double seconds) {
    return [=](double t) { return t >= seconds ? to : from + (to - from) * t / seconds; };
}

Curve Constant(double value) {
    return [=](double) { return value; };
}

Mono Tone(double seconds, const Curve& hz, Wave wave, double phase) {
    Mono out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        // The phase is advanced step by step and not computed from time, so a changing pitch
        // causes no jumps. The cap of 0.49 keeps the two corrected zones of PolyBlep() apart and
        // lets a single subtraction wrap the phase.
        const double dt = std::clamp(hz(static_cast<double>(i) / kRate) / kRate, 0.0, 0.49);
        double v = 0.0;
        switch (wave) {
            case Wave::Sine: v = std::sin(2.0 * kPi * phase); break;
            case Wave::Triangle: v = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Wave::Square:
                // A square has two jumps, so the second correction is shifted by half a cycle for
                // the falling edge.
                v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
        }
        out[i] = static_cast<float>(v);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    return out;
}

Mono Fm(double seconds, const Curve& hz, double ratio, const Curve& index) {
    Mono out(Samples(seconds));
    double carrier = 0.0, modulator = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = hz(t);
        // The modulator shifts the carrier's phase by up to index(t) radians; at index 0 a pure
        // sine remains.
        out[i] = static_cast<float>(std::sin(2.0 * kPi * carrier + index(t) * std::sin(2.0 * kPi * modulator)));
        carrier = std::fmod(carrier + f / kRate, 1.0);
        modulator = std::fmod(modulator + f * ratio / kRate, 1.0);
    }
    return out;
}

// A xorshift generator: the same starting state gives the same sequence. The state must never be
// 0, since it would stay 0.
float Noise::White() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
}

Mono Noise::WhiteSignal(double seconds) {
    Mono out(Samples(seconds));
    for (float& v : out) v = White();
    return out;
}

// Sums filtered copies of white noise that react at different speeds, which weakens the treble
// relative to the bass. The b6 term is set after the output, so it contributes the previous
// sample's noise.
Mono Noise::PinkSignal(double seconds) {
    Mono out(Samples(seconds));
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& v : out) {
        const double w = White();
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        v = static_cast<float>((b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * 0.11);
        b6 = w * 0.115926;
    }
    return out;
}

// Each sample has a chance of perSecond / kRate of being a click, so that rate is only an average.
// A click draws a second number for its sign.
Mono Noise::Crackle(double seconds, double perSecond) {
    Mono out(Samples(seconds));
    const double chance = perSecond / kRate;
    for (float& v : out)
        if ((White() + 1.0) * 0.5 < chance) v = White() > 0 ? 1.0f : -1.0f;
    return out;
}

void Shape(Mono& s, const Curve& gain) {
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(s[i] * gain(static_cast<double>(i) / kRate));
}

// Peaks at 1 when the attack ends and falls to 37% after each decay time. It never quite reaches
// zero, so a sound cut off at its end needs FadeEdges().
Curve Percussive(double attack, double decay) {
    return [=](double t) {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / decay);
    };
}

// Each stage subtracts its length from t, so the next one starts at 0. A stage of length 0 is
// skipped before its division, and after the release the gain stays 0.
Curve Adsr(double attack, double decay, double sustain, double hold, double release) {
    return [=](double t) {
        if (t < attack) return t / attack;
        t -= attack;
        if (t < decay) return 1.0 - (1.0 - sustain) * t / decay;
        t -= decay;
        if (t < hold) return sustain;
        t -= hold;
        return t < release ? sustain * (1.0 - t / release) : 0.0;
    };
}

Mono LowPass(const Mono& s, const Curve& cutoff, double q) { return Filter(s, cutoff, q, Pass::Low); }
Mono HighPass(const Mono& s, const Curve& cutoff, double q) { return Filter(s, cutoff, q, Pass::High); }
Mono BandPass(const Mono& s, const Curve& cutoff, double q) { return Filter(s, cutoff, q, Pass::Band); }

Mono Room(const Mono& s, double size, double damp, double tail) {
    Mono in = s;
    in.resize(s.size() + Samples(tail), 0.0f);
    return RunRoom(in, size, damp, 0);
}

// Runs the loop twice and keeps the second pass, which starts with the echo of the first still
// sounding. The end of the loop thus rings into its beginning without a seam, and the length stays
// the same.
Mono LoopedRoom(const Mono& loop, double size, double damp) {
    Mono twice = loop;
    twice.insert(twice.end(), loop.begin(), loop.end());
    const Mono wet = RunRoom(twice, size, damp, 23);
    return Mono(wet.begin() + static_cast<long>(loop.size()), wet.end());
}

void SoftClip(Mono& s, double drive) {
    const double norm = std::tanh(drive);
    for (float& v : s) v = static_cast<float>(std::tanh(v * drive) / norm);
}

// Lengthens the destination with silence when the source reaches past its end, so an empty signal
// can be the start of a mix.
void Mix(Mono& dst, const Mono& src, double gain, double atSeconds) {
    const size_t at = Samples(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

// Never changes the loop's length; a sound longer than the loop is laid over itself. The check for
// an empty loop avoids a modulo by zero.
void MixWrapped(Mono& loop, const Mono& src, double gain, size_t atSample) {
    if (loop.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) loop[(atSample + i) % loop.size()] += static_cast<float>(src[i] * gain);
}

double Peak(const Mono& s) {
    double p = 0.0;
    for (float v : s) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

void Normalize(Mono& s, double peak) {
    const double p = Peak(s);
    // Silence has no peak to scale from and is left as it is.
    if (p <= 0.0) return;
    for (float& v : s) v = static_cast<float>(v * peak / p);
}

void FadeEdges(Mono& s, double inSeconds, double outSeconds) {
    // Fades are limited to the signal's length; on a short sound they overlap and both apply. The
    // very first and last samples become 0, so the sound starts and ends without a click.
    const size_t in = std::min(s.size(), Samples(inSeconds));
    const size_t out = std::min(s.size(), Samples(outSeconds));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace synth
