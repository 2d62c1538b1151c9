// The browser build played in headless Chromium, the way a person on a phone
// would: load the page, see the menu, switch the sound off, feel the
// vibration switch, the back key (Escape) through the menu, the shop and a
// run, tap to play, hold and release the touch (with a second
// finger in between), take screenshots, reload, and find the sound still off;
// then go offline, reload, and play from what the service worker kept.
// Nothing may reach the console as an error on the way.
//
//   node browser.mjs URL SHOTS_DIR SITE_DIR
//
// SITE_DIR is the folder the server sends; the test writes a new build into
// it to see the running game keep its build and the next start take the new.
//
// SKYFOLD_BROWSER_FPS_SECONDS sets how long frames are counted (default 10),
// SKYFOLD_BROWSER_LOADS how many cold loads time the start (default 5).
// Prints "measure:" lines (first frame, frames per second, the start over the
// cold loads and the bytes they were sent) for the performance notes; timing
// never fails the test, a shared machine is too noisy for that. Exits
// non-zero with a "FAIL:" line on the first failure.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const [url, shotsDir, siteDir] = process.argv.slice(2);
if (!url || !shotsDir || !siteDir) {
  console.error('usage: node browser.mjs URL SHOTS_DIR SITE_DIR');
  process.exit(2);
}
const fpsSeconds = Number(process.env.SKYFOLD_BROWSER_FPS_SECONDS || 10);
const coldLoads = Math.max(1, Number(process.env.SKYFOLD_BROWSER_LOADS || 5));

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}
function check(ok, message) {
  if (!ok) fail(message);
  console.log(`ok: ${message}`);
}

// ---- a small PNG reader: 8-bit RGB or RGBA, no interlace ----
function decodePng(buffer) {
  const signature = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== signature) fail('screenshot is not a PNG');
  let width = 0, height = 0, colorType = 0;
  const idat = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) fail('screenshot PNG is not 8-bit, non-interlaced');
      colorType = data[9];
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!channels) fail(`screenshot PNG colour type ${colorType} is not RGB or RGBA`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rgb = new Uint8Array(width * height * 3);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = new Uint8Array(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) rgb[(y * width + x) * 3 + k] = out[x * channels + k];
    prev = out;
  }
  return { width, height, rgb };
}

// Distinct colours (in steps of 8) and the brightness spread: a blank or
// single-colour frame has almost none of either.
function describe(image) {
  const colours = new Set();
  let sum = 0, sumSq = 0;
  const n = image.width * image.height;
  for (let i = 0; i < n; i++) {
    const r = image.rgb[i * 3], g = image.rgb[i * 3 + 1], b = image.rgb[i * 3 + 2];
    colours.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    const l = (r + g + b) / 3;
    sum += l;
    sumSq += l * l;
  }
  const mean = sum / n;
  return { colours: colours.size, spread: Math.sqrt(Math.max(0, sumSq / n - mean * mean)) };
}

function differentShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differ = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; i++) {
    const d = Math.max(Math.abs(a.rgb[i * 3] - b.rgb[i * 3]), Math.abs(a.rgb[i * 3 + 1] - b.rgb[i * 3 + 1]),
                       Math.abs(a.rgb[i * 3 + 2] - b.rgb[i * 3 + 2]));
    if (d > 24) differ++;
  }
  return differ / n;
}

// ---- the run ----
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
// SKYFOLD_BROWSER_ARGS adds Chromium flags, e.g. to measure through Mesa:
// "--use-gl=angle --use-angle=gl-egl --ignore-gpu-blocklist".
const args = ['--mute-audio', '--autoplay-policy=user-gesture-required',
              ...(process.env.SKYFOLD_BROWSER_ARGS || '').split(' ').filter((a) => a)];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
const browser = await chromium.launch({ executablePath, args, headless: true });
const problems = [];
try {
  // A phone-sized portrait screen with touch and a pixel ratio above one.
  const phone = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  // The poster: what the page shows while the module is on its way (held
  // back here until the poster has been looked at), gone once the game draws.
  {
    const posterContext = await browser.newContext(phone);
    const posterPage = await posterContext.newPage();
    posterPage.on('pageerror', (e) => problems.push(`page error (poster): ${e.message}`));
    let release;
    const held = new Promise((r) => { release = r; });
    await posterPage.route('**/skyfold.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await posterPage.goto(url, { waitUntil: 'domcontentloaded' });
    const before = await posterPage.evaluate(() => ({
      hidden: document.getElementById('poster').hidden,
      title: document.querySelector('#poster h1').textContent,
      description: (document.querySelector('meta[name=description]') || {}).content || '',
    }));
    check(!before.hidden && before.title === 'Skyfold', 'the poster shows while the module loads');
    check(before.description.length >= 50, `the page describes itself (${before.description.length} characters)`);
    const posterShot = path.join(shotsDir, 'poster.png');
    await posterPage.screenshot({ path: posterShot });
    release();
    await posterPage.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0,
                                     null, { timeout: 60000 });
    check(await posterPage.evaluate(() => document.getElementById('poster').hidden),
          'the poster is gone once the game draws');
    await posterPage.waitForTimeout(500);
    const drawnShot = path.join(shotsDir, 'after-poster.png');
    await posterPage.screenshot({ path: drawnShot });
    const poster = decodePng(fs.readFileSync(posterShot));
    const drawn = decodePng(fs.readFileSync(drawnShot));
    const d = describe(poster);
    check(d.colours >= 20 && d.spread >= 8,
          `the poster is a picture (${d.colours} colours, spread ${d.spread.toFixed(1)})`);
    const share = differentShare(poster, drawn);
    check(share >= 0.05, `the game's frame replaced the poster (${(share * 100).toFixed(1)}% of pixels)`);
    await posterContext.close();
  }

  const context = await browser.newContext(phone);
  const page = await context.newPage();
  // How the page's own files came: compressed, with the right types.
  const responses = new Map();
  page.on('response', (r) => {
    const name = new URL(r.url()).pathname.split('/').pop();
    if (!responses.has(name)) responses.set(name, r.headers());
  });
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  // The page's vibration calls, as the browser received them.
  await context.addInitScript(() => {
    window.__pulses = [];
    navigator.vibrate = (ms) => {
      window.__pulses.push(ms);
      return true;
    };
  });

  const command = (line) => page.evaluate((l) => Module.skyfold.command(l), line);
  const get = async (member) => {
    const r = await command(`get ${member}`);
    if (r.error) fail(`get ${member}: ${r.error}`);
    return r.out[0][member];
  };
  // The keys this test writes (a run may add its own).
  const ours = (prefs) =>
    Object.fromEntries(Object.entries(prefs).filter(([k]) => /^(AudioStatus|Vibration|WebCheck\d)$/.test(k)));
  const waitFrames = async (n) => {
    const start = await page.evaluate(() => Module.skyfold.frames());
    await page.waitForFunction((s) => Module.skyfold.frames() >= s, start + n, { timeout: 20000 });
  };
  const centre = async (name) => {
    const r = await page.evaluate((n) => Module.skyfold.rect(n), name);
    if (!r) fail(`no live UI object ${name}`);
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  };
  const load = async (how) => {
    await how();
    await page.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0,
                               null, { timeout: 60000 });
    return page.evaluate(() => Module.skyfold.firstFrameMs);
  };

  const firstFrameMs = await load(() => page.goto(url));
  console.log(`ok: first frame drawn ${firstFrameMs.toFixed(0)} ms after navigation`);

  for (const name of ['skyfold.js', 'skyfold.wasm']) {
    const h = responses.get(name) || {};
    check(['br', 'gzip'].includes(h['content-encoding']),
          `${name} is sent compressed (content-encoding ${h['content-encoding'] || 'none'})`);
    check(/accept-encoding/i.test(h['vary'] || ''), `${name} says it varies with Accept-Encoding`);
  }
  check((responses.get('skyfold.wasm') || {})['content-type'] === 'application/wasm',
        'the module is sent as application/wasm, so it compiles while it downloads');

  // WebGL2 in this browser, and the game drawing with it.
  check(await page.evaluate(() => !!document.createElement('canvas').getContext('webgl2')),
        'the browser offers WebGL2');
  const graphics = await page.evaluate(() => Module.skyfold.graphics());
  check(graphics.webgl === 2 && graphics.ready, `the game draws with WebGL2 (${graphics.renderer})`);
  // 405 x 720 CSS pixels at a ratio of 2, times the share of it the device
  // can draw (software WebGL here: half, one pixel per CSS pixel).
  check(graphics.canvasScale >= 0.5 && graphics.canvasScale <= 1 &&
        graphics.width === Math.round(810 * graphics.canvasScale) &&
        graphics.height === Math.round(1440 * graphics.canvasScale),
        `the canvas follows the window, the pixel ratio and the drawing scale (${graphics.width} x ${graphics.height} at ${graphics.canvasScale})`);
  check(graphics.sceneScale > 0 && graphics.sceneScale <= 1, `the scene's own scale is ${graphics.sceneScale}`);

  // The page keeps its gestures to itself.
  const page_ = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(canvas);
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return {
      touchAction: style.touchAction,
      viewport: document.querySelector('meta[name=viewport]').content,
      menuBlocked: menu.defaultPrevented,
    };
  });
  check(page_.touchAction === 'none', 'the canvas takes no touch gestures (touch-action: none)');
  // Zoom stays the browser's, for a reader who needs it; the canvas's own
  // touch-action keeps play from pinching the page.
  check(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(page_.viewport),
        `the browser may zoom the page (${page_.viewport})`);
  check(page_.menuBlocked, 'no context menu');

  // The menu, before anything was touched.
  await waitFrames(30);
  check((await command('active MenuPanel')).out[0].active.MenuPanel === true, 'the menu shows');
  // The same console as headless and in the window: the game's commands are
  // there, and the parser refuses what the others refuse.
  const pools = (await command('pools')).out[0];
  check(pools && Object.keys(pools.pools).length > 0, `pools lists the pools: ${JSON.stringify(pools)}`);
  const children = (await command('children Canvas')).out[0];
  check(children && Array.isArray(children.children.Canvas), `children lists the canvas: ${JSON.stringify(children)}`);
  check((await command('touch 0')).error === '', 'touch works in the browser');
  check((await command('frames 1e2')).error === 'usage: frames N (N a whole number of frames, 0 or more)',
        'frames 1e2 is refused as headless');
  check(await get('UIManager.Audio') === true, 'a fresh page starts with the sound on');
  check(await page.evaluate(() => Module.skyfold.audio()) === 'none', 'no sound before the first touch');
  const menuShot = path.join(shotsDir, 'menu.png');
  await page.screenshot({ path: menuShot });

  // The sound switch, by touch: the first touch also starts the sound.
  const sound = await centre('AudioButton');
  await page.touchscreen.tap(sound.x, sound.y);
  await waitFrames(5);
  check(await get('UIManager.Audio') === false, 'a tap on the sound switch turns the sound off');
  await page.waitForFunction(() => Module.skyfold.audio() === 'running', null, { timeout: 10000 });
  check(true, 'the first touch started the sound');
  const voices = await page.evaluate(() => Module.skyfold.voices());
  check(voices.looping >= 1, `the music, asked for before the touch, plays from it (${JSON.stringify(voices)})`);
  check(voices.loudest === 0, 'and it is silent, as the sound switch says');
  await page.touchscreen.tap(sound.x, sound.y);
  await waitFrames(5);
  const loud = await page.evaluate(() => Module.skyfold.voices());
  check(await get('UIManager.Audio') === true && loud.loudest > 0,
        `switched on again, the music is heard (gain ${loud.loudest.toFixed(2)})`);
  await page.touchscreen.tap(sound.x, sound.y);
  await waitFrames(5);
  check(await get('UIManager.Audio') === false, 'and off once more');

  // The vibration switch, by mouse: off, then on again with a sample pulse.
  const vibration = await centre('VibrationButton');
  await page.mouse.click(vibration.x, vibration.y);
  await waitFrames(5);
  check(await get('UIManager.Vibrations') === false, 'a click on the vibration switch turns vibration off');
  await page.mouse.click(vibration.x, vibration.y);
  await waitFrames(5);
  check(await get('UIManager.Vibrations') === true, 'a second click turns it back on');
  const pulses = await page.evaluate(() => window.__pulses);
  check(pulses.length === 1 && pulses[0] > 0, `switching vibration on pulses the phone once (${pulses})`);

  // Many flushes between two frames cost one copy to IndexedDB, started at
  // the end of the next frame. Checked in the menu, where nothing else flushes.
  const idle = () => page.waitForFunction(() => !Module.skyfold.storage().busy, null, { timeout: 10000 });
  await idle();
  const startedBefore = (await page.evaluate(() => Module.skyfold.storage())).started;
  const flushed = await page.evaluate(() => {
    const errors = [];
    for (let i = 1; i <= 5; i++) {
      errors.push(Module.skyfold.command(`pref WebCheck${i} string "line ${i}\\nsecond line \u2713"`).error);
    }
    return { errors, started: Module.skyfold.storage().started };
  });
  check(flushed.errors.every((e) => !e), `five flushes in one go (${flushed.errors.filter((e) => e)})`);
  check(flushed.started === startedBefore, 'a flush only asks for a copy; it does not start one');
  await waitFrames(3);
  await idle();
  const copies = await page.evaluate(() => Module.skyfold.storage());
  check(copies.started === startedBefore + 1, `...and the frame after them started one copy (${copies.started - startedBefore})`);
  check(copies.failed === 0 && copies.finished === copies.started, `every copy to browser storage succeeded (${copies.finished})`);
  // A file written into the folder with no flush at all (the save files are
  // written that way: temporary file, then renamed into place) is copied too.
  const plantedBefore = await page.evaluate(() => {
    const started = Module.skyfold.storage().started;
    Module.skyfold.writeFile('/data/web-check.bin', [1, 2, 3, 250]);
    return started;
  });
  await waitFrames(3);
  await idle();
  check((await page.evaluate(() => Module.skyfold.storage())).started === plantedBefore + 1,
        'a file renamed into the storage folder is copied at the end of the frame, once');

  // The back key is Escape: the quit question on the menu, and a step out of
  // the shop at a time.
  const active = async (name) => (await command(`active ${name}`)).out[0].active[name];
  await page.keyboard.press('Escape');
  await waitFrames(3);
  check(await active('QuitPanel') === true, 'Escape on the menu asks to quit');
  await page.keyboard.press('Escape');
  await waitFrames(3);
  check(await active('QuitPanel') === false, 'and Escape again stays');
  const shopButton = await centre('ShopButton');
  await page.touchscreen.tap(shopButton.x, shopButton.y);
  await waitFrames(5);
  check(await active('MarketPlace') === true, 'the shop button opens the shop');
  const planeButton = await centre('PlaneButton0');
  await page.touchscreen.tap(planeButton.x, planeButton.y);
  await waitFrames(5);
  check(await active('PlaneCustPanel') === true, 'a plane opens its customisation');
  await page.keyboard.press('Escape');
  await waitFrames(3);
  check(await active('PlanePanel') === true && await active('PlaneCustPanel') === false,
        'Escape goes back to the plane list');
  await page.keyboard.press('Escape');
  await waitFrames(3);
  check(await active('MarketPlace') === false && await active('MenuPanel') === true &&
        await active('QuitPanel') === false, 'Escape again leaves the shop for the menu, and asks nothing');

  // Tap to play, then hold the touch control and let go.
  const play = await centre('PlayButton');
  await page.touchscreen.tap(play.x, play.y);
  await waitFrames(5);
  check(await get('GameManager.StartGame') === true, 'a tap on the play button starts the run');
  // The page's frames come when they come; the world still takes fixed steps,
  // so the session, taps and all, is being recorded for its replay.
  const recording = (await command('replay status')).out[0].replay;
  check(recording.recording === true && recording.inputs >= 2,
        `the browser session is recorded (${JSON.stringify(recording)})`);
  check((await command('active GamePanel')).out[0].active.GamePanel === true, 'the game panel shows');
  await page.keyboard.press('Escape');
  await waitFrames(3);
  check(await active('PausePanel') === true, 'Escape pauses the run');
  await page.keyboard.press('Escape');
  await waitFrames(3);
  check(await active('PausePanel') === false, 'and Escape again carries on');
  // The touch is under test here, not the hits: a fever keeps the plane from
  // dying while the held touch climbs it out of the view.
  await command('set GameManager.Fever true');

  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const first = { x: 200, y: 500, id: 1 };
  const second = { x: 120, y: 300, id: 2 };
  await touch('touchStart', [first]);
  await waitFrames(10);
  check(await get('TouchControl/TouchControl.held') === true, 'holding a finger holds the touch control');
  check(await get('PlaneMovement.Fly') === true, 'the plane climbs while the touch is held');
  await touch('touchStart', [first, second]);
  await waitFrames(3);
  // Chromium lifts the points a touch list no longer holds: the second finger goes.
  await touch('touchMove', [first]);
  await waitFrames(3);
  check(await get('TouchControl/TouchControl.held') === true, 'a second finger neither takes nor ends the touch');
  await page.waitForTimeout(300);
  const runShot = path.join(shotsDir, 'run.png');
  await page.screenshot({ path: runShot });
  await touch('touchEnd', []);
  await waitFrames(5);
  check(await get('TouchControl/TouchControl.held') === false, 'lifting the first finger releases the touch');
  check(await get('PlaneMovement.Fly') === false, 'the plane stops climbing');

  // Space holds the touch as on the desktop.
  await page.keyboard.down('Space');
  await waitFrames(3);
  check(await get('TouchControl/TouchControl.held') === true, 'Space holds the touch control');
  await page.keyboard.up('Space');
  await waitFrames(3);
  check(await get('TouchControl/TouchControl.held') === false, 'releasing Space lets go');
  check(await page.evaluate(() => document.scrollingElement.scrollTop) === 0, 'the page did not scroll');

  // Both screenshots show a drawn scene, and not the same one.
  const menu = decodePng(fs.readFileSync(menuShot));
  const run = decodePng(fs.readFileSync(runShot));
  for (const [name, image] of [['menu', menu], ['run', run]]) {
    const d = describe(image);
    check(d.colours >= 50 && d.spread >= 8,
          `the ${name} screenshot is not blank (${d.colours} colours, spread ${d.spread.toFixed(1)})`);
  }
  const share = differentShare(menu, run);
  check(share >= 0.02, `the run looks different from the menu (${(share * 100).toFixed(1)}% of pixels)`);

  // Frames per second while playing.
  const f0 = await page.evaluate(() => Module.skyfold.frames());
  const t0 = Date.now();
  await page.waitForTimeout(fpsSeconds * 1000);
  const fps = ((await page.evaluate(() => Module.skyfold.frames())) - f0) / ((Date.now() - t0) / 1000);
  const stats = (await command('stats')).out[0].stats;
  const prefsBefore = ours((await command('prefs')).out[0].prefs);

  const reloadFirstFrameMs = await load(() => page.reload());
  await waitFrames(10);
  check(await get('UIManager.Audio') === false, 'after a reload the sound is still off');
  check(await get('UIManager.Vibrations') === true, 'after a reload vibration is still on');
  const planted = await page.evaluate(() => Module.skyfold.readFile('/data/web-check.bin'));
  check(JSON.stringify(planted) === '[1,2,3,250]', `the file written without a flush came back (${planted})`);
  const prefsAfter = ours((await command('prefs')).out[0].prefs);
  check(JSON.stringify(prefsAfter) === JSON.stringify(prefsBefore) && Object.keys(prefsBefore).length === 7,
        `what was stored came back exactly (${JSON.stringify(prefsAfter)})`);
  const mixer = (await command('mixer')).out[0].mixer;
  check(mixer.MasterVolume <= -80, `the mixer starts silent after the reload (${mixer.MasterVolume} dB)`);

  // Hiding the page saves and pauses, as a phone app going to the background does.
  await idle();
  const before = (await page.evaluate(() => Module.skyfold.storage())).started;
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const after = (await page.evaluate(() => Module.skyfold.storage())).started;
  check(after === before + 1, 'hiding the page copies the progress to storage at once');

  // Offline: after this first visit the service worker keeps the page, and
  // the game starts, plays and finds its saves with no network at all.
  const worker = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
    }
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    const kept = (await cache.keys()).map((r) => new URL(r.url).pathname.split('/').pop() || './');
    // What the server sent compressed must be kept decoded: a module that compiles.
    const wasm = await (await cache.match('skyfold.wasm')).arrayBuffer();
    const build = await new Promise((done) => {
      navigator.serviceWorker.addEventListener('message', (e) => done(e.data.build), { once: true });
      registration.active.postMessage('build');
    });
    return { names, kept, build, wasmValid: WebAssembly.validate(wasm), scope: registration.scope };
  });
  check(worker.names.length === 1 && worker.names[0] === `skyfold-${worker.build}`,
        `the page installed its service worker, with one cache named after its build (${worker.names})`);
  check(['./', 'skyfold.js', 'skyfold.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png']
            .every((f) => worker.kept.includes(f)),
        `it keeps the page, script, module, manifest and icons (${worker.kept.join(' ')})`);
  check(worker.wasmValid, 'the module it keeps is the decoded module, not its compressed copy');
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return link ? (await fetch(link.href)).json() : null;
  });
  check(manifest && manifest.name === 'Skyfold' && manifest.display === 'fullscreen' &&
        manifest.orientation === 'portrait' && manifest.icons.length >= 2,
        `the page links its manifest: installable, full screen, portrait (${JSON.stringify(manifest)})`);

  // The credits' pages are the game's own, beside the page.
  const pages = await page.evaluate(async () => {
    const read = async (name) => {
      const r = await fetch(name);
      return r.ok ? r.text() : '';
    };
    return { privacy: await read('pages/privacy.html'), licences: await read('pages/licences.html') };
  });
  check(pages.privacy.includes('no account') && pages.licences.includes('Music and sounds'),
        'the privacy policy and the licences are served beside the page');

  const fromWorker = new Map();
  page.on('response', (r) => fromWorker.set(new URL(r.url()).pathname.split('/').pop() || './',
                                            r.fromServiceWorker()));
  await context.setOffline(true);
  const offlineFirstFrameMs = await load(() => page.reload());
  check(['./', 'skyfold.js', 'skyfold.wasm'].every((f) => fromWorker.get(f) === true),
        `offline, the page, script and module come from the service worker (${JSON.stringify([...fromWorker])})`);
  await waitFrames(10);
  check(await get('UIManager.Audio') === false, 'offline, the saved settings are there (the sound is still off)');
  const plantedOffline = await page.evaluate(() => Module.skyfold.readFile('/data/web-check.bin'));
  check(JSON.stringify(plantedOffline) === '[1,2,3,250]', `offline, the saved file is there (${plantedOffline})`);
  check(JSON.stringify(ours((await command('prefs')).out[0].prefs)) === JSON.stringify(prefsBefore),
        'offline, every stored preference came back');
  const playOffline = await centre('PlayButton');
  await page.touchscreen.tap(playOffline.x, playOffline.y);
  await waitFrames(5);
  check(await get('GameManager.StartGame') === true, 'offline, a tap on the play button starts a run');
  await page.keyboard.down('Space');
  await waitFrames(10);
  check(await get('PlaneMovement.Fly') === true, 'offline, the plane climbs while the touch is held');
  await page.keyboard.up('Space');
  // The game's links open its own pages in a tab: offline too, and each the
  // page it names, not the game.
  const policy = await context.newPage();
  await policy.goto(new URL('pages/privacy.html', url).href);
  check((await policy.title()).includes('privacy policy'),
        `offline, the privacy policy opens as itself (title "${await policy.title()}")`);
  await policy.close();
  await context.setOffline(false);

  // A new build arrives while a run is on: it is fetched in the background,
  // the run goes on with the build it started with, and the next start is
  // the new build. The new build here: the page marked, the worker renamed.
  const nextBuild = worker.build.split('').reverse().join('');
  const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');
  const indexPath = path.join(siteDir, 'index.html');
  const swPath = path.join(siteDir, 'sw.js');
  const oldIndex = fs.readFileSync(indexPath, 'utf8');
  const oldWorker = fs.readFileSync(swPath, 'utf8');
  const newIndex = oldIndex.replace('<title>', '<meta name="skyfold-next">\n<title>');
  const update = () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    try {
      await registration.update();
    } catch (e) {
      // A worker whose install failed; what is left is checked below.
    }
    const incoming = registration.installing || registration.waiting;
    if (incoming) {
      await new Promise((done) => {
        const settled = () => ['activated', 'redundant'].includes(incoming.state) && done();
        incoming.addEventListener('statechange', settled);
        settled();
      });
    }
    return { caches: await caches.keys(), marked: !!document.querySelector('meta[name=skyfold-next]') };
  });
  // First a site caught half way through a deployment: the new worker finds
  // a page that is not the one it lists, keeps nothing and leaves the old.
  fs.writeFileSync(indexPath, newIndex);
  fs.writeFileSync(swPath, oldWorker.replace(`'${worker.build}'`, `'${nextBuild}'`));
  const mixed = await update();
  check(mixed.caches.length === 1 && mixed.caches[0] === `skyfold-${worker.build}`,
        `a new build whose files do not match is not kept; the old one stays (${mixed.caches})`);
  // Then the whole new build.
  fs.writeFileSync(swPath, oldWorker.replace(`'${worker.build}'`, `'${nextBuild}'`)
                                   .replace(sha256(oldIndex), sha256(newIndex)));
  const framesBefore = await page.evaluate(() => Module.skyfold.frames());
  const updated = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const incoming = registration.installing || registration.waiting;
    if (incoming) {
      await new Promise((done) => {
        const settled = () => ['activated', 'redundant'].includes(incoming.state) && done();
        incoming.addEventListener('statechange', settled);
        settled();
      });
    }
    return { caches: await caches.keys(), marked: !!document.querySelector('meta[name=skyfold-next]') };
  });
  check(updated.caches.length === 1 && updated.caches[0] === `skyfold-${nextBuild}`,
        `the new build was fetched in the background and its cache replaced the old (${updated.caches})`);
  await waitFrames(10);
  const framesAfter = await page.evaluate(() => Module.skyfold.frames());
  check(!updated.marked && framesAfter > framesBefore + 10 && (await command('touch 0')).error === '',
        `the running game carried on with the build it started with (${framesAfter - framesBefore} frames)`);
  const nextStart = await context.newPage();
  nextStart.on('pageerror', (e) => problems.push(`page error (next start): ${e.message}`));
  await nextStart.goto(url);
  await nextStart.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0,
                                  null, { timeout: 60000 });
  check(await nextStart.evaluate(() => !!document.querySelector('meta[name=skyfold-next]')),
        'the next start is the new build');
  await nextStart.close();

  // The start, timed over fresh visitors: a new context each (empty cache, no
  // storage), with the page above closed so that it draws nothing meanwhile.
  await context.close();
  const starts = [];
  let sent = 0, raw = 0;
  for (let i = 0; i < coldLoads; i++) {
    const cold = await browser.newContext(phone);
    const coldPage = await cold.newPage();
    coldPage.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console error (cold load): ${m.text()}`);
    });
    coldPage.on('pageerror', (e) => problems.push(`page error (cold load): ${e.message}`));
    coldPage.on('requestfailed', (r) => problems.push(`request failed (cold load): ${r.url()}`));
    await coldPage.goto(url);
    await coldPage.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0,
                                   null, { timeout: 60000 });
    starts.push(await coldPage.evaluate(() => Module.skyfold.firstFrameMs));
    const files = await coldPage.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return [nav, ...performance.getEntriesByType('resource')]
          .map((e) => ({ sent: e.encodedBodySize, raw: e.decodedBodySize }));
    });
    sent = files.reduce((n, f) => n + f.sent, 0);
    raw = files.reduce((n, f) => n + f.raw, 0);
    await cold.close();
  }
  const sorted = [...starts].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(`measure: cold_first_frame_ms median=${median.toFixed(0)} over ${starts.length} loads ` +
              `(${starts.map((t) => t.toFixed(0)).join(' ')}); page sent ${sent}B for ${raw}B`);

  check(problems.length === 0, `nothing reached the console as an error${problems.length ? ': ' + problems.join('; ') : ''}`);
  console.log(`measure: first_frame_ms=${firstFrameMs.toFixed(0)} reload_first_frame_ms=${reloadFirstFrameMs.toFixed(0)} ` +
              `offline_first_frame_ms=${offlineFirstFrameMs.toFixed(0)} ` +
              `fps=${fps.toFixed(1)} over ${fpsSeconds}s at ${graphics.width}x${graphics.height} ` +
              `frame_ms_p50=${stats.frame_ms_p50} frame_ms_p99=${stats.frame_ms_p99} draw_calls=${stats.draw_calls}`);
} catch (e) {
  if (!process.exitCode) console.error(`FAIL: ${e.message}`);
  if (problems.length) console.error(`console problems: ${problems.join('; ')}`);
  process.exitCode = 1;
} finally {
  await browser.close();
}
