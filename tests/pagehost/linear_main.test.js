// Quillmark's main dialog in a real browser: a JAN-13 data text typed key by key changes the
// preview and the size label, switching the symbology shows the other type's values and back,
// OK places the symbol (read back from the downloaded PNG), undo and redo take it away and back.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const fs = require('node:fs');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser(['--page', '120x90'], { locale: 'en-US' });

async function downloadPng(page, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  const file = path.join(h.artifacts, name);
  await download.saveAs(file);
  return file;
}

test('JAN-13 typed into the main dialog, placed, undone and redone', async () => {
  const page = await h.openPage(session, {
    dialogs: [['Quillmark', 250, ['barcode_type', 'barcode_text', 'preview', 'size_label']]],
  });
  await h.openAction(page, 'Quillmark', 'main', 250);
  await h.choose(page, 'barcode_type', 0);
  const labelBefore = (await h.widget(page, 'size_label')).value;
  const drawnBefore = (await h.widget(page, 'preview')).invalidations;
  await h.typeInto(page, 'barcode_text', '490123456789');
  const label = await h.waitForWidget(page, 'size_label', new Function('w', `return w.value !== ${JSON.stringify(labelBefore)};`));
  assert.match(label.value, /^[\d.]+×[\d.]+mm$/);
  assert.equal(await page.locator('#w-size_label').textContent(), label.value);
  const preview = await h.widget(page, 'preview');
  assert.ok(preview.invalidations > drawnBefore, 'the preview was drawn again');
  await h.panelLoaded(page, 'preview');
  await h.screenshot(page, 'dialog-quillmark-main-jan13');

  // A second tab joins the same dialog and sees the typed text.
  const second = await session.browser.context.newPage();
  await second.goto(session.server.url);
  await h.waitForState(second, (s) => !!s.dialog && s.dialog.number === 250);
  assert.equal(await second.locator('#w-barcode_text').inputValue(), '490123456789');
  await second.close();

  // Another symbology shows its own block's values; coming back shows the JAN-13 text again.
  await h.choose(page, 'barcode_type', 3);
  const upc = await h.widget(page, 'barcode_text');
  assert.notEqual(upc.value, '490123456789');
  assert.equal(await page.locator('#w-barcode_text').inputValue(), upc.value);
  await h.screenshot(page, 'dialog-quillmark-main-upca');
  await h.choose(page, 'barcode_type', 0);
  assert.equal((await h.widget(page, 'barcode_text')).value, '490123456789');
  assert.equal((await h.widget(page, 'size_label')).value, label.value);

  const stepsBefore = (await page.evaluate(() => window.pagehost.page.state.document)).undo_steps;
  await h.pressOK(page);
  const placed = await h.waitForState(page, new Function('s', `return !s.dialog && !s.busy && s.document.undo_steps === ${stepsBefore + 1};`));
  assert.ok(placed.document.page_items > 0);
  await page.waitForFunction(() => document.getElementById('document').complete);
  await h.screenshot(page, 'document-quillmark-jan13');
  const read = h.readSymbols(await downloadPng(page, 'document-jan13.png'));
  assert.deepEqual(read.map((r) => [r.format, r.text]), [['EAN-13', '4901234567894']]);

  await page.click('#undo');
  const undone = await h.waitForState(page, (s) => s.document.can_redo);
  assert.equal(undone.document.page_items, 0);
  assert.deepEqual(h.readSymbols(await downloadPng(page, 'document-jan13-undone.png')), []);
  await page.click('#redo');
  const redone = await h.waitForState(page, (s) => !s.document.can_redo);
  assert.equal(redone.document.page_items, placed.document.page_items);
  assert.equal(h.readSymbols(await downloadPng(page, 'document-jan13-redone.png'))[0].text, '4901234567894');
  await page.close();
});
