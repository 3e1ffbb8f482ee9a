// A long serial batch in a real browser: the serial-number wizard into the main dialog in serial
// mode, OK, the host's progress bar on the page, and its cancel button stopping the batch. The
// batch is one of version-40 QR symbols, milliseconds each: a batch of small symbols can end before
// the page has seen the bar and the cancel button has been pressed.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser([], { locale: 'en-US' });

const kCount = 9999;

test('a serial batch of thousands shows the progress bar, which cancels it', async () => {
  const page = await h.openPage(session, {
    dialogs: [['Moirette-LT', 251, ['WIZ_QMK_START', 'WIZ_QMK_COUNT']], ['Moirette-LT', 250, ['barcode_text', 'qr_version']]],
  });
  await h.openAction(page, 'Moirette-LT', 'serial', 251);
  await h.typeInto(page, 'WIZ_QMK_START', '490123400001');
  await h.typeInto(page, 'WIZ_QMK_COUNT', String(kCount));
  await h.screenshot(page, 'dialog-moirette-serial-wizard');
  await h.pressOK(page);

  await h.waitForState(page, (s) => !!s.dialog && s.dialog.number === 250);
  // In serial mode the wizard owns the texts: the page shows the box disabled, as the host does.
  await h.waitForWidget(page, 'barcode_text', (w) => !w.enabled);
  assert.equal(await page.locator('#w-barcode_text').isDisabled(), true);
  await h.choose(page, 'qr_version', 40);
  await h.pressOK(page);

  const running = await h.waitForState(page, (s) => !!s.progress && s.progress.position > s.progress.min);
  assert.equal(running.progress.cancellable, true);
  assert.equal(await page.locator('#progress').isVisible(), true);
  await h.screenshot(page, 'progress-moirette-serial');
  await page.click('#progress-cancel');
  const done = await h.waitForState(page, (s) => !s.progress && !s.busy && !s.dialog, 120000);
  const last = await page.evaluate(() => window.pagehost.page.lastProgress);
  assert.ok(last.position < last.max, `stopped at ${last.position} of ${last.max}`);
  assert.equal(done.document.undo_steps, 1, 'what the batch placed is one undo step');
  assert.equal(await page.locator('#progress').isVisible(), false);
  await h.screenshot(page, 'document-moirette-serial-cancelled');
  await page.close();
});
