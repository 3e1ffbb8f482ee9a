// What the browser tests share: a pagehost serve of its own per test file (fresh documents folder),
// plain HTTP requests with any headers, Debian's chromium through playwright-core, screenshots.
//
// Environment (set by CMake): PAGEHOST (the program), READ_SYMBOLS (the zxing-cpp reader),
// PAGEHOST_ARTIFACTS (screenshots and downloads), NODE_PATH (playwright-core); optional: CHROMIUM
// (else chromium on PATH), PAGEHOST_PLUGINS (a plug-in folder instead of the build's).
'use strict';

const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { before, after } = require('node:test');

const artifacts = process.env.PAGEHOST_ARTIFACTS || path.join(os.tmpdir(), 'pagehost-artifacts');
fs.mkdirSync(artifacts, { recursive: true });

// Starts `pagehost [global options] serve` and resolves when it printed its address.
function startServer(globalOptions = []) {
  const documents = fs.mkdtempSync(path.join(os.tmpdir(), 'pagehost-serve-docs-'));
  const plugins = process.env.PAGEHOST_PLUGINS ? ['--plugins', process.env.PAGEHOST_PLUGINS] : [];
  const child = spawn(process.env.PAGEHOST, ['--documents', documents, ...plugins, ...globalOptions, 'serve'],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('pagehost serve printed no address: ' + stderr)), 30000);
    child.stdout.on('data', (d) => {
      stdout += d;
      const match = /open (http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+))/.exec(stdout);
      if (!match) return;
      clearTimeout(timer);
      resolve({
        url: match[1], port: Number(match[2]), token: match[3], documents, child,
        stderr: () => stderr,
        // Ctrl-C, then the exit status (0 expected: sanitizer reports make it non-zero).
        async stop({ keepDocuments = false } = {}) {
          child.kill('SIGINT');
          const result = await exited;
          if (!keepDocuments) fs.rmSync(documents, { recursive: true, force: true });
          return result;
        },
      });
    });
    exited.then((r) => reject(new Error('pagehost serve ended early: ' + JSON.stringify(r) + ' ' + stderr)));
  });
}

// One HTTP request with exactly the headers given (a browser cannot fake Host, node can).
// A body goes with its Content-Length unless `chunked`.
function request(server, { method = 'GET', path: target = '/', headers = {}, body = null, chunked = false }) {
  if (body !== null && !chunked) headers = { 'Content-Length': Buffer.byteLength(body), ...headers };
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.port, method, path: target, headers,
                               setHost: !('Host' in headers) }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const data = Buffer.concat(chunks);
        let json = null;
        try { json = JSON.parse(data.toString('utf8')); } catch (_) { /* not JSON */ }
        resolve({ status: res.statusCode, headers: res.headers, data, json });
      });
    });
    req.on('error', reject);
    if (body !== null) req.write(body);
    req.end();
  });
}

function tokenHeaders(server, extra = {}) {
  return { 'X-Pagehost-Token': server.token, 'Content-Type': 'application/json', ...extra };
}

function api(server, method, target, body) {
  return request(server, { method, path: target, headers: tokenHeaders(server),
                           body: body === undefined ? null : JSON.stringify(body) });
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

// A fresh profile each time; tabs of one test share it (context.newPage()).
async function launchBrowser({ locale = 'en-US' } = {}) {
  const { chromium } = require('playwright-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pagehost-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, locale, acceptDownloads: true,
    viewport: { width: 1400, height: 900 },
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Every file below `folder` with its size and modification time, for telling whether anything
// was written.
function listFiles(folder) {
  const out = {};
  for (const entry of fs.readdirSync(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const file = path.join(entry.parentPath || entry.path, entry.name);
    const stat = fs.statSync(file);
    out[path.relative(folder, file)] = [stat.size, stat.mtimeMs];
  }
  return out;
}

async function screenshot(page, name) {
  await page.screenshot({ path: path.join(artifacts, name + '.png'), fullPage: true });
}

// Waits until the page has applied a published state for which `test(state)` holds.
async function waitForState(page, test, timeout = 15000) {
  // A function, not a string: the page's Content-Security-Policy forbids evaluating strings.
  const probe = new Function(`return (${test.toString()})(window.pagehost.page.state || {});`);
  await page.waitForFunction(probe, null, { timeout });
  return page.evaluate(() => window.pagehost.page.state);
}

// A server and a browser for the tests of one file: started before the first test, closed after
// the last, and the server must then have stopped cleanly. Its `server` and `browser` are there
// once the tests run.
function serverAndBrowser(globalOptions, browserOptions) {
  const session = {};
  before(async () => {
    session.server = await startServer(globalOptions);
    session.browser = await launchBrowser(browserOptions);
  });
  after(async () => {
    await session.browser.close();
    const result = await session.server.stop();
    assert.deepEqual(result, { code: 0, signal: null }, session.server.stderr());
  });
  return session;
}

module.exports = { artifacts, listFiles, startServer, request, tokenHeaders, api, launchBrowser, serverAndBrowser,
                   screenshot, waitForState };

// --- dialogs ---

// The resource of dialog `number` of `plugin` in a published menu: {number, widgets: [names]}.
function dialogResource(state, plugin, number) {
  const entry = (state.menu || []).find((m) => m.plugin === plugin);
  return entry && entry.dialog_resources.find((d) => d.number === number);
}

// Empty when the plug-in carries dialog `number` with every widget named, else what is missing.
function missingDialog(state, plugin, number, widgets = []) {
  const entry = (state.menu || []).find((m) => m.plugin === plugin);
  if (!entry) return `${plugin} has no menu actions here`;
  const dialog = entry.dialog_resources.find((d) => d.number === number);
  if (!dialog) return `${plugin} carries no dialog ${number}`;
  const absent = widgets.filter((w) => !dialog.widgets.includes(w));
  return absent.length ? `${plugin} dialog ${number} has no widget ${absent.join(', ')}` : '';
}

function hasAction(state, plugin, command) {
  const entry = (state.menu || []).find((m) => m.plugin === plugin);
  return !!entry && entry.actions.some((a) => a.command === command);
}

// The start of a test that drives dialogs: every action ([plugin, command]) and every dialog
// ([plugin, number, widget names]) the test uses must be in the published menu (a missing one
// fails the test, naming it), then a new tab on the session's page, once `ready(state)` holds
// (by default: the menu is shown).
async function openPage(session, { actions = [], dialogs = [], ready = (s) => Array.isArray(s.menu) } = {}) {
  const state = (await api(session.server, 'GET', '/api/state')).json;
  for (const [plugin, command] of actions) assert.ok(hasAction(state, plugin, command), `${plugin} has no ${command} action`);
  for (const [plugin, number, widgets] of dialogs) {
    const missing = missingDialog(state, plugin, number, widgets);
    assert.equal(missing, '', missing);
  }
  const page = await session.browser.context.newPage();
  await page.goto(session.server.url);
  await waitForState(page, ready);
  return page;
}

async function openAction(page, plugin, command, number) {
  await page.click(`#menu .plugin[data-plugin="${plugin}"] button[data-action="${command}"]`);
  return waitForState(page, new Function('s', `return !!s.dialog && s.dialog.number === ${number};`));
}

// The published widget of the open dialog.
async function widget(page, name) {
  const state = await page.evaluate(() => window.pagehost.page.state);
  return state.dialog && state.dialog.widgets.find((w) => w.name === name);
}

// Waits until the open dialog's widget `name` satisfies `test(widget)`.
async function waitForWidget(page, name, test, timeout = 15000) {
  const probe = new Function(`const d = (window.pagehost.page.state || {}).dialog;
    const w = d && d.widgets.find((x) => x.name === ${JSON.stringify(name)});
    return !!w && (${test.toString()})(w);`);
  await page.waitForFunction(probe, null, { timeout });
  return widget(page, name);
}

// Types into an edit box as a person does, one keystroke after the other.
async function typeInto(page, name, text) {
  await page.click('#w-' + name);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  await page.type('#w-' + name, text);
  return waitForWidget(page, name, new Function('w', `return w.value === ${JSON.stringify(text)};`));
}

async function choose(page, name, index) {
  await page.selectOption('#w-' + name, { index });
  return waitForWidget(page, name, new Function('w', `return w.value === '${index}';`));
}

async function pressOK(page) {
  await page.click('#dialog-ok');
}

async function waitForNoDialog(page) {
  return waitForState(page, (s) => !s.dialog && !s.busy);
}

async function panelLoaded(page, name) {
  await page.waitForFunction((n) => {
    const img = document.getElementById('w-' + n);
    return img && img.complete && img.naturalWidth > 0;
  }, name);
}

// The digits with their GS1 modulo-10 check digit: weights 3 and 1 from the rightmost digit.
function withGs1CheckDigit(digits) {
  let sum = 0;
  for (let i = 0; i < digits.length; ++i) sum += Number(digits[digits.length - 1 - i]) * (i % 2 === 0 ? 3 : 1);
  return digits + String((10 - (sum % 10)) % 10);
}

// Every symbol zxing-cpp reads in a PNG file.
function readSymbols(file) {
  const out = execFileSync(process.env.READ_SYMBOLS, [file]).toString('utf8');
  return out.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

Object.assign(module.exports, { dialogResource, missingDialog, hasAction, openPage, openAction, widget, waitForWidget, typeInto,
                                choose, pressOK, waitForNoDialog, panelLoaded, readSymbols, withGs1CheckDigit });
