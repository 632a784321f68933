#include "tools/sound_synth/effects.h"

#include <cmath>

namespace synth {

namespace {

// Peak levels: the loudest moments of a fight sit near full scale, small feedback well under.
constexpr double kLoud = 0.9, kCast = 0.75, kHit = 0.7, kSoft = 0.45, kWhisper = 0.3;

Mono Finish(Mono s, double peak, double fadeOut = 0.02) {
    FadeEdges(s, 0.002, fadeOut);
    Normalize(s, peak);
    return s;
}

Mono Thump(double seconds, double fromHz, double toHz, double decay) {
    Mono s = Tone(seconds, Sweep(fromHz, toHz, decay * 1.5));
    Shape(s, Percussive(0.002, decay));
    return s;
}

Mono NoiseBurst(uint32_t seed, double seconds, const Curve& cutoff, double attack, double decay, bool low = true) {
    Noise n(seed);
    Mono s = low ? LowPass(n.WhiteSignal(seconds), cutoff) : HighPass(n.WhiteSignal(seconds), cutoff);
    Shape(s, Percussive(attack, decay));
    return s;
}

Mono Bell(double seconds, double hz, double ratio, double index, double decay) {
    Mono s = Fm(seconds, Constant(hz), ratio, [=](double t) { return index * std::exp(-t / (decay * 0.6)); });
    Shape(s, Percussive(0.002, decay));
    return s;
}

Mono Chime(double seconds, double note, double decay) {
    Mono s = Tone(seconds, Constant(Midi(note)), Wave::Triangle);
    Mix(s, Tone(seconds, Constant(Midi(note + 12))), 0.3);
    Shape(s, Percussive(0.004, decay));
    return s;
}

Mono WithRoom(Mono dry, double size, double wet) {
    const Mono room = Room(dry, size, 0.5, 0.0);
    Mix(dry, room, wet);
    return dry;
}

// --- Casts: each damage type its own colour -------------------------------------------

Mono CastFire() {  // a gas flame catching: rising roar, a low whoomp, crackling sparks
    Noise n(11);
    Mono roar = BandPass(n.PinkSignal(0.75), Sweep(350, 2200, 0.35), 1.1);
    Shape(roar, Adsr(0.06, 0.15, 0.6, 0.2, 0.3));
    Mono body = Thump(0.5, 80, 150, 0.18);
    Mono sparks = BandPass(n.Crackle(0.75, 90), Constant(3200), 2.0);
    Shape(sparks, Percussive(0.05, 0.3));
    Mono s = roar;
    Mix(s, body, 0.6);
    Mix(s, sparks, 1.6);
    SoftClip(s, 1.5);
    return Finish(s, kCast, 0.1);
}

Mono CastIce() {  // crystal: a rising glassy glint, bright bells in a quick run, frosty air
    Mono s = Tone(0.2, Sweep(1400, 2800, 0.15));
    Shape(s, Percussive(0.01, 0.06));
    const double partials[] = {2093, 2637, 3136, 4186};
    for (int i = 0; i < 4; ++i) Mix(s, Bell(0.6, partials[i], 3.51, 1.6, 0.18 + 0.05 * i), 0.5, 0.035 * i);
    Noise n(12);
    Mono frost = HighPass(n.WhiteSignal(0.7), Constant(6000));
    Shape(frost, Adsr(0.03, 0.1, 0.4, 0.15, 0.35));
    Mix(s, frost, 0.25);
    return Finish(WithRoom(s, 0.5, 0.5), kCast, 0.1);
}

Mono CastPhysical() {  // a swung blade: a falling swish and a firm push
    Noise n(13);
    Mono swish = BandPass(n.WhiteSignal(0.35), Sweep(2200, 500, 0.25), 1.6);
    Shape(swish, Percussive(0.05, 0.08));
    Mix(swish, Thump(0.3, 130, 60, 0.07), 0.5, 0.03);
    return Finish(swish, kCast);
}

Mono CastCold() {  // a cold wind: a whistling gust over a low sinking drone
    Noise n(14);
    Mono wind = BandPass(n.PinkSignal(0.9), [](double t) { return 500 + 450 * std::sin(3.0 * t + 0.3); }, 5.0);
    Shape(wind, Adsr(0.12, 0.2, 0.7, 0.25, 0.3));
    Mono drone = LowPass(Tone(0.9, Sweep(233, 175, 0.7), Wave::Saw), Constant(700));
    Shape(drone, Adsr(0.08, 0.2, 0.6, 0.3, 0.3));
    Mix(wind, drone, 0.35);
    return Finish(WithRoom(wind, 0.6, 0.3), kCast, 0.1);
}

Mono CastPoison() {  // a bubbling brew and a hiss
    Noise n(15);
    Mono s = BandPass(n.WhiteSignal(0.7), Constant(2600), 1.0);
    Shape(s, Adsr(0.04, 0.2, 0.3, 0.1, 0.3));
    for (int i = 0; i < 9; ++i) {
        const double start = 0.03 + 0.06 * i + 0.02 * n.White();
        const double f0 = 320 + 260 * (n.White() + 1.0);
        Mono bubble = Tone(0.08, Sweep(f0, f0 * 1.9, 0.05));
        Shape(bubble, Percussive(0.002, 0.025));
        Mix(s, bubble, 0.9, start);
    }
    Mono ooze = LowPass(Tone(0.7, [](double t) { return 98 + 8 * std::sin(40.0 * t); }, Wave::Square), Constant(420));
    Shape(ooze, Adsr(0.05, 0.2, 0.5, 0.2, 0.2));
    Mix(s, ooze, 0.4);
    return Finish(s, kCast, 0.1);
}

Mono CastHeal() {  // a warm rising chime
    Mono s;
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Mix(s, Chime(0.7, notes[i], 0.3), 0.6, 0.07 * i);
    return Finish(WithRoom(s, 0.7, 0.6), kCast, 0.15);
}

Mono CastBuff() {  // a power-up: a saw rising through an opening filter
    Mono s = LowPass(Tone(0.75, Sweep(220, 440, 0.5), Wave::Saw), Sweep(400, 4200, 0.5), 2.0);
    Mix(s, Tone(0.75, Sweep(440, 880, 0.5)), 0.4);
    Shape(s, Adsr(0.03, 0.3, 0.7, 0.2, 0.2));
    return Finish(WithRoom(s, 0.4, 0.3), kCast, 0.08);
}

// --- Impacts ------------------------------------------------------------------------------

Mono HitPhysical() {  // a thud with a crack on top
    Mono s = Thump(0.3, 110, 50, 0.09);
    Mix(s, NoiseBurst(21, 0.1, Constant(2600), 0.001, 0.025), 0.7);
    return Finish(s, kHit);
}

Mono HitFire() {  // a small burst of flame, sparks after it
    Noise n(22);
    Mono s = NoiseBurst(22, 0.5, Sweep(3500, 400, 0.25), 0.003, 0.14);
    Mix(s, Thump(0.3, 90, 45, 0.1), 0.7);
    Mono sparks = BandPass(n.Crackle(0.5, 120), Constant(3500), 2.0);
    Shape(sparks, Percussive(0.02, 0.18));
    Mix(s, sparks, 1.2);
    return Finish(s, kHit, 0.05);
}

Mono HitIce() {  // shattering glass: a crack and falling shards
    Noise n(23);
    Mono s = NoiseBurst(23, 0.1, Constant(3500), 0.001, 0.03, false);
    for (int i = 0; i < 14; ++i) {
        const double at = 0.01 + 0.17 * (n.White() + 1.0) * 0.5;
        const double hz = 2600 + 1800 * (n.White() + 1.0);
        Mono shard = Tone(0.12, Constant(hz));
        Shape(shard, Percussive(0.001, 0.02 + 0.02 * (n.White() + 1.0)));
        Mix(s, shard, 0.35, at);
    }
    Mix(s, Thump(0.2, 140, 80, 0.05), 0.5);
    return Finish(s, kHit, 0.05);
}

Mono HitCold() {  // boots in snow: a grainy crunch over a dull thud
    Noise n(24);
    Mono grain = LowPass(n.Crackle(0.4, 2500), Constant(1800));
    Mono s = BandPass(n.WhiteSignal(0.4), Constant(1100), 0.8);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= std::abs(grain[i]) * 6.0f;
    Shape(s, Percussive(0.004, 0.09));
    Mix(s, Thump(0.3, 100, 55, 0.08), 0.6);
    return Finish(s, kHit, 0.05);
}

Mono HitPoison() {  // a wet splat and popping bubbles
    Noise n(25);
    Mono s = NoiseBurst(25, 0.4, Sweep(1300, 250, 0.15), 0.003, 0.09);
    Mix(s, Thump(0.3, 380, 140, 0.08), 0.5);
    for (int i = 0; i < 3; ++i) {
        Mono pop = Tone(0.05, Sweep(500 + 150 * i, 1000 + 200 * i, 0.03));
        Shape(pop, Percussive(0.001, 0.015));
        Mix(s, pop, 0.5, 0.1 + 0.07 * i);
    }
    return Finish(s, kHit, 0.05);
}

Mono HitWeak() {  // the weakness found: a big boom with a bright ringing strike
    Mono s = Thump(0.6, 90, 38, 0.22);
    Mix(s, Bell(0.6, 1318.5, 1.41, 3.0, 0.22), 0.45);
    Mono crack = NoiseBurst(26, 0.15, Constant(5000), 0.001, 0.03);
    Mix(s, crack, 0.8);
    SoftClip(s, 1.8);
    return Finish(s, kLoud, 0.05);
}

Mono HitResisted() {  // shrugged off: a dull, short knock
    Mono s = Thump(0.2, 320, 200, 0.05);
    Mix(s, NoiseBurst(27, 0.1, Constant(700), 0.002, 0.03), 0.4);
    return Finish(LowPass(s, Constant(1500)), kSoft * 0.8);
}

// --- Characters ------------------------------------------------------------------------

Mono EnemyDeath() {  // a puff of smoke and a sinking groan
    Mono s = NoiseBurst(31, 0.7, Sweep(1400, 200, 0.4), 0.01, 0.22);
    Mono groan = LowPass(Tone(0.7, Sweep(300, 80, 0.5), Wave::Square), Constant(900));
    Shape(groan, Percussive(0.01, 0.25));
    Mix(s, groan, 0.5);
    return Finish(WithRoom(s, 0.4, 0.3), kHit, 0.1);
}

Mono PlayerHurt() {  // a blow and a short pained grunt
    Mono s = LowPass(Tone(0.35, Sweep(190, 105, 0.2), Wave::Saw), Constant(950), 2.0);
    Shape(s, Percussive(0.006, 0.11));
    SoftClip(s, 2.5);
    Mix(s, Thump(0.3, 100, 50, 0.08), 0.8);
    Mix(s, NoiseBurst(32, 0.1, Constant(2000), 0.001, 0.02), 0.5);
    return Finish(s, kLoud * 0.9, 0.04);
}

Mono PlayerFall() {  // a low boom and a dark chord sinking away
    Mono s;
    for (double note : {45.0, 48.0, 52.0}) {
        const double hz = Midi(note);
        Mix(s, Tone(2.2, Sweep(hz, hz * 0.89, 1.6), Wave::Saw), 0.3);
    }
    s = LowPass(s, Sweep(1500, 180, 1.8), 1.2);
    Shape(s, Adsr(0.05, 0.4, 0.7, 0.9, 0.8));
    Mix(s, Thump(1.0, 70, 30, 0.4), 1.0);
    return Finish(WithRoom(s, 0.8, 0.5), kLoud, 0.3);
}

Mono BossArrive() {  // war drums and a deep horn
    Mono horn;
    for (double hz : {Midi(38), Midi(38) * 1.004, Midi(45)}) Mix(horn, Tone(2.4, Constant(hz), Wave::Saw), 0.35);
    horn = LowPass(horn, Sweep(200, 1500, 1.0), 1.4);
    Shape(horn, Adsr(0.35, 0.4, 0.75, 1.0, 0.6));
    Mono s = horn;
    for (double at : {0.0, 0.42, 0.84}) {
        Mono drum = Thump(0.6, 75, 42, 0.2);
        Mix(drum, NoiseBurst(41, 0.2, Constant(900), 0.002, 0.05), 0.4);
        Mix(s, drum, 1.0, at);
    }
    return Finish(WithRoom(s, 0.85, 0.5), kLoud, 0.3);
}

Mono BossDeath() {  // a great blast, then a bright chord of victory
    Mono s = NoiseBurst(42, 2.6, Sweep(6000, 150, 1.0), 0.004, 0.5);
    Mix(s, Thump(1.2, 80, 28, 0.45), 1.0);
    Mono chord;
    for (double note : {62.0, 66.0, 69.0, 74.0}) Mix(chord, Tone(2.0, Constant(Midi(note)), Wave::Triangle), 0.25);
    Shape(chord, Adsr(0.25, 0.3, 0.7, 0.8, 0.6));
    Mix(s, chord, 0.9, 0.35);
    return Finish(WithRoom(s, 0.85, 0.5), kLoud, 0.3);
}

// --- Progress ---------------------------------------------------------------------------

Mono LevelUp() {  // a quick bright climb that rings on
    Mono s;
    const double notes[] = {67, 71, 74, 79, 83};
    for (int i = 0; i < 5; ++i) {
        Mono note = LowPass(Tone(0.6, Constant(Midi(notes[i])), Wave::Square), Constant(3500));
        Shape(note, Percussive(0.004, 0.18 + 0.06 * i));
        Mix(s, note, 0.35, 0.065 * i);
    }
    Mix(s, Bell(0.8, Midi(95), 2.0, 1.0, 0.3), 0.15, 0.3);
    return Finish(WithRoom(s, 0.6, 0.5), kLoud * 0.85, 0.2);
}

Mono TalentTaken() {  // two bell notes, a fifth apart: a choice well made
    Mono s = Bell(0.8, Midi(76), 2.0, 1.5, 0.25);
    Mix(s, Bell(0.8, Midi(83), 2.0, 1.5, 0.35), 0.9, 0.12);
    return Finish(WithRoom(s, 0.6, 0.5), kCast, 0.15);
}

Mono ComboFired() {  // a rising rush and three chords climbing
    Noise n(51);
    Mono s = BandPass(n.WhiteSignal(0.5), Sweep(400, 4000, 0.35), 1.3);
    Shape(s, Adsr(0.2, 0.1, 0.5, 0.05, 0.15));
    const double roots[] = {72, 74, 76};
    for (int i = 0; i < 3; ++i)
        for (double step : {0.0, 4.0, 7.0}) Mix(s, Bell(0.6, Midi(roots[i] + step), 2.0, 1.2, 0.2), 0.25, 0.12 * i);
    return Finish(WithRoom(s, 0.6, 0.4), kLoud * 0.85, 0.15);
}

// --- The drawing and its answers --------------------------------------------------------

Mono Stroke() {  // a soft brush on paper; loops without a seam (the last part is laid over the start)
    Noise n(61);
    constexpr double kLoop = 1.0, kOverlap = 0.25;
    Mono s = BandPass(n.PinkSignal(kLoop + kOverlap), Constant(2300), 0.8);
    Mix(s, HighPass(n.WhiteSignal(kLoop + kOverlap), Constant(5000)), 0.08);
    const size_t loop = Samples(kLoop), overlap = Samples(kOverlap);
    Mono out(s.begin(), s.begin() + static_cast<long>(loop));
    for (size_t i = 0; i < overlap; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(overlap);
        out[i] = out[i] * std::sqrt(w) + s[loop + i] * std::sqrt(1.0f - w);
    }
    Normalize(out, kWhisper);
    return out;
}

Mono NoMatch() {  // a gentle fizzle and two falling notes: try again
    Mono s = NoiseBurst(62, 0.45, Sweep(2500, 500, 0.2), 0.005, 0.07);
    for (int i = 0; i < 2; ++i) {
        Mono note = LowPass(Tone(0.3, Constant(Midi(i == 0 ? 64 : 60)), Wave::Triangle), Constant(1500));
        Shape(note, Percussive(0.005, 0.09));
        Mix(s, note, 0.8, 0.09 * i);
    }
    return Finish(s, kSoft, 0.05);
}

Mono Cooldown() {  // a blocked, dull knock: not yet
    Mono s = LowPass(Tone(0.2, Constant(160), Wave::Square), Constant(600));
    Shape(s, Percussive(0.002, 0.045));
    Mix(s, NoiseBurst(63, 0.03, Constant(3000), 0.0005, 0.004, false), 0.3);
    return Finish(s, kSoft);
}

// --- Menus --------------------------------------------------------------------------------

Mono Button() {  // a soft click with a little pitch
    Mono s = Tone(0.09, Sweep(1500, 900, 0.04));
    Shape(s, Percussive(0.001, 0.018));
    Mix(s, NoiseBurst(71, 0.02, Constant(4000), 0.0005, 0.003, false), 0.3);
    return Finish(s, kSoft, 0.01);
}

Mono WindowMove(bool opening) {  // a soft swish up (opening) or down (closing) and a pop
    Noise n(opening ? 72 : 73);
    const double from = opening ? 600 : 2400, to = opening ? 2400 : 600;
    Mono s = BandPass(n.WhiteSignal(0.3), Sweep(from, to, 0.2), 1.5);
    Shape(s, Adsr(0.08, 0.08, 0.3, 0.02, 0.1));
    Mono pop = Tone(0.12, Sweep(opening ? 500 : 700, opening ? 800 : 450, 0.05));
    Shape(pop, Percussive(0.002, 0.03));
    Mix(s, pop, 0.7, opening ? 0.14 : 0.0);
    return Finish(s, kSoft, 0.03);
}

}  // namespace

const std::vector<EffectRecipe>& Effects() {
    static const std::vector<EffectRecipe> recipes = {
        {"cast_fire", 2, false, CastFire},
        {"cast_ice", 2, false, CastIce},
        {"cast_physical", 2, false, CastPhysical},
        {"cast_cold", 2, false, CastCold},
        {"cast_poison", 2, false, CastPoison},
        {"cast_heal", 1, false, CastHeal},
        {"cast_buff", 1, false, CastBuff},
        {"hit_physical", 3, false, HitPhysical},
        {"hit_fire", 3, false, HitFire},
        {"hit_ice", 3, false, HitIce},
        {"hit_cold", 3, false, HitCold},
        {"hit_poison", 3, false, HitPoison},
        {"hit_weak", 2, false, HitWeak},
        {"hit_resisted", 2, false, HitResisted},
        {"enemy_death", 3, false, EnemyDeath},
        {"player_hurt", 1, false, PlayerHurt},
        {"player_fall", 1, false, PlayerFall},
        {"boss_arrive", 1, false, BossArrive},
        {"boss_death", 1, false, BossDeath},
        {"level_up", 1, false, LevelUp},
        {"talent_taken", 1, false, TalentTaken},
        {"combo", 1, false, ComboFired},
        {"stroke", 1, true, Stroke},
        {"no_match", 1, false, NoMatch},
        {"cooldown", 1, false, Cooldown},
        {"button", 2, false, Button},
        {"window_open", 1, false, [] { return WindowMove(true); }},
        {"window_close", 1, false, [] { return WindowMove(false); }},
    };
    return recipes;
}

}  // namespace synth
