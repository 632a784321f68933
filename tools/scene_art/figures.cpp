/*
 * Paints the characters from simple shapes, layered from back to front, so the order of the calls
 * decides what covers what. Each painter lays down the shadow, builds an Inker from Place, draws
 * the body parts in figure units with y up from the feet, and tints the finished image if the pose
 * is hurt. Pose values move joints by plain linear offsets. Glows are painted straight onto the
 * image: ink.at() turns their centres into image positions, but their radii are pixels and do not
 * follow the figure's scale.
 */
#include "tools/scene_art/figures.h"

#include <cmath>

namespace scene_art {

namespace {

// Side of the square frame in pixels, for the player and the common enemies; the boss has a larger
// one.
constexpr int kSize = 128;
constexpr int kBossSize = 200;

// The placement of a figure in its frame: feet near the bottom, leaned and laid down by pose.
Placement Place(int size, const Pose& pose, float scale) {
    Placement at;
    // Falling tips the figure forwards by up to 80 degrees. The half-fallen death_0 has lean 20
    // and fallen 0.5, so its angle is 20 - 40 = -20.
    const float lying = pose.fallen * 80.0f;
    // A falling figure stretches out to the right of its feet, so the origin moves left to keep it
    // in the frame: at size 128 from x = 64 when standing to about 15 when fully laid down.
    at.origin = {size * 0.5f - pose.fallen * size * 0.38f, size * 0.93f - pose.fallen * size * 0.02f};
    at.scale = scale;
    at.angleDegrees = pose.lean - lying;
    return at;
}

// A soft shadow under the figure so that it stands on the ground.
void Shadow(Image2D& image, int size, float width) {
    // Placed in image pixels without the Inker, so it stays flat and centred however the figure
    // leans or falls. It has to come first, or it would darken the feet.
    image.FillEllipse({size * 0.5f, size * 0.94f}, {width, width * 0.18f},
                      Paint::Radial({size * 0.5f, size * 0.94f}, width, WithAlpha(Hex(0x000000), 0.35f),
                                    WithAlpha(Hex(0x000000), 0.0f)));
}

// Hurt frames: a pale flash over the opaque pixels.
void HurtTint(Image2D& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Color c = image.GetPixel(x, y);
            // Nearly clear pixels are skipped so that the background stays untouched. The limit is
            // low enough that the middle of the shadow is tinted along with the figure.
            if (c.a <= 0.05f) continue;
            // Each channel moves about halfway to a pale pink and alpha is kept: black becomes
            // (0.55, 0.4, 0.4), so even dark outlines light up.
            c.r = engine::Lerp(c.r, 1.0f, 0.55f);
            c.g = engine::Lerp(c.g, 0.8f, 0.5f);
            c.b = engine::Lerp(c.b, 0.8f, 0.5f);
            image.SetPixel(x, y, c);
        }
}

// Calling it with side 1 for one leg and -1 for the other makes them move in opposite directions
// by the same amount.
float Swing(const Pose& p, float side) { return p.stride * side; }

}  // namespace

// The braces fill Pose by position: bob, stride, reach, lean, fallen, hurt. Reordering the fields
// of Pose would silently change these frames. The two walk frames, like the two run frames, have
// opposite strides, so alternating them swaps the legs.
std::vector<FramePlan> EnemyFrames() {
    return {
        {"walk_0", {0, 0.7f, 0, 0, 0, false}},   {"walk_1", {1.5f, -0.7f, 0, 0, 0, false}},
        {"run_0", {0, 1.0f, 0, -10, 0, false}},  {"run_1", {3, -1.0f, 0, -12, 0, false}},
        {"idle_0", {0, 0, 0, 0, 0, false}},      {"idle_1", {1.5f, 0, 0.1f, 0, 0, false}},
        {"skill_1", {1, 0.3f, 1.0f, -8, 0, false}}, {"skill_2", {2, -0.3f, 0.7f, -14, 0, false}},
        {"hit_1", {0, 0, 0, 10, 0, true}},       {"hit_2", {0, 0.2f, 0, 14, 0, true}},
        {"death_0", {0, 0, 0, 20, 0.5f, false}}, {"death_1", {0, 0, 0, 0, 1.0f, false}},
    };
}

// Same field order as in EnemyFrames. There are no walk or run frames here, and death goes
// straight to fully laid down.
std::vector<FramePlan> PlayerFrames() {
    return {
        {"idle_0", {0, 0, 0, 0, 0, false}},        {"idle_1", {1.5f, 0, 0.05f, 0, 0, false}},
        {"skill_1_0", {1, 0, 0.6f, -4, 0, false}}, {"skill_1_1", {2, 0.2f, 1.0f, -8, 0, false}},
        {"hit_0", {0, 0, 0, 10, 0, true}},         {"death_0", {0, 0, 0, 0, 1.0f, false}},
    };
}

// --- The player: a young battle mage in a blue robe with a staff ---------------------------
Image2D PaintPlayer(const Pose& pose) {
    Image2D image(kSize, kSize);
    Shadow(image, kSize, 30);
    Inker ink{image, Place(kSize, pose, 0.85f)};
    const Color robe = Hex(0x2f5fd0), robeDark = Hex(0x1f3f94), skin = Hex(0xf2c9a0), trim = Hex(0xf3c64a);
    const float b = pose.bob;
    // Back arm with the staff.
    const Vec2 shoulder{4, 62 + b};
    const Vec2 hand{18 + 10 * pose.reach, 50 + b + 26 * pose.reach};
    // The foot of the staff stays planted while its top swings from x = -12 to 2 and rises by 10
    // as reach goes from 0 to 1.
    ink.Limb({-10, 2}, {-12 + 14 * pose.reach, 96 + b + 10 * pose.reach}, 3.5f, Hex(0x7a4a24));  // staff
    const Vec2 orb{-12 + 14 * pose.reach, 100 + b + 10 * pose.reach};
    // The halo goes under the orb and grows with the cast, from 12 to 18 pixels in radius.
    image.FillCircle(ink.at(orb), 12 + 6 * pose.reach, Paint::Radial(ink.at(orb), 12 + 6 * pose.reach,
                                                                  WithAlpha(Hex(0x9fe8ff), 0.9f), WithAlpha(Hex(0x3fa0ff), 0)));
    ink.ShadedCircle(orb, 5.5f, Hex(0x7fdcff));
    ink.Limb({-4, 62 + b}, {-10, 50 + b}, 7, robeDark);
    // Legs under the robe.
    ink.Limb({-5, 24}, {-6 + 6 * Swing(pose, 1), 4}, 8, Hex(0x3b2a4a));
    // Neither hips nor feet take the bob, so the feet stay on the ground while the body lifts; the
    // robe painted next hides the joint.
    ink.Limb({5, 24}, {6 + 6 * Swing(pose, -1), 4}, 8, Hex(0x3b2a4a));
    ink.Ellipse({-5 + 6 * Swing(pose, 1), 3}, {7, 3.5f}, 0, Hex(0x5a3a22));
    ink.Ellipse({7 + 6 * Swing(pose, -1), 3}, {7, 3.5f}, 0, Hex(0x5a3a22));
    // Robe.
    ink.Polygon({{-16, 14 + b}, {16, 14 + b}, {11, 64 + b}, {-11, 64 + b}}, robe);
    ink.Flat({{-16, 14 + b}, {16, 14 + b}, {15, 19 + b}, {-15, 19 + b}}, trim);
    ink.Line({0, 20 + b}, {0, 62 + b}, 2.5f, trim);
    ink.Flat({{-11, 58 + b}, {11, 58 + b}, {12, 52 + b}, {-12, 52 + b}}, Hex(0x6a3d1e));  // belt
    // Head.
    ink.ShadedCircle({2, 76 + b}, 12, skin);
    ink.Dot({8, 78 + b}, 2.2f, Hex(0x1b1424));
    ink.Dot({8.6f, 78.8f + b}, 0.8f, Hex(0xffffff));
    ink.Line({6, 71 + b}, {10, 72 + b}, 1.5f, Hex(0x9a5a4a));
    ink.Polygon({{-10, 70 + b}, {-13, 82 + b}, {-6, 88 + b}, {-4, 76 + b}}, Hex(0x6b3f1f));  // hair
    // Hat.
    ink.Polygon({{-18, 84 + b}, {20, 84 + b}, {14, 89 + b}, {-14, 89 + b}}, robeDark);
    ink.Polygon({{-11, 88 + b}, {11, 88 + b}, {-4, 116 + b}, {-14, 121 + b}}, robe);
    ink.Dot({-2, 97 + b}, 2.5f, trim);
    // Front arm reaching forward with a glowing hand.
    ink.Limb(shoulder, hand, 7, robe);
    ink.ShadedCircle(hand, 4.5f, skin);
    // Keeps the slight reach of idle_1, 0.05, from lighting the hand. The casting frames, at 0.6
    // and 1.0, get glows of 8.4 and 14 pixels.
    if (pose.reach > 0.3f)
        image.FillCircle(ink.at(hand + Vec2{6, 0}), 14 * pose.reach,
                         Paint::Radial(ink.at(hand + Vec2{6, 0}), 14 * pose.reach, WithAlpha(Hex(0xfff2a8), 0.95f),
                                       WithAlpha(Hex(0xffb040), 0)));
    // Has to be the last step, since parts drawn afterwards would keep their normal colours.
    if (pose.hurt) HurtTint(image);
    return image;
}

// --- Goblin: small, green, big ears, a rusty knife ----------------------------------------
Image2D PaintGoblin(const Pose& pose) {
    Image2D image(kSize, kSize);
    Shadow(image, kSize, 24);
    Inker ink{image, Place(kSize, pose, 0.95f)};
    const Color skin = Hex(0x6fbf3f), dark = Hex(0x4a8a2a), tunic = Hex(0x8a5a2e);
    const float b = pose.bob;
    // The limbs on the far side use the darker green and come first, which gives depth without any
    // real perspective.
    ink.Limb({-6, 22}, {-6 + 8 * Swing(pose, 1), 3}, 7, dark);
    ink.Limb({6, 22}, {6 + 8 * Swing(pose, -1), 3}, 7, skin);
    ink.Ellipse({-4 + 8 * Swing(pose, 1), 2}, {6, 3}, 0, Hex(0x3e2a1a));
    ink.Ellipse({8 + 8 * Swing(pose, -1), 2}, {6, 3}, 0, Hex(0x3e2a1a));
    ink.Limb({-6, 44 + b}, {-14, 28 + b}, 6, dark);  // back arm
    // Covers the tops of both legs and the shoulder end of the back arm.
    ink.ShadedEllipse({0, 34 + b}, {15, 16}, 0, tunic);
    ink.Flat({{-14, 30 + b}, {14, 30 + b}, {13, 26 + b}, {-13, 26 + b}}, Hex(0x4a2e16));
    // Head with long ears.
    ink.Polygon({{-8, 58 + b}, {-30, 70 + b}, {-10, 66 + b}}, skin);
    ink.Polygon({{10, 60 + b}, {30, 74 + b}, {14, 68 + b}}, skin);
    ink.ShadedCircle({2, 60 + b}, 15, skin);
    ink.Dot({9, 63 + b}, 4, Hex(0xfff26a));
    ink.Dot({10, 63 + b}, 2, Hex(0x1b1424));
    ink.Dot({-1, 63 + b}, 3.2f, Hex(0xfff26a));
    ink.Dot({0, 63 + b}, 1.6f, Hex(0x1b1424));
    ink.Line({2, 52 + b}, {14, 53 + b}, 2, Hex(0x2a4a1a));
    ink.Flat({{5, 53 + b}, {7, 53 + b}, {6, 50 + b}}, Hex(0xffffff));
    ink.Flat({{10, 53 + b}, {12, 53 + b}, {11, 50 + b}}, Hex(0xffffff));
    ink.Polygon({{17, 58 + b}, {24, 55 + b}, {16, 54 + b}}, skin);  // nose
    // Knife arm.
    const Vec2 hand{16 + 10 * pose.reach, 36 + b + 16 * pose.reach};
    ink.Limb({6, 44 + b}, hand, 6, skin);
    // The blade is a thin triangle from the hand to a point 20 units ahead, which tilts up from 6
    // to 14 units as the arm rises. The fist drawn next hides its blunt end.
    ink.Polygon({hand + Vec2{0, 2}, hand + Vec2{20, 6 + 8 * pose.reach}, hand + Vec2{0, -2}}, Hex(0xb8b8c8));
    ink.Circle(hand, 3.5f, skin);
    if (pose.hurt) HurtTint(image);
    return image;
}

// --- Skeleton: tall and thin, bone white, with a notched sword and a red eye glow ----------
Image2D PaintSkeleton(const Pose& pose) {
    Image2D image(kSize, kSize);
    Shadow(image, kSize, 22);
    Inker ink{image, Place(kSize, pose, 0.95f)};
    const Color bone = Hex(0xeae4d2), boneDark = Hex(0xb8ae96);
    const float b = pose.bob;
    ink.Limb({-5, 40}, {-5 + 9 * Swing(pose, 1), 3}, 4, boneDark);
    ink.Limb({5, 40}, {5 + 9 * Swing(pose, -1), 3}, 4, bone);
    ink.Ellipse({-3 + 9 * Swing(pose, 1), 2}, {5, 2.5f}, 0, boneDark);
    ink.Ellipse({7 + 9 * Swing(pose, -1), 2}, {5, 2.5f}, 0, bone);
    ink.Ellipse({0, 42 + b}, {10, 5}, 0, bone);  // pelvis
    ink.Limb({0, 44 + b}, {0, 76 + b}, 4, bone);  // spine
    ink.Limb({-5, 74 + b}, {-12, 52 + b}, 4, boneDark);  // back arm
    for (int i = 0; i < 4; ++i) {
        // The ribs climb 5 units at a time and narrow by one unit on each side: the lowest reaches
        // 10 units from the spine, the highest 7.
        const float y = 56 + b + 5.0f * i;
        ink.Limb({-10.0f + i, y}, {10.0f - i, y}, 2.8f, bone);  // ribs
    }
    ink.Limb({-11, 76 + b}, {11, 76 + b}, 4, bone);  // shoulders
    // Skull.
    ink.ShadedCircle({2, 90 + b}, 12, bone);
    ink.Ellipse({8, 82 + b}, {7, 5}, 0, bone);  // jaw
    // Dark sockets first, then smaller red dots inside them, so a dark ring stays around each
    // glow.
    ink.Dot({7, 91 + b}, 3.8f, Hex(0x1b1424));
    ink.Dot({-1, 91 + b}, 3.2f, Hex(0x1b1424));
    ink.Dot({7, 91 + b}, 1.6f, Hex(0xff4030));
    ink.Dot({-1, 91 + b}, 1.3f, Hex(0xff4030));
    for (int i = 0; i < 4; ++i) ink.Line({4.0f + 2.5f * i, 84 + b}, {4.0f + 2.5f * i, 80 + b}, 1.2f, Hex(0x5a5040));
    // Sword arm.
    const Vec2 hand{16 + 6 * pose.reach, 58 + b + 20 * pose.reach};
    ink.Limb({8, 75 + b}, hand, 4, bone);
    // The tip offset goes from (30, 18) to (16, 32): the sword turns upright while its length
    // stays near 35 units.
    const Vec2 tip = hand + Vec2{30 - 14 * pose.reach, 18 + 14 * pose.reach};
    ink.Limb(hand, tip, 5, Hex(0x9aa2ae));
    ink.Line(hand, tip, 1.5f, Hex(0xdfe6ee));
    ink.Limb(hand + Vec2{-3, 5}, hand + Vec2{4, -5}, 3, Hex(0x6a4a2a));
    if (pose.hurt) HurtTint(image);
    return image;
}

// --- Golem: broad, stone grey with glowing orange cracks, fists instead of weapons ----------
Image2D PaintGolem(const Pose& pose) {
    Image2D image(kSize, kSize);
    Shadow(image, kSize, 34);
    Inker ink{image, Place(kSize, pose, 0.95f)};
    const Color stone = Hex(0x8a8f9a), stoneDark = Hex(0x5f6470), glow = Hex(0xffa030);
    // The bob is damped to 60 percent so that the heavy body hardly bounces: 3 units in run_1
    // become 1.8.
    const float b = pose.bob * 0.6f;
    ink.Limb({-10, 26}, {-10 + 6 * Swing(pose, 1), 6}, 14, stoneDark);
    ink.Limb({10, 26}, {10 + 6 * Swing(pose, -1), 6}, 14, stone);
    // The whole far arm is drawn before the body, which then overlaps its inner side.
    ink.ShadedCircle({-22, 66 + b}, 11, stoneDark);  // back shoulder
    ink.Limb({-24, 62 + b}, {-26, 34 + b}, 12, stoneDark);
    ink.ShadedCircle({-26, 30 + b}, 10, stoneDark);
    // Body: a big rounded boulder.
    ink.ShadedEllipse({0, 48 + b}, {27, 28}, 0, stone);
    ink.Line({-10, 60 + b}, {-2, 48 + b}, 3, glow);
    ink.Line({-2, 48 + b}, {-8, 36 + b}, 3, glow);
    ink.Line({8, 62 + b}, {14, 44 + b}, 2.5f, glow);
    ink.Dot({2, 50 + b}, 5, WithAlpha(glow, 0.6f));
    // Head sunk between the shoulders.
    ink.ShadedEllipse({6, 80 + b}, {14, 11}, 0, stone);
    // Only the centre of this glow follows the pose; its 9 by 4 pixel shape does not tilt with the
    // head.
    image.FillEllipse(ink.at({11, 81 + b}), {9, 4}, Paint::Radial(ink.at({11, 81 + b}), 10, WithAlpha(glow, 1),
                                                                WithAlpha(glow, 0.2f)));
    ink.Dot({8, 81 + b}, 2.5f, Hex(0xfff0b0));
    ink.Dot({15, 81 + b}, 2.5f, Hex(0xfff0b0));
    // Front arm: a heavy fist that rises to smash.
    const Vec2 fist{26 + 4 * pose.reach, 30 + b + 40 * pose.reach};
    ink.ShadedCircle({22, 66 + b}, 12, stone);
    ink.Limb({24, 62 + b}, fist, 13, stone);
    ink.ShadedCircle(fist, 12, stone);
    ink.Line(fist + Vec2{-4, 4}, fist + Vec2{3, -2}, 2, glow);
    if (pose.hurt) HurtTint(image);
    return image;
}

// --- The boss: a horned demon lord with wings, a flaming axe and a crown of fire -----------
Image2D PaintDemonBoss(const Pose& pose) {
    Image2D image(kBossSize, kBossSize);
    Shadow(image, kBossSize, 56);
    Inker ink{image, Place(kBossSize, pose, 1.2f)};
    // The thicker outline suits the larger frame. It must be set before the first ink call for the
    // whole figure to get it.
    ink.outline = 3.5f;
    const Color skin = Hex(0xc8283a), dark = Hex(0x8a1426), wing = Hex(0x4a1a3a), horn = Hex(0xf0e2c0);
    const float b = pose.bob;
    // Wings behind.
    ink.Polygon({{-6, 92 + b}, {-56, 118 + b}, {-52, 96 + b}, {-62, 84 + b}, {-44, 78 + b}, {-50, 62 + b}, {-8, 72 + b}},
                wing);
    ink.Line({-6, 90 + b}, {-54, 112 + b}, 2, Hex(0x7a3a6a));
    ink.Line({-6, 86 + b}, {-56, 86 + b}, 2, Hex(0x7a3a6a));
    // Legs with hooves.
    ink.Limb({-9, 40}, {-10 + 7 * Swing(pose, 1), 6}, 11, dark);
    ink.Limb({9, 40}, {9 + 7 * Swing(pose, -1), 6}, 11, skin);
    ink.Ellipse({-9 + 7 * Swing(pose, 1), 4}, {8, 4}, 0, Hex(0x2a1a1a));
    ink.Ellipse({11 + 7 * Swing(pose, -1), 4}, {8, 4}, 0, Hex(0x2a1a1a));
    ink.Limb({-14, 84 + b}, {-20, 56 + b}, 9, dark);  // back arm
    // Torso with armour plate.
    ink.Polygon({{-20, 88 + b}, {22, 88 + b}, {14, 40 + b}, {-14, 40 + b}}, skin);
    ink.Polygon({{-12, 84 + b}, {14, 84 + b}, {10, 58 + b}, {-10, 58 + b}}, Hex(0x3a3440));
    ink.Dot({1, 72 + b}, 4.5f, Hex(0xffcf40));
    ink.Flat({{-15, 46 + b}, {15, 46 + b}, {14, 40 + b}, {-14, 40 + b}}, Hex(0x2a2430));
    // Head, horns, fiery crown.
    ink.Polygon({{-6, 106 + b}, {-22, 124 + b}, {-14, 136 + b}, {-10, 118 + b}}, horn);
    ink.Polygon({{10, 106 + b}, {26, 122 + b}, {20, 134 + b}, {14, 116 + b}}, horn);
    ink.ShadedCircle({3, 100 + b}, 14, skin);
    ink.Polygon({{4, 100 + b}, {16, 98 + b}, {6, 94 + b}}, Hex(0xffe060));  // glaring eye
    ink.Line({-2, 104 + b}, {16, 102 + b}, 2.5f, Hex(0x3a0a10));
    ink.Polygon({{4, 90 + b}, {16, 90 + b}, {12, 86 + b}, {6, 86 + b}}, Hex(0x3a0a10));
    ink.Flat({{7, 90 + b}, {9, 90 + b}, {8, 87 + b}}, Hex(0xffffff));
    ink.Flat({{12, 90 + b}, {14, 90 + b}, {13, 87 + b}}, Hex(0xffffff));
    // Three flames stand at x = -6, 2 and 10 along the top of the head. Each glow is painted
    // before its own flame, so the flame stays crisp.
    for (int i = 0; i < 3; ++i) {
        const Vec2 base{-6.0f + 8.0f * i, 113 + b};
        image.FillCircle(ink.at(base + Vec2{0, 5}), 9, Paint::Radial(ink.at(base + Vec2{0, 5}), 9, WithAlpha(Hex(0xffe070), 0.9f),
                                                                 WithAlpha(Hex(0xff4010), 0)));
        ink.Flat({base + Vec2{-3, 0}, base + Vec2{3, 0}, base + Vec2{0, 10}}, Hex(0xffb020));
    }
    // Axe arm.
    const Vec2 hand{24 + 6 * pose.reach, 62 + b + 30 * pose.reach};
    ink.Limb({16, 84 + b}, hand, 9, skin);
    // Raising the arm tips the axe back over the shoulder: the haft's top moves from 4 units ahead
    // of the hand to 16 behind it.
    const Vec2 haftTop = hand + Vec2{4 - 20 * pose.reach, 40 - 6 * pose.reach};
    // The haft starts below the hand, so the grip sits part of the way up.
    ink.Limb(hand + Vec2{-2, -14}, haftTop, 4, Hex(0x4a2a1a));
    const Vec2 h = haftTop;
    ink.Polygon({h + Vec2{-2, 2}, h + Vec2{20, 12}, h + Vec2{24, -6}, h + Vec2{16, -14}, h + Vec2{-2, -8}}, Hex(0xa8b0bc));
    image.FillCircle(ink.at(h + Vec2{14, -1}), 22, Paint::Radial(ink.at(h + Vec2{14, -1}), 22, WithAlpha(Hex(0xff8020), 0.55f),
                                                              WithAlpha(Hex(0xff3010), 0)));
    // Drawn after the haft and the fire so that the fingers seem to close around the handle.
    ink.ShadedCircle(hand, 6, skin);
    if (pose.hurt) HurtTint(image);
    return image;
}

}  // namespace scene_art
