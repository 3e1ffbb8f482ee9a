// A document of several pages in a real browser: "page N of M" with the buttons that turn the
// pages, downloads of every page named after the action that made the document, and a page too
// large for one SVG drawn as the host's raster tiles.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const small = h.serverAndBrowser(['--page', '100x60'], { locale: 'en-US' });
const large = h.serverAndBrowser(['--page', '1000x1000'], { locale: 'en-US' });

const kSerialDialogs = [['Quillmark', 251, ['WIZ_QMK_START', 'WIZ_QMK_COUNT']], ['Quillmark', 250, ['barcode_text']]];

async function placeBatch(page, count) {
  await h.openAction(page, 'Quillmark', 'serial', 251);
  await h.typeInto(page, 'WIZ_QMK_START', '490123400001');
  await h.typeInto(page, 'WIZ_QMK_COUNT', String(count));
  await h.pressOK(page);
  await h.waitForState(page, (s) => !!s.dialog && s.dialog.number === 250);
  await h.pressOK(page);
  return h.waitForState(page, (s) => !s.dialog && !s.busy && !!s.document && s.document.page_items > 0, 60000);
}

async function download(page, id, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(id)]);
  const saved = path.join(h.artifacts, name || file.suggestedFilename());
  await file.saveAs(saved);
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(saved) };
}

test('a batch on three pages: page N of M, turning the pages, downloads of every page', async () => {
  const page = await h.openPage(small, { dialogs: kSerialDialogs });
  // 37.3 x 31.2 mm boxes: two to a row and one row to a 60 mm page, so five symbols take three pages.
  const placed = await placeBatch(page, 5);
  assert.equal(placed.document.page_count, 3);
  assert.equal(await page.locator('#page-number').textContent(), 'page 1 of 3');
  assert.equal(await page.locator('#page-previous').isDisabled(), true);
  await page.click('#page-next');
  await h.waitForState(page, (s) => s.document.page === 1);
  assert.equal(await page.locator('#page-number').textContent(), 'page 2 of 3');
  await page.click('#page-next');
  await h.waitForState(page, (s) => s.document.page === 2);
  assert.equal(await page.locator('#page-next').isDisabled(), true);
  await page.waitForFunction(() => document.getElementById('document').complete);
  await h.screenshot(page, 'document-page-3-of-3');

  const pdf = await download(page, '#download-pdf');
  assert.equal(pdf.name, 'Quillmark-serial.pdf');
  assert.match(pdf.bytes.toString('latin1'), /\/Type \/Pages \/Kids \[[^\]]*\] \/Count 3/);
  const svg = await download(page, '#download-svg');
  assert.equal(svg.name, 'Quillmark-serial-svg.zip');
  const listing = svg.bytes.toString('latin1');
  assert.equal(listing.slice(0, 2), 'PK');
  for (const entry of ['Quillmark-serial.svg', 'Quillmark-serial-2.svg', 'Quillmark-serial-3.svg'])
    assert.ok(listing.includes(entry), entry);
  await page.selectOption('#png-dpi', '300');
  assert.match(await page.locator('#download-png').getAttribute('href'), /format=png&dpi=300$/);
  const png = await download(page, '#download-png', 'Quillmark-serial-png-300.zip');
  assert.equal(png.name, 'Quillmark-serial-png.zip');
  await page.close();
});

test('a page that would be a large SVG is drawn as tiles at the zoom', async () => {
  const page = await h.openPage(large, { dialogs: kSerialDialogs });
  // 600 JAN-13 on a 1 m page: tens of thousands of items on its first page.
  const placed = await placeBatch(page, 600);
  assert.equal(placed.document.page, 0);
  assert.equal(placed.document.tiled, true);
  assert.equal(await page.locator('#document').isVisible(), false);
  const tiles = page.locator('#tiles img.tile');
  assert.ok((await tiles.count()) >= 1);
  await page.waitForFunction(() => [...document.querySelectorAll('#tiles img.tile')].every((t) => t.complete && t.naturalWidth > 0));
  const first = await page.evaluate(() => {
    const t = document.querySelector('#tiles img.tile');
    return { src: t.getAttribute('src'), width: t.naturalWidth };
  });
  assert.match(first.src, /^\/api\/tile\.png\?page=1&ppp=/);
  assert.ok(first.width > 0 && first.width <= placed.document.tile_pixels);
  await h.screenshot(page, 'document-large-page-tiles');
  // Zooming in asks for the tiles at the new zoom.
  await page.click('#zoom-in');
  await page.waitForFunction((before) => document.querySelector('#tiles img.tile').getAttribute('src') !== before,
                             first.src);
  await page.close();
});
