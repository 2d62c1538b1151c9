// Cold starts of the browser build in headless Chromium: a new browser
// context for each load (empty cache, no storage, no service worker), timed
// from navigation to the first frame drawn (the page's own
// Module.skyfold.firstFrameMs, on the navigation's clock). Prints the times
// as one JSON line: {"starts": [ms, ...]}.
//
//   node web-start.mjs URL LOADS
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The browser test's node packages (tools/setup.sh installs them there).
const require = createRequire(path.join(here, '..', '..', 'tests', 'e2e', 'package.json'));
const { chromium } = require('playwright-core');

const [url, loadsText] = process.argv.slice(2);
const loads = Math.max(1, Number(loadsText || 5));
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath, args, headless: true });
const starts = [];
try {
  const phone = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0,
                               null, { timeout: 60000 });
    starts.push(await page.evaluate(() => Module.skyfold.firstFrameMs));
    await context.close();
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify({ starts }));
