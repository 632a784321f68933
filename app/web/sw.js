// The service worker: keeps this release of the game in a cache of its own, so the game starts
// and plays with no network. A new release has a new version (the build writes it below with the
// list of its files); it caches its files, then drops the caches of older releases. Requests
// outside the game's folder (the leaderboard) always go to the network.
"use strict";

const VERSION = "@ARCWYN_VERSION@";
const FILES = @ARCWYN_FILES@;
const CACHE = "arcwyn-" + VERSION;
const SCOPE = new URL("./", self.location).pathname;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("arcwyn-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE)) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)));
});
