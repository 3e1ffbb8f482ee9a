// The page of pagehost serve: a window onto the host's session. It never decides anything itself:
// every click and keystroke is posted to the host, and what it shows is the state the host
// published (the document as the host drew it, the dialog as its resource and controller left it).
'use strict';

// The address pagehost serve printed carries the token once: the page's answer brought the session
// cookie that every request carries from now on, so the token leaves the address bar (and with it
// the browser's history and session files).
if (new URLSearchParams(location.search).has('token')) {
  const query = new URLSearchParams(location.search);
  query.delete('token');
  const rest = query.toString();
  history.replaceState(history.state, '', location.pathname + (rest ? '?' + rest : '') + location.hash);
}
const TEXTS = {
  ja: { language: '言語', undo: '取り消し', redo: 'やり直し', fit: '全体', download: 'ダウンロード:',
        cancel: 'キャンセル', ok: 'OK', undoStep: '取り消せる操作', nothingToUndo: '取り消せる操作はありません',
        busy: 'ホストが処理中です', placing: '配置中', menu: 'メニュー', closed: 'ダイアログは閉じました' },
  en: { language: 'Language', undo: 'Undo', redo: 'Redo', fit: 'Fit', download: 'Download:',
        cancel: 'Cancel', ok: 'OK', undoStep: 'Undo', nothingToUndo: 'Nothing to undo',
        busy: 'The host is busy', placing: 'Placing', menu: 'Menu', closed: 'The dialog closed' },
};

const page = {
  state: null,       // the last published state
  version: 0,
  zoom: 1,
  fit: true,
  documentRevision: -1,
  language: document.documentElement.lang === 'ja' ? 'ja' : 'en',
};

function text(key) { return (TEXTS[page.language] || TEXTS.en)[key] || key; }

// Every change goes through here: one POST, answered with the state after the host applied it.
async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body || {}),
  });
  const answer = await response.json().catch(() => ({ error: 'no answer' }));
  if (!response.ok) {
    showStatus(answer.error || ('HTTP ' + response.status));
    return null;
  }
  // An answer can be older than a publication the long poll already brought: the status then
  // keeps the message of that newer state instead of going blank.
  const overtaken = answer.state && page.state && answer.state.version < page.version;
  showStatus(overtaken ? page.state.message || '' : '');
  if (answer.state) applyState(answer.state);
  return answer.state;
}

function showStatus(message) { document.getElementById('status').textContent = message; }

function applyTexts() {
  document.documentElement.lang = page.language;
  for (const node of document.querySelectorAll('[data-text]')) node.textContent = text(node.dataset.text);
  document.getElementById('language').value = page.language;
}

// --- the document ---

function pixelsPerPoint() { return page.zoom * 96 / 72; }

// The zoom at which the whole page, width and height, fits in the view.
function fitZoom() {
  const doc = page.state && page.state.document;
  const view = document.getElementById('document-view');
  if (!doc) return 1;
  const style = getComputedStyle(view);
  const padX = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  const padY = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
  const width = Math.max(100, view.clientWidth - padX);
  // The view grows with its content up to its largest height: that is the height there is.
  const maxHeight = parseFloat(style.maxHeight);
  const height = Math.max(100, (Number.isFinite(maxHeight) ? maxHeight : view.clientHeight) -
                                   (style.boxSizing === 'border-box' ? padY : 0) - 2);
  const ptToPx = 96 / 72;
  return Math.max(0.1, Math.min(4, width / (doc.width * ptToPx), height / (doc.height * ptToPx)));
}

function showZoom() {
  const doc = page.state && page.state.document;
  if (page.fit) page.zoom = fitZoom();
  const img = document.getElementById('document');
  if (doc) {
    img.style.width = Math.round(doc.width * pixelsPerPoint()) + 'px';
    img.style.height = Math.round(doc.height * pixelsPerPoint()) + 'px';
    if (doc.tiled) showTiles(doc);
  }
  document.getElementById('zoom').textContent = Math.round(page.zoom * 100) + '%';
}

// A page that would be a large SVG comes as square PNG tiles drawn by the host at the zoom; the
// browser asks only for those it shows.
function showTiles(doc) {
  const ppp = Math.round(pixelsPerPoint() * 10000) / 10000;
  const key = doc.revision + '@' + ppp;
  if (page.tileKey === key) return;
  page.tileKey = key;
  const box = document.getElementById('tiles');
  const width = Math.ceil(doc.width * ppp), height = Math.ceil(doc.height * ppp), side = doc.tile_pixels;
  box.style.width = width + 'px';
  box.style.height = height + 'px';
  box.replaceChildren();
  for (let y = 0; y * side < height; ++y) {
    for (let x = 0; x * side < width; ++x) {
      const tile = document.createElement('img');
      tile.className = 'tile';
      tile.loading = 'lazy';
      tile.alt = '';
      tile.style.left = x * side + 'px';
      tile.style.top = y * side + 'px';
      tile.style.width = Math.min(side, width - x * side) + 'px';
      tile.style.height = Math.min(side, height - y * side) + 'px';
      tile.src = '/api/tile.png?page=' + (doc.page + 1) + '&ppp=' + ppp + '&x=' + x + '&y=' + y + '&revision=' +
                 doc.revision;
      box.appendChild(tile);
    }
  }
}

function pageLabel(number, count) {
  return page.language === 'ja' ? number + ' / ' + count + ' ページ' : 'page ' + number + ' of ' + count;
}

// A new zoom keeps the point of the page at the view's centre where it is.
function setZoom(zoom) {
  const view = document.getElementById('document-view');
  const style = getComputedStyle(view);
  const left = parseFloat(style.paddingLeft), top = parseFloat(style.paddingTop);
  const before = pixelsPerPoint();
  const cx = (view.scrollLeft + view.clientWidth / 2 - left) / before;
  const cy = (view.scrollTop + view.clientHeight / 2 - top) / before;
  page.fit = false;
  page.zoom = Math.max(0.1, Math.min(16, zoom));
  showZoom();
  const after = pixelsPerPoint();
  view.scrollLeft = cx * after + left - view.clientWidth / 2;
  view.scrollTop = cy * after + top - view.clientHeight / 2;
}

function showDocument(doc) {
  document.getElementById('undo').disabled = !doc || !doc.can_undo || !!(page.state && page.state.dialog);
  document.getElementById('redo').disabled = !doc || !doc.can_redo || !!(page.state && page.state.dialog);
  document.getElementById('undo-info').textContent =
    doc && doc.can_undo ? text('undoStep') + ': ' + doc.undo_name + ' (' + doc.undo_steps + ')' : text('nothingToUndo');
  const count = doc ? doc.page_count || 1 : 1, current = doc ? doc.page || 0 : 0;
  document.getElementById('page-number').textContent = doc ? pageLabel(current + 1, count) : '';
  document.getElementById('page-previous').disabled = !doc || current <= 0;
  document.getElementById('page-next').disabled = !doc || current >= count - 1;
  const img = document.getElementById('document');
  if (doc && doc.revision !== page.documentRevision) {
    page.documentRevision = doc.revision;
    if (!doc.tiled) img.src = '/api/document.svg?revision=' + doc.revision;
  }
  img.hidden = !!(doc && doc.tiled);
  document.getElementById('tiles').hidden = !(doc && doc.tiled);
  for (const format of ['pdf', 'svg', 'eps', 'png']) {
    const dpi = format === 'png' ? '&dpi=' + document.getElementById('png-dpi').value : '';
    document.getElementById('download-' + format).href = '/api/download?format=' + format + dpi;
  }
  showZoom();
}

// --- the progress bar ---

function showProgress(progress) {
  const box = document.getElementById('progress');
  box.hidden = !progress;
  if (!progress) return;
  page.lastProgress = progress;
  document.getElementById('progress-title').textContent = progress.title || text('placing');
  const bar = document.getElementById('progress-bar');
  bar.max = Math.max(1, progress.max - progress.min);
  bar.value = progress.position - progress.min;
  document.getElementById('progress-count').textContent =
    (progress.position - progress.min) + ' / ' + (progress.max - progress.min);
  document.getElementById('progress-cancel').disabled = !progress.cancellable || progress.cancelling;
}

// --- state ---

const stateListeners = [];

function applyState(state) {
  if (state.version < page.version) return;  // an older answer overtaken by a newer publication
  page.version = state.version;
  page.state = state;
  if (state.locale_chosen && state.locale !== page.language) {
    page.language = state.locale;
    applyTexts();
  }
  showDocument(state.document);
  showProgress(state.progress);
  for (const listener of stateListeners) listener(state);
}

// Long polling: every publication of the host reaches every open tab.
async function watch() {
  for (;;) {
    try {
      const response = await fetch('/api/state?since=' + page.version);
      if (!response.ok) throw new Error('HTTP ' + response.status);
      applyState(await response.json());
    } catch (error) {
      showStatus(String(error.message || error));
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

function start() {
  applyTexts();
  document.getElementById('undo').onclick = () => post('/api/undo');
  document.getElementById('redo').onclick = () => post('/api/redo');
  document.getElementById('zoom-in').onclick = () => setZoom(page.zoom * 1.25);
  document.getElementById('zoom-out').onclick = () => setZoom(page.zoom / 1.25);
  document.getElementById('zoom-fit').onclick = () => {
    page.fit = true;
    showZoom();
    const view = document.getElementById('document-view');
    view.scrollLeft = 0;
    view.scrollTop = 0;
  };
  document.getElementById('progress-cancel').onclick = () => post('/api/progress/cancel');
  const showPage = (step) => {
    const doc = page.state && page.state.document;
    if (doc) post('/api/page', { page: (doc.page || 0) + 1 + step });
  };
  document.getElementById('page-previous').onclick = () => showPage(-1);
  document.getElementById('page-next').onclick = () => showPage(1);
  document.getElementById('png-dpi').onchange = () => showDocument(page.state && page.state.document);
  document.getElementById('language').onchange = (event) => post('/api/locale', { locale: event.target.value });
  window.addEventListener('resize', showZoom);
  fetch('/api/state').then((r) => r.json()).then((state) => {
    applyState(state);
    // A tab that opens first sets the session's language from the browser's; later tabs join.
    if (!state.locale_chosen) post('/api/locale', { locale: page.language, initial: true });
    watch();
  });
}

window.pagehost = { page, post, text, stateListeners, applyState };
start();
