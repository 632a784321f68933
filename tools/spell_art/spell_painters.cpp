/*
 * Paints each spell's icon and projectile and lists them in one table. Icon painters draw a symbol
 * on a blank 128-pixel layer, and FinishIcon adds its glow and frame. Projectile painters have no
 * frame, so those that glow apply it to the sprite itself as their last step. Both kinds take
 * their colours and shapes from the art kit and return a new image. AllSpellArt ties the painters
 * to file keys, and nothing is drawn until a caller invokes an entry.
 */
#include "tools/spell_art/spell_painters.h"

#include <cmath>

#include "tools/spell_art/art_kit.h"

namespace spell_art {

namespace {

using engine::kPi;

// Projectile shapes are mostly fractions of these sizes and scale with them, but glow settings and
// a few offsets and line widths are plain numbers that do not.
constexpr int kShot = 72;       // projectile sprite size in pixels
constexpr int kHeavyShot = 96;  // heavy spells are drawn larger

Image2D Blank(int size) { return Image2D(size, size); }

// --- Icons ------------------------------------------------------------------------------

Image2D FireballIcon() {
    const Palette p = FirePalette();
    Image2D s = Blank(128);
    Flame(s, {78, 52}, {16, 110}, 36, p);
    Flame(s, {78, 52}, {36, 112}, 22, p);  // a second tongue makes it flicker
    // Painted last so that its body, radius 22, covers the flames' white cores around the shared
    // head; the larger core is only 14.4 to each side there.
    Orb(s, {78, 52}, 22, p);
    return FinishIcon(IconFrame(p), s, p);
}

Image2D FrostShardIcon() {
    const Palette p = IcePalette();
    Image2D s = Blank(128);
    Crystal(s, {30, 98}, {100, 28}, 17, p);
    Crystal(s, {44, 106}, {62, 74}, 7, p);
    Crystal(s, {24, 84}, {46, 72}, 6, p);
    return FinishIcon(IconFrame(p), s, p);
}

Image2D StoneFistIcon() {
    const Palette p = StonePalette();
    Image2D s = Blank(128);
    // A fist of four knuckle stones over a palm block.
    s.FillRoundedRect({30, 58}, {64, 42}, 12, Paint::Linear({30, 58}, p.light, {94, 100}, p.main));
    // Centres fall at x 38, 54, 70 and 86. At 16 apart with radius 11 the stones can overlap, and
    // using the index as seed gives each its own outline.
    for (int i = 0; i < 4; ++i) Rock(s, {38.0f + 16.0f * i, 50}, 11, p, i);
    s.FillRoundedRect({22, 66}, {18, 28}, 8, Paint::Linear({22, 66}, p.light, {40, 94}, p.main));
    s.DrawLine({40, 92}, {92, 92}, 3, Paint::Solid(WithAlpha(p.dark, 0.7f)));
    return FinishIcon(IconFrame(p), s, p);
}

Image2D ChillWindIcon() {
    const Palette p = ColdPalette();
    Image2D s = Blank(128);
    for (int line = 0; line < 3; ++line) {
        std::vector<Vec2> pts;
        const float y = 38.0f + 26.0f * line;
        for (int i = 0; i <= 30; ++i) {
            const float t = static_cast<float>(i) / 30;
            // Adding the line number to the phase shifts each gust by one radian, so the three
            // waves do not run in parallel.
            pts.push_back({18 + 84 * t, y + 8 * std::sin(t * 2 * kPi + line)});
        }
        // The curl at the end of each gust.
        const Vec2 end = pts.back();
        for (int i = 1; i <= 12; ++i) {
            // The angle turns from just past straight up through 288 degrees: right, down, left
            // and part of the way up again. The circle's centre lies 8 left of and 9 below the
            // wave's end, so the curl starts close to that end and folds back under it.
            const float a = -kPi * 0.5f + 1.6f * kPi * static_cast<float>(i) / 12;
            pts.push_back({end.x - 8 + 9 * std::cos(a), end.y + 9 + 9 * std::sin(a)});
        }
        s.DrawPolyline(pts, 7 - line, Paint::Linear({18, y}, WithAlpha(p.main, 0.4f), {110, y}, p.light));
    }
    return FinishIcon(IconFrame(p), s, p);
}

Image2D VenomSpitIcon() {
    const Palette p = PoisonPalette();
    Image2D s = Blank(128);
    std::vector<Vec2> drop;
    for (int i = 0; i <= 40; ++i) {
        const float a = kPi * 2 * static_cast<float>(i) / 40;
        // Pinch is 0 at the top and 1 at the bottom. At angle 0 the point is (64, 26), a sharp
        // tip; at half a turn it is (64, 106), on the round belly. The abs is needed because the
        // sine at the full turn can round to just below zero, and pow with exponent 0.9 would then
        // give NaN.
        const float pinch = std::pow(std::abs(std::sin(a * 0.5f)), 0.9f);
        drop.push_back({64 + 30 * std::sin(a) * pinch, 76 - 30 * std::cos(a) - 20 * (1 - pinch)});
    }
    s.FillPolygon(drop, Paint::Radial({54, 70}, 52, p.light, p.main));
    s.DrawPolyline(drop, 3, Paint::Solid(p.dark), true);
    s.FillCircle({54, 78}, 7, Paint::Solid(WithAlpha(Color::White(), 0.6f)));
    for (const Vec2 b : {Vec2{30, 40}, Vec2{98, 50}, Vec2{92, 98}}) s.DrawCircle(b, 6, 2.5f, Paint::Solid(p.light));
    return FinishIcon(IconFrame(p), s, p);
}

Image2D MeteorIcon() {
    const Palette fire = FirePalette();
    Image2D s = Blank(128);
    // The tail runs to the top left, so the meteor falls towards the bottom right. The rock must
    // follow the flame to sit in front of it.
    Flame(s, {76, 76}, {14, 14}, 34, fire);
    Rock(s, {78, 78}, 26, StonePalette(), 3);
    // Tints the rock's leading side: the gradient is centred 14 right of and 14 below the rock's
    // own centre, while the circle matches the rock's largest radius.
    s.FillCircle({78, 78}, 26, Paint::Radial({92, 92}, 30, WithAlpha(fire.main, 0.5f), WithAlpha(fire.main, 0)));
    return FinishIcon(IconFrame(fire), s, fire);
}

Image2D GlacierSpikeIcon() {
    const Palette p = IcePalette();
    Image2D s = Blank(128);
    Crystal(s, {64, 112}, {64, 14}, 22, p);
    Crystal(s, {36, 112}, {30, 60}, 11, p);
    Crystal(s, {92, 112}, {100, 66}, 11, p);
    // Drawn after the crystals, whose bases all lie at y 112, so this strip from 108 to 114 covers
    // their feet.
    s.FillRect({18, 108}, {92, 6}, Paint::Solid(WithAlpha(p.light, 0.6f)));
    return FinishIcon(IconFrame(p), s, p);
}

Image2D BoulderIcon() {
    const Palette p = StonePalette();
    Image2D s = Blank(128);
    Rock(s, {64, 66}, 42, p, 1);
    Rock(s, {30, 100}, 10, p, 5);
    Rock(s, {100, 104}, 8, p, 2);
    return FinishIcon(IconFrame(p), s, p);
}

Image2D ToxicCloudIcon() {
    const Palette p = PoisonPalette();
    Image2D s = Blank(128);
    const Vec2 puffs[] = {{40, 64}, {62, 50}, {86, 60}, {52, 78}, {78, 80}};
    for (const Vec2 c : puffs) s.FillCircle(c, 22, Paint::Radial({c.x - 6, c.y - 8}, 30, p.light, p.main));
    for (const Vec2 d : {Vec2{44, 104}, Vec2{64, 112}, Vec2{84, 104}})
        s.FillEllipse(d, {4, 7}, Paint::Solid(p.main));
    // Two hollow eyes make the cloud look mean.
    s.FillEllipse({54, 64}, {5, 7}, Paint::Solid(p.dark));
    s.FillEllipse({74, 64}, {5, 7}, Paint::Solid(p.dark));
    return FinishIcon(IconFrame(p), s, p);
}

Image2D ChevronIcon(const Palette& p, bool up) {
    Image2D s = Blank(128);
    for (int i = 0; i < 3; ++i) {
        // Each step moves a chevron by 26. Pointing right, the tips land at x 66, 92 and 118;
        // pointing up, at y 58, 32 and 6.
        const float o = 26.0f * i;
        std::vector<Vec2> chevron = up ? std::vector<Vec2>{{26, 92 - o}, {64, 58 - o}, {102, 92 - o}}
                                       : std::vector<Vec2>{{34 + o, 28}, {66 + o, 64}, {34 + o, 100}};
        // The gradient spans the icon, not the single chevron, so all three share one sweep from
        // light to main.
        s.DrawPolyline(chevron, 11, Paint::Linear({20, 20}, p.light, {108, 108}, p.main));
    }
    return FinishIcon(IconFrame(p), s, p);
}

Image2D HasteIcon() { return ChevronIcon(HastePalette(), false); }

Image2D EmpowerIcon() {
    const Palette p = EmpowerPalette();
    Image2D s = Blank(128);
    s.FillPolygon(StarPoints({64, 66}, 46, 20, 8), Paint::Radial({64, 66}, 46, p.light, p.main));
    s.FillCircle({64, 66}, 14, Paint::Solid(WithAlpha(Color::White(), 0.85f)));
    return FinishIcon(IconFrame(p), s, p);
}

Image2D TimeWarpIcon() {
    const Palette p = WarpPalette();
    Image2D s = Blank(128);
    std::vector<Vec2> spiral;
    for (int i = 0; i <= 90; ++i) {
        const float t = static_cast<float>(i) / 90;
        // Angle and radius both grow evenly with t, which makes two and a half turns set 17.6
        // pixels apart. The spiral ends 44 from the centre, inside the ring of radius 50.
        const float a = t * 5 * kPi;
        spiral.push_back({64 + std::cos(a) * 44 * t, 64 + std::sin(a) * 44 * t});
    }
    s.DrawPolyline(spiral, 6, Paint::Radial({64, 64}, 46, p.light, p.main));
    s.DrawCircle({64, 64}, 50, 3, Paint::Solid(WithAlpha(p.light, 0.6f)));
    s.DrawLine({64, 64}, {64, 36}, 4, Paint::Solid(Color::White()));
    s.DrawLine({64, 64}, {82, 70}, 4, Paint::Solid(Color::White()));
    return FinishIcon(IconFrame(p), s, p);
}

Image2D BloodPactIcon() {
    const Palette p = PactPalette();
    Image2D s = Blank(128);
    s.DrawCircle({64, 64}, 44, 5, Paint::Solid(p.light));
    s.DrawLine({34, 34}, {94, 94}, 6, Paint::Solid(p.main));
    s.DrawLine({94, 34}, {34, 94}, 6, Paint::Solid(p.main));
    std::vector<Vec2> drop;
    for (int i = 0; i <= 32; ++i) {
        const float a = kPi * 2 * static_cast<float>(i) / 32;
        const float pinch = std::abs(std::sin(a * 0.5f));
        drop.push_back({64 + 17 * std::sin(a) * pinch, 70 - 18 * std::cos(a) - 12 * (1 - pinch)});
    }
    // Filled after the ring and the cross so that it hides the point where the two strokes meet.
    s.FillPolygon(drop, Paint::Radial({60, 66}, 30, p.light, p.main));
    return FinishIcon(IconFrame(p), s, p);
}

std::vector<Vec2> HeartShape(Vec2 c, float r) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 64; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / 64;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        // The formula has y growing upwards, so the push below subtracts it. The notch lies at 5,
        // the lowest point at -17 and x reaches 16 either way. Dividing by 16 makes r the half
        // width: r 44 gives a heart 88 wide whose point is 46.75 below the centre.
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({c.x + x * r / 16, c.y - y * r / 16});
    }
    return pts;
}

Image2D MendIcon() {
    const Palette p = HealPalette();
    Image2D s = Blank(128);
    s.FillPolygon(HeartShape({64, 62}, 44), Paint::Radial({52, 50}, 60, Color::Rgb(255, 190, 200), Color::Rgb(220, 60, 90)));
    // Both bars are centred on (64, 62), the heart's own centre; move them together with it.
    s.FillRect({58, 42}, {12, 40}, Paint::Solid(Color::White()));
    s.FillRect({44, 56}, {40, 12}, Paint::Solid(Color::White()));
    return FinishIcon(IconFrame(p), s, p);
}

// --- Projectiles (pointing right) -------------------------------------------------------

Image2D FlamingShot(const Palette& p, int size, bool rock) {
    const float s = static_cast<float>(size);
    Image2D img = Blank(size);
    // The head sits right of the middle and the flame's tip near the left edge, so the tail trails
    // behind a shot flying right.
    const Vec2 head{s * 0.66f, s * 0.5f};
    Flame(img, head, {s * 0.04f, s * 0.5f}, s * 0.2f, p);
    if (rock) Rock(img, head, s * 0.2f, StonePalette(), 2);
    else Orb(img, head, s * 0.17f, p);
    img.Glow(4, WithAlpha(p.light, 0.8f), 0.7f);
    return img;
}

Image2D ShardShot(const Palette& p, int size, float width) {
    const float s = static_cast<float>(size);
    Image2D img = Blank(size);
    // Here width is a fraction of the sprite, unlike the pixels Crystal takes: 0.16 of 72 is about
    // 11.5 pixels from the axis to a shoulder.
    Crystal(img, {s * 0.08f, s * 0.5f}, {s * 0.94f, s * 0.5f}, s * width, p);
    img.Glow(4, WithAlpha(p.light, 0.8f), 0.7f);
    return img;
}

Image2D RockShot(int size, int seed) {
    const float s = static_cast<float>(size);
    Image2D img = Blank(size);
    const Palette p = StonePalette();
    for (int i = 0; i < 3; ++i)  // dust puffs behind it
        img.FillCircle({s * (0.12f + 0.12f * i), s * 0.5f}, s * (0.05f + 0.02f * i), Paint::Solid(WithAlpha(p.light, 0.25f + 0.1f * i)));
    Rock(img, {s * 0.6f, s * 0.5f}, s * 0.32f, p, seed);
    return img;
}

Image2D WindShot() {
    const Palette p = ColdPalette();
    const float s = kShot;
    Image2D img = Blank(kShot);
    for (int arc = 0; arc < 3; ++arc) {
        std::vector<Vec2> pts;
        const float r = s * (0.18f + 0.1f * arc);
        for (int i = 0; i <= 20; ++i) {
            // Each arc spans 72 degrees above and below the flight direction around one shared
            // centre, so the bulge faces right. Outer arcs get thinner and fainter.
            const float a = -kPi * 0.4f + kPi * 0.8f * static_cast<float>(i) / 20;
            pts.push_back({s * 0.35f + std::cos(a) * r, s * 0.5f + std::sin(a) * r});
        }
        img.DrawPolyline(pts, 5.0f - arc, Paint::Solid(WithAlpha(Mix(p.light, p.main, 0.3f * arc), 1.0f - 0.2f * arc)));
    }
    img.Glow(4, WithAlpha(p.light, 0.8f), 0.7f);
    return img;
}

Image2D BlobShot(const Palette& p) {
    const float s = kShot;
    Image2D img = Blank(kShot);
    // Both gradient ends share the same y, so the tail fades only sideways: clear at its left end,
    // full colour under the orb.
    img.FillEllipse({s * 0.4f, s * 0.5f}, {s * 0.3f, s * 0.14f}, Paint::Linear({s * 0.1f, 0}, WithAlpha(p.main, 0), {s * 0.6f, 0}, p.main));
    Orb(img, {s * 0.64f, s * 0.5f}, s * 0.2f, p);
    for (const Vec2 d : {Vec2{s * 0.2f, s * 0.36f}, Vec2{s * 0.28f, s * 0.66f}})
        img.FillCircle(d, s * 0.04f, Paint::Solid(p.light));
    img.Glow(3, WithAlpha(p.light, 0.7f), 0.6f);
    return img;
}

Image2D CloudShot() {
    const Palette p = PoisonPalette();
    const float s = kHeavyShot;
    Image2D img = Blank(kHeavyShot);
    const Vec2 puffs[] = {{0.3f, 0.5f}, {0.5f, 0.38f}, {0.68f, 0.5f}, {0.5f, 0.62f}};
    for (const Vec2 c : puffs)
        img.FillCircle({s * c.x, s * c.y}, s * 0.19f, Paint::Radial({s * c.x - 5, s * c.y - 5}, s * 0.26f, p.light, WithAlpha(p.main, 0.85f)));
    img.Glow(4, WithAlpha(p.main, 0.8f), 0.7f);
    return img;
}

// Self-cast spells still fly off as a glowing orb with their mark inside.
Image2D MarkedOrb(const Palette& p, const std::function<void(Image2D&, Vec2, float)>& mark) {
    const float s = kShot;
    Image2D img = Blank(kShot);
    Orb(img, {s * 0.5f, s * 0.5f}, s * 0.3f, p);
    // The mark receives the orb's centre and radius, so it can size itself in parts of r. It has
    // to come after the orb, which would hide it.
    mark(img, {s * 0.5f, s * 0.5f}, s * 0.3f);
    img.Glow(4, WithAlpha(p.light, 0.8f), 0.8f);
    return img;
}

}  // namespace

const std::vector<SpellArt>& AllSpellArt() {
    // Built once, on the first call, so the returned reference stays valid until the program ends.
    // The lambdas fix palette and size, since an entry's functions take no arguments. Each key
    // becomes a file name, so it has to be unique.
    static const std::vector<SpellArt> all = {
        {"fireball", FireballIcon, [] { return FlamingShot(FirePalette(), kShot, false); }},
        {"frost_shard", FrostShardIcon, [] { return ShardShot(IcePalette(), kShot, 0.16f); }},
        {"stone_fist", StoneFistIcon, [] { return RockShot(kShot, 4); }},
        {"chill_wind", ChillWindIcon, WindShot},
        {"venom_spit", VenomSpitIcon, [] { return BlobShot(PoisonPalette()); }},
        {"meteor", MeteorIcon, [] { return FlamingShot(FirePalette(), kHeavyShot, true); }},
        {"glacier_spike", GlacierSpikeIcon, [] { return ShardShot(IcePalette(), kHeavyShot, 0.2f); }},
        {"boulder", BoulderIcon, [] { return RockShot(kHeavyShot, 1); }},
        {"toxic_cloud", ToxicCloudIcon, CloudShot},
        {"haste", HasteIcon, [] {
             return MarkedOrb(HastePalette(), [](Image2D& img, Vec2 c, float r) {
                 // Offsets are parts of the orb's radius, 21.6 here, so the chevron is about 15
                 // wide and 22 high.
                 img.DrawPolyline({{c.x - r * 0.4f, c.y - r * 0.5f}, {c.x + r * 0.3f, c.y}, {c.x - r * 0.4f, c.y + r * 0.5f}},
                                  r * 0.22f, Paint::Solid(Color::White()));
             });
         }},
        {"empower", EmpowerIcon, [] {
             return MarkedOrb(EmpowerPalette(), [](Image2D& img, Vec2 c, float r) {
                 img.FillPolygon(StarPoints(c, r * 0.7f, r * 0.3f, 5), Paint::Solid(Color::White()));
             });
         }},
        {"time_warp", TimeWarpIcon, [] {
             return MarkedOrb(WarpPalette(), [](Image2D& img, Vec2 c, float r) {
                 img.DrawCircle(c, r * 0.6f, r * 0.14f, Paint::Solid(Color::White()));
                 // The hand stops at 0.45 of the radius, short of the ring, whose inner edge is at
                 // about 0.53.
                 img.DrawLine(c, {c.x, c.y - r * 0.45f}, r * 0.12f, Paint::Solid(Color::White()));
             });
         }},
        {"blood_pact", BloodPactIcon, [] {
             return MarkedOrb(PactPalette(), [](Image2D& img, Vec2 c, float r) {
                 img.DrawLine({c.x - r * 0.45f, c.y - r * 0.45f}, {c.x + r * 0.45f, c.y + r * 0.45f}, r * 0.18f,
                              Paint::Solid(Color::White()));
                 img.DrawLine({c.x + r * 0.45f, c.y - r * 0.45f}, {c.x - r * 0.45f, c.y + r * 0.45f}, r * 0.18f,
                              Paint::Solid(Color::White()));
             });
         }},
        {"mend", MendIcon, [] {
             return MarkedOrb(HealPalette(), [](Image2D& img, Vec2 c, float r) {
                 // The heart's point lies 17/16 of its size below the centre, about 0.64 of the
                 // orb's radius, so it stays inside the orb.
                 img.FillPolygon(HeartShape(c, r * 0.6f), Paint::Solid(Color::Rgb(240, 80, 110)));
             });
         }},
    };
    return all;
}

}  // namespace spell_art
