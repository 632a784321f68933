#pragma once
// The game's files where they arrive after the start. The browser fetches the resources in
// packs (app/web/packs.json): before the game starts only what the first scene needs, the rest
// behind it while the menu is up. Here the game asks whether a scene's files are in (a scene load
// waits at the world's gate until they are) and hears when more came, so that what read the
// files at the start (the sound set, the UI font) takes the new ones up. On the desktop every
// file is there from the start (platform/desktop/resource_packs_side.cpp).
#include <functional>
#include <string>

namespace engine::ResourcePacks {

// Whether every file the scene needs is here.
bool SceneReady(const std::string& scene);
// Hears every arrival of files, in the order they subscribed (null: ignored).
void AddArrivalListener(std::function<void()> listener);
// More files are here: tells the listeners. The platform side calls it; so may tests.
void FilesArrived();

}  // namespace engine::ResourcePacks
