// The game kept for offline play: this build's files, in a cache named by a
// hash of their contents. Every request for one of them is answered from the
// cache (the network only for what is missing), so a reload without a network
// plays the whole game. A new build's worker takes over once no page of the
// old one is open, so a running game never mixes two builds' files.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "dazzle-duo-" + VERSION;
const scope = new URL(self.registration.scope);

// A failed install (no room for the copy, a file missing) is told to the
// pages, which say it on their console: the game plays on from the network.
self.addEventListener("install", (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(["./", ...FILES])).catch((err) =>
    caches.delete(CACHE)
      .then(() => self.clients.matchAll({ includeUncontrolled: true }))
      .then((pages) => {
        const reason = `${(err && err.name) || "Error"}: ${(err && err.message) || err}`;
        pages.forEach((p) => p.postMessage({ type: "offline-copy-failed", reason }));
        throw err;
      })));
});

self.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("dazzle-duo-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  // The page under any address (?lang=fr, ?script=...) is the one page.
  const key = name === "" || name === "index.html" || name === "dazzle-duo.html" ? (name || "./") : name;
  if (key !== "./" && !FILES.includes(key)) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(key).then((hit) => hit || fetch(e.request))));
});
