// The page's resident memory over a long replayed session: a recorded session
// (FILE, flown in the headless game) is put in the page's storage as its best
// run, the reloaded page watches it (`replay watch`) in headless Chromium, and
// the resident size of the page's processes (renderer and GPU) is read from
// /proc once a minute. Prints one JSON line a sample, {"minute": M, "kb": K},
// then {"peak_kb": K, "replay": {...}} at the end; exits 1 when it broke.
//
//   node page-memory.mjs URL FILE MINUTES
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', '..', 'tests', 'e2e', 'package.json'));
const { chromium } = require('playwright-core');

const [url, file, minutesArg] = process.argv.slice(2);
const minutes = Math.max(2, Number(minutesArg || 30));

// The page's processes among our descendants: field (VmRSS, VmHWM) in kB,
// the busiest renderer plus the GPU process.
function pageKb(rootPid, field) {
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
  let renderer = 0, gpu = 0;
  const walk = (pid) => {
    for (const c of children.get(pid) || []) {
      try {
        const cmd = fs.readFileSync(`/proc/${c}/cmdline`, 'utf8');
        const m = new RegExp(`${field}:\\s+(\\d+) kB`).exec(fs.readFileSync(`/proc/${c}/status`, 'utf8'));
        const kb = m ? Number(m[1]) : 0;
        if (cmd.includes('--type=renderer')) renderer = Math.max(renderer, kb);
        if (cmd.includes('--type=gpu-process')) gpu = Math.max(gpu, kb);
      } catch { /* gone */ }
      walk(c);
    }
  };
  walk(rootPid);
  return renderer + gpu;
}

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const phone = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const firstFrame = (page) =>
  page.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0, null,
                       { timeout: 60000 });

let status = 0;
const browser = await chromium.launch({ executablePath, args, headless: true });
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  await firstFrame(page);
  const bytes = [...fs.readFileSync(file)];
  const synced = await page.evaluate(() => skyfoldSync.finished);
  await page.evaluate((b) => {
    FS.writeFile(`${SKYFOLD_DATA}/best-run.replay`, new Uint8Array(b));
    skyfoldSyncNow();
  }, bytes);
  await page.waitForFunction((before) => skyfoldSync.finished > before && !skyfoldSync.inFlight,
                             synced, { timeout: 30000 });
  await page.reload();
  await firstFrame(page);
  const command = (line) => page.evaluate((l) => Module.skyfold.command(l), line);
  const watch = await command('replay watch');
  if (watch.error) throw new Error(`replay watch: ${watch.error}`);
  for (let minute = 1; minute <= minutes; minute++) {
    await page.waitForTimeout(60000);
    console.log(JSON.stringify({ minute, kb: pageKb(process.pid, 'VmRSS') }));
  }
  const replay = (await command('replay status')).out[0].replay;
  console.log(JSON.stringify({ peak_kb: pageKb(process.pid, 'VmHWM'), replay }));
  await context.close();
} catch (e) {
  console.error(`measure: ${e.message}`);
  status = 1;
} finally {
  await browser.close();
}
process.exit(status);
