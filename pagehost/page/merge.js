// "Merge from a list..." of each plug-in: the list file goes to the host, which reads it and
// answers with its columns; the merge (a column, a template, or a wizard with fields from the
// columns) is checked by the host on the first rows, each row with its status and reason; then
// the host places every row on the document's pages (its progress bar and cancel are the page's),
// or writes one file a row into a ZIP archive with the manifest.
'use strict';

(() => {
  const { page, post, text, stateListeners } = window.pagehost;
  const TEXTS = {
    ja: { merge: 'リストから差し込み...', title: 'リストから差し込み', file: 'リストファイル (CSV, TSV, xlsx)',
          encoding: '文字コード', auto: '自動', header: '1 行目は見出し', source: 'データ', column: '列',
          template: 'テンプレート', wizard: 'ウィザード', optionTemplate: 'オプションテキストのテンプレート',
          type: 'バーコードの種類 (番号)', action: 'ウィザード', fields: 'フィールド (1 行に NAME={列})',
          check: '確認', skipBad: '不正な行を除いて配置', place: 'ページに配置', pattern: 'ファイル名',
          zip: 'ZIP をダウンロード', close: '閉じる', row: '行', data: 'データ', status: '状態', reason: '理由',
          ok: 'OK', refused: '不可', rows: '行', checkedOf: '行を確認 (全', placed: '配置しました:',
          refusedRows: '不正な行:', cancelled: '(キャンセル)' },
    en: { merge: 'Merge from a list...', title: 'Merge from a list', file: 'List file (CSV, TSV, xlsx)',
          encoding: 'Encoding', auto: 'automatic', header: 'First row is a header', source: 'Data', column: 'Column',
          template: 'Template', wizard: 'Wizard', optionTemplate: 'Option text template',
          type: 'Symbology (number)', action: 'Wizard', fields: 'Fields (NAME={column}, one a line)',
          check: 'Check', skipBad: 'Leave out refused rows', place: 'Place on pages', pattern: 'File name',
          zip: 'Download ZIP', close: 'Close', row: 'Row', data: 'Data', status: 'Status', reason: 'Reason',
          ok: 'OK', refused: 'refused', rows: 'rows', checkedOf: 'rows checked (of', placed: 'Placed:',
          refusedRows: 'Refused rows:', cancelled: '(cancelled)' },
  };
  const t = (key) => (TEXTS[page.language] || TEXTS.en)[key] || key;
  const merge = { plugin: null, file: null, list: null };

  function element(tag, props = {}, children = []) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(props)) {
      if (key === 'dataset') Object.assign(node.dataset, value);
      else node[key] = value;
    }
    for (const child of children) node.append(child);
    return node;
  }

  function field(label, control) {
    return element('label', { className: 'widget' }, [element('span', { className: 'caption', textContent: label }), control]);
  }

  function showMessage(message) { document.getElementById('merge-message').textContent = message || ''; }

  // The merge as the page's inputs describe it.
  function description() {
    const source = document.querySelector('#merge input[name="merge-source"]:checked').value;
    const m = { plugin: merge.plugin, skip_bad: document.getElementById('merge-skip-bad').checked };
    if (source === 'column') m.column = document.getElementById('merge-column').value;
    if (source === 'template') m.template = document.getElementById('merge-template').value;
    if (source !== 'wizard') {
      const option = document.getElementById('merge-option-template').value;
      if (option) m.option_template = option;
      const type = document.getElementById('merge-type');
      if (type && type.value !== '') m.type = Number(type.value);
    } else {
      m.action = document.getElementById('merge-action').value;
      m.fields = {};
      for (const line of document.getElementById('merge-fields').value.split('\n')) {
        const eq = line.indexOf('=');
        if (eq > 0) m.fields[line.slice(0, eq).trim()] = line.slice(eq + 1);
      }
    }
    return m;
  }

  async function request(path, body) {
    const response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    const answer = await response.json().catch(() => ({ error: 'no answer' }));
    if (answer.state) window.pagehost.applyState(answer.state);
    return { ok: response.ok, answer };
  }

  async function upload() {
    if (!merge.file) return;
    const encoding = document.getElementById('merge-encoding').value;
    const header = document.getElementById('merge-header').checked ? 'yes' : 'no';
    const path = '/api/merge/list?name=' + encodeURIComponent(merge.file.name) + '&encoding=' + encoding +
                 '&header=' + header;
    const response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/octet-stream' },
      body: merge.file,
    });
    const answer = await response.json().catch(() => ({ error: 'no answer' }));
    if (!response.ok) {
      merge.list = null;
      showMessage(answer.error);
      return;
    }
    merge.list = answer;
    showMessage(answer.rows + ' ' + t('rows') + ' (' + answer.encoding + ')');
    const column = document.getElementById('merge-column');
    column.textContent = '';
    for (const name of answer.columns) column.append(element('option', { value: name, textContent: name }));
    document.getElementById('merge-columns').textContent = answer.columns.map((c) => '{' + c + '}').join(' ');
    await check();
  }

  function showRows(answer) {
    const body = document.querySelector('#merge-rows tbody');
    body.textContent = '';
    for (const r of answer.rows || []) {
      const tr = element('tr', { className: r.status }, [
        element('td', { textContent: String(r.row) }),
        element('td', { textContent: r.data }),
        element('td', { textContent: r.status === 'ok' ? t('ok') : t('refused') }),
        element('td', { textContent: r.reason }),
      ]);
      tr.dataset.row = String(r.row);
      tr.dataset.status = r.status;
      body.append(tr);
    }
    document.getElementById('merge-checked').textContent =
      answer.checked !== undefined ? answer.checked + ' ' + t('checkedOf') + ' ' + answer.total + ')' : '';
  }

  async function check() {
    if (!merge.list) return;
    const { ok, answer } = await request('/api/merge/check', { merge: description() });
    showRows(answer);
    showMessage(ok ? '' : answer.error);
  }

  async function place() {
    const { ok, answer } = await request('/api/merge/place', { merge: description() });
    if (answer.rows) showRows(answer);
    if (!ok) return showMessage(answer.error);
    showMessage(t('placed') + ' ' + answer.placed + (answer.cancelled ? ' ' + t('cancelled') : '') +
                (answer.refused.length ? '; ' + t('refusedRows') + ' ' + answer.refused.length : ''));
  }

  async function downloadZip() {
    const body = { merge: { ...description(), pattern: document.getElementById('merge-pattern').value } };
    const response = await fetch('/api/merge/zip', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    if (!response.ok) {
      const answer = await response.json().catch(() => ({ error: 'HTTP ' + response.status }));
      return showMessage(answer.error);
    }
    const url = URL.createObjectURL(await response.blob());
    const link = element('a', { href: url, download: 'merge.zip' });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    showMessage('');
  }

  function wizardActions(plugin) {
    const entry = ((page.state && page.state.menu) || []).find((m) => m.plugin === plugin);
    // A wizard leads to the main dialog, which places: two dialogs or more.
    return entry ? entry.actions.filter((a) => a.dialogs > 1 && a.places && a.command !== 'serial') : [];
  }

  function open(plugin) {
    merge.plugin = plugin;
    merge.file = null;
    merge.list = null;
    const box = document.getElementById('merge');
    box.textContent = '';
    box.hidden = false;
    box.dataset.plugin = plugin;
    let debounce = null;
    const later = () => {
      clearTimeout(debounce);
      debounce = setTimeout(check, 250);
    };
    const file = element('input', { type: 'file', id: 'merge-file', accept: '.csv,.tsv,.txt,.xlsx' });
    file.onchange = () => {
      merge.file = file.files[0] || null;
      upload();
    };
    const encoding = element('select', { id: 'merge-encoding' }, [
      element('option', { value: 'auto', textContent: t('auto') }),
      element('option', { value: 'utf-8', textContent: 'UTF-8' }),
      element('option', { value: 'cp932', textContent: 'Shift_JIS (cp932)' }),
    ]);
    encoding.onchange = upload;
    const header = element('input', { type: 'checkbox', id: 'merge-header', checked: true });
    header.onchange = upload;
    const sources = ['column', 'template', 'wizard'].map((value) => {
      const radio = element('input', { type: 'radio', name: 'merge-source', value, id: 'merge-source-' + value,
                                       checked: value === 'column' });
      radio.onchange = later;
      return element('label', { className: 'widget' }, [radio, element('span', { textContent: t(value) })]);
    });
    const column = element('select', { id: 'merge-column' });
    column.onchange = later;
    const template = element('input', { type: 'text', id: 'merge-template', size: 40 });
    template.oninput = later;
    const option = element('input', { type: 'text', id: 'merge-option-template', size: 40 });
    option.oninput = later;
    const action = element('select', { id: 'merge-action' },
                           wizardActions(plugin).map((a) => element('option', { value: a.command,
                                                                                textContent: a.label[page.language] || a.label.en })));
    action.onchange = later;
    const fields = element('textarea', { id: 'merge-fields', rows: 3, cols: 40 });
    fields.oninput = later;
    const parts = [
      element('h1', { textContent: t('title') + ' — ' + plugin }),
      element('div', { className: 'row' }, [field(t('file'), file)]),
      element('div', { className: 'row' }, [field(t('encoding'), encoding), field(t('header'), header)]),
      element('div', { className: 'row' }, [element('span', { className: 'caption', textContent: t('source') }), ...sources]),
      element('div', { className: 'row' }, [field(t('column'), column)]),
      element('div', { className: 'row' }, [field(t('template'), template)]),
      element('div', { className: 'row', id: 'merge-columns' }),
      element('div', { className: 'row' }, [field(t('optionTemplate'), option)]),
    ];
    if (plugin === 'Quillmark') {
      const type = element('input', { type: 'number', id: 'merge-type', min: 0, max: 25, value: 0 });
      type.oninput = later;
      parts.push(element('div', { className: 'row' }, [field(t('type'), type)]));
    }
    parts.push(element('div', { className: 'row' }, [field(t('action'), action)]),
               element('div', { className: 'row' }, [field(t('fields'), fields)]));
    const checkButton = element('button', { type: 'button', id: 'merge-check', textContent: t('check') });
    checkButton.onclick = check;
    const skip = element('input', { type: 'checkbox', id: 'merge-skip-bad' });
    skip.onchange = later;
    const placeButton = element('button', { type: 'button', id: 'merge-place', textContent: t('place') });
    placeButton.onclick = place;
    const pattern = element('input', { type: 'text', id: 'merge-pattern', value: '{row}.svg', size: 20 });
    const zipButton = element('button', { type: 'button', id: 'merge-zip', textContent: t('zip') });
    zipButton.onclick = downloadZip;
    const close = element('button', { type: 'button', id: 'merge-close', textContent: t('close') });
    close.onclick = () => { box.hidden = true; box.textContent = ''; };
    const table = element('table', { id: 'merge-rows' }, [
      element('thead', {}, [element('tr', {}, ['row', 'data', 'status', 'reason'].map((k) => element('th', { textContent: t(k) })))]),
      element('tbody'),
    ]);
    parts.push(element('div', { className: 'row' }, [checkButton, field(t('skipBad'), skip)]),
               element('div', { id: 'merge-message', className: 'error', role: 'status' }),
               element('div', { id: 'merge-checked' }), table,
               element('div', { className: 'buttons' }, [placeButton, field(t('pattern'), pattern), zipButton, close]));
    box.append(element('div', { className: 'dialog' }, parts));
  }

  window.pagehost.openMerge = open;
  window.pagehost.mergeText = t;
})();
