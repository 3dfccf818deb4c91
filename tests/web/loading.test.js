// The page's loading line and its strip of buttons, shown before the game runs, in the player's
// language: the browser's on a first visit, the one chosen in the game's settings on the next.
// Run by scripts/test web.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { open, started, tap, until, picture } = require('./page');

// The strip's words in the game's own catalogue of `code`, as the running game shows them.
function catalogue(code) {
  const words = JSON.parse(fs.readFileSync(path.join(__dirname, '../../assets/lang', `${code}.json`), 'utf8'));
  const tr = (english) => words[english];
  return { replay: tr('Export replay'), replayTip: tr("This session's input, to play it again on the desktop"),
           export: tr('Export save'), import: tr('Import save') };
}
const languages = ['de', 'en', 'es', 'fr', 'ja'];  // sorted, as the table's keys are compared

function stripWords() {
  const text = (id) => document.getElementById(id).textContent;
  return { replay: text('replay'), replayTip: document.getElementById('replay').title, export: text('export'), import: text('import-text') };
}

// Opens the page with the game's script held back, so that the loading line stays to be read.
async function loadingLine(page, url) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/goo-garrison.js', async (route) => { await held; await route.continue(); });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const line = await page.evaluate(() => ({ text: document.getElementById('status').textContent, lang: document.documentElement.lang }));
  const strip = await page.evaluate(stripWords);
  await picture(page, `loading-${line.lang}`);
  release();
  await page.unroute('**/goo-garrison.js');
  assert.deepStrictEqual(strip, catalogue(line.lang), `the strip's buttons before the game runs, in ${line.lang}`);
  return line;
}

test('the loading line is in the player\'s language', { timeout: 120000 }, async (t) => {
  const { page, url, errors, close } = await open({ locale: 'fr-FR' });
  try {
    await t.test('a first visit: the browser\'s language', async () => {
      assert.deepStrictEqual(await loadingLine(page, url), { text: 'Chargement…', lang: 'fr' });
    });

    await t.test('the page\'s own words are the catalogues\' in every language', async () => {
      const table = await page.evaluate(() => pageWords);
      assert.deepStrictEqual(Object.keys(table).sort(), languages);
      for (const code of languages) {
        const { loading, ...strip } = table[code];
        assert.deepStrictEqual(strip, catalogue(code), code);
        assert.ok(loading, code);
      }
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
      const ja = JSON.stringify(catalogue('ja'));
      await until(page, 'the running game keeps the strip in Japanese', async () => JSON.stringify(await page.evaluate(stripWords)) === ja, 5);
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
