// The game's files kept in the browser after the first visit, so it starts with no network. The build
// writes its own version into CACHE; a new build's worker fetches the new files and drops the old cache.
'use strict';
const CACHE = 'finmerry-__BUILD__';
const FILES = ['./', 'index.html', 'shell.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
               'finmerry.js', 'finmerry.wasm', 'finmerry.worker.js', 'finmerry.data.js', 'finmerry.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('finmerry-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache first; what is not there (a font of another script, a script file) from the network, and
// kept for the next time when it is one of the game's fonts.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const url = new URL(request.url);
    const key = request.mode === 'navigate' ? 'index.html' : url.pathname.endsWith('/') ? './' : request;
    const hit = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && url.pathname.includes('/fonts/')) cache.put(request, response.clone());
    return response;
  }));
});
