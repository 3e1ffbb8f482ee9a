// The browser session: the printed address's token is exchanged at the first load for an HttpOnly,
// SameSite=Strict cookie, the address bar loses the token, and every later request of the page
// (state, document image, downloads, dialogs) carries the cookie instead.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { serverAndBrowser, waitForState } = require('./harness');

const session = serverAndBrowser(['--page', '60x40'], { locale: 'en-US' });

test('the token leaves the address for a session cookie the page lives on', async () => {
  const { server, browser } = session;
  const tokenRequests = [];
  const page = await browser.context.newPage();
  page.on('request', (request) => { if (request.url().includes(server.token)) tokenRequests.push(request.url()); });
  await page.goto(server.url);
  await waitForState(page, (s) => s.document && s.document.revision >= 1);
  await page.waitForFunction(() => document.getElementById('document').naturalWidth > 0);

  assert.equal(page.url(), `http://127.0.0.1:${server.port}/`);
  assert.deepEqual(tokenRequests, [server.url], 'only the first load carries the token');
  const cookies = await browser.context.cookies(`http://127.0.0.1:${server.port}/`);
  const cookie = cookies.find((c) => c.name === `pagehost_session_${server.port}`);
  assert.ok(cookie, JSON.stringify(cookies));
  assert.equal(cookie.httpOnly, true);
  assert.equal(cookie.sameSite, 'Strict');
  assert.notEqual(cookie.value, server.token);
  assert.equal(await page.evaluate(() => document.cookie), '', 'the page script cannot read it');
  assert.equal(await page.content().then((html) => html.includes(server.token)), false);

  // A change and a download go with the cookie alone.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-svg')]);
  assert.equal(download.suggestedFilename(), 'document.svg');
  await page.selectOption('#language', 'ja');
  await waitForState(page, (s) => s.locale === 'ja');

  // A reload of the clean address is still the session's; the history holds no token.
  await page.reload();
  await waitForState(page, (s) => s.locale === 'ja');
  assert.equal(page.url(), `http://127.0.0.1:${server.port}/`);
  assert.equal(await page.evaluate(() => location.href.includes('token')), false);
  assert.deepEqual(tokenRequests, [server.url]);
  await page.close();

  // Without the cookie the clean address is refused.
  await browser.context.clearCookies();
  const again = await browser.context.newPage();
  const response = await again.goto(`http://127.0.0.1:${server.port}/`);
  assert.equal(response.status(), 403);
  await again.close();
});

test('a save that fails shows its message in the page', async () => {
  const fs = require('node:fs');
  const path = require('node:path');
  const h = require('./harness');
  const { server } = session;
  // A folder where the preferences file belongs: the confirmed dialog's save cannot replace it.
  const ini = path.join(server.documents, 'Adobe', 'Indesign', 'Prefs', 'Quillmark.ini');
  fs.rmSync(ini, { force: true });
  fs.mkdirSync(ini, { recursive: true });
  const page = await h.openPage(session, { dialogs: [['Quillmark', 250, ['barcode_type', 'barcode_text']]] });
  await h.openAction(page, 'Quillmark', 'main', 250);
  await h.choose(page, 'barcode_type', 0);
  await h.typeInto(page, 'barcode_text', '490123456789');
  await h.pressOK(page);
  const state = await waitForState(page, (s) => !s.dialog && !s.busy && /cannot be saved/.test(s.message || ''));
  assert.equal(state.message, `${ini}: the settings cannot be saved (Is a directory)`);
  assert.equal(await page.locator('#status').textContent(), state.message);
  assert.ok(fs.statSync(ini).isDirectory());
  await page.close();
});
