// pagehost serve refuses what a local page of its own would never send, and a refused request
// changes nothing.
'use strict';

const assert = require('node:assert/strict');
const { before, after, test } = require('node:test');
const { startServer, request, tokenHeaders, api } = require('./harness');

let server;
before(async () => { server = await startServer(); });
after(async () => {
  const result = await server.stop();
  assert.deepEqual(result, { code: 0, signal: null }, server.stderr());
});

test('the server listens on the loopback address only', async () => {
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{64}$/);
});

test('every address needs the token', async () => {
  const cases = [
    ['GET', '/'], ['GET', '/app.js'], ['GET', '/style.css'], ['GET', '/api/state'], ['GET', '/api/document.svg'],
    ['GET', '/api/download?format=pdf'], ['POST', '/api/undo'], ['POST', '/api/locale'], ['GET', '/no-such-page'],
  ];
  for (const [method, target] of cases) {
    for (const token of [null, '', '0'.repeat(64), server.token.slice(0, 63), server.token + '0']) {
      const query = token === null ? '' : (target.includes('?') ? '&' : '?') + 'token=' + token;
      const r = await request(server, { method, path: target + query });
      assert.equal(r.status, 403, `${method} ${target} with token ${token}`);
      assert.match(r.json.error, /token/);
    }
  }
  const good = await request(server, { path: '/?token=' + server.token });
  assert.equal(good.status, 200);
  // The page holds no token: it is answered with the session cookie its requests carry.
  assert.doesNotMatch(good.data.toString(), new RegExp(server.token));
  const cookie = good.headers['set-cookie'][0];
  assert.match(cookie, new RegExp(`^pagehost_session_${server.port}=[0-9a-f]{64}; Path=/; HttpOnly; SameSite=Strict$`));
  const session = cookie.split(';')[0];
  assert.doesNotMatch(session, new RegExp(server.token));
  for (const [method, target] of cases) {
    const r = await request(server, { method, path: target, headers: { Cookie: 'other=1; ' + session,
                                                                       'Content-Type': 'application/json' }, body: '{}' });
    assert.notEqual(r.status, 403, `${method} ${target} with the cookie`);
    const wrong = session.slice(0, -1) + (session.endsWith('0') ? '1' : '0');
    for (const bad of [wrong, session.replace('pagehost_session_', 'pagehost_session_1'), 'pagehost_session_=x']) {
      const refused = await request(server, { method, path: target, headers: { Cookie: bad } });
      assert.equal(refused.status, 403, `${method} ${target} with cookie ${bad}`);
    }
  }
});

test('a foreign Host header is refused, with or without the token', async () => {
  for (const host of ['evil.example:' + server.port, '127.0.0.1', '127.0.0.1:1', 'localhost', '',
                      '127.0.0.1:' + server.port + '.evil.example', '[::1]:' + server.port]) {
    const r = await request(server, { path: '/api/state?token=' + server.token, headers: { Host: host } });
    assert.equal(r.status, 403, host);
    assert.match(r.json.error, /Host/);
  }
  for (const host of ['127.0.0.1:' + server.port, 'localhost:' + server.port]) {
    const r = await request(server, { path: '/api/state?token=' + server.token, headers: { Host: host } });
    assert.equal(r.status, 200, host);
  }
});

test('a change from another origin is refused and changes nothing', async () => {
  const before = (await api(server, 'GET', '/api/state')).json;
  for (const headers of [{ Origin: 'http://evil.example' }, { Origin: 'http://127.0.0.1:1' },
                         { Origin: 'null' }, { 'Sec-Fetch-Site': 'cross-site' }, { 'Sec-Fetch-Site': 'same-site' }]) {
    const r = await request(server, { method: 'POST', path: '/api/locale', headers: tokenHeaders(server, headers),
                                      body: JSON.stringify({ locale: 'ja' }) });
    assert.equal(r.status, 403, JSON.stringify(headers));
  }
  const afterwards = (await api(server, 'GET', '/api/state')).json;
  assert.equal(afterwards.locale, before.locale);
  assert.equal(afterwards.version, before.version);
  const own = await request(server, { method: 'POST', path: '/api/locale', body: JSON.stringify({ locale: 'en' }),
                                      headers: tokenHeaders(server, { Origin: `http://127.0.0.1:${server.port}` }) });
  assert.equal(own.status, 200);
});

test('bad bodies get a 400 with a message and change nothing', async () => {
  const before = (await api(server, 'GET', '/api/state')).json;
  const cases = [
    ['/api/locale', '{"locale": "ja"', /well-formed JSON/],
    ['/api/locale', '["ja"]', /JSON object/],
    ['/api/locale', '{"locale": "ja", "path": "/etc/passwd"}', /unknown member 'path'/],
    ['/api/locale', '{"locale": 1}', /locale/],
    ['/api/locale', '{"locale": "fr"}', /locale/],
    ['/api/undo', '{"steps": 2}', /unknown member/],
    ['/api/locale', JSON.stringify({ locale: 'ja', pad: 'x'.repeat(70000) }), /larger than 65536/],
    ['/api/locale', '{"locale": "ja\\u0000en"}', /NUL/],
    ['/api/locale', '{"locale": "ja", "\\u0000": 1}', /NUL/],
  ];
  for (const [target, body, message] of cases) {
    const r = await request(server, { method: 'POST', path: target, headers: tokenHeaders(server), body });
    assert.equal(r.status, 400, body.slice(0, 60));
    assert.match(r.json.error, message);
  }
  const chunked = await request(server, { method: 'POST', path: '/api/locale', headers: tokenHeaders(server),
                                          body: JSON.stringify({ locale: 'ja' }), chunked: true });
  assert.equal(chunked.status, 400);
  assert.match(chunked.json.error, /Content-Length/);
  // A form-encoded body (curl's default) is refused before the library parses it.
  const form = await request(server, { method: 'POST', path: '/api/locale', body: 'locale=ja',
                                       headers: tokenHeaders(server, { 'Content-Type': 'application/x-www-form-urlencoded' }) });
  assert.equal(form.status, 400);
  assert.match(form.json.error, /must be JSON/);
  const afterwards = (await api(server, 'GET', '/api/state')).json;
  assert.equal(afterwards.version, before.version);
});

test('downloads are generated in the four formats; no request names a file', async () => {
  const magic = { pdf: '%PDF-', svg: '<?xml', eps: '%!PS-Adobe', png: '\x89PNG' };
  for (const [format, start] of Object.entries(magic)) {
    const r = await api(server, 'GET', '/api/download?format=' + format);
    assert.equal(r.status, 200, format);
    assert.equal(r.data.subarray(0, start.length).toString('latin1'), start, format);
    assert.match(r.headers['content-disposition'], new RegExp(`attachment; filename="document\\.${format}"`));
  }
  for (const target of ['/api/download?format=../../etc/passwd', '/api/download?format=txt', '/api/download',
                        '/api/download?format=png&dpi=100000', '/api/download?format=png&dpi=abc']) {
    const r = await api(server, 'GET', target);
    assert.equal(r.status, 400, target);
  }
  for (const target of ['/../../etc/passwd', '/page/index.html', '/index.html/../app.js', '/api/../../CMakeLists.txt']) {
    const r = await api(server, 'GET', target);
    assert.notEqual(r.status, 200, target);
  }
});

test('undo with nothing to undo is refused', async () => {
  for (const target of ['/api/undo', '/api/redo']) {
    const r = await api(server, 'POST', target, {});
    assert.equal(r.status, 409);
    assert.match(r.json.error, /nothing to/);
  }
});

test('the page language follows Accept-Language: Japanese only when ranked above English', async () => {
  const cases = [
    ['ja', 'ja'], ['ja-JP,ja;q=0.9,en;q=0.8', 'ja'], ['en-US,en;q=0.9,ja;q=0.8', 'en'],
    ['de-DE,ja;q=0.5,en;q=0.4', 'ja'], ['fr-FR', 'en'], ['', 'en'], ['ja;q=0', 'en'], ['en;q=0.2, ja;q=0.3', 'ja'],
  ];
  for (const [accept, lang] of cases) {
    const r = await request(server, { path: '/?token=' + server.token, headers: { 'Accept-Language': accept } });
    assert.match(r.data.toString(), new RegExp(`<html lang="${lang}">`), accept);
  }
});
