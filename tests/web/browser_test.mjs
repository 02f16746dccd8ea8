// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the web build by touch in headless Chromium: the home screen's play button, a finger
// dragged as the joystick while a second finger presses the nuke, the preferences kept by the
// browser over a reload; a screenshot into docs/. Then what a phone player meets: sound after
// the first tap, the turn cover, the covered screen edges, the back gesture, installing and
// offline play, the fallbacks, refused saves, sharing and links. With --measure, also the
// figures of the web build against the native one (see docs/web.md).
import { createServer } from 'node:http';
import { readFile, rm } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webTree = process.env.STARWRAP_WEB_TREE || path.join(root, 'build-web');
const measure = process.argv.includes('--measure');
// Only the first load's and a level load's figures on a slowed phone, without the other checks.
const measureLoad = process.argv.includes('--measure-load');
const autopilot = path.join(root, 'tools/screenshots/autopilot.txt');
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

let failures = 0, passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
}

// The page and the scripted input, from this machine only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
// As a host would (docs/web.md): the build's gzip copy of a file, when the browser takes gzip.
async function precompressed(request, file, headers) {
  if (!/\bgzip\b/.test(request.headers['accept-encoding'] || '')) return null;
  try {
    const body = await readFile(`${file}.gz`);
    headers['Content-Encoding'] = 'gzip';
    return body;
  } catch {
    return null;
  }
}
// `replaced` maps a path to the body served in place of the build's file.
function serve(replaced = new Map()) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (replaced.has(url.pathname)) {
      response.writeHead(200, { 'Content-Type': types[path.extname(url.pathname)] || 'text/plain' }).end(replaced.get(url.pathname));
      return;
    }
    const file = url.pathname === '/autopilot.txt' ? autopilot : path.join(webTree, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(webTree) && file !== autopilot) { response.writeHead(403).end(); return; }
    try {
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
      const body = await precompressed(request, file, headers) || await readFile(file);
      response.writeHead(200, headers).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function waitFor(page, what, test, seconds = 60) {
  try {
    await page.waitForFunction(test, { timeout: seconds * 1000, polling: 100 });
    return true;
  } catch {
    check(false, what, `not within ${seconds} s; log: ${(await page.evaluate(() => window.starwrap && window.starwrap.log.slice(-5).join(' | ')))}`);
    return false;
  }
}

const dump = (page) => page.evaluate(() => window.starwrap.dump());
const find = (state, test) => state.objects.find(test);
const withComponent = (state, type) => find(state, (o) => o.activeInScene && o.components.some((c) => c.type === type));
const component = (object, type) => object.components.find((c) => c.type === type);
// A component's field, authored or running state.
const field = (c, name) => (name in c ? c[name] : c.runtime && c.runtime[name]);
const joystickPush = (state) => {
  const j = component(withComponent(state, 'Joystick'), 'Joystick');
  return j ? field(j, 'direction') : null;
};

// The page draws at most 720 pixels across the canvas's short side, 540 where the browser
// draws on the processor (the browser scales them up to the screen), never fewer than one a
// CSS pixel: drawing pixels per CSS pixel. The first check below holds the canvas to it.
let shortSide = 540;
const pixels = () => Math.min(phone.deviceScaleFactor, Math.max(1, shortSide / Math.min(phone.width, phone.height)));
// Screen pixels (origin bottom left, drawing pixels) to the page's CSS pixels.
const toPage = (p) => ({ x: p[0] / pixels(), y: phone.height - p[1] / pixels() });

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
const frames = (page, n) => page.evaluate((n) => new Promise((done) => {
  let left = n;
  const next = () => (--left <= 0 ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

async function open(browser, base, query = '') {
  const page = await browser.newPage();
  await show(page, base, query);
  return page;
}

// The phone's screen, and the page at `query`.
async function show(page, base, query) {
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36' });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${base}/index.html${query}`);
}

async function play(browser, base) {
  const page = await open(browser, base);
  const cdp = await page.createCDPSession();
  if (!(await waitFor(page, 'the home screen is drawn', () => window.starwrap.firstFrameMs !== null))) return null;
  const firstFrameMs = await page.evaluate(() => window.starwrap.firstFrameMs);
  check(firstFrameMs < 3000, 'the first frame comes within 3 s of loading', `${Math.round(firstFrameMs)} ms`);

  let state = await dump(page);
  check(state.scenes.includes('Home'), 'the game opens on the home screen', state.scenes.join(', '));
  const software = await page.evaluate(() => Module.softwareGraphics);
  check(typeof software === 'boolean', 'the page notes whether the browser draws on the processor', String(software));
  shortSide = software ? 540 : 720;
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  check(Math.abs(canvas[0] - phone.width * pixels()) < 1 && canvas[1] === shortSide && canvas[2] === phone.width && canvas[3] === phone.height,
    `the canvas fills the page, drawn at ${shortSide} pixels across its short side`, `${canvas[0]}×${canvas[1]} for ${canvas[2]}×${canvas[3]} CSS px`);

  const playButton = find(state, (o) => o.activeInScene && o.path.endsWith('/Play'));
  if (!playButton) { check(false, 'the home screen has a play button'); return null; }
  const at = toPage(playButton.position);
  await touch(cdp, 'touchStart', [{ ...at, id: 1 }]);
  await frames(page, 3);
  await touch(cdp, 'touchEnd', []);
  if (!(await waitFor(page, 'touching play starts level 1', () => window.starwrap.dump().scenes.some((s) => /^Level/.test(s)), 30))) return null;
  // The ship coasts in first; the joystick steers it once that is over.
  await page.waitForFunction(() => {
    const s = window.starwrap.dump();
    return s.time > 2.5 && s.scenes.some((n) => /^Level/.test(n));
  }, { timeout: 30000, polling: 200 });

  state = await dump(page);
  const shipBefore = withComponent(state, 'Player');
  const nukesBefore = state.preferences.nukes5;
  const nukeButton = find(state, (o) => o.activeInScene && o.components.some((c) => c.type === 'Nuke'));
  check(Boolean(shipBefore && nukeButton), 'the level has the ship and the nuke button');
  if (!shipBefore || !nukeButton) return null;

  // Finger 1 holds the joystick, pushed right and up (turn and thrust) from the lower left.
  const start = { x: phone.width * 0.25, y: phone.height * 0.7 };
  await touch(cdp, 'touchStart', [{ ...start, id: 1 }]);
  for (let i = 1; i <= 10; ++i) {
    await touch(cdp, 'touchMove', [{ x: start.x + i * 4, y: start.y - i * 4, id: 1 }]);
    await frames(page, 1);
  }
  const pushed = await dump(page);
  // A quarter of a second of the game's time, however many frames that is on this machine.
  await page.waitForFunction((since) => window.starwrap.dump().time > since + 0.25, { timeout: 30000, polling: 100 }, pushed.time);
  state = await dump(page);
  const push = joystickPush(state);
  check(push && Math.hypot(...push) > 0, 'the finger drives the joystick',
    push ? `direction ${push.map((v) => v.toFixed(1)).join(', ')}` : 'no joystick');
  // A quarter of a second of a full push right turns the ship clockwise by far less than a
  // half turn (250° a second), so the signed difference of the angles is the turn itself.
  const turned = ((withComponent(state, 'Player').rotation - withComponent(pushed, 'Player').rotation + 540) % 360) - 180;
  check(turned < -10, 'the ship turned clockwise under the finger', `${turned.toFixed(1)}°`);

  // Finger 2 taps the nuke while finger 1 stays down.
  const nukeAt = toPage(nukeButton.position);
  const held = { x: start.x + 40, y: start.y - 40, id: 1 };
  await touch(cdp, 'touchStart', [{ ...nukeAt, id: 2 }]);
  await frames(page, 3);
  // An event names the fingers it changes: finger 2 lifts, finger 1 stays down.
  await touch(cdp, 'touchEnd', [{ ...nukeAt, id: 2 }]);
  await frames(page, 30);
  await touch(cdp, 'touchMove', [{ ...held, x: held.x + 1 }]);
  await frames(page, 30);
  state = await dump(page);
  const shipAfter = withComponent(state, 'Player');
  const moved = Math.hypot(shipAfter.position[0] - shipBefore.position[0], shipAfter.position[1] - shipBefore.position[1]);
  check(moved > 0.5, 'the ship moved under the finger', `${moved.toFixed(2)} units`);
  check(nukesBefore >= 1 && state.preferences.nukes5 === nukesBefore - 1,
    'a second finger fires the nuke while the first steers', `stock ${nukesBefore} → ${state.preferences.nukes5}`);
  const stillSteering = joystickPush(state);
  check(stillSteering && Math.hypot(...stillSteering) > 0, 'the joystick steers on once the nuke finger lifts');

  await page.screenshot({ path: path.join(root, 'docs/web.png') });
  await touch(cdp, 'touchEnd', []);
  await page.close();
  return { nukes: state.preferences.nukes5 };
}

async function reload(browser, base, nukes) {
  const page = await open(browser, base);
  if (!(await waitFor(page, 'the page loads again', () => window.starwrap.firstFrameMs !== null))) return;
  const state = await dump(page);
  check(state.preferences.nukes5 === nukes && state.preferences.levelIndex === 0,
    'the preferences are kept in the browser over a reload', JSON.stringify(state.preferences));
  check(!Object.keys(state.preferences).some((key) => key.startsWith('window')),
    'the page leaves the canvas\'s size and place to the browser', Object.keys(state.preferences).join(', '));
  await page.close();
}

// A page in a browser context of its own (nothing stored, no service worker), with `init`
// (and its arguments) run before the page's own scripts.
async function fresh(browser, base, query = '', init = null, ...initArgs) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (init) await page.evaluateOnNewDocument(init, ...initArgs);
  await show(page, base, query);
  return { context, page, cdp: await page.createCDPSession() };
}
async function tap(page, cdp, at) {
  await touch(cdp, 'touchStart', [{ ...at, id: 1 }]);
  await frames(page, 3);
  await touch(cdp, 'touchEnd', []);
}
const drawn = (page, what) => waitFor(page, what, () => window.starwrap.firstFrameMs !== null);
const active = (state, ending) => find(state, (o) => o.activeInScene && o.path.endsWith(ending));
// A spot on the home screen and in a level where nothing takes a touch but the arena.
const nowhere = { x: phone.width / 2, y: phone.height * 0.3 };
const noticeText = (state) => {
  const line = active(state, '/Notice/Text');
  return line ? component(line, 'InterfaceText').text : null;
};
// Level 1 with a ship that the first hit ends: the game-over panel comes within a minute.
const doomed = `?level=1&set=${encodeURIComponent('/Level Kit/Arena Kit/Player Ship:Player.collisionData.structuralIntegrity=1')}`;
const gameOver = (page) => waitFor(page, 'the game-over panel shows', () => window.starwrap.firstFrameMs !== null &&
  window.starwrap.dump().objects.some((o) => o.activeInScene && o.path.endsWith('/Game Over Panel')), 120);

// The browser's default rule keeps sound off until a gesture: the home screen's music is
// silent before the first tap and heard after it. Until the tap the page is read without a
// gesture of the test's own (puppeteer's evaluate counts as one, and a page with one may
// start its sound unasked).
async function soundAfterOneTap(browser, base) {
  const { context, page, cdp } = await fresh(browser, base);
  const read = async (expression) => (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false })).result.value;
  const until = async (expression, seconds) => {
    for (let waited = 0; waited < seconds * 1000; waited += 100) {
      if (await read(expression)) return true;
      await new Promise((done) => setTimeout(done, 100));
    }
    return false;
  };
  if (!(await until('window.starwrap.firstFrameMs !== null', 60))) {
    check(false, 'the home screen is drawn for the sound check');
    return context.close();
  }
  let before = 0;
  for (let i = 0; i < 10; i++) {
    before = Math.max(before, await read('window.starwrap.outputLevel()'));
    await new Promise((done) => setTimeout(done, 100));
  }
  const state = await read('Module.SDL2.audioContext.state + (navigator.userActivation.hasBeenActive ? ", after a gesture" : "")');
  check(before === 0 && state === 'suspended', 'nothing is heard before the first tap', `audio ${state}, level ${before}`);
  await tap(page, cdp, nowhere);
  if (await until('window.starwrap.outputLevel() > 0.01', 10)) {
    check(true, 'the mix is heard after one tap', `peak ${(await read('window.starwrap.outputLevel()')).toFixed(3)}`);
  } else {
    check(false, 'the mix is heard after one tap', `audio ${await read('Module.SDL2.audioContext.state')}`);
  }
  await context.close();
}

// Turned upright mid-level, the phone shows "turn your phone sideways": the level stops as
// when the page loses the focus, nothing moves under the cover and no tap goes through it.
// Turned back, the game's own focus rule decides: paused on its panel, or playing on, but
// never stuck frozen with nothing to press.
async function turnedUpright(browser, base) {
  const { context, page, cdp } = await fresh(browser, base, '?level=1');
  if (!(await waitFor(page, 'level 1 plays from the address', () => window.starwrap.firstFrameMs !== null &&
    window.starwrap.dump().time > 3))) return context.close();
  const rocks = (s) => JSON.stringify(s.objects.filter((o) => o.activeInScene && o.components.some((c) => c.type === 'Asteroid'))
    .map((o) => o.position));
  const paused = (s) => Boolean(active(s, '/Pause Panel'));
  await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
  await frames(page, 10);
  const covered = await dump(page);
  const coverShown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  // The middle of the cover: where the pause panel's resume button lies.
  await tap(page, cdp, { x: phone.height / 2, y: phone.width / 2 });
  await frames(page, 90);
  const later = await dump(page);
  check(coverShown && rocks(later) === rocks(covered), 'turning the phone upright mid-level stops it under the cover');
  check(paused(later) === paused(covered), 'a tap on the cover does not reach the game');
  await page.setViewport(phone);
  await frames(page, 10);
  const back = await dump(page);
  await frames(page, 60);
  const moved = rocks(await dump(page)) !== rocks(back);
  check(paused(back) || moved, 'turned back, the level waits on its pause panel or plays on', paused(back) ? 'paused' : 'playing');
  await context.close();
}

// The interface keeps out of the edges the phone covers (a cut-out on the left, the home bar
// at the bottom); the arena runs under them.
async function coveredEdges(browser, base) {
  const places = async (insets) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    if (insets) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await show(page, base, '?level=1');
    if (!(await waitFor(page, 'level 1 plays for the covered edges', () => window.starwrap.firstFrameMs !== null &&
      window.starwrap.dump().time > 1))) { await context.close(); return null; }
    await frames(page, 5);
    const state = await dump(page);
    await context.close();
    const at = (ending) => active(state, ending).position;
    return { score: at('/Scoreboard'), pause: at('/Pause Button'), nuke: at('/Nuke Button') };
  };
  const insets = { left: 47, right: 0, top: 0, bottom: 21 };
  const plain = await places(null);
  let covered = null;
  try {
    covered = await places(insets);
  } catch (e) {
    check(false, 'the browser emulates covered screen edges', e.message);
  }
  if (!plain || !covered) return;
  const ratio = pixels();
  // The layout also shrinks a little with the clear part's height, so a control moves by
  // nearly the edge it faces.
  check(plain.score[0] < insets.left * ratio && covered.score[0] >= insets.left * ratio, 'the score moves out of the cut-out',
    `${plain.score[0].toFixed(0)} → ${covered.score[0].toFixed(0)} px`);
  check(covered.nuke[1] - plain.nuke[1] >= 0.9 * insets.bottom * ratio, 'the nuke button moves above the home bar',
    `${plain.nuke[1].toFixed(0)} → ${covered.nuke[1].toFixed(0)} px`);
  check(covered.pause[0] <= phone.width * ratio && covered.pause[1] <= phone.height * ratio,
    'the pause button stays on the screen');
}

// The back gesture goes back in the game: in a level it opens and closes the pause panel, on
// the game-over panel it goes home, and on the home screen it leaves the page.
async function backGesture(browser, base) {
  const back = (page) => page.evaluate(() => history.back());
  {
    const { context, page, cdp } = await fresh(browser, base, '?level=1');
    if (await waitFor(page, 'level 1 plays for the back gesture', () => window.starwrap.firstFrameMs !== null &&
      window.starwrap.dump().time > 3)) {
      await tap(page, cdp, nowhere);
      await back(page);
      await frames(page, 20);
      const paused = Boolean(active(await dump(page), '/Pause Panel'));
      await back(page);
      await frames(page, 20);
      const resumed = !active(await dump(page), '/Pause Panel');
      check(paused && resumed && page.url().includes('index.html'), 'in a level the back gesture opens the pause panel and closes it',
        `paused ${paused}, resumed ${resumed}`);
    }
    await context.close();
  }
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await page.goto('about:blank');
  await show(page, base, doomed);
  if (await gameOver(page)) {
    await tap(page, cdp, { x: 20, y: 20 });
    await back(page);
    const home = await waitFor(page, 'the back gesture on the game-over panel goes home',
      () => window.starwrap.dump().scenes.includes('Home'), 20);
    if (home) {
      check(true, 'the back gesture on the game-over panel goes home');
      await frames(page, 60);
      await back(page);
      await page.waitForFunction(() => location.href === 'about:blank', { timeout: 10000 }).catch(() => {});
      check(page.url() === 'about:blank', 'the back gesture on the home screen leaves the page', page.url());
    }
  }
  await context.close();
}

// Installable and offline: the browser's own check finds nothing missing, the service worker
// keeps every file of the build in a cache named by its version, a build whose files do not
// match its list is refused whole, and a reload with the server gone plays level 1 and gets
// the files fetched after the first frame, the music among them.
async function installedAndOffline(browser) {
  const replaced = new Map();
  const server = await serve(replaced);
  const origin = `http://127.0.0.1:${server.address().port}`;
  // The browser's own profile: it offers no install in a private one. The origin is this
  // test's own, so nothing stored there meets the other pages.
  const page = await browser.defaultBrowserContext().newPage();
  const cdp = await page.createCDPSession();
  await show(page, origin, '');
  try {
    if (!(await drawn(page, 'the page loads to be kept'))) return;
    const kept = async () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = (await caches.keys()).filter((n) => n.startsWith('starwrap-'));
      const files = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
      return { names, files, active: registration.active && registration.active.state };
    });
    const sw = await readFile(path.join(webTree, 'sw.js'), 'utf8');
    const version = /const version = '([0-9a-f]+)'/.exec(sw)[1];
    const listed = [...sw.matchAll(/\['([^']+)', '[0-9a-f]{64}'\]/g)].map((m) => `/${m[1]}`);
    const first = await kept();
    const game = ['/index.html', '/starwrap.js', '/starwrap.wasm', '/starwrap.data', '/manifest.webmanifest', '/favicon.png', '/later/music/home.ogg'];
    check(first.names.length === 1 && first.names[0] === `starwrap-${version}` && listed.every((f) => first.files.includes(f)) &&
      game.every((f) => listed.includes(f)), 'the service worker keeps every file of the build under its version',
      `${first.names.join(', ')}: ${first.files.length} of ${listed.length} files`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'the browser finds the page installable',
      installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors');
    const icon = await page.evaluate(async () => (await fetch('favicon.png')).headers.get('content-type'));
    check(icon === 'image/png', 'the page has a favicon', String(icon));

    // A "new build" whose game file is not the one its list names: its install fails and the
    // old build stays whole.
    replaced.set('/sw.js', sw.replace(version, 'f'.repeat(16)).replace(/(\['starwrap\.wasm', ')[0-9a-f]{64}/, `$1${'0'.repeat(64)}`));
    await page.evaluate(async () => (await navigator.serviceWorker.ready).update().catch(() => {}));
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !r.installing;
    }, { timeout: 30000, polling: 200 }).catch(() => {});
    const after = await kept();
    check(after.names.length === 1 && after.names[0] === `starwrap-${version}` && after.files.length === first.files.length,
      'a build that does not match its list is refused whole', after.names.join(', '));
    replaced.clear();

    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await page.reload();
    if (!(await drawn(page, 'an offline reload draws the home screen'))) return;
    const state = await dump(page);
    const playButton = active(state, '/Play');
    await tap(page, await page.createCDPSession(), toPage(playButton.position));
    if (await waitFor(page, 'offline, touching play starts level 1', () => window.starwrap.dump().scenes.some((s) => /^Level/.test(s)), 30))
      check(true, 'offline, the reloaded page plays level 1');
    if (await waitFor(page, 'offline, the files fetched after the first frame arrive', () => Module.starwrapLater.doneMs !== null, 60)) {
      const later = await page.evaluate(() => {
        const listed = Module.FS.readFile('/built/later.txt', { encoding: 'utf8' }).split('\n').filter((line) => line !== '');
        const here = listed.filter((file) => Module.FS.analyzePath(`/built/${file}`).exists);
        return { listed: listed.length, here: here.length, tracks: here.filter((file) => file.startsWith('music/')).length };
      });
      check(later.here === later.listed && later.tracks > 0, 'offline, every sound and track fetched after the first frame comes from the kept build',
        `${later.here} of ${later.listed} files, ${later.tracks} tracks`);
    }
  } finally {
    await page.close();
    server.close();
  }
}

// What the game does where the browser lacks something: it runs without IndexedDB (saying
// once that progress will not be kept), draws whole through its own rasteriser without WebGL
// with touches where it draws, and says plainly what is missing without WebAssembly or SIMD.
async function fallbacks(browser, base) {
  const noStorage = [
    { name: 'without IndexedDB', init: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }) },
    { name: 'with site data blocked', init: () => Object.defineProperty(window, 'indexedDB', {
      configurable: true, get() { throw new DOMException('site data is blocked', 'SecurityError'); } }) },
  ];
  for (const c of noStorage) {
    const { context, page, cdp } = await fresh(browser, base, '', c.init);
    if (await drawn(page, `the game runs ${c.name}`)) {
      await frames(page, 5);
      const said = noticeText(await dump(page));
      check(/will not be kept/i.test(said || ''), `${c.name} the game runs and says progress will not be kept`, said);
      // Long after the notice, a level started (the store saved) says nothing more.
      await page.waitForFunction(() => !window.starwrap.dump().objects.some((o) => o.activeInScene && o.path === '/Notice'),
        { timeout: 20000, polling: 200 }).catch(() => {});
      await tap(page, cdp, toPage(active(await dump(page), '/Play').position));
      await waitFor(page, 'a level starts', () => window.starwrap.dump().scenes.some((s) => /^Level/.test(s)), 30);
      await frames(page, 60);
      check(noticeText(await dump(page)) === null, `${c.name} the notice is said once`);
    }
    await context.close();
  }

  {
    const refuseWebGl = () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return /webgl/i.test(type) ? null : real.call(this, type, ...rest); };
    };
    const { context, page, cdp } = await fresh(browser, base, '', refuseWebGl);
    if (await drawn(page, 'the game draws without WebGL')) {
      await frames(page, 10);
      const state = await dump(page);
      const play = active(state, '/Play');
      // One drawing pixel per CSS pixel now: the play button's centre, read from the canvas.
      const look = await page.evaluate((at) => {
        const canvas = document.getElementById('canvas');
        const scale = canvas.width / canvas.clientWidth;
        const x = Math.round(at[0]), y = Math.round(canvas.height - at[1]);
        const pixel = [...canvas.getContext('2d').getImageData(x, y, 1, 1).data];
        return { size: [canvas.width, canvas.height], css: [canvas.clientWidth, canvas.clientHeight], scale, pixel };
      }, play.position);
      check(look.size[0] === look.css[0] && look.size[1] === look.css[1] && look.pixel.slice(0, 3).some((v) => v > 40),
        'without WebGL the game draws the whole page through its own rasteriser', `${look.size.join('×')}, play button ${look.pixel.join(',')}`);
      await tap(page, cdp, { x: play.position[0] / look.scale, y: look.css[1] - play.position[1] / look.scale });
      if (await waitFor(page, 'without WebGL a touch on play starts level 1', () => window.starwrap.dump().scenes.some((s) => /^Level/.test(s)), 30))
        check(true, 'without WebGL touches land where the game draws');
    }
    await context.close();
  }

  const lacking = [
    { name: 'WebAssembly removed', init: () => { delete globalThis.WebAssembly; }, says: /lacks WebAssembly\./ },
    { name: 'WebAssembly without SIMD', init: () => { WebAssembly.validate = () => false; }, says: /lacks WebAssembly SIMD/ },
  ];
  for (const c of lacking) {
    const { context, page } = await fresh(browser, base, '', c.init);
    await new Promise((done) => setTimeout(done, 1000));
    const said = await page.evaluate(() => {
      const box = document.getElementById('lacking');
      return getComputedStyle(box).display !== 'none' ? box.querySelector('.what').textContent : null;
    });
    const loadingShown = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
    check(c.says.test(said || '') && !loadingShown, `${c.name}: the page says what the browser lacks`, said || 'no message');
    await context.close();
  }
}

// A save the browser refuses (its storage full, or writing refused) reaches the player as a
// short notice, whether the store throws at once or aborts the write later (as a quota used
// up does), which the data folder's copy never reports by itself.
async function storageFailures(browser, base) {
  const told = (page) => page.waitForFunction(() => {
    const line = window.starwrap.dump().objects.find((o) => o.activeInScene && o.path === '/Notice/Text');
    return line && line.components.find((k) => k.type === 'InterfaceText').text;
  }, { timeout: 20000, polling: 100 }).then((h) => h.jsonValue()).catch(() => null);
  const refuse = (error) => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (error) throw new DOMException('not kept', error);
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    };
  };
  const cases = [
    { name: 'the storage full', error: 'QuotaExceededError', says: /storage is full/ },
    { name: 'writing refused', error: 'UnknownError', says: /refused/ },
    { name: 'the write aborted by the storage', error: null, says: /refused/ },
  ];
  for (const c of cases) {
    // A first visit saves at once (the starting nuke).
    const { context, page } = await fresh(browser, base, '', refuse, c.error);
    if (await drawn(page, `the game runs with ${c.name}`)) {
      const said = await told(page);
      check(c.says.test(said || ''), `with ${c.name}, a save that could not be kept is told`, said || 'nothing said');
    }
    await context.close();
  }
}

// The game-over panel's share button hands the picture and text to the browser's share sheet
// where it takes files, and otherwise downloads the picture.
async function sharing(browser, base) {
  const standIn = (sheet) => {
    window.shared = [];
    if (sheet) {
      navigator.canShare = (data) => Boolean(data && data.files);
      navigator.share = async (data) => {
        const file = data.files[0];
        window.shared.push({ by: 'sheet', name: file.name, type: file.type, size: file.size, text: data.text });
      };
    } else {
      delete Navigator.prototype.share;
      delete Navigator.prototype.canShare;
    }
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) window.shared.push({ by: 'download', name: this.download, href: this.href.slice(0, 5) });
      else click.call(this);
    };
  };
  const cases = [
    { name: 'the share sheet', sheet: true, expect: (s) => s.by === 'sheet' && s.type === 'image/png' && s.size > 1000 && /Starwrap/.test(s.text) },
    { name: 'a download without a share sheet', sheet: false, expect: (s) => s.by === 'download' && /\.png$/.test(s.name) && s.href === 'blob:' },
  ];
  for (const c of cases) {
    const { context, page, cdp } = await fresh(browser, base, doomed, standIn, c.sheet);
    if (await gameOver(page)) {
      await frames(page, 90);
      const share = active(await dump(page), '/Game Over Panel/Frame/Share');
      await tap(page, cdp, toPage(share.position));
      await page.waitForFunction(() => window.shared.length > 0, { timeout: 10000, polling: 100 }).catch(() => {});
      const shared = await page.evaluate(() => window.shared);
      check(shared.length === 1 && c.expect(shared[0]), `the share button hands the picture to ${c.name}`, JSON.stringify(shared));
    }
    await context.close();
  }
}

// The pause panel's links open as a tapped link does on a phone: in a new tab, the game left
// as it was.
async function linksOpen(browser, base) {
  const { context, page, cdp } = await fresh(browser, base, '?level=1');
  if (await waitFor(page, 'level 1 plays for the links', () => window.starwrap.firstFrameMs !== null && window.starwrap.dump().time > 3)) {
    await tap(page, cdp, nowhere);
    await page.evaluate(() => history.back());
    await frames(page, 40);
    const news = active(await dump(page), '/Pause Panel/Frame/News');
    const opened = context.waitForTarget((t) => t.url().startsWith('https://starwrap.example.org/news'), { timeout: 10000 }).catch(() => null);
    await tap(page, cdp, toPage(news.position));
    const tab = await opened;
    check(Boolean(tab) && page.url().includes('index.html') && Boolean(active(await dump(page), '/Pause Panel')),
      'a link on the pause panel opens in a new tab and the game stays paused', tab ? tab.url() : 'no tab');
  }
  await context.close();
}

// The settings tab's mutes and comfort settings, chosen by touch, are there again after a reload.
async function settingsKept(browser, base) {
  let page = await open(browser, base);
  const cdp = await page.createCDPSession();
  if (!(await waitFor(page, 'the home screen is drawn for the settings', () => window.starwrap.firstFrameMs !== null))) return;
  const tap = async (objectPath) => {
    const target = find(await dump(page), (o) => o.activeInScene && o.path === objectPath);
    if (!target) return false;
    await touch(cdp, 'touchStart', [{ ...toPage(target.position), id: 1 }]);
    await frames(page, 3);
    await touch(cdp, 'touchEnd', []);
    await frames(page, 3);
    return true;
  };
  const frame = '/Settings Canvas/Frame/';
  let tapped = await tap('/Menu/Settings');
  for (const toggle of ['Music', 'Shake', 'Shake', 'Flashes']) tapped = tapped && (await tap(frame + toggle));
  check(tapped, 'the settings tab and its toggles take touches');
  await page.close();

  page = await open(browser, base);
  if (!(await waitFor(page, 'the page loads again with the settings', () => window.starwrap.firstFrameMs !== null))) return;
  const state = await dump(page);
  const p = state.preferences;
  check(p.musicMuted === 1 && p.soundMuted === 0 && p.screenShake === 2 && p.flashes === 1,
    'the mutes and comfort settings are kept over a reload', JSON.stringify(p));
  check(state.statics['MusicPlayer.mute'] === true && state.statics.PlayerSettings.shake === 2,
    'the reloaded game plays by them', JSON.stringify({ music: state.statics['MusicPlayer.mute'], ...state.statics.PlayerSettings }));
  await page.close();
}

// The level's step headless, as native --headless runs it, and a drawn level at the phone's size.
const runs = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const stepMs = (line) => Number(/step ([0-9.]+) ms/.exec(line)[1]);

// A page run with `frames`, from nothing stored (as the native run with a fresh --prefs):
// its state at the end and what it timed.
async function timedRun(browser, base, query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // When each animation frame began, the game's among them.
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.frameStarts = [];
    window.requestAnimationFrame = (callback) => raf((t) => { window.frameStarts.push(t); callback(t); });
  });
  await show(page, base, query);
  await waitFor(page, `the run ${query} ends`, () => window.starwrap.exitCode !== null, 300);
  const result = await page.evaluate(() => ({
    timing: window.starwrap.log.find((l) => l.startsWith('timing:')),
    // The whole frame as the browser shows it, its drawing on the (software) GPU included.
    shownMs: window.starwrap.endedMs - window.starwrap.firstFrameMs,
    intervals: window.frameStarts.slice(1).map((t, i) => t - window.frameStarts[i]),
    state: window.starwrap.dump(),
  }));
  await context.close();
  return result;
}

// Every text of two dumps the same, and every number within a float's last digit: the two
// platforms' maths libraries may round a sine differently in its last bit. (JSON from the
// page writes 2 where the game wrote 2.0.)
function sameState(a, b) {
  if (typeof a === 'number' && typeof b === 'number') return Math.abs(a - b) <= 1e-6 * Math.max(Math.abs(a), Math.abs(b));
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') return a === b;
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  return [...keys].every((k) => sameState(a[k], b[k]));
}

// 200 s of play: a shorter run is over in a fraction of a second in the browser, much of it
// spent compiling the game's code on its first calls.
const headlessFrames = 12000;

async function figures(browser, base) {
  const args = ['--headless', '--level', '1', '--seed', '5', '--frames', String(headlessFrames), '--input', autopilot, '--timing'];
  const native = process.env.STARWRAP_NATIVE;
  const web = [], desktop = [];
  let webState = null;
  // Alternated, so that the machine's other work weighs on both alike.
  for (let i = 0; i < runs; i++) {
    const run = await timedRun(browser, base, `?headless&level=1&seed=5&frames=${headlessFrames}&input=/autopilot.txt&timing`);
    web.push(stepMs(run.timing));
    webState = run.state;
    if (!native) continue;
    const prefs = path.join(os.tmpdir(), `starwrap-measure-${process.pid}-${i}.json`);
    const dumpFile = `${prefs}.dump`;
    const line = execFileSync(native, [...args, '--prefs', prefs, '--dump', dumpFile], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
    desktop.push(stepMs(line));
    if (i === 0) {
      check(sameState(webState, JSON.parse(await readFile(dumpFile, 'utf8'))),
        'the seeded run plays the same in the browser as on the desktop', `level 1, seed 5, ${headlessFrames} frames`);
    }
    await rm(prefs, { force: true });
    await rm(dumpFile, { force: true });
  }
  const drawn = [];
  for (let i = 0; i < 3; i++) drawn.push(await timedRun(browser, base, '?level=1&seed=5&frames=600&input=/autopilot.txt&timing'));
  let bytes = 0, packed = 0;
  for (const f of ['starwrap.js', 'starwrap.wasm', 'starwrap.data', 'index.html']) {
    const body = await readFile(path.join(webTree, f));
    bytes += body.length;
    packed += gzipSync(body, { level: 9 }).length;
  }
  const ms = (v) => `${v.toFixed(3)} ms`;
  console.log(`web headless step:  median ${ms(median(web))} of ${web.map(ms).join(', ')}`);
  console.log(native ? `native headless:    median ${ms(median(desktop))} of ${desktop.map(ms).join(', ')}; ` +
    `the web step is ${(median(web) / median(desktop)).toFixed(2)} times the native one` : 'native headless:    set STARWRAP_NATIVE to a native release build');
  // A frame that began one refresh after the last (at 60 Hz, within a millisecond of 16.7
  // ms) was drawn inside the budget.
  const onTime = (d) => d.intervals.filter((v) => v < 17.7).length / d.intervals.length;
  console.log(`web drawn 844x390@3: ${drawn.map((d) => `${d.timing.replace('timing: ', '')}; ` +
    `${(d.shownMs / 599).toFixed(1)} ms between shown frames, median ${median(d.intervals).toFixed(1)} ms, ` +
    `${(100 * onTime(d)).toFixed(1)}% one refresh after the last`).join('\n                     ')}`);
  console.log(`download: ${(bytes / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzip-compressed`);
}

// The first load and the level load on a mid-range phone: the CPU slowed 4 times (and, for
// one figure, a 10 Mbit/s line), each page in a context of its own with nothing cached.
const slowCpu = 4;
const line10Mbit = { offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 };

// Main-thread tasks over 50 ms (the browser's long tasks) and the bytes of every response,
// from the page's own timing, so that they can be split at the first frame.
async function loadPage(browser, base, network, query = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowCpu });
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
  await show(page, base, query);
  const shown = await waitFor(page, 'the slowed page draws its first frame', () => window.starwrap.firstFrameMs !== null, 120);
  return { context, page, cdp, shown };
}

const received = (page, untilMs) => page.evaluate((until) => performance.getEntriesByType('resource')
  .concat(performance.getEntriesByType('navigation'))
  .filter((e) => until === null || e.responseEnd <= until)
  .reduce((sum, e) => sum + e.transferSize, 0), untilMs);
const longest = (page, fromMs, toMs) => page.evaluate((from, to) => window.longTasks
  .filter((t) => t.start + t.ms >= from && t.start <= to)
  .reduce((most, t) => Math.max(most, t.ms), 0), fromMs, toMs);

// Bytes before the first frame and in all, the first frame's time, the longest task from the
// start until the later files are in, and the longest from a tap on play until the level runs.
async function firstLoad(browser, base, network) {
  const { context, page, cdp, shown } = await loadPage(browser, base, network);
  const result = { firstFrameMs: null };
  if (shown) {
    result.firstFrameMs = await page.evaluate(() => window.starwrap.firstFrameMs);
    const firstFrameAt = await page.evaluate(() => window.starwrap.firstFrameMs);
    result.firstBytes = await received(page, firstFrameAt);
    await waitFor(page, 'the files fetched after the first frame arrive', () => Module.starwrapLater.doneMs !== null, 120);
    result.allBytes = await received(page, null);
    result.laterMs = await page.evaluate(() => Module.starwrapLater.doneMs - Module.starwrapLater.startedMs);
    const startedAt = await page.evaluate(() => performance.now());
    result.startTaskMs = await longest(page, 0, startedAt);
    const state = await dump(page);
    const playButton = find(state, (o) => o.activeInScene && o.path.endsWith('/Play'));
    const tapAt = await page.evaluate(() => performance.now());
    await touch(cdp, 'touchStart', [{ ...toPage(playButton.position), id: 1 }]);
    await frames(page, 3);
    await touch(cdp, 'touchEnd', []);
    // The scenes alone: the whole state's dump is itself a long task on a slowed page.
    await waitFor(page, 'the slowed page starts level 1', () => window.starwrap.scenes().some((s) => /^Level/.test(s)), 60);
    await frames(page, 30);
    result.levelTaskMs = await longest(page, tapAt, await page.evaluate(() => performance.now()));
  }
  await context.close();
  return result;
}

// A drawn level at the phone's size with the CPU slowed: the median time between the frames
// the game drew.
async function slowDrawnFrame(browser, base) {
  const { context, page, shown } = await loadPage(browser, base, null, '?level=1&seed=5&frames=600&input=/autopilot.txt');
  let medianMs = null;
  if (shown) {
    await page.evaluate(() => {
      const raf = window.requestAnimationFrame.bind(window);
      window.frameStarts = [];
      const tick = (t) => { window.frameStarts.push(t); if (window.starwrap.exitCode === null) raf(tick); };
      raf(tick);
    });
    await waitFor(page, 'the slowed drawn run ends', () => window.starwrap.exitCode !== null, 300);
    medianMs = await page.evaluate(() => {
      const gaps = window.frameStarts.slice(1).map((t, i) => t - window.frameStarts[i]).sort((a, b) => a - b);
      return gaps[Math.floor(gaps.length / 2)];
    });
  }
  await context.close();
  return medianMs;
}

async function loadFigures(browser, base) {
  const plain = [], slowLine = [];
  for (let i = 0; i < runs; i++) plain.push(await firstLoad(browser, base, null));
  for (let i = 0; i < runs; i++) slowLine.push(await firstLoad(browser, base, line10Mbit));
  const drawn = [];
  for (let i = 0; i < runs; i++) drawn.push(await slowDrawnFrame(browser, base));
  const mb = (v) => `${(v / 1e6).toFixed(2)} MB`;
  const s = (v) => `${(v / 1000).toFixed(2)} s`;
  const ms = (v) => `${Math.round(v)} ms`;
  const all = (runs, key, shown) => runs.map((r) => (r[key] == null ? 'none' : shown(r[key]))).join(', ');
  const first = plain[0];
  console.log(`first load (gzip as served): ${mb(first.firstBytes)} before the first frame, ${mb(first.allBytes)} in all ` +
    `(the rest in ${s(first.laterMs)})`);
  console.log(`first frame at ${slowCpu}x CPU: ${all(plain, 'firstFrameMs', s)}; at 10 Mbit/s and ${slowCpu}x CPU: ${all(slowLine, 'firstFrameMs', s)}`);
  console.log(`longest task at ${slowCpu}x CPU: at the start ${all(plain, 'startTaskMs', ms)}; at a level load ${all(plain, 'levelTaskMs', ms)}`);
  console.log(`drawn frame at ${slowCpu}x CPU, 844x390@3: median ${all(drawn.map((v) => ({ v })), 'v', (v) => `${v.toFixed(1)} ms`)}`);
  const worst = (runs, key) => Math.max(...runs.map((r) => (r[key] == null ? Infinity : r[key])));
  check(first.firstBytes <= 3e6, 'at most 3 MB arrive before the first frame', mb(first.firstBytes));
  check(first.allBytes <= 8e6, 'the whole game is at most 8 MB', mb(first.allBytes));
  check(median(plain.map((r) => r.firstFrameMs ?? Infinity)) <= 1500, `the first frame within 1.5 s at ${slowCpu}x CPU`);
  check(median(slowLine.map((r) => r.firstFrameMs ?? Infinity)) <= 4000, `the first frame within 4 s at 10 Mbit/s and ${slowCpu}x CPU`);
  check(worst(plain, 'startTaskMs') <= 200 && worst(plain, 'levelTaskMs') <= 200, 'no task over 200 ms at the start or at a level load');
  check(median(drawn.map((v) => v ?? Infinity)) <= 16.7 + 0.5, `a drawn frame's median within a 60 Hz refresh at ${slowCpu}x CPU`);
}

// Thumb-sized controls and readable text, read from the running layout: every control (a
// button, toggle, tab, link or held on-screen control) shown on each home tab, each
// information page, a level and its pause panel is at least 44 CSS px each way, and every
// text of the menus and panels at least 14 CSS px tall (the heads-up display's readouts are
// not body text), on the two phone sizes; a swipe carries the carousel.
const controlTypes = ['Button', 'RotatorUI', 'PointerEvents', 'Link', 'Focusable', 'Nuke', 'Pause'];
function shownControls(state) {
  const byPath = new Map(state.objects.map((o) => [o.path, o]));
  const ancestors = (o) => {
    const chain = [];
    for (let p = o.path; p.lastIndexOf('/') > 0; ) { p = p.slice(0, p.lastIndexOf('/')); chain.push(byPath.get(p)); }
    return chain.filter(Boolean);
  };
  const shown = (o) => o.activeInScene && [o, ...ancestors(o)].every((a) => {
    const canvas = component(a, 'Canvas');
    return !canvas || canvas.enabled;
  });
  // Screen pixels per reference pixel: the scales of the object and everything above it.
  const scaleOf = (o) => [o, ...ancestors(o)].reduce((s, a) => [s[0] * a.scale[0], s[1] * a.scale[1]], [1, 1]);
  const sized = (o) => {
    const rect = component(o, 'InterfaceRect');
    const [sx, sy] = scaleOf(o);
    return rect ? [rect.sizeOffset[0] * sx / pixels(), rect.sizeOffset[1] * sy / pixels()] : null;
  };
  const controls = state.objects.filter((o) => shown(o) && o.components.some((c) => controlTypes.includes(c.type)))
    .map((o) => ({ path: o.path, css: sized(o) }));
  const texts = state.objects.filter((o) => shown(o) && component(o, 'InterfaceText') && !o.path.includes('Heads Up Display'))
    .map((o) => ({ path: o.path, css: component(o, 'InterfaceText').fontSize * scaleOf(o)[1] / pixels() }));
  return { controls, texts };
}

async function tapObject(page, cdp, state, path) {
  const o = find(state, (x) => x.path === path);
  if (!o) return check(false, `${path} is there to tap`);
  await touch(cdp, 'touchStart', [{ ...toPage(o.position), id: 1 }]);
  await frames(page, 3);
  await touch(cdp, 'touchEnd', []);
  await frames(page, 10);
}

async function thumbSizes(browser, base) {
  for (const size of [{ width: 844, height: 390 }, { width: 640, height: 360 }]) {
    Object.assign(phone, size);
    const page = await open(browser, base);
    const cdp = await page.createCDPSession();
    if (!(await waitFor(page, `the home screen is drawn at ${size.width}×${size.height}`, () => window.starwrap.firstFrameMs !== null))) continue;
    await frames(page, 5);
    const small = [], tiny = [];
    const measureScreen = async (name) => {
      const { controls, texts } = shownControls(await dump(page));
      for (const c of controls) if (!c.css || c.css[0] < 44 || c.css[1] < 44) small.push(`${name} ${c.path} ${c.css && c.css.map((v) => v.toFixed(0)).join('×')}`);
      for (const t of texts) if (t.css < 14) tiny.push(`${name} ${t.path} ${t.css.toFixed(1)}`);
      return controls.length;
    };
    let counted = await measureScreen('home');
    if (size.width === 844) {
      // A finger on the strip's middle place drags it 40 CSS px left: the strip follows the
      // finger (a fresh store has one level, so it may go half a step either way), and once
      // let go it glides back to level 1 as it glides after an arrow.
      const stripAt = async () => find(await dump(page), (o) => o.path === '/Home Canvas/Level Selector/Content').position[0];
      const before = await stripAt();
      const middle = toPage(find(await dump(page), (o) => o.path === '/Home Canvas/Level Selector').position);
      await touch(cdp, 'touchStart', [{ ...middle, id: 1 }]);
      for (let i = 1; i <= 8; ++i) {
        await touch(cdp, 'touchMove', [{ x: middle.x - i * 5, y: middle.y, id: 1 }]);
        await frames(page, 1);
      }
      const dragged = await stripAt();
      await touch(cdp, 'touchEnd', []);
      await frames(page, 90);
      const settled = await stripAt();
      const travel = 40 * pixels();
      check(Math.abs(before - dragged - travel) < travel * 0.1 && Math.abs(settled - before) < 2,
        'a swipe carries the carousel under the finger and it glides back to the level it stands on',
        `${before.toFixed(0)} → ${dragged.toFixed(0)} → ${settled.toFixed(0)} screen px, the finger ${travel} px`);
    }
    let state = await dump(page);
    await tapObject(page, cdp, state, '/Menu/Settings');
    counted += await measureScreen('settings');
    await tapObject(page, cdp, state, '/Menu/Info');
    for (const pageName of ['How To Play', 'Credits', 'Links']) {
      await tapObject(page, cdp, await dump(page), `/Info Canvas/Frame/${pageName}`);
      counted += await measureScreen(pageName);
    }
    const firstTexts = shownControls(await dump(page)).texts;
    await tapObject(page, cdp, await dump(page), `/Info Canvas/Frame/How To Play`);
    const help = (await dump(page)).objects.filter((o) => o.path.startsWith('/Info Canvas/Frame/How To Play Page/Content/') && component(o, 'InterfaceText'))
      .map((o) => component(o, 'InterfaceText').text);
    const touchAt = help.indexOf('Touch and Mouse'), keysAt = help.indexOf('Keyboard');
    check(touchAt >= 0 && keysAt > touchAt, 'on a touch screen the touch help comes first in how to play', `touch ${touchAt}, keyboard ${keysAt}`);
    await tapObject(page, cdp, await dump(page), '/Menu/Home');
    state = await dump(page);
    await tapObject(page, cdp, state, '/Home Canvas/Play');
    await waitFor(page, 'the level starts', () => window.starwrap.dump().scenes.some((s) => /^Level/.test(s)), 30);
    await frames(page, 30);
    counted += await measureScreen('level');
    await tapObject(page, cdp, await dump(page), '/Pause Interface(Clone)/Pause Button');
    counted += await measureScreen('pause panel');
    check(counted > 20 && firstTexts.length > 0, `controls measured at ${size.width}×${size.height}`, `${counted}`);
    check(small.length === 0, `every control is at least 44 CSS px each way at ${size.width}×${size.height}`, small.join('; '));
    check(tiny.length === 0, `every text is at least 14 CSS px tall at ${size.width}×${size.height}`, tiny.slice(0, 8).join('; '));
    await page.close();
  }
  Object.assign(phone, { width: 844, height: 390 });
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Headless Chromium lets any page play sound; the flag gives it back the rule a browser
  // keeps by default: sound only after a gesture on the page.
  // Chromium refuses to start its sandbox as root only; a player's browser keeps it. Software
  // WebGL stands in for the phone's graphics chip this machine lacks.
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=document-user-activation-required'],
});
try {
  if (measureLoad) {
    await loadFigures(browser, base);
  } else {
    await functional(browser, base);
    if (measure) await figures(browser, base);
    if (measure) await loadFigures(browser, base);
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures || passes === 0 ? 1 : 0);

// Everything a phone player meets, checked.
async function functional(browser, base) {
  const played = await play(browser, base);
  if (played) await reload(browser, base, played.nukes);
  await soundAfterOneTap(browser, base);
  await turnedUpright(browser, base);
  await coveredEdges(browser, base);
  await backGesture(browser, base);
  await installedAndOffline(browser);
  await fallbacks(browser, base);
  await storageFailures(browser, base);
  await sharing(browser, base);
  await linksOpen(browser, base);
  await settingsKept(browser, base);
  await thumbSizes(browser, base);
}
