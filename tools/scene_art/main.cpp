// arcwyn-scene-art OUTPUT_FOLDER: draws every sprite of the fight scenes (the command line of
// tools/asset_generator.h).
#include <cstdio>
#include <functional>
#include <string>

#include "tools/asset_generator.h"
#include "tools/scene_art/figures.h"
#include "tools/scene_art/hud.h"
#include "tools/scene_art/icons.h"
#include "tools/scene_art/scenery.h"

using namespace scene_art;

namespace {

// Calls the painter once per frame, changing only the pose. The result of Save is not checked here
// because Save keeps the failure count that main reads at the end.
void SaveFrames(const std::string& out, const std::string& folder, const std::vector<FramePlan>& frames,
                const std::function<Image2D(const Pose&)>& paint) {
    for (const FramePlan& f : frames) Save(paint(f.pose), out, folder + "/" + f.name);
}

}  // namespace

int main(int argc, char** argv) {
    const auto line = asset_generator::ReadCommandLine(
        argc, argv,
        "usage: arcwyn-scene-art OUTPUT_FOLDER\n"
        "Draws the characters, weakness icons, scenery and HUD sprites of the fight scenes into\n"
        "OUTPUT_FOLDER as PNG files in sub-folders (the game's are in resources/sprites).\n");
    // An empty folder means there is nothing to draw; the exit code was already chosen by
    // ReadCommandLine.
    if (line.outputFolder.empty()) return line.exitCode;
    const std::string& out = line.outputFolder;

    SaveFrames(out, "player", PlayerFrames(), PaintPlayer);
    // The four enemies take their frames from the same plan, so a change to EnemyFrames affects
    // all of their folders.
    SaveFrames(out, "goblin", EnemyFrames(), PaintGoblin);
    SaveFrames(out, "skeleton", EnemyFrames(), PaintSkeleton);
    SaveFrames(out, "golem", EnemyFrames(), PaintGolem);
    SaveFrames(out, "demon", EnemyFrames(), PaintDemonBoss);

    Save(PaintPhysicalIcon(), out, "weakness/physical");
    Save(PaintFireIcon(), out, "weakness/fire");
    Save(PaintIceIcon(), out, "weakness/ice");
    Save(PaintColdIcon(), out, "weakness/cold");
    Save(PaintPoisonIcon(), out, "weakness/poison");

    Save(PaintBackground(), out, "scenery/background");
    Save(PaintGround(), out, "scenery/ground");
    // The indices 0 to 2 match the three shapes in PaintCloud. A fourth would wrap round and
    // repeat the first.
    for (int i = 0; i < 3; ++i) Save(PaintCloud(i), out, "scenery/cloud_" + std::to_string(i));

    Save(PaintBarFrame(), out, "hud/bar_frame");
    Save(PaintBarFill(), out, "hud/bar_fill");
    Save(PaintPanel(640, 440), out, "hud/panel");
    Save(PaintPanel(300, 330), out, "hud/slot");
    Save(PaintButton(Hex(0xe0a030)), out, "hud/button_gold");
    Save(PaintButton(Hex(0x3a7ae0)), out, "hud/button_blue");
    Save(PaintButton(Hex(0x4aa040)), out, "hud/button_green");
    Save(PaintCastButton(), out, "hud/cast");
    Save(PaintPauseButton(), out, "hud/pause");
    Save(PaintRoundOverlay(), out, "hud/round_overlay");
    Save(PaintGift(), out, "hud/gift");
    Save(PaintTrailDot(), out, "hud/trail_dot");

    // Must stay after the last Save, since both counters are running totals. The number printed
    // leaves out failed sprites.
    std::printf("arcwyn-scene-art: wrote %d sprites to %s\n", SavedCount(), out.c_str());
    // One failed sprite is enough for exit code 1, although the others have still been written.
    return FailedCount() == 0 ? 0 : 1;
}
