// The dialog half of the page in a real browser, with the dialogs every build has (About): the
// menu from the action tables in both languages, a dialog drawn from its resource with its panel
// view drawn by the plug-in, OK and Cancel, a second tab on the same dialog, refused events.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser([], { locale: 'en-US' });

test('the menu lists every action of both action tables, in the chosen language', async () => {
  const page = await h.openPage(session, { ready: (s) => s.locale_chosen && Array.isArray(s.menu) });
  const state = await page.evaluate(() => window.pagehost.page.state);
  for (const plugin of state.menu) {
    const buttons = page.locator(`#menu .plugin[data-plugin="${plugin.plugin}"] button:not([data-action="merge"])`);
    assert.deepEqual(await buttons.evaluateAll((b) => b.map((x) => x.dataset.action)),
                     plugin.actions.map((a) => a.command));
    assert.deepEqual(await buttons.allTextContents(), plugin.actions.map((a) => a.label.en));
  }
  assert.ok(h.hasAction(state, 'Quillmark', 'about') && h.hasAction(state, 'Quillmark', 'main'));
  await page.selectOption('#language', 'ja');
  await h.waitForState(page, (s) => s.locale === 'ja');
  assert.equal(await page.locator('#menu .plugin[data-plugin="Quillmark"] button[data-action="about"]').first().textContent(), 'Quillmarkについて...');
  await page.selectOption('#language', 'en');
  await h.waitForState(page, (s) => s.locale === 'en');
  await page.close();
});

test('About opens as its resource says, drawn panel and all; a second tab shows the same dialog', async () => {
  const page = await h.openPage(session, { dialogs: [['Quillmark', 263, ['product_version']]] });
  const state = await h.openAction(page, 'Quillmark', 'about', 263);
  assert.equal(state.dialog.title, 'About Quillmark');
  assert.equal(await page.locator('#w-product_version').textContent(), 'Quillmark Ver1.080');
  await h.panelLoaded(page, 'separator');
  // The menu and the document's undo wait while a dialog is open.
  assert.equal(await page.locator('#menu .plugin[data-plugin="Quillmark"] button[data-action="main"]').first().isDisabled(), true);

  const second = await session.browser.context.newPage();
  await second.goto(session.server.url);
  const joined = await h.waitForState(second, (s) => !!s.dialog && s.dialog.number === 263);
  assert.equal(joined.dialog.instance, state.dialog.instance);
  assert.equal(await second.locator('#w-product_version').textContent(), 'Quillmark Ver1.080');
  await h.screenshot(page, 'dialog-quillmark-about');

  await h.pressOK(second);  // OK in one tab closes it in both
  await h.waitForNoDialog(page);
  assert.equal(await page.locator('#dialog .dialog').count(), 0);
  await page.close();
  await second.close();
});

test('Cancel closes; events for a closed dialog, unknown widgets and wrong values are refused', async () => {
  const page = await h.openPage(session, { dialogs: [['Quillmark', 263, ['product_version']]] });
  const { dialog } = await h.openAction(page, 'Quillmark', 'about', 263);
  const cases = [
    [{ instance: dialog.instance, event: 'set', widget: 'no_such_widget', value: '1' }, 400],
    [{ instance: dialog.instance, event: 'set', widget: 'product_version', value: 'x' }, 400],  // a static text
    [{ instance: dialog.instance, event: 'set', widget: 'product_version', value: { text: 'x' } }, 400],
    [{ instance: dialog.instance, event: 'set', widget: 'product_version', value: 1.5 }, 400],
    [{ instance: dialog.instance, event: 'set', widget: 'product_version', value: true }, 400],
    [{ instance: dialog.instance, event: 'set', widget: 'product_version', value: 1 }, 400],
    [{ instance: dialog.instance, event: 'set', widget: 'product_version' }, 400],
    [{ instance: dialog.instance, event: 'press', widget: 'product_version' }, 400],
    [{ instance: dialog.instance + 1, event: 'ok' }, 409],
    [{ event: 'ok' }, 400],
    [{ instance: dialog.instance, event: 'ok', value: '1' }, 400],
  ];
  for (const [body, status] of cases) {
    const r = await h.api(session.server, 'POST', '/api/dialog', body);
    assert.equal(r.status, status, JSON.stringify(body));
    assert.ok(r.json.error, JSON.stringify(body));
  }
  const busy = await h.api(session.server, 'POST', '/api/action', { plugin: 'Quillmark', action: 'main' });
  assert.equal(busy.status, 409);
  const undo = await h.api(session.server, 'POST', '/api/undo', {});
  assert.equal(undo.status, 409);
  const still = (await h.api(session.server, 'GET', '/api/state')).json.dialog;
  assert.equal(still.instance, dialog.instance);
  assert.equal(still.change_count, dialog.change_count);

  await page.click('#dialog-cancel');
  await h.waitForNoDialog(page);
  for (const [body, status] of [[{ plugin: 'Quillmark', action: 'no-such-action' }, 400],
                                [{ plugin: 'NoSuchPlugIn', action: 'main' }, 400],
                                [{ plugin: 'Quillmark' }, 400]]) {
    const r = await h.api(session.server, 'POST', '/api/action', body);
    assert.equal(r.status, status, JSON.stringify(body));
  }
  await page.close();
});

test('Ctrl-C with a dialog open cancels it and writes nothing', async () => {
  const own = await h.startServer();
  // The main dialog: its Cancel saves nothing, and it has a text to type into.
  const missing = h.missingDialog((await h.api(own, 'GET', '/api/state')).json, 'Quillmark', 250, ['barcode_text']);
  assert.equal(missing, '', missing);
  const files = h.listFiles(own.documents);
  const started = await h.api(own, 'POST', '/api/action', { plugin: 'Quillmark', action: 'main' });
  assert.equal(started.status, 200);
  for (let i = 0; i < 100 && !(await h.api(own, 'GET', '/api/state')).json.dialog; ++i)
    await new Promise((resolve) => setTimeout(resolve, 50));
  const { dialog } = (await h.api(own, 'GET', '/api/state')).json;
  const typed = await h.api(own, 'POST', '/api/dialog',
                            { instance: dialog.instance, event: 'set', widget: 'barcode_text', value: '490123456789' });
  assert.equal(typed.status, 200);
  const result = await own.stop({ keepDocuments: true });
  assert.deepEqual(result, { code: 0, signal: null }, own.stderr());
  assert.deepEqual(h.listFiles(own.documents), files);
  require('node:fs').rmSync(own.documents, { recursive: true, force: true });
});
