// A Moirette-LT wizard in a real browser: a docomo address-book entry with a Japanese name, into
// the main dialog, placed; the downloaded PNG reads back with zxing-cpp as the composed record.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser(['--page', '100x100'], { locale: 'ja-JP' });

const kEntry = {
  WIZ_DOCOMO_ADDR_NAME1: '山田',
  WIZ_DOCOMO_ADDR_NAME2: '太郎',
  WIZ_DOCOMO_ADDR_KANA: 'ヤマダタロウ',
  WIZ_DOCOMO_ADDR_TEL1: '03-1234-5678',
  WIZ_DOCOMO_ADDR_MAIL1: 'taro@example.jp',
};

test('docomo address book: wizard, main dialog, placement, read back', async () => {
  const page = await h.openPage(session, {
    actions: [['Moirette-LT', 'docomo-address']],
    dialogs: [['Moirette-LT', 252, Object.keys(kEntry)], ['Moirette-LT', 250, ['barcode_text', 'preview']]],
    ready: (s) => Array.isArray(s.menu) && s.locale === 'ja',
  });
  const wizard = await h.openAction(page, 'Moirette-LT', 'docomo-address', 252);
  assert.equal(wizard.dialog.locale, 'ja');
  for (const [name, value] of Object.entries(kEntry)) await h.typeInto(page, name, value);
  await h.screenshot(page, 'dialog-moirette-docomo-address');
  await h.pressOK(page);

  // The wizard leads into the main dialog with the composed record as its data.
  await h.waitForState(page, (s) => !!s.dialog && s.dialog.number === 250);
  const data = await h.waitForWidget(page, 'barcode_text', (w) => w.value.length > 0);
  for (const part of ['MECARD:', 'N:山田,太郎', 'TEL:03-1234-5678', 'EMAIL:taro@example.jp'])
    assert.ok(data.value.includes(part), `${part} in ${data.value}`);
  await h.panelLoaded(page, 'preview');
  await h.screenshot(page, 'dialog-moirette-main-mecard');
  await h.pressOK(page);
  await h.waitForState(page, (s) => !s.dialog && !s.busy && s.document.can_undo);
  await page.waitForFunction(() => document.getElementById('document').complete);
  await h.screenshot(page, 'document-moirette-mecard');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  const file = path.join(h.artifacts, 'document-mecard.png');
  await download.saveAs(file);
  const read = h.readSymbols(file).filter((r) => r.format === 'QRCode');
  assert.equal(read.length, 1, JSON.stringify(read));
  // The data box shows stored line breaks as real ones; the symbol holds the record itself.
  assert.equal(read[0].text, data.value);
  await page.close();
});
