// The browser build played in Debian's chromium, headless: the title, the home field, a slime
// placed by taps, a battle won with Auto, progress kept over a reload, and an exported save that
// the desktop program reads. Run by scripts/test web.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.GG_WEB_DIR || path.join(root, 'build/web');
const game = process.env.GG_GAME || path.join(root, 'build/release/goo-garrison');
const shots = process.env.GG_WEB_SHOTS || '';  // a folder for the pictures of each step, if given

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  throw new Error('no chromium on PATH (scripts/setup web installs it)');
}

// build/web as any static server would serve it, on a port of the loopback.
function serve(dir) {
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

async function until(page, what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}

// Taps an object once a tap would reach it, by touch or by mouse.
async function tap(page, name, how = 'mouse', seconds = 10) {
  const p = await until(page, `${name} reachable`, async () => { const q = await pointOf(page, name); return q && q.reach ? q : null; }, seconds);
  if (how === 'touch') await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
  await page.waitForTimeout(400);
}

async function picture(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}

const readStats = (page) => page.evaluate(() => { try { return JSON.parse(FS.readFile('/save/stats.json', { encoding: 'utf8' })); } catch { return {}; } });

test('the game in a browser', { timeout: 150000 }, async (t) => {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gg-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, acceptDownloads: true, hasTouch: true,
    viewport: { width: 1280, height: 720 },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const errors = [];
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));

    await t.test('the title is drawn', async () => {
      const opened = Date.now();
      await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.frameTimes && Module.frameTimes.length > 0, null, { timeout: 20000 });
      t.diagnostic(`first frame ${Date.now() - opened} ms after the page was opened`);
      await page.waitForTimeout(500);
      // Many colours on the canvas: a picture, not a cleared screen.
      const colours = await page.evaluate(() => {
        const c = document.createElement('canvas');
        c.width = 160; c.height = 90;
        const g = c.getContext('2d');
        g.drawImage(Module.canvas, 0, 0, 160, 90);
        const d = g.getImageData(0, 0, 160, 90).data, seen = new Set();
        for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
        return seen.size;
      });
      assert.ok(colours > 50, `the canvas shows ${colours} colours`);
      assert.ok(await pointOf(page, 'TapToStart'), 'the title scene is shown');
      await picture(page, 'title');
    });

    await t.test('a tap opens the home field', async () => {
      await tap(page, 'TapToStart');
      await until(page, 'the home field', () => pointOf(page, 'SlimeParent'), 20);
      await page.waitForTimeout(2500);
      await picture(page, 'home');
    });

    await t.test('a slime is placed by taps', async () => {
      await tap(page, 'SlimeParent/#0', 'touch');
      await tap(page, 'ButtonSlimePlace', 'touch');
      await tap(page, 'SlimeCascleUI/Place0', 'touch');
      await tap(page, 'ButtonCancel', 'touch');
      await page.waitForTimeout(1000);
      const placed = await page.evaluate(() => Module.ccall('gg_web_probe', 'string', ['string'], ['?placed']));
      assert.ok(JSON.parse(placed).count >= 1, 'a slime stands on the castle');
    });

    await t.test('a battle with Auto is won', async () => {
      await tap(page, 'ButtonBattle');
      await tap(page, 'ButtonAuto');
      const before = await page.evaluate(() => Module.frameTimes.length);
      await page.waitForTimeout(8000);
      await picture(page, 'battle');
      await until(page, 'the victory', () => pointOf(page, 'BannerVictory'), 60);
      const frames = await page.evaluate((b) => Module.frameTimes.slice(b), before);
      const between = frames.map((f) => f[0]).sort((a, b) => a - b), spent = frames.map((f) => f[1]).sort((a, b) => a - b);
      const q = (a, p) => a[Math.min(a.length - 1, Math.floor(a.length * p))].toFixed(1);
      t.diagnostic(`battle: ${frames.length} frames; ms between frames median ${q(between, 0.5)}, 95th ${q(between, 0.95)}, ` +
                   `99th ${q(between, 0.99)}; ms spent in a frame median ${q(spent, 0.5)}, 95th ${q(spent, 0.95)}, max ${q(spent, 1)}`);
      await page.waitForTimeout(1500);
      await picture(page, 'won');
      await until(page, 'the victory counted', async () => (await readStats(page)).victories >= 1, 10);
    });

    await t.test('a reload keeps the progress', async () => {
      await page.waitForTimeout(2500);  // the save after the battle reaches storage
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.frameTimes && Module.frameTimes.length > 0, null, { timeout: 20000 });
      assert.ok((await readStats(page)).victories >= 1, 'the victory is still counted');
      await tap(page, 'TapToStart');
      await until(page, 'the home field', () => pointOf(page, 'SlimeParent'), 20);
      await page.waitForTimeout(1500);
      const placed = await page.evaluate(() => Module.ccall('gg_web_probe', 'string', ['string'], ['?placed']));
      assert.ok(JSON.parse(placed).count >= 1, 'the slime still stands on the castle');
    });

    await t.test('an exported save reads on the desktop', async () => {
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
      const file = path.join(profile, 'exported.dat');
      await download.saveAs(file);
      const json = execFileSync(game, ['--dump-save', file], { encoding: 'utf8' });
      assert.match(json, /SlimePlaceIndex/);
    });
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
