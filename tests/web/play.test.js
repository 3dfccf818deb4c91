// The browser build played in Debian's chromium, headless: the title, the home field, a slime
// placed by taps, a battle won with Auto, progress kept over a reload, and an exported save that
// the desktop program reads. Run by scripts/test web.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { game, open, started, pointOf, placed, until, tap, placeSlime, picture, figures } = require('./page');

const readStats = (page) => page.evaluate(() => { try { return JSON.parse(FS.readFile('/save/stats.json', { encoding: 'utf8' })); } catch { return {}; } });

test('the game in a browser', { timeout: 150000 }, async (t) => {
  const { page, url, profile, errors, close } = await open();
  try {
    await t.test('the title is drawn', async () => {
      const opened = Date.now();
      await page.goto(url);
      await started(page);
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

    await t.test('a tap opens the home field, and a slime is placed by taps', async () => {
      await placeSlime(page);
      assert.ok(await placed(page) >= 1, 'a slime stands on the castle');
    });

    await t.test('a battle with Auto is won', async () => {
      await tap(page, 'ButtonBattle');
      await tap(page, 'ButtonAuto');
      const before = await page.evaluate(() => Module.frameTimes.length);
      await page.waitForTimeout(8000);
      await picture(page, 'battle');
      await until(page, 'the victory', () => pointOf(page, 'BannerVictory'), 60);
      const frames = await page.evaluate((b) => Module.frameTimes.slice(b), before);
      t.diagnostic(`battle: ${frames.length} frames; ms between frames ${figures(frames.map((f) => f[0]))}; ` +
                   `ms spent in a frame ${figures(frames.map((f) => f[1]))}`);
      await page.waitForTimeout(1500);
      await picture(page, 'won');
      await until(page, 'the victory counted', async () => (await readStats(page)).victories >= 1, 10);
    });

    await t.test('a reload keeps the progress', async () => {
      await page.waitForTimeout(2500);  // the save after the battle reaches storage
      await page.reload();
      await started(page);
      assert.ok((await readStats(page)).victories >= 1, 'the victory is still counted');
      await tap(page, 'TapToStart');
      await until(page, 'the home field', () => pointOf(page, 'SlimeParent'), 20);
      await page.waitForTimeout(1500);
      assert.ok(await placed(page) >= 1, 'the slime still stands on the castle');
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
    await close();
  }
});
