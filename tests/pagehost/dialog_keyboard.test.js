// The dialogs as a keyboard user meets them: a dialog role labelled by its title, focus on the
// first field when it opens and back on the menu button when it closes, Enter in a one-line box
// is OK, Escape is Cancel, a refused OK's reason as an alert next to its field with the dialog
// kept open, progress in a live region.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser(['--page', '120x90'], { locale: 'en-US' });

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return { id: e.id, tag: e.tagName, action: e.dataset.action || '', plugin: (e.closest('.plugin') || {}).dataset?.plugin || '',
           inDialog: !!e.closest('#dialog [role="dialog"]') };
});

test('roles, focus, Escape and Enter in the main dialog', async () => {
  const page = await h.openPage(session, { dialogs: [['Quillmark', 250, ['barcode_type', 'barcode_text']]] });
  await h.openAction(page, 'Quillmark', 'main', 250);
  const box = page.locator('#dialog [role="dialog"]');
  assert.equal(await box.count(), 1);
  assert.equal(await box.getAttribute('aria-modal'), 'true');
  const titleId = await box.getAttribute('aria-labelledby');
  assert.equal(await page.locator('#' + titleId).textContent(), (await page.evaluate(() => window.pagehost.page.state.dialog.title)));
  const first = await page.evaluate(() => document.querySelector('#dialog [role="dialog"]').querySelector('input, select, textarea').id);
  await page.waitForFunction((id) => document.activeElement.id === id, first);
  assert.equal((await focused(page)).inDialog, true);
  await h.screenshot(page, 'dialog-keyboard-main');

  // Escape cancels, and the focus is on the button that opened the dialog.
  await page.keyboard.press('Escape');
  await h.waitForNoDialog(page);
  await page.waitForFunction(() => document.activeElement.dataset.action === 'main');
  assert.equal((await focused(page)).plugin, 'Quillmark');

  // Enter in the data text is OK: the symbol is placed.
  const steps = (await page.evaluate(() => window.pagehost.page.state.document)).undo_steps;
  await page.keyboard.press('Enter');  // the focused menu button opens the dialog again
  await h.waitForState(page, (s) => !!s.dialog && s.dialog.number === 250);
  await h.choose(page, 'barcode_type', 0);
  await h.typeInto(page, 'barcode_text', '490123456789');
  await page.keyboard.press('Enter');
  await h.waitForState(page, new Function('s', `return !s.dialog && !s.busy && s.document.undo_steps === ${steps + 1};`));
  await page.waitForFunction(() => document.activeElement.dataset.action === 'main');

  // The progress box announces its count.
  assert.equal(await page.locator('#progress-count').getAttribute('aria-live'), 'polite');
  await page.close();
});

test('a refused OK by Enter: the reason is an alert next to the field and the dialog stays', async () => {
  const page = await h.openPage(session, {
    dialogs: [['Moirette-LT', 252, ['WIZ_DOCOMO_ADDR_NAME1', 'WIZ_DOCOMO_ADDR_TEL1']]],
    actions: [['Moirette-LT', 'docomo-address']],
  });
  await h.openAction(page, 'Moirette-LT', 'docomo-address', 252);
  await h.typeInto(page, 'WIZ_DOCOMO_ADDR_NAME1', 'Yamada');
  await h.typeInto(page, 'WIZ_DOCOMO_ADDR_TEL1', '03-l234');
  await page.keyboard.press('Enter');
  const alert = page.locator('[data-widget="WIZ_DOCOMO_ADDR_TEL1"] [role="alert"]');
  await alert.waitFor();
  assert.ok((await alert.textContent()).length > 0);
  assert.equal(await page.locator('#w-WIZ_DOCOMO_ADDR_TEL1').getAttribute('aria-invalid'), 'true');
  const state = await page.evaluate(() => window.pagehost.page.state);
  assert.equal(state.dialog.number, 252);
  await h.screenshot(page, 'dialog-keyboard-refused');
  await page.keyboard.press('Escape');
  await h.waitForNoDialog(page);
  await page.waitForFunction(() => document.activeElement.dataset.action === 'docomo-address');
  await page.close();
});

test('the page loads with no console error and no refused request (favicon included)', async () => {
  const page = await session.browser.context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('response', (r) => { if (r.status() >= 400) problems.push(r.status() + ' ' + r.url()); });
  await page.goto(session.server.url);
  await h.waitForState(page, (s) => Array.isArray(s.menu));
  const icon = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
  assert.match(icon, /^data:image\/svg\+xml,/);
  await page.waitForTimeout(300);
  assert.deepEqual(problems, []);
  await page.close();
});
