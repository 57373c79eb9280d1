// The live cockpit's HTTP interface refuses what it must: other sites, other host names,
// requests without the token off loopback, bodies that are not small JSON, unknown paths,
// malformed requests; and it serves what the page needs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import dgram from 'node:dgram';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { startHost, readEvents } from './host.mjs';

let host;

before(async () => {
  host = await startHost(['--port', '0', '--sim', 'none']);
});

after(async () => {
  await host?.stop();
});

function request(target, { method = 'GET', path = '/', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: target.port, method, path, headers,
                               agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers,
                                    body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

const json = (target, path, body, headers = {}) => request(target, {
  method: 'POST', path, body: typeof body === 'string' ? body : JSON.stringify(body),
  headers: { 'Content-Type': 'application/json', Host: `127.0.0.1:${target.port}`, ...headers },
});

test('what the page needs is served, from memory, with its types', async () => {
  const cases = [
    ['/', 'text/html'], ['/cockpit.js', 'text/javascript'], ['/cockpit.css', 'text/css'],
    ['/layout', 'application/json'], ['/bitmaps/0/2000.png', 'image/png'],
    ['/sounds/0/10.wav', 'audio/wav'], ['/sounds/0/30.wav', 'audio/wav'],
    ['/fonts/LiberationSans-Bold.ttf', 'font/ttf'], ['/fonts/DSEG7Classic-Regular.ttf', 'font/ttf'],
  ];
  for (const [path, type] of cases) {
    const res = await request(host, { path });
    assert.equal(res.status, 200, path);
    assert.ok(res.headers['content-type'].startsWith(type), `${path}: ${res.headers['content-type']}`);
  }
  // The MS-ADPCM click arrives decoded: a PCM WAVE file (format tag 1).
  const wave = (await request(host, { path: '/sounds/0/30.wav' })).body;
  assert.equal(wave.toString('latin1', 0, 4), 'RIFF');
  assert.equal(wave.readUInt16LE(20), 1);
});

test('foreign Host and Origin headers are refused', async () => {
  const cases = [
    [{ Host: 'evil.example:80' }, 403],
    [{ Host: `evil.example:${host.port}` }, 403],
    [{ Origin: 'http://evil.example' }, 403],
    [{ Origin: `http://127.0.0.1:${host.port}.evil.example` }, 403],
    [{ Origin: `http://127.0.0.1:${host.port}` }, 200],
    [{ Host: `localhost:${host.port}`, Origin: `http://localhost:${host.port}` }, 200],
  ];
  for (const [headers, status] of cases) {
    const res = await request(host, { path: '/layout', headers });
    assert.equal(res.status, status, JSON.stringify(headers));
  }
  const posted = await json(host, '/night', { night: true }, { Origin: 'http://evil.example' });
  assert.equal(posted.status, 403);
  const layout = JSON.parse((await request(host, { path: '/layout' })).body);
  assert.ok(layout.windows.length > 0);
  // The page paints with the host's colours until the first status: the panel's grey by day.
  assert.deepEqual(layout.windows[0].paint, [0.16, 0.16, 0.168]);
  assert.deepEqual(layout.background_light, [1, 1, 1]);
});

test('bodies must be small JSON objects that say something possible', async () => {
  const cases = [
    ['/night', { night: true }, 200],
    ['/night', { night: 'yes' }, 400],
    ['/night', '{"night":', 400],
    ['/night', '[true]', 400],
    ['/mouse', { window: 0, x: 10, y: 10, button: 'middle', action: 'press' }, 400],
    ['/mouse', { window: 0, x: 1e300, y: 10, button: 'left', action: 'press' }, 400],
    ['/mouse', { window: 99, x: 1, y: 1, button: 'left', action: 'press' }, 200],
    ['/window', { window: 99, action: 'open' }, 400],
    ['/failure', { key: 0, active: true }, 400],
    ['/key', { key: 'Q' }, 400],
    ['/sim', { source: 'elsewhere' }, 400],
    ['/nothing', { a: 1 }, 404],
    ['/night', { night: false, pad: 'x'.repeat(5000) }, 413],
  ];
  for (const [path, body, status] of cases) {
    const res = await json(host, path, body);
    assert.equal(res.status, status, `${path} ${JSON.stringify(body).slice(0, 60)}: ${res.body}`);
  }
  const plain = await request(host, { method: 'POST', path: '/night', body: '{"night":true}',
                                      headers: { 'Content-Type': 'text/plain' } });
  assert.equal(plain.status, 415);
});

test('unknown paths are 404 and malformed requests a 4xx; the host keeps serving', async () => {
  for (const path of ['/nope', '/bitmaps/0/99999.png', '/sounds/5/10.wav', '/../etc/passwd',
                      '/bitmaps/0/../../x.png', '/backgrounds/0.png']) {
    assert.equal((await request(host, { path })).status, 404, path);
  }
  const raw = (text) => new Promise((resolve) => {
    const socket = net.connect(host.port, '127.0.0.1', () => socket.end(text));
    let reply = '';
    socket.on('data', (d) => { reply += d; });
    socket.on('close', () => resolve(reply));
    socket.on('error', () => resolve(reply));
  });
  for (const text of ['GARBAGE\r\n\r\n', 'GET / HTTP/1.1\r\nHost\r\n\r\n',
                      `POST /night HTTP/1.1\r\nHost: 127.0.0.1:${host.port}\r\nContent-Length: -5\r\n\r\n`,
                      `GET /${'a'.repeat(20000)} HTTP/1.1\r\n\r\n`]) {
    const reply = await raw(text);
    assert.ok(reply === '' || /^HTTP\/1\.1 4\d\d/.test(reply), JSON.stringify(reply.slice(0, 40)));
  }
  assert.equal((await request(host, { path: '/layout' })).status, 200);
});

test('off loopback the printed token is needed on every request', async () => {
  const open = await startHost(['--port', '0', '--bind', '0.0.0.0', '--sim', 'none']);
  try {
    assert.match(open.token, /^[0-9a-f]{32}$/);
    const cases = [
      [{ path: '/layout' }, 401],
      [{ path: '/layout?token=0123' }, 401],
      [{ path: `/layout?token=${open.token}` }, 200],
      [{ path: '/layout', headers: { 'X-Orvex-Token': open.token } }, 200],
      [{ path: '/layout', headers: { Cookie: `a=b; orvex_token=${open.token}` } }, 200],
      [{ path: '/bitmaps/0/2000.png' }, 401],
    ];
    for (const [options, status] of cases) {
      assert.equal((await request(open, options)).status, status, JSON.stringify(options));
    }
    // Opening the printed address gives the page a cookie that carries the token.
    const page = await request(open, { path: `/?token=${open.token}` });
    assert.match(page.headers['set-cookie'][0], /^orvex_token=[0-9a-f]{32}; .*HttpOnly/);
    const posted = await json(open, '/pause', { paused: true });
    assert.equal(posted.status, 401);
  } finally {
    await open.stop();
  }
});

// The events of a host as they come: resolves with the first event that `wanted` takes.
function firstEvent(target, wanted, timeout = 5000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { req.destroy(); reject(new Error('no such event came')); }, timeout);
    const req = readEvents(target.port, (data) => {
      const frame = JSON.parse(data);
      if (!wanted(frame)) return;
      clearTimeout(timer);
      req.destroy();
      resolve(frame);
    });
  });
}

const texts = (frame) => (frame.e || []).map(([, , step]) => step && step.text).filter((t) => t);

test('--seconds serves the built-in flight that far into it: in cruise at 36,000 ft', async () => {
  const cruising = await startHost(['--port', '0', '--sim', 'builtin', '--seconds', '240']);
  try {
    const first = await firstEvent(cruising, () => true);
    assert.ok(texts(first).includes('36000 ft'), JSON.stringify(texts(first)));
  } finally {
    await cruising.stop();
  }
  const fresh = await firstEvent(host, () => true);
  assert.ok(!texts(fresh).includes('36000 ft'), JSON.stringify(texts(fresh)));
  await assert.rejects(startHost(['--port', '0', '--seconds', '-1']), /--seconds '-1'/);
});

test('an atlas holds the bitmaps the gauges asked for draw, shrunk as asked, on gzipped RGBA sheets of the sizes it gives', async () => {
  const layout = JSON.parse((await request(host, { path: '/layout' })).body);
  const gauges = layout.windows.reduce((n, w) => n + w.gauges.length, 0);
  const ask = (shrinks, extra = '') => request(host, { path: `/atlas/0.json?shrink=${shrinks.join(',')}${extra}` });
  const whole = await ask(new Array(gauges).fill(1), '&small=1');
  assert.equal(whole.status, 200);
  assert.match(whole.headers['cache-control'], /no-store/);
  const atlas = JSON.parse(whole.body);
  assert.ok(atlas.sheets.length >= 1 && atlas.sheets.length <= 4, JSON.stringify(atlas.sheets));
  // Asked again, the same atlas; every bitmap and mask a new viewer's first frame draws has
  // a place, as it is at shrink 1 and shrunk as its step draws it at shrink 3.
  assert.equal(JSON.parse((await ask(new Array(gauges).fill(1), '&small=1')).body).id, atlas.id);
  const thirds = JSON.parse((await ask(new Array(gauges).fill(3))).body);
  assert.notEqual(thirds.id, atlas.id);
  const placeOf = (a, id, shrink, filter) => a.places.find((p) => p[0] === id && p[6] === shrink && p[7] === filter);
  const first = await firstEvent(host, () => true);
  const drawn = [];
  for (const [, , step] of first.e) {
    if (step && step.b !== undefined) drawn.push([step.b, !step.s ? 1 : step.k ? 2 : 3]);
    if (step && step.m) drawn.push([step.m[0], 2]);
  }
  assert.ok(drawn.length > 50, `${drawn.length} bitmaps drawn`);
  for (const [id, filter] of drawn) {
    const own = placeOf(atlas, id, 1, 0);
    const shrunk = placeOf(thirds, id, 3, filter);
    assert.ok(own && shrunk, `bitmap ${id} has no place (filter ${filter})`);
    // The whole bitmap shrunk; the place holds the cut of it that shows.
    assert.deepEqual(shrunk.slice(11, 13), [Math.ceil(own[11] / 3), Math.ceil(own[12] / 3)], `bitmap ${id}`);
    for (const [, , , , w, h, , , , cx, cy, ww, wh] of [own, shrunk]) {
      assert.ok(w > 0 && h > 0 && cx >= 0 && cy >= 0 && cx + w <= ww && cy + h <= wh, `bitmap ${id}`);
    }
  }
  // A gauge asked for at 0 is not wanted; the small bitmaps come only when asked for.
  const none = JSON.parse((await ask(new Array(gauges).fill(0))).body);
  assert.deepEqual(none.places, []);
  assert.ok(atlas.places.length > new Set(drawn.map(([id]) => id)).size);
  const sheets = [];
  for (let k = 0; k < atlas.sheets.length; k++) {
    const res = await request(host, { path: `/atlas/${atlas.id}/${k}.rgba` });
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-encoding'], 'gzip');
    assert.match(res.headers['cache-control'], /immutable/);
    const [w, h] = atlas.sheets[k];
    const pixels = zlib.gunzipSync(res.body);
    assert.equal(pixels.length, w * h * 4);
    sheets.push({ w, h, pixels });
  }
  // Places lie within their sheets and never overlap; the pixels are the bitmap's (its own
  // PNG, and the page's shrinking, are compared in the browser test).
  const bySheet = new Map();
  for (const [id, sheet, x, y, w, h] of atlas.places) {
    assert.ok(sheet < sheets.length && x >= 0 && y >= 0 && x + w <= sheets[sheet].w &&
              y + h <= sheets[sheet].h, `bitmap ${id}`);
    if (!bySheet.has(sheet)) bySheet.set(sheet, []);
    for (const [other, ox, oy, ow, oh] of bySheet.get(sheet)) {
      assert.ok(x >= ox + ow || ox >= x + w || y >= oy + oh || oy >= y + h, `${id} overlaps ${other}`);
    }
    bySheet.get(sheet).push([id, x, y, w, h]);
  }
  assert.equal((await request(host, { path: `/atlas/${atlas.id}/${atlas.sheets.length}.rgba` })).status, 404);
  assert.equal((await request(host, { path: `/atlas/${thirds.id + 100}/0.rgba` })).status, 404);
  // Not one shrink per gauge, no such module, not a list of shrinks the drawing makes.
  for (const [path, status] of [[`/atlas/0.json?shrink=${new Array(gauges - 1).fill(1)}`, 404],
                                [`/atlas/7.json?shrink=${new Array(gauges).fill(1)}`, 404],
                                ['/atlas/0.json', 404], ['/atlas/0.json?shrink=1,,1', 400],
                                ['/atlas/0.json?shrink=1,65', 400], ['/atlas/0.json?shrink=1,x', 400],
                                ['/atlas/0.json?shrink=1,', 400], ['/atlas/0.json?shrink=-1', 400]]) {
    assert.equal((await request(host, { path })).status, status, path);
  }
});

test("FlightGear's feed is counted in the stream: taken, late and refused", async () => {
  const port = 20000 + Math.floor(Math.random() * 30000);
  const fed = await startHost(['--port', '0', '--sim', `flightgear:${port}`]);
  const socket = dgram.createSocket('udp4');
  try {
    const layout = JSON.parse((await request(fed, { path: '/layout' })).body);
    assert.deepEqual(layout.sources, [`flightgear:${port}`, 'none']);
    // Only what it was started with: the built-in flight would take the feed's place.
    assert.equal((await json(fed, '/sim', { source: 'builtin' })).status, 400);
    assert.equal((await json(fed, '/sim', { source: `flightgear:${port + 1}` })).status, 400);
    const quiet = await firstEvent(fed, (f) => f.feed);
    assert.equal(quiet.feed.taken, 0);
    assert.equal(quiet.feed.where, `127.0.0.1:${port}`);
    const fields = fs.readFileSync(path.join(process.env.ORVEX_SOURCE,
                                             'examples/flightgear_climbing_turn.line'), 'utf8').trim().split(',');
    const at = (t) => `${[fields[0], t.toFixed(3), ...fields.slice(2)].join(',')}\n`;
    for (const datagram of [at(10), at(11), at(10.5), 'ORVEX1,nonsense\n']) {
      await new Promise((resolve) => socket.send(datagram, port, '127.0.0.1', resolve));
    }
    const counted = await firstEvent(fed, (f) => f.feed && f.feed.taken + f.feed.late +
                                                        f.feed.short + f.feed.malformed >= 4);
    assert.equal(counted.feed.taken, 2);
    assert.equal(counted.feed.late, 1);
    assert.equal(counted.feed.short + counted.feed.malformed + counted.feed.not_finite, 1);
    // The feed stays the source after none and back.
    assert.equal((await json(fed, '/sim', { source: 'none' })).status, 200);
    assert.equal((await json(fed, '/sim', { source: `flightgear:${port}` })).status, 200);
    const back = await firstEvent(fed, (f) => f.status);
    assert.equal(back.status.sim, `flightgear:${port}`);
  } finally {
    socket.close();
    await fed.stop();
  }
  // A host on the built-in flight shows no feed and offers no FlightGear.
  assert.equal((await firstEvent(host, () => true)).feed, undefined);
  assert.equal((await json(host, '/sim', { source: 'flightgear:5505' })).status, 400);
});
