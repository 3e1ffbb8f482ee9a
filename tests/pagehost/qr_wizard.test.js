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

test('docomo address book: the boxes count code page 932 bytes; a refused OK says which field', async () => {
  const page = await session.browser.context.newPage();
  await page.goto(session.server.url);
  await h.waitForState(page, (s) => Array.isArray(s.menu) && s.locale === 'ja');
  await h.openAction(page, 'Moirette-LT', 'docomo-address', 252);
  // 山田 takes four of the name field's 79 bytes.
  await h.typeInto(page, 'WIZ_DOCOMO_ADDR_NAME1', '山田');
  const left = page.locator('[data-widget="WIZ_DOCOMO_ADDR_NAME1"] .bytes-left');
  assert.equal(await left.textContent(), '残り 75 バイト');
  const published = await h.widget(page, 'WIZ_DOCOMO_ADDR_NAME1');
  assert.equal(published.text_left, 75);
  // A letter in a telephone number: OK is refused, the dialog stays open with the field named.
  await h.typeInto(page, 'WIZ_DOCOMO_ADDR_TEL1', '03-l234');
  await h.pressOK(page);
  const message = await h.waitForWidget(page, 'message', (w) => w.value.length > 0);
  assert.equal(message.value, '電話番号1：数字と + * # だけが使えます（ハイフンと空白は区切りとして使えます）');
  const state = await page.evaluate(() => window.pagehost.page.state);
  assert.equal(state.dialog.number, 252);
  // The reason stands next to the refused field.
  await page.waitForSelector('[data-widget="WIZ_DOCOMO_ADDR_TEL1"] .field-error');
  assert.equal(await page.locator('[data-widget="WIZ_DOCOMO_ADDR_TEL1"] .field-error').textContent(),
               '電話番号1：数字と + * # だけが使えます（ハイフンと空白は区切りとして使えます）');
  await h.screenshot(page, 'dialog-moirette-docomo-address-refused');
  await page.click('#dialog-cancel');
  await h.waitForNoDialog(page);
  await page.close();
});
