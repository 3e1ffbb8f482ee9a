// "Fit" shows the whole of a tall page, width and height; zooming in and out keeps the point of
// the page at the view's centre where it is.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const session = h.serverAndBrowser(['--page', '100x300'], { locale: 'en-US' });

test('Fit shows the whole page; zoom keeps the centre', async () => {
  const page = await h.openPage(session, { ready: (s) => s.document && s.document.revision >= 1 });
  await page.waitForFunction(() => document.getElementById('document').naturalWidth > 0);
  await page.click('#zoom-in');
  await page.click('#zoom-fit');
  const boxes = () => page.evaluate(() => {
    const r = (e) => { const b = e.getBoundingClientRect(); return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width, height: b.height }; };
    const view = document.getElementById('document-view');
    return { view: r(view), doc: r(document.getElementById('document')), scrollable: view.scrollHeight > view.clientHeight + 1 };
  });
  const fit = await boxes();
  assert.equal(fit.scrollable, false, 'the fitted page needs no scrolling');
  assert.ok(fit.doc.top >= fit.view.top && fit.doc.bottom <= fit.view.bottom, JSON.stringify(fit));
  assert.ok(fit.doc.left >= fit.view.left && fit.doc.right <= fit.view.right, JSON.stringify(fit));
  // 100 × 300 mm: the height decides.
  assert.ok(Math.abs(fit.doc.height / fit.doc.width - 3) < 0.02);
  await h.screenshot(page, 'document-fit-tall');

  // The page point at the view's centre, as fractions of the page.
  const centre = (b) => [((b.view.left + b.view.right) / 2 - b.doc.left) / b.doc.width,
                         ((b.view.top + b.view.bottom) / 2 - b.doc.top) / b.doc.height];
  // Zoomed in until the page is larger than the view both ways, scrolled to a point inside it.
  for (let i = 0; i < 7; ++i) await page.click('#zoom-in');
  await page.evaluate(() => {
    const view = document.getElementById('document-view');
    view.scrollLeft = (view.scrollWidth - view.clientWidth) * 0.4;
    view.scrollTop = (view.scrollHeight - view.clientHeight) * 0.3;
  });
  const start = await boxes();
  assert.ok(start.doc.width > start.view.width && start.doc.height > start.view.height);
  const [x0, y0] = centre(start);
  for (const button of ['#zoom-in', '#zoom-out', '#zoom-out']) {
    await page.click(button);
    const [x, y] = centre(await boxes());
    assert.ok(Math.abs(x - x0) < 0.01 && Math.abs(y - y0) < 0.01, JSON.stringify({ button, x0, y0, x, y }));
  }
  await page.close();
});
