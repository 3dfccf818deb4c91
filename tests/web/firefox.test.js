// The browser build played in Debian's firefox-esr, headless, driven over WebDriver BiDi by
// puppeteer-core: the title drawn, the home field, a slime placed by clicks, a battle won with
// Auto, and the progress kept over a reload. The browser asks for Japanese, so the game plays in
// its catalogue and fallback font. Run by scripts/test web beside the chromium test.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.GG_WEB_DIR || path.join(root, 'build/web');
const shots = process.env.GG_WEB_SHOTS || '';  // a folder for the pictures of each step, if given

function findFirefox() {
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['firefox-esr', 'firefox']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  throw new Error('no firefox on PATH (scripts/setup web installs firefox-esr)');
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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

async function until(what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(100);
  }
}

async function click(page, name, seconds = 10) {
  const p = await until(`${name} reachable`, async () => { const q = await pointOf(page, name); return q && q.reach ? q : null; }, seconds);
  await page.mouse.click(p.x, p.y);
  await sleep(400);
}

const started = (page) => page.waitForFunction(() => window.Module && Module.frameTimes && Module.frameTimes.length > 0, { timeout: 30000 });
const placed = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('gg_web_probe', 'string', ['string'], ['?placed']))).count;
const readStats = (page) => page.evaluate(() => { try { return JSON.parse(FS.readFile('/save/stats.json', { encoding: 'utf8' })); } catch { return {}; } });

async function picture(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}

test('the game in firefox', { timeout: 150000 }, async (t) => {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gg-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: findFirefox(), headless: true, userDataDir: profile,
    defaultViewport: { width: 1280, height: 720 },
    // Nothing but the page on the loopback: every other address goes to a proxy that is not there.
    extraPrefsFirefox: {
      'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 9,
      'network.proxy.share_proxy_settings': true, 'network.proxy.allow_hijacking_localhost': false,
      'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
      'network.dns.disablePrefetch': true, 'network.prefetch-next': false,
      'intl.accept_languages': 'ja',
    },
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(e.message));

    await t.test('the title is drawn', async () => {
      const opened = Date.now();
      await page.goto(url);
      await started(page);
      t.diagnostic(`firefox: first frame ${Date.now() - opened} ms after the page was opened`);
      await sleep(500);
      assert.ok(await pointOf(page, 'TapToStart'), 'the title scene is shown');
      await picture(page, 'title');
    });

    await t.test('a click opens the home field', async () => {
      await click(page, 'TapToStart');
      await until('the home field', () => pointOf(page, 'SlimeParent'), 20);
      await sleep(2500);
      await picture(page, 'home');
    });

    await t.test('a slime is placed by clicks', async () => {
      await click(page, 'SlimeParent/#0');
      await click(page, 'ButtonSlimePlace');
      await click(page, 'SlimeCascleUI/Place0');
      await click(page, 'ButtonCancel');
      await sleep(1000);
      assert.ok(await placed(page) >= 1, 'a slime stands on the castle');
    });

    await t.test('a battle with Auto is won', async () => {
      await click(page, 'ButtonBattle');
      await click(page, 'ButtonAuto');
      const before = await page.evaluate(() => Module.frameTimes.length);
      await sleep(8000);
      await picture(page, 'battle');
      await until('the victory', () => pointOf(page, 'BannerVictory'), 60);
      const frames = await page.evaluate((b) => Module.frameTimes.slice(b), before);
      const between = frames.map((f) => f[0]).sort((a, b) => a - b), spent = frames.map((f) => f[1]).sort((a, b) => a - b);
      const q = (a, p) => a[Math.min(a.length - 1, Math.floor(a.length * p))].toFixed(1);
      t.diagnostic(`firefox battle: ${frames.length} frames; ms between frames median ${q(between, 0.5)}, 95th ${q(between, 0.95)}; ` +
                   `ms spent in a frame median ${q(spent, 0.5)}, 95th ${q(spent, 0.95)}, max ${q(spent, 1)}`);
      await sleep(1500);
      await picture(page, 'won');
      await until('the victory counted', async () => (await readStats(page)).victories >= 1, 10);
    });

    await t.test('a reload keeps the progress', async () => {
      await sleep(2500);  // the save after the battle reaches storage
      await page.reload();
      await started(page);
      assert.ok((await readStats(page)).victories >= 1, 'the victory is still counted');
    });
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
