// The menu and the open dialog, drawn from what the host published: the plug-ins' action tables,
// and the dialog's resource as its controller and observer left it (labels, list entries, limits,
// enabled states, layout). Each change a person makes is posted as one event; the host applies it
// through its dialog driver and publishes the result, which this page then shows.
'use strict';

(() => {
  const { page, post, text, stateListeners } = window.pagehost;
  const view = { instance: 0, elements: new Map(), panels: new Map(), opener: null };
  page.timing = { panelLoads: 0, lastPanelLoad: 0 };

  // One event in flight at a time, in the order made, every one of them: each keystroke reaches
  // the host as the one message the real widget would send, however fast the typing.
  const queue = [];
  let sending = false;
  const pendingByWidget = new Map();

  function send(event) {
    if (event.event === 'set') pendingByWidget.set(event.widget, (pendingByWidget.get(event.widget) || 0) + 1);
    queue.push(event);
    pump();
  }

  async function pump() {
    if (sending) return;
    sending = true;
    while (queue.length) {
      const event = queue.shift();
      await post('/api/dialog', event);
      if (event.event === 'set') pendingByWidget.set(event.widget, pendingByWidget.get(event.widget) - 1);
    }
    sending = false;
    if (page.state) update(page.state.dialog);
  }

  function set(widget, value) { send({ instance: view.instance, event: 'set', widget, value }); }

  // --- the menu ---

  function showMenu(state) {
    const menu = document.getElementById('menu');
    const key = JSON.stringify([state.menu, page.language, state.busy]);
    if (menu.dataset.key === key) return;
    menu.dataset.key = key;
    menu.textContent = '';
    for (const plugin of state.menu || []) {
      const box = document.createElement('div');
      box.className = 'plugin';
      box.dataset.plugin = plugin.plugin;
      const title = document.createElement('h2');
      title.textContent = plugin.plugin;
      box.append(title);
      for (const action of plugin.actions) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.action = action.command;
        button.textContent = action.label[page.language] || action.label.en;
        button.disabled = !!state.busy;
        button.onclick = () => {
          view.opener = { plugin: plugin.plugin, action: action.command };
          post('/api/action', { plugin: plugin.plugin, action: action.command });
        };
        box.append(button);
      }
      const merge = document.createElement('button');
      merge.type = 'button';
      merge.dataset.action = 'merge';
      merge.textContent = window.pagehost.mergeText ? window.pagehost.mergeText('merge') : 'Merge from a list...';
      merge.disabled = !!state.busy;
      merge.onclick = () => window.pagehost.openMerge(plugin.plugin);
      box.append(merge);
      menu.append(box);
    }
  }

  // --- building a dialog ---

  function labelled(w, control, after) {
    const wrap = document.createElement('label');
    wrap.className = 'widget';
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = w.label;
    if (after) wrap.append(control, caption); else if (w.label) wrap.append(caption, control); else wrap.append(control);
    return { root: wrap, caption };
  }

  // What a text takes in code page 932: one byte for ASCII and half-width katakana, two for the
  // rest (a character without a code page 932 form is refused by the host anyway).
  function cp932Bytes(text) {
    let n = 0;
    for (const ch of text) {
      const c = ch.codePointAt(0);
      n += c < 0x80 || (c >= 0xff61 && c <= 0xff9f) ? 1 : 2;
    }
    return n;
  }

  function bytesLeftText(left) {
    return page.language === 'ja' ? '残り ' + left + ' バイト' : left + ' bytes left';
  }

  // A text box limited to the bytes its field holds: it shows what is left and takes nothing
  // beyond it (the typed change is undone, never kept cut).
  function limitBytes(w, control, root) {
    const left = document.createElement('span');
    left.className = 'bytes-left';
    root.append(left);
    let accepted = w.value || '';
    const show = () => { left.textContent = bytesLeftText(w.text_limit - cp932Bytes(control.value)); };
    control.oninput = () => {
      if (cp932Bytes(control.value) > w.text_limit) {
        control.value = accepted;
        root.classList.add('over');
        setTimeout(() => root.classList.remove('over'), 600);
      } else {
        accepted = control.value;
        set(w.name, control.value);
      }
      show();
    };
    control.showBytesLeft = () => { accepted = control.value; show(); };
    show();
  }

  function build(w) {
    let control;
    let parts;
    switch (w.kind) {
      case 'edit':
      case 'multiline':
        if (w.kind === 'edit') {
          control = document.createElement('input');
          control.type = 'text';
        } else {
          control = document.createElement('textarea');
        }
        parts = labelled(w, control);
        if (w.text_limit) limitBytes(w, control, parts.root);
        else control.oninput = () => set(w.name, control.value);
        break;
      case 'dropdown':
        control = document.createElement('select');
        control.onchange = () => set(w.name, String(control.selectedIndex));
        parts = labelled(w, control);
        break;
      case 'checkbox':
        control = document.createElement('input');
        control.type = 'checkbox';
        control.onchange = () => set(w.name, control.checked ? '1' : '0');
        parts = labelled(w, control, true);
        break;
      case 'radio':
        control = document.createElement('input');
        control.type = 'radio';
        control.name = 'cluster-' + w.cluster;
        control.onchange = () => { if (control.checked) set(w.name, '1'); };
        parts = labelled(w, control, true);
        break;
      case 'slider':
        control = document.createElement('input');
        control.type = 'range';
        control.min = w.slider_min;
        control.max = w.slider_max;
        control.oninput = () => set(w.name, control.value);
        parts = labelled(w, control);
        break;
      case 'button':
        control = document.createElement('button');
        control.type = 'button';
        control.onclick = () => set(w.name, 'click');
        parts = { root: control, caption: control };
        parts.root.classList.add('widget');
        break;
      case 'panel':
        control = document.createElement('img');
        control.alt = w.name;
        control.style.width = Math.round(w.width * 96 / 72) + 'px';
        control.style.height = Math.round(w.height * 96 / 72) + 'px';
        control.onload = () => { page.timing.panelLoads++; page.timing.lastPanelLoad = performance.now(); };
        parts = { root: document.createElement('div'), caption: null };
        parts.root.className = 'widget panel';
        parts.root.append(control);
        break;
      default:  // static text: a label or a read-only result
        control = document.createElement('span');
        parts = { root: control, caption: null };
        control.className = 'widget static';
    }
    control.id = 'w-' + w.name;
    parts.root.dataset.widget = w.name;
    parts.root.dataset.kind = w.kind;
    return { control, ...parts, kind: w.kind };
  }

  function build_dialog(d) {
    const host = document.getElementById('dialog');
    host.textContent = '';
    view.instance = d.instance;
    view.elements.clear();
    view.panels.clear();
    const box = document.createElement('form');
    box.className = 'dialog';
    box.dataset.number = d.number;
    box.dataset.plugin = d.plugin;
    box.onsubmit = (event) => event.preventDefault();
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', 'dialog-title');
    box.setAttribute('aria-describedby', 'dialog-error');
    // Enter in a one-line box is OK, Escape anywhere in the dialog is Cancel.
    box.onkeydown = (event) => {
      if (event.isComposing) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        send({ instance: view.instance, event: 'cancel' });
      } else if (event.key === 'Enter' && event.target.matches('input[type=text]')) {
        event.preventDefault();
        send({ instance: view.instance, event: 'ok' });
      }
    };
    const title = document.createElement('h1');
    title.id = 'dialog-title';
    title.textContent = d.title;
    box.append(title);
    const groups = d.groups.map((g) => {
      const set = document.createElement('fieldset');
      set.dataset.group = g.id;
      if (g.title) {
        const legend = document.createElement('legend');
        legend.textContent = g.title;
        set.append(legend);
      } else {
        set.className = 'untitled';
      }
      box.append(set);
      return { set, rows: new Map() };
    });
    for (const w of d.widgets) {
      const group = groups[w.group] || groups[0];
      if (!group) continue;
      if (!group.rows.has(w.row)) {
        const row = document.createElement('div');
        row.className = 'row';
        group.rows.set(w.row, row);
        const later = [...group.rows.keys()].filter((r) => r > w.row).sort((a, b) => a - b);
        if (later.length) group.set.insertBefore(row, group.rows.get(later[0])); else group.set.append(row);
      }
      const element = build(w);
      group.rows.get(w.row).append(element.root);
      view.elements.set(w.name, element);
    }
    const error = document.createElement('div');
    error.className = 'error';
    error.id = 'dialog-error';
    error.setAttribute('role', 'alert');
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.id = 'dialog-ok';
    ok.textContent = 'OK';
    ok.onclick = () => send({ instance: view.instance, event: 'ok' });
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.id = 'dialog-cancel';
    cancel.textContent = d.locale === 'ja' ? 'キャンセル' : 'Cancel';
    cancel.onclick = () => send({ instance: view.instance, event: 'cancel' });
    buttons.append(cancel, ok);
    box.append(error, buttons);
    host.append(box);
    return box;
  }

  // The first field a person can type into or change, else the first button.
  function focusFirst(box) {
    const fields = [...box.querySelectorAll('input, select, textarea, button')];
    const first = fields.find((f) => !f.disabled && f.tagName !== 'BUTTON') || fields.find((f) => !f.disabled);
    if (first) first.focus();
  }

  // Back to the menu button the dialog was opened from (else the plug-in's first one).
  function focusOpener(plugin, opener = view.opener, tries = 100) {
    view.opener = null;
    const button = (opener && document.querySelector(`#menu .plugin[data-plugin="${opener.plugin}"] button[data-action="${opener.action}"]`))
      || document.querySelector(`#menu .plugin[data-plugin="${plugin}"] button`);
    // The menu is drawn again, enabled, with a later published state: wait for it.
    if (!button || button.disabled) {
      if (tries > 0) setTimeout(() => focusOpener(plugin, opener, tries - 1), 30);
      return;
    }
    button.focus();
  }

  // --- showing the published state in it ---

  function showWidget(element, w) {
    const { control, root, caption } = element;
    root.classList.toggle('disabled', !w.enabled);
    if (caption && element.kind !== 'button' && caption.textContent !== w.label) caption.textContent = w.label;
    if ('disabled' in control && element.kind !== 'panel') control.disabled = !w.enabled;
    const typing = (pendingByWidget.get(w.name) || 0) > 0 || queue.some((e) => e.widget === w.name);
    switch (w.kind) {
      case 'edit':
      case 'multiline':
        if (!typing && control.value !== w.value) control.value = w.value;
        if (control.showBytesLeft && !typing) control.showBytesLeft();
        break;
      case 'dropdown': {
        const entries = JSON.stringify(w.entries);
        if (control.dataset.entries !== entries) {
          control.dataset.entries = entries;
          control.textContent = '';
          for (const entry of w.entries) {
            const option = document.createElement('option');
            option.textContent = entry;
            control.append(option);
          }
        }
        if (!typing) control.selectedIndex = Number(w.value);
        break;
      }
      case 'checkbox':
      case 'radio':
        control.checked = w.value === '1';
        break;
      case 'slider':
        if (!typing) control.value = w.value;
        break;
      case 'button':
        control.textContent = w.label;
        break;
      case 'panel': {
        const key = view.instance + ':' + w.invalidations;
        if (view.panels.get(w.name) !== key) {
          view.panels.set(w.name, key);
          control.src = '/api/panel.png?name=' + encodeURIComponent(w.name) + '&drawn=' + key;
        }
        break;
      }
      default:
        if (control.textContent !== w.value) control.textContent = w.value;
    }
  }

  function update(d) {
    const host = document.getElementById('dialog');
    if (!d) {
      if (view.instance) {
        const plugin = view.plugin;
        const hadFocus = host.contains(document.activeElement) || document.activeElement === document.body;
        host.textContent = '';
        view.instance = 0;
        if (hadFocus) focusOpener(plugin);
      }
      return;
    }
    let opened = null;
    if (d.instance !== view.instance) { opened = build_dialog(d); view.plugin = d.plugin; }
    for (const w of d.widgets) {
      const element = view.elements.get(w.name);
      if (element) showWidget(element, w);
    }
    if (opened) focusFirst(opened);
    const general = document.getElementById('dialog-error');
    if (general.textContent !== (d.error || '')) { general.textContent = d.error || ''; general.hidden = false; }
    for (const c of document.querySelectorAll('#dialog [aria-invalid]')) if (!d.error) c.removeAttribute('aria-invalid');
    showFieldError(d.error || '');
  }

  // A refused OK names the widget it was refused at: its reason stands next to that field as an
  // alert (announced once, kept while the refusal stands); any other refusal is the dialog's alert.
  function showFieldError(error) {
    const refused = /OK refused at widget '([^']+)': (.*)$/.exec(error);
    const element = refused && view.elements.get(refused[1]);
    const target = element && element.kind !== 'static' ? element : null;
    const existing = document.querySelector('#dialog .field-error');
    if (existing && target && existing.parentNode === target.root && existing.textContent === refused[2]) return;
    if (existing) existing.remove();
    const general = document.getElementById('dialog-error');
    if (!target) { general.setAttribute('role', 'alert'); return; }
    general.removeAttribute('role');
    general.hidden = true;
    const note = document.createElement('span');
    note.className = 'field-error';
    note.setAttribute('role', 'alert');
    note.textContent = refused[2];
    target.root.append(note);
    if (target.control && target.control.setAttribute) target.control.setAttribute('aria-invalid', 'true');
  }

  stateListeners.push((state) => {
    showMenu(state);
    if (state.message) document.getElementById('status').textContent = state.message;
    update(state.dialog);
  });
  if (page.state) stateListeners[stateListeners.length - 1](page.state);
})();
