// The page's offline copy: a service worker that keeps every file of the
// site (the page, the runner, the examples) in a cache of this build's own,
// filled when it is installed, and answers from it; what the cache does not
// hold goes to the network. A new build (other files) installs a new cache
// and drops the old one. make web writes the build's list of files and
// their digest into the copy it puts into the site (lns-offline.js).
const FILES = ['index.html']; // the build's list replaces this one
const BUILD = 'source'; // a digest of the files' contents
const CACHE = `lns-${BUILD}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('lns-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page under any query (?example=) is the one page; the folder is its index.html.
    const url = new URL(request.url);
    const navigation = request.mode === 'navigate';
    const key = navigation && url.pathname.endsWith('/') ? new URL('index.html', url).href : request;
    const cached = await cache.match(key, { ignoreSearch: navigation });
    return cached ?? fetch(request);
  })());
});
