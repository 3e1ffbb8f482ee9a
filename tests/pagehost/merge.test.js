// "Merge from a list..." in a real browser: a CSV with a byte-order mark and a Japanese header
// uploaded through the page, the first rows with their statuses (one refused, with its reason),
// the rows placed on the page (read back from the downloaded PNG), then one PNG a row in a ZIP
// with the manifest (each read back). The list route has its own size limit.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser(['--page', '150x100'], { locale: 'en-US' });

test('a list merged in the browser: rows checked, placed, and one file a row in a ZIP', async () => {
  const good = [h.withGs1CheckDigit('490123456789'), h.withGs1CheckDigit('453123400001')];
  const list = path.join(h.artifacts, 'merge-list.csv');
  fs.writeFileSync(list, '\ufeff商品名,ＪＡＮ\r\nりんご,' + good[0] + '\r\nみかん,4.90123E+12\r\nぶどう,' + good[1] + '\r\n');

  const page = await h.openPage(session);
  await page.click('#menu .plugin[data-plugin="Quillmark"] button[data-action="merge"]');
  await page.setInputFiles('#merge-file', list);
  await page.waitForFunction(() => document.querySelectorAll('#merge-column option').length === 2);
  await page.selectOption('#merge-column', 'ＪＡＮ');
  await page.waitForFunction(() => document.querySelectorAll('#merge-rows tbody tr').length === 3 &&
                                   document.querySelectorAll('#merge-rows tr[data-status="ok"]').length === 2);
  const refused = await page.locator('#merge-rows tr[data-status="refused"]').innerText();
  assert.match(refused, /^3\t/);
  assert.match(refused, /exponent form/);
  assert.equal(await page.locator('#merge-rows tr[data-status="ok"]').count(), 2);
  await h.screenshot(page, 'merge-checked');

  // Without leaving the refused row out, nothing is placed.
  await page.click('#merge-place');
  await page.waitForFunction(() => /refused; nothing placed/.test(document.getElementById('merge-message').textContent));
  assert.equal((await page.evaluate(() => window.pagehost.page.state)).document.undo_steps, 0);

  await page.check('#merge-skip-bad');
  await page.click('#merge-place');
  await page.waitForFunction(() => /2/.test(document.getElementById('merge-message').textContent) &&
                                   /Placed/.test(document.getElementById('merge-message').textContent));
  const placed = await h.waitForState(page, (s) => s.document && s.document.undo_steps === 1);
  assert.equal(placed.document.undo_steps, 1, 'the merge is one undo step');
  await h.screenshot(page, 'merge-placed');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  assert.equal(download.suggestedFilename(), 'Quillmark-merge.png', 'named after what placed the symbols');
  const png = path.join(h.artifacts, 'merge-document.png');
  await download.saveAs(png);
  assert.deepEqual(h.readSymbols(png).filter((r) => r.format === 'EAN-13').map((r) => r.text).sort(), [...good].sort());

  await page.fill('#merge-pattern', '{商品名}.png');
  const [zipped] = await Promise.all([page.waitForEvent('download'), page.click('#merge-zip')]);
  const zip = path.join(h.artifacts, 'merge.zip');
  await zipped.saveAs(zip);
  const folder = fs.mkdtempSync(path.join(h.artifacts, 'merge-zip-'));
  execFileSync('python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', zip, folder]);
  assert.deepEqual(fs.readdirSync(folder).sort(), ['manifest.csv', 'ぶどう.png', 'りんご.png'].sort());
  assert.deepEqual(h.readSymbols(path.join(folder, 'りんご.png')).map((r) => r.text), [good[0]]);
  assert.deepEqual(h.readSymbols(path.join(folder, 'ぶどう.png')).map((r) => r.text), [good[1]]);
  const manifest = fs.readFileSync(path.join(folder, 'manifest.csv'), 'utf8');
  assert.match(manifest, /^row,file,data,verification\r\n2,りんご\.png,4901234567894,\r\n3,,4\.90123E\+12,refused: /);
  await page.close();
});

test('the list route takes a few megabytes, the others still 64 KiB', async () => {
  const { server } = session;
  const big = Buffer.alloc(5 * 1024 * 1024, 'a');
  let r = await h.request(server, { method: 'POST', path: '/api/merge/list?name=big.csv', body: big,
                                    headers: h.tokenHeaders(server, { 'Content-Type': 'application/octet-stream' }) });
  assert.equal(r.status, 400);
  assert.match(r.json.error, /larger than 4 MiB/);
  const rows = 'code\n' + '4901234567894\n'.repeat(100000);  // 1.4 MB
  r = await h.request(server, { method: 'POST', path: '/api/merge/list?name=rows.csv', body: rows,
                                headers: h.tokenHeaders(server, { 'Content-Type': 'application/octet-stream' }) });
  assert.equal(r.status, 200, JSON.stringify(r.json));
  assert.equal(r.json.rows, 100000);
  r = await h.api(server, 'POST', '/api/locale', { locale: 'en', pad: 'x'.repeat(200000) });
  assert.equal(r.status, 400);
  assert.match(r.json.error, /larger than 65536/);
});
