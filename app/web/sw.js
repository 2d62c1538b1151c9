// The page's service worker: keeps the page, its script, its module, the
// manifest, the icons and the game's own pages in a cache named after this build, so the game starts
// and plays with no network after the first visit.
//
// A new build is a new worker (the build writes its hash below). It fills its
// own cache in the background while the old build keeps running, then takes
// over and drops the old cache. A page that is already running has every file
// it needs in memory and never reloads, so the new build shows at the next
// start, never in the middle of a run.
'use strict';

const BUILD = '@BUILD@';
const CACHE = 'skyfold-' + BUILD;
// Every file kept, with the SHA-256 of this build's bytes.
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const [file, hash] of Object.entries(FILES)) {
        // Past the HTTP cache: the files must be this build's, not older ones.
        const response = await fetch(new Request(file, {cache: 'no-cache'}));
        if (!response.ok) throw new Error(`${file}: ${response.status}`);
        await cache.put(file, await keepable(file, hash, response));
      }
    } catch (error) {
      // Nothing half kept: the old build stays, and the next visit tries again.
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

// The server sends compressed copies (Content-Encoding br or gzip) and the
// browser hands the worker the body already decoded. Kept as it arrived, the
// copy would still claim its encoding and its compressed length; what is
// kept is the decoded body with just the headers that describe it. A body
// of another build (the site changed while this one was being fetched)
// would mix two builds' script and module: it fails the install instead.
async function keepable(file, hash, response) {
  const body = await response.arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  const hex = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  if (hex !== hash) throw new Error(`${file} is not this build's (the site changed meanwhile)`);
  const headers = new Headers();
  for (const name of ['Content-Type', 'Last-Modified']) {
    const value = response.headers.get(name);
    if (value) headers.set(name, value);
  }
  return new Response(body, {status: 200, statusText: 'OK', headers});
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('skyfold-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Every way of opening the page (with a query, as index.html) is the page;
    // the game's own pages (the privacy policy, the licences) are themselves.
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope).pathname;
    const isGame = request.mode === 'navigate' &&
        (url.pathname === scope || url.pathname === scope + 'index.html');
    const key = isGame ? './' : request;
    const kept = await cache.match(key, {ignoreSearch: true, ignoreVary: true});
    return kept || fetch(request);
  })());
});

self.addEventListener('message', (event) => {
  // The page asks which build this is (the browser test does).
  if (event.data === 'build' && event.source) event.source.postMessage({build: BUILD});
});
