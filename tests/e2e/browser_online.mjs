// The browser build against the real score server, both on loopback: the
// page (one origin) points its client at the server (another origin), reads
// the all-time board through fetch and CORS, shows it on the leaderboard's
// "Everyone" tab, and sends a run of its own, which the server flies again
// and ranks. Nothing may reach the console as an error on the way.
//
//   node browser_online.mjs PAGE_URL SERVER_URL SHOTS_DIR
//
// Exits non-zero with a "FAIL:" line on the first failure.

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [pageUrl, serverUrl, shotsDir] = process.argv.slice(2);
if (!pageUrl || !serverUrl || !shotsDir) {
  console.error('usage: node browser_online.mjs PAGE_URL SERVER_URL SHOTS_DIR');
  process.exit(2);
}
function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}
function check(ok, message) {
  if (!ok) fail(message);
  console.log(`ok: ${message}`);
}

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath, args, headless: true });
const problems = [];
try {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 1,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.Module && Module.skyfold && Module.skyfold.firstFrameMs > 0,
                             null, { timeout: 60000 });
  const command = async (line) => {
    const r = await page.evaluate((l) => Module.skyfold.command(l), line);
    if (r.error) fail(`${line}: ${r.error}`);
    return r.out.length ? r.out[0] : null;
  };
  const until = async (what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > end) fail(`${what}: not within ${seconds} s`);
      await page.waitForTimeout(100);
    }
  };

  await command(`online server ${serverUrl}`);
  await command('online name Browser');
  await command('online fetch alltime');
  const board = await until('the all-time board through fetch',
                            async () => {
                              const b = (await command('online board alltime')).board;
                              return b.state === 'ready' || b.state === 'offline' ? b : null;
                            }, 20);
  check(board.state === 'ready', `the board came across origins (${board.state})`);
  check(board.top.length >= 1 && board.top[0].name === 'Ada', `Ada leads it: ${JSON.stringify(board.top)}`);

  await command('tap LeaderboardButton');
  await until('the board open', async () => (await command('active LeaderboardTabs')).active.LeaderboardTabs, 10);
  await command('tap EveryoneButton');
  await until('the rows', async () => (await command('text LeaderboardDate0')).text.LeaderboardDate0 === 'Ada', 20);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(shotsDir, 'online-everyone.png') });
  check(!(await command('active NamePanel')).active.NamePanel, 'no name card: the name was given');
  await command('tap CloseButton');

  // A run of the browser's own: the autopilot flies until it has scored,
  // then the plane falls; its death hands the session to the server.
  await command('ads fill 0');
  await command('autopilot on');
  await command('tap PlayButton');
  await until('a score', async () => (await command('get GameManager.Score'))['GameManager.Score'] > 0, 90);
  await command('autopilot off');
  await until('the death', async () => (await command('get GameManager.Dead'))['GameManager.Dead'], 30);
  const sent = await until('the server\'s answer', async () => {
    const o = (await command('online')).online;
    return o.last !== '' && o.queued.length === 0 ? o : null;
  }, 30);
  check(sent.last.startsWith('accepted alltime '), `the server ranked the browser's run: ${sent.last}`);
  check(problems.length === 0, `no errors on the console${problems.length ? ': ' + problems.join(' | ') : ''}`);
} finally {
  await browser.close();
}
