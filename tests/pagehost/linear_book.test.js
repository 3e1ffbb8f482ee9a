// Quillmark's book-code wizard in a real browser, into the main dialog, placed: both rows of the
// book code read back from the downloaded PNG.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser(['--page', '120x90'], { locale: 'ja-JP' });

const kBookWizard = 252;
const kFields = ['WIZ_JAN_ISBN_COUNTRY', 'WIZ_JAN_ISBN_CORP', 'WIZ_JAN_ISBN_TITLE_CD', 'WIZ_JAN_ISBN_PRICE'];

test('book wizard into the main dialog, placed and read back', async () => {
  const page = await h.openPage(session, {
    dialogs: [['Quillmark', kBookWizard, kFields], ['Quillmark', 250, ['barcode_type', 'barcode_text']]],
  });
  await h.openAction(page, 'Quillmark', 'book', kBookWizard);
  // ISBN 978-4-10-109205-8 at a base price of 500 yen.
  await h.choose(page, 'WIZ_JAN_ISBN_COUNTRY', 4);
  await h.typeInto(page, 'WIZ_JAN_ISBN_CORP', '10');
  await h.typeInto(page, 'WIZ_JAN_ISBN_TITLE_CD', '109205');
  await h.typeInto(page, 'WIZ_JAN_ISBN_PRICE', '500');
  await h.screenshot(page, 'dialog-quillmark-book-wizard');
  await h.pressOK(page);

  await h.waitForState(page, (s) => !!s.dialog && s.dialog.number === 250);
  const data = await h.widget(page, 'barcode_text');
  assert.ok(data.value.startsWith('978410109205'), data.value);
  await h.panelLoaded(page, 'preview');
  await h.screenshot(page, 'dialog-quillmark-main-book');
  await h.pressOK(page);
  await h.waitForState(page, (s) => !s.dialog && !s.busy && s.document.can_undo);

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  const file = path.join(h.artifacts, 'document-book.png');
  await download.saveAs(file);
  const texts = h.readSymbols(file).filter((r) => r.format === 'EAN-13').map((r) => r.text).sort();
  assert.equal(texts.length, 2, JSON.stringify(texts));
  assert.equal(texts[1], '9784101092058');
  assert.match(texts[0], /^192\d{4}00500\d$/);
  await page.close();
});
