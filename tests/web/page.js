// What the browser tests share: the static server for build/web, Debian's chromium launched
// headless on a profile of its own, and the page's probe of where the game shows an object.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.GG_WEB_DIR || path.join(root, 'build/web');
const game = process.env.GG_GAME || path.join(root, 'build/release/goo-garrison');
const shots = process.env.GG_WEB_SHOTS || '';  // a folder for the pictures of each step, if given

// The system's browser of one of these names: the tests never download one.
function findBrowser(names) {
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of names) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  throw new Error(`no ${names[0]} on PATH (scripts/setup web installs it)`);
}

// build/web as any static server would serve it, on a port of the loopback.
function serve(dir = site) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(rel));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The page served and a browser on a fresh profile; close() ends both and removes the profile.
async function open({ viewport = { width: 1280, height: 720 }, locale = undefined } = {}) {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gg-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findBrowser(['chromium', 'chromium-browser']), headless: true, acceptDownloads: true, hasTouch: true, viewport, locale,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const close = async () => {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, url, profile, errors, close };
}

// Until the game has drawn its first frame.
const started = (page) => page.waitForFunction(() => window.Module && Module.frameTimes && Module.frameTimes.length > 0, null, { timeout: 20000 });

// Where the game shows an object, in page pixels; null while it is not there.
async function pointOf(page, name) {
  return page.evaluate((n) => {
    const p = JSON.parse(Module.ccall('gg_web_probe', 'string', ['string'], [n]));
    if (!p.found) return null;
    const r = Module.canvas.getBoundingClientRect();
    const sx = r.width / Module.canvas.width, sy = r.height / Module.canvas.height;
    return { x: r.left + (p.box[0] + p.x * p.box[2] / 1280) * sx, y: r.top + (p.box[1] + p.y * p.box[3] / 720) * sy, reach: p.reach };
  }, name);
}

const placed = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('gg_web_probe', 'string', ['string'], ['?placed']))).count;

// A plain timer rather than the page's: until and tap serve the firefox test's driver too.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(page, what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

// Taps an object once a tap would reach it, by touch or by mouse.
async function tap(page, name, how = 'mouse', seconds = 10) {
  const p = await until(page, `${name} reachable`, async () => { const q = await pointOf(page, name); return q && q.reach ? q : null; }, seconds);
  if (how === 'touch') await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
  await sleep(400);
}

// From the title to the home field, and a slime placed on the castle by taps.
async function placeSlime(page) {
  await tap(page, 'TapToStart');
  await until(page, 'the home field', () => pointOf(page, 'SlimeParent'), 20);
  await page.waitForTimeout(2500);
  await picture(page, 'home');
  await tap(page, 'SlimeParent/#0', 'touch');
  await tap(page, 'ButtonSlimePlace', 'touch');
  await tap(page, 'SlimeCascleUI/Place0', 'touch');
  await tap(page, 'ButtonCancel', 'touch');
  await page.waitForTimeout(1000);
}

async function picture(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}

// Median, 99th percentile and worst of a list of milliseconds, as text.
function figures(ms) {
  const a = [...ms].sort((x, y) => x - y);
  const q = (p) => a[Math.min(a.length - 1, Math.floor(a.length * p))].toFixed(1);
  return `median ${q(0.5)}, 95th ${q(0.95)}, 99th ${q(0.99)}, worst ${q(1)}`;
}

module.exports = { root, site, game, shots, findBrowser, serve, open, started, pointOf, placed, sleep, until, tap, placeSlime, picture, figures };
