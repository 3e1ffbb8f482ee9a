// How long a keystroke in Moirette-LT's main dialog takes to come back as a redrawn preview and
// read-out, for a version-40 symbol: measured in a real browser and reported (written to
// qr-latency.txt among the artifacts). Nothing is asserted about the time itself.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser([], { locale: 'en-US' });

const kKeystrokes = 'https://example.com/moirette/latency?q=0123456789';

test('keystroke to preview, version 40', async (t) => {
  const page = await h.openPage(session, {
    dialogs: [['Moirette-LT', 250, ['barcode_text', 'qr_version', 'info_text', 'preview']]],
  });
  await h.openAction(page, 'Moirette-LT', 'main', 250);
  const versions = await h.widget(page, 'qr_version');
  const forty = versions.entries.indexOf('40');
  assert.ok(forty > 0, 'the version list offers 40');
  await h.choose(page, 'qr_version', forty);
  await h.typeInto(page, 'barcode_text', 'x');

  const figures = [];
  let typed = 'x';
  for (const key of kKeystrokes) {
    typed += key;
    const loadsBefore = await page.evaluate(() => window.pagehost.page.timing.panelLoads);
    const start = await page.evaluate(() => performance.now());
    await page.keyboard.type(key);
    await h.waitForWidget(page, 'barcode_text', new Function('w', `return w.value === ${JSON.stringify(typed)};`));
    await page.waitForFunction((n) => window.pagehost.page.timing.panelLoads > n, loadsBefore);
    figures.push((await page.evaluate(() => window.pagehost.page.timing.lastPanelLoad)) - start);
  }
  const info = await h.widget(page, 'info_text');
  await h.panelLoaded(page, 'preview');
  await h.screenshot(page, 'dialog-moirette-main-version40');
  await page.click('#dialog-cancel');
  await h.waitForNoDialog(page);

  figures.sort((a, b) => a - b);
  const median = figures[Math.floor(figures.length / 2)];
  const report = `keystroke to redrawn preview, QR version 40, ${figures.length} keystrokes: ` +
                 `median ${median.toFixed(1)} ms, fastest ${figures[0].toFixed(1)} ms, ` +
                 `slowest ${figures[figures.length - 1].toFixed(1)} ms (read-out: ${info.value})`;
  fs.writeFileSync(path.join(h.artifacts, 'qr-latency.txt'), report + '\n');
  console.log(report);
  t.diagnostic(report);
});
