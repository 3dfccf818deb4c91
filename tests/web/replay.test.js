// A session played in Debian's chromium, headless, and replayed by the desktop program: the
// replay the page exports ends headless with the save the page exports, byte for byte. Once for a
// new game (a slime placed by taps, a battle won with Auto), once for a session that starts from
// the kept save (whose replay comes with that save). The page is not 16:9, so the game is
// letterboxed and the page's pointer mapping is not the view's.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { game, open, started, pointOf, until, tap, placeSlime, picture } = require('./page');

// Both exports at once, between the same two frames: the replay's downloads and the save's.
async function exportBoth(page, dir) {
  const files = {};
  const taking = [];
  const take = (d) => taking.push(d.saveAs(path.join(dir, d.suggestedFilename())).then(() => { files[d.suggestedFilename()] = path.join(dir, d.suggestedFilename()); }));
  page.on('download', take);
  await page.evaluate(() => { document.getElementById('replay').click(); document.getElementById('export').click(); });
  await until(page, 'the downloads', async () => taking.length >= 2 && (await Promise.all(taking), true), 10);
  await page.waitForTimeout(500);
  await Promise.all(taking);
  page.off('download', take);
  return files;
}

// Replays headless on a fresh data folder holding the start save, if any; the save it ends with.
function replayHeadless(files, dir) {
  const data = path.join(dir, 'data'), config = path.join(dir, 'config'), cache = path.join(dir, 'cache');
  fs.mkdirSync(data, { recursive: true });
  if (files['goo-garrison-replay-start.dat']) fs.copyFileSync(files['goo-garrison-replay-start.dat'], path.join(data, 'save.dat'));
  const run = spawnSync(game, ['--headless', '--replay', files['goo-garrison-replay.jsonl'], '--data-dir', data, '--config-dir', config],
                        { encoding: 'utf8', timeout: 60000, env: { ...process.env, XDG_CACHE_HOME: cache } });
  assert.strictEqual(run.status, 0, `the replay failed: ${run.stderr}`);
  return path.join(data, 'save.dat');
}

function sameBytes(a, b, what) {
  const x = fs.readFileSync(a), y = fs.readFileSync(b);
  assert.ok(x.equals(y), `${what}: the replayed save (${x.length} bytes) differs from the page's (${y.length} bytes)`);
}

test('a browser session replays on the desktop', { timeout: 150000 }, async (t) => {
  const { page, url, errors, close } = await open({ viewport: { width: 1000, height: 760 } });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gg-web-replay-'));
  try {
    await t.test('a new game: a slime placed, a battle won', async () => {
      await page.goto(url);
      await started(page);
      await placeSlime(page);
      await tap(page, 'ButtonBattle');
      await tap(page, 'ButtonAuto');
      await until(page, 'the victory', () => pointOf(page, 'BannerVictory'), 60);
      await page.waitForTimeout(2000);
      await picture(page, 'replay-won');
      const out = path.join(dir, 'new');
      fs.mkdirSync(out);
      const files = await exportBoth(page, out);
      assert.ok(!files['goo-garrison-replay-start.dat'], 'a new game needs no start save');
      const record = fs.readFileSync(files['goo-garrison-replay.jsonl'], 'utf8');
      assert.match(record, /"event":"down"/);
      sameBytes(replayHeadless(files, out), files['save.dat'], 'the new game');
    });

    await t.test('a session from the kept save', async () => {
      await page.waitForTimeout(2500);  // the save reaches storage
      await page.reload();
      await started(page);
      await tap(page, 'TapToStart');
      await until(page, 'the home field', () => pointOf(page, 'SlimeParent'), 20);
      await page.waitForTimeout(3000);
      const out = path.join(dir, 'kept');
      fs.mkdirSync(out);
      const files = await exportBoth(page, out);
      assert.ok(files['goo-garrison-replay-start.dat'], 'the start save comes with the replay');
      sameBytes(replayHeadless(files, out), files['save.dat'], 'the session from the kept save');
    });
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
    if (!process.env.GG_WEB_KEEP) fs.rmSync(dir, { recursive: true, force: true });
  }
});
