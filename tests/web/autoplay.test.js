// The autoplayer in the browser build: "?autoplay=1" on the page's address plays a battle from
// a new game by itself and says on the console how it went, as --autoplay does on the desktop.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { open, started, until, picture } = require('./page');

test('the autoplayer plays in a browser', { timeout: 120000 }, async () => {
  const { page, url, errors, close } = await open();
  try {
    const lines = [];
    page.on('console', (m) => { if (m.text().startsWith('battle ')) lines.push(m.text()); });
    await page.goto(url + '?autoplay=1');
    await started(page);
    await until(page, 'the first battle played', () => lines.length > 0, 90);
    await picture(page, 'autoplayed');
    assert.match(lines[0], /^battle 1: stage 1 won/);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});
