// The offline copy of the game: after one visit every file of this build is kept in one cache
// named by the build, and served from it. scripts/web writes the build's name and its files in.
// A new build installs beside the old, takes over once all its files are in, and removes the
// old cache; a page only ever asks for its own build's files (their addresses carry the build),
// so no page runs on a mix of two.
'use strict';
const kBuild = '__VELMORA_BUILD__';
const kFiles = __VELMORA_FILES__;
const kCache = 'velmora-' + kBuild;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(kCache)
      // Addresses without the build in them must not come from the browser's HTTP cache.
      .then((cache) => cache.addAll(kFiles.map((f) => new Request(f, { cache: f.includes('?v=') ? 'default' : 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('velmora-') && k !== kCache).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Any page of the game is the game's page, whatever its options after the "?".
  const lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(kCache).then((cache) => cache.match(lookup)).then((kept) => kept || fetch(request)));
});
