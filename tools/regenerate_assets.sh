#!/usr/bin/env bash
# Regenerates every generated asset with the asset generators:
#   sprites/         the fight scenes' characters, icons, scenery and HUD  (arcwyn-scene-art)
#   sprites/spells/  every spell's icon and projectile                     (arcwyn-spell-art)
#   xmls/            the shipped gesture templates                         (arcwyn-gesture-templates)
#   sounds/          the sound effects, themes and sounds.json             (arcwyn-sounds)
#   app_icons/       the browser build's home-screen icons                 (arcwyn-app-icons)
# into resources/, or into OUTPUT_ROOT when one is given. Commit what it changes in resources/.
#   bash tools/regenerate_assets.sh [OUTPUT_ROOT]
# The generators are built first with the release preset, unless ARCWYN_GENERATORS names a build
# folder that holds them already (the asset test does that).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/resources}")"

bin="${ARCWYN_GENERATORS:+$(realpath "$ARCWYN_GENERATORS")}"
if [ -z "$bin" ]; then
  cd "$root"
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${ARCWYN_JOBS:-$(nproc)}" \
    --target arcwyn-scene-art arcwyn-spell-art arcwyn-gesture-templates arcwyn-sounds arcwyn-app-icons >/dev/null
  bin="$root/build/release"
fi

"$bin/tools/scene_art/arcwyn-scene-art" "$out/sprites"
"$bin/tools/spell_art/arcwyn-spell-art" "$out/sprites/spells"
"$bin/tools/gesture_templates/arcwyn-gesture-templates" "$out/xmls"
"$bin/tools/sound_synth/arcwyn-sounds" "$out/sounds"
"$bin/tools/app_icons/arcwyn-app-icons" "$out/app_icons"
