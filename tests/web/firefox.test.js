// The browser build played in Debian's firefox-esr, headless, driven over WebDriver BiDi by
// puppeteer-core: the title drawn, the home field, a slime placed by clicks, a battle won with
// Auto, and the progress kept over a reload. The browser asks for Japanese, so the game plays in
// its catalogue and fallback font. Run by scripts/test web beside the chromium tests.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { shots, findBrowser, serve, pointOf, placed, sleep, until, tap, picture, figures } = require('./page');

const started = (page) => page.waitForFunction(() => window.Module && Module.frameTimes && Module.frameTimes.length > 0, { timeout: 30000 });
const readStats = (page) => page.evaluate(() => { try { return JSON.parse(FS.readFile('/save/stats.json', { encoding: 'utf8' })); } catch { return {}; } });

test('the game in firefox', { timeout: 150000 }, async (t) => {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gg-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: findBrowser(['firefox-esr', 'firefox']), headless: true, userDataDir: profile,
    defaultViewport: { width: 1280, height: 720 },
    extraPrefsFirefox: {
      // Nothing but the page on the loopback: every other address goes to a proxy that is not there.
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
      await page.waitForFunction(() => document.documentElement.lang === 'ja', { timeout: 5000 });
      assert.strictEqual(await page.$eval('#export', (b) => b.textContent), 'セーブを書き出す', "the page's own controls follow the game's language");
      await picture(page, 'firefox-title');
    });

    await t.test('a click opens the home field', async () => {
      await tap(page, 'TapToStart');
      await until(page, 'the home field', () => pointOf(page, 'SlimeParent'), 20);
      await sleep(2500);
      await picture(page, 'firefox-home');
    });

    await t.test('a slime is placed by clicks', async () => {
      for (const name of ['SlimeParent/#0', 'ButtonSlimePlace', 'SlimeCascleUI/Place0', 'ButtonCancel']) await tap(page, name);
      await sleep(1000);
      assert.ok(await placed(page) >= 1, 'a slime stands on the castle');
    });

    await t.test('a battle with Auto is won', async () => {
      await tap(page, 'ButtonBattle');
      await tap(page, 'ButtonAuto');
      const before = await page.evaluate(() => Module.frameTimes.length);
      await sleep(8000);
      await picture(page, 'firefox-battle');
      await until(page, 'the victory', () => pointOf(page, 'BannerVictory'), 60);
      const frames = await page.evaluate((b) => Module.frameTimes.slice(b), before);
      t.diagnostic(`firefox battle: ${frames.length} frames; ms between frames ${figures(frames.map((f) => f[0]))}; ` +
                   `ms spent in a frame ${figures(frames.map((f) => f[1]))}`);
      await sleep(1500);
      await picture(page, 'firefox-won');
      await until(page, 'the victory counted', async () => (await readStats(page)).victories >= 1, 10);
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
