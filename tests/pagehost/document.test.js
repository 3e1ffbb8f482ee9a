// The document half of the page in a real browser: the page drawn by the host, zoom, downloads,
// the language switch, and a second tab that joins the same session.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { artifacts, openPage, serverAndBrowser, screenshot, waitForState } = require('./harness');

const session = serverAndBrowser(['--page', '100x80'], { locale: 'ja-JP' });

test('the page shows the document as the host drew it, zooms and downloads', async () => {
  const page = await openPage(session, { ready: (s) => s.document && s.document.revision >= 1 });
  await page.waitForFunction(() => document.getElementById('document').naturalWidth > 0);
  // 100 mm page: 283.46 pt wide.
  const state = await page.evaluate(() => window.pagehost.page.state);
  assert.ok(Math.abs(state.document.width - 283.46) < 0.01);
  assert.equal(await page.locator('#undo').isDisabled(), true);

  await page.click('#zoom-fit');
  await page.click('#zoom-out');
  const width = async () => (await page.locator('#document').boundingBox()).width;
  const before = await width();
  await page.click('#zoom-in');
  await page.click('#zoom-in');
  assert.ok(Math.abs((await width()) / before - 1.5625) < 0.02, 'two zoom steps of 125 %');

  for (const format of ['pdf', 'svg', 'eps', 'png']) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-' + format)]);
    assert.equal(download.suggestedFilename(), 'document.' + format);
    const file = path.join(artifacts, 'document-empty.' + format);
    await download.saveAs(file);
    assert.ok(fs.statSync(file).size > 100, format);
  }
  await screenshot(page, 'document-empty');
  await page.close();
});

test('the browser language picks the page language; the switch changes every tab', async () => {
  const first = await session.browser.context.newPage();
  await first.goto(session.server.url);
  await waitForState(first, (s) => s.locale_chosen);
  assert.equal(await first.locator('#undo').textContent(), '取り消し');
  const second = await session.browser.context.newPage();
  await second.goto(session.server.url);
  await waitForState(second, (s) => s.locale === 'ja');
  await second.selectOption('#language', 'en');
  // Each tab applies the publication on its own (the second from its answer or its long poll):
  // wait for both before reading their texts.
  await waitForState(first, (s) => s.locale === 'en');
  await waitForState(second, (s) => s.locale === 'en');
  assert.equal(await first.locator('#undo').textContent(), 'Undo');
  assert.equal(await second.locator('#undo').textContent(), 'Undo');
  await first.close();
  await second.close();
});
