// The page's loading line, shown until the game runs, in the player's language: the browser's on
// a first visit, the one chosen in the game's settings on the next. Run by scripts/test web.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { open, started, tap, until, picture } = require('./page');

// Opens the page with the game's script held back, so that the loading line stays to be read.
async function loadingLine(page, url) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/goo-garrison.js', async (route) => { await held; await route.continue(); });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const line = await page.evaluate(() => { const s = document.getElementById('status'); return { text: s.textContent, lang: s.lang }; });
  await picture(page, `loading-${line.lang}`);
  release();
  await page.unroute('**/goo-garrison.js');
  return line;
}

test('the loading line is in the player\'s language', { timeout: 120000 }, async (t) => {
  const { page, url, errors, close } = await open({ locale: 'fr-FR' });
  try {
    await t.test('a first visit: the browser\'s language', async () => {
      assert.deepStrictEqual(await loadingLine(page, url), { text: 'Chargement…', lang: 'fr' });
    });

    await t.test('the next visit: the language chosen in the settings', async () => {
      await started(page);
      await tap(page, 'TapToStart');
      await until(page, 'the home field', async () => {
        const p = await page.evaluate(() => JSON.parse(Module.ccall('gg_web_probe', 'string', ['string'], ['ButtonSettings'])));
        return p.found && p.reach;
      }, 20);
      await tap(page, 'ButtonSettings');
      // The languages in turn until Japanese, as a player taps through them.
      for (let i = 0; i < 5; ++i) {
        if (await page.evaluate(() => Module.ccall('gg_web_language', 'string', [], [])) === 'ja') break;
        await tap(page, 'SettingLanguage');
      }
      await until(page, 'the page keeps the language', () => page.evaluate(() => localStorage.getItem('gg-language') === 'ja'), 5);
      assert.deepStrictEqual(await loadingLine(page, url), { text: '読み込み中…', lang: 'ja' });
      await started(page);
    });

    await t.test('a language the game does not have: English', async () => {
      const other = await open({ locale: 'pt-BR' });
      try {
        assert.deepStrictEqual(await loadingLine(other.page, other.url), { text: 'Loading…', lang: 'en' });
        assert.deepStrictEqual(other.errors, []);
      } finally {
        await other.close();
      }
    });
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});
