// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the game for offline play. The build writes the version and the list of its files
// (each with its SHA-256) below. A new build installs into a cache of its own name, whole or
// not at all: every file is checked against its hash (a copy in the browser's HTTP cache that
// does not match is fetched again from the server), so a server caught half-way through an
// update leaves the old game in place. The old cache goes once the new one serves, so a page
// never mixes files of two builds.
'use strict';
const version = '@STARWRAP_VERSION@';
const files = [
@STARWRAP_FILES@];
const cacheName = `starwrap-${version}`;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

async function fetchMatching(name, sha256, cache) {
  const response = await fetch(new Request(name, { cache }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  return hex(await crypto.subtle.digest('SHA-256', body)) === sha256 ? response : null;
}

// The page has just downloaded the build: its copies in the browser's HTTP cache are taken
// when their hashes match, and only the others fetched again from the server.
async function fetchChecked([name, sha256]) {
  const response = await fetchMatching(name, sha256, 'force-cache') || await fetchMatching(name, sha256, 'reload');
  if (!response) throw new Error(`${name} is not this build's (a server half-way through an update?)`);
  return [name, response];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Fetched and checked before anything is stored: the cache holds all of the build or none.
    const checked = await Promise.all(files.map(fetchChecked));
    const cache = await caches.open(cacheName);
    await Promise.all(checked.map(([name, response]) => cache.put(name, response)));
  })().catch(async (error) => {
    await caches.delete(cacheName);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith('starwrap-') && name !== cacheName) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page at any address (?level=2 …) is the one index.html.
    const kept = request.mode === 'navigate'
      ? await cache.match('index.html')
      : await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
