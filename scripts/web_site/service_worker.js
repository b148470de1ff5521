// The page's service worker. It keeps the site's files of one build (KEPT, written in by
// make_service_worker.mjs with the build's VERSION), so that a page visited once opens and runs
// offline, and answers each address with its own file: the page for the site's folder and
// index.html, the kept file for a kept name, the network for anything else (the one-file page,
// kept as well once fetched), and "404 Not Found" for an address the site does not have when
// the network is out of reach. A new build is taken at once; the open page says it is ready.
/* global VERSION, KEPT */
'use strict';
const store = 'circulus-' + VERSION;
const folder = new URL('./', self.location).pathname;
const kept = new Set(KEPT);
const keptOnceFetched = new Set(['circulus-one-file.html']);

self.addEventListener('install', (event) => {
  // The files come through the browser's cache: a page just loaded is not downloaded twice.
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(KEPT)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith('circulus-') && n !== store).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

function notFound() {
  return new Response('not found\n', { status: 404, statusText: 'Not Found',
                                       headers: { 'Content-Type': 'text/plain' } });
}

// The file's name within the site, '' for an address outside it.
function nameOf(url) {
  if (url.origin !== self.location.origin || !url.pathname.startsWith(folder)) return '';
  const name = decodeURIComponent(url.pathname.slice(folder.length));
  return name === '' ? 'index.html' : name;
}

async function answer(request, name) {
  const cache = await caches.open(store);
  if (kept.has(name)) {
    const found = await cache.match(name);
    if (found) return found;
  }
  try {
    const response = await fetch(request);
    if (keptOnceFetched.has(name) && response.ok) await cache.put(name, response.clone());
    return response;
  } catch (e) {
    const found = keptOnceFetched.has(name) ? await cache.match(name) : undefined;
    return found ?? notFound();
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  let name;
  try {
    name = nameOf(new URL(request.url));
  } catch (e) {
    return;
  }
  if (name === '' || name === 'sw.js') return;
  event.respondWith(answer(request, name));
});
