// The page in headless Chromium with its software WebGL (SwiftShader): cold
// loads timed from navigation to the first frame drawn; then a run flown by
// the autopilot, played back from its replay on a phone-sized canvas of
// 810 x 1440 pixels (405 x 720 at a pixel ratio of 2), its frames per second
// over SECONDS; and the peak resident
// memory of the page's processes (renderer and GPU), read from /proc.
//
//   node browser-page.mjs URL LOADS SECONDS
// Prints FIGURE<TAB>VALUE<TAB>TARGET<TAB>ok|MISS lines; exits 1 when it broke.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'tests', 'e2e', 'package.json'));
const { chromium } = require('playwright-core');

const [url, loadsArg, secondsArg] = process.argv.slice(2);
const loads = Math.max(1, Number(loadsArg || 5));
const seconds = Math.max(1, Number(secondsArg || 10));

const START = ['start to first frame, browser, from navigation', '< 400 ms'];
const FPS = ['browser frames per second, 810x1440, software WebGL', '>= 30 fps (60 where it can)'];
const MEM = ['peak resident memory of the page (renderer + GPU process)', 'reported'];

const figure = (f, value, ok) => console.log(`${f[0]}\t${value}\t${f[1]}\t${ok ? 'ok' : 'MISS'}`);

// The browser's descendants by command line, with their peak resident size.
function processPeaks(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch { /* gone */ }
  }
  const found = [];
  const walk = (pid) => {
    for (const c of children.get(pid) || []) {
      try {
        const cmd = fs.readFileSync(`/proc/${c}/cmdline`, 'utf8');
        const hwm = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${c}/status`, 'utf8'));
        const type = /--type=([a-z-]+)/.exec(cmd);
        found.push({ pid: c, type: type ? type[1] : 'browser', kb: hwm ? Number(hwm[1]) : 0 });
      } catch { /* gone */ }
      walk(c);
    }
  };
  walk(rootPid);
  return found;
}

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--mute-audio', ...(process.env.SKYFOLD_BROWSER_ARGS || '').split(' ').filter((a) => a)];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const phone = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const firstFrame = (page) =>
  page.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0, null,
                       { timeout: 60000 }).then(() => page.evaluate(() => Module.skyfold.firstFrameMs));

let status = 0;
const browser = await chromium.launch({ executablePath, args, headless: true });
try {
  // Cold loads: a new context each (empty cache, no storage).
  const starts = [];
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(url);
    starts.push(await firstFrame(page));
    await context.close();
  }
  starts.sort((a, b) => a - b);
  const median = starts[Math.floor(starts.length / 2)];
  console.error(`measure: first frames ${starts.map((s) => s.toFixed(0)).join(', ')} ms`);
  figure(START, `${median.toFixed(0)} ms`, median < 400);

  // Play, as a phone would. The autopilot flies a run first, untimed; it is
  // kept in the page's storage as the best run, and the reloaded page plays
  // it back: the counted frames are the game's alone, without the pilot's
  // planning (millions of instructions a frame) in them.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url + (url.includes('?') ? '&' : '?') + (process.env.SKYFOLD_PAGE_QUERY || ''));
  await firstFrame(page);
  const command = (line) => page.evaluate((l) => Module.skyfold.command(l), line);
  await command('autopilot on');
  await page.waitForTimeout(1000);
  const r = await page.evaluate(() => Module.skyfold.rect('PlayButton'));
  if (!r) throw new Error('no PlayButton on the page');
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await page.waitForTimeout((seconds + 10) * 1000);
  const synced = await page.evaluate(() => skyfoldSync.finished);
  const saved = await command('replay save flight.replay');
  if (saved.error) throw new Error(`replay save: ${saved.error}`);
  // `replay save` never writes the game's own best-run file: the flight is put
  // in its place, where the reloaded page reads the best run back.
  await page.evaluate(() => {
    FS.rename(`${SKYFOLD_DATA}/flight.replay`, `${SKYFOLD_DATA}/best-run.replay`);
    skyfoldSyncNow();
  });
  await page.waitForFunction((before) => skyfoldSync.finished > before && !skyfoldSync.inFlight &&
                             !skyfoldSync.requested, synced, { timeout: 30000 });
  await page.reload();
  await firstFrame(page);
  const watch = await command('replay watch');
  if (watch.error) throw new Error(`replay watch: ${watch.error}`);
  // Time for the scale to settle on this device, then count.
  await page.waitForTimeout(6000);
  const f0 = await page.evaluate(() => [Module.skyfold.frames(), performance.now()]);
  await page.waitForTimeout(seconds * 1000);
  const f1 = await page.evaluate(() => [Module.skyfold.frames(), performance.now()]);
  const fps = (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000);
  const stats = (await command('stats')).out[0].stats;
  const replay = (await command('replay status')).out[0].replay;
  if (!replay.playing) throw new Error(`the page was not playing the run back at the end (${JSON.stringify(replay)})`);
  const graphics = await page.evaluate(() => Module.skyfold.graphics());
  const chose = lines.filter((l) => l.includes('render: scale'));
  console.error(`measure: ${chose.join(' | ')}; stats ${JSON.stringify(stats)}; graphics ${JSON.stringify(graphics)}`);
  figure(FPS, `${fps.toFixed(1)} fps`, fps >= 30);

  // Chromium is this script's child: its processes are our descendants.
  const peaks = fs.existsSync('/proc/self/status') ? processPeaks(process.pid) : [];
  const page_ = peaks.filter((p) => p.type === 'renderer' || p.type === 'gpu-process');
  if (page_.length) {
    // The busiest renderer is the page's (others are spare or extensions).
    const renderer = Math.max(0, ...page_.filter((p) => p.type === 'renderer').map((p) => p.kb));
    const gpu = Math.max(0, ...page_.filter((p) => p.type === 'gpu-process').map((p) => p.kb));
    figure(MEM, `${((renderer + gpu) / 1024).toFixed(0)} MB (renderer ${(renderer / 1024).toFixed(0)}, GPU ${(gpu / 1024).toFixed(0)})`, true);
  } else {
    figure(MEM, 'not measured (no /proc view of the browser\'s processes)', false);
  }
  await context.close();
} catch (e) {
  console.error(`measure: ${e.message}`);
  status = 1;
} finally {
  await browser.close();
}
process.exit(status);
