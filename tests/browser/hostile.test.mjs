// The live cockpit under a hostile client on the same network (here all of it on
// loopback): connections that trickle their heads or sit idle, endless header blocks, byte
// ranges that would repeat a body thousands of times, a second host on the same port,
// pipelined requests, a flood of background fetches, more viewers than allowed. Every
// loop here is bounded in count and in time.
import { test, before, after } from 'node:test';
import { spawn, execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import http from 'node:http';
import net from 'node:net';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startHost, readEvents } from './host.mjs';

let host;

before(async () => {
  host = await startHost(['--port', '0', '--sim', 'builtin']);
});

after(async () => {
  await host?.stop();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A request that must be answered within `within` ms.
function request(target, { method = 'GET', path = '/', headers = {}, body, within = 3000 } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: target.port, method, path, agent: false,
                               headers: { Host: `127.0.0.1:${target.port}`, ...headers } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        clearTimeout(timer);
        resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) });
      });
    });
    const timer = setTimeout(() => {
      req.destroy();
      reject(new Error(`${method} ${path} not answered in ${within} ms`));
    }, within);
    req.on('error', (e) => { clearTimeout(timer); reject(e); });
    if (body !== undefined) req.write(body);
    req.end();
  });
}

const click = (target, within) => request(target, {
  method: 'POST', path: '/mouse', within, headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify({ window: 0, x: 60, y: 60, button: 'left', action: 'release' }),
});

// Raw bytes to the host; resolves with all it answered once it closes (or after `within`).
function raw(target, text, within = 3000) {
  return new Promise((resolve) => {
    const socket = net.connect(target.port, '127.0.0.1', () => socket.write(text));
    const chunks = [];
    const done = () => { clearTimeout(timer); socket.destroy(); resolve(Buffer.concat(chunks)); };
    const timer = setTimeout(done, within);
    socket.on('data', (d) => chunks.push(d));
    socket.on('close', done);
    socket.on('error', done);
  });
}

// The replies in a byte stream, each by its Content-Length.
function replies(bytes) {
  const found = [];
  let at = 0;
  while (at < bytes.length) {
    const end = bytes.indexOf('\r\n\r\n', at);
    if (end < 0) break;
    const head = bytes.toString('latin1', at, end);
    const length = Number((/\r\ncontent-length: *(\d+)/i.exec(head) || [0, 0])[1]);
    found.push({ status: Number(head.split(' ')[1]), head, body: bytes.subarray(end + 4, end + 4 + length) });
    at = end + 4 + length;
  }
  return found;
}

function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // user and system, in ticks of 10 ms
}

function rssKb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
}

test('connections that trickle their heads or sit idle keep neither the page nor a click from being answered', async () => {
  const sockets = [];
  const closed = [];
  const started = Date.now();
  try {
    // 150 connections that send a header byte at a time, 150 that send nothing.
    for (let i = 0; i < 300; i++) {
      const socket = net.connect(host.port, '127.0.0.1');
      socket.on('error', () => {});
      socket.on('close', () => closed.push(Date.now() - started));
      sockets.push(socket);
    }
    const head = `GET /layout HTTP/1.1\r\nHost: 127.0.0.1:${host.port}\r\nX-Slow: ${'a'.repeat(40)}`;
    for (let round = 0; round < 6; round++) {
      for (let i = 0; i < 150; i++) {
        if (!sockets[i].destroyed) sockets[i].write(head[Math.min(round, head.length - 1)]);
      }
      await sleep(300);
    }
    // The page, the layout and a click, each answered in good time.
    for (const path of ['/', '/cockpit.js', '/layout']) {
      assert.equal((await request(host, { path, within: 1000 })).status, 200, path);
    }
    assert.equal((await click(host, 1000)).status, 200);
    // None of them outlives the deadline for a request (5 s from its connection).
    for (let waited = 0; closed.length < sockets.length && waited < 8000; waited += 100) await sleep(100);
    assert.equal(closed.length, sockets.length, `${sockets.length - closed.length} connections still open`);
    assert.ok(Math.max(...closed) < 7500, `the last closed after ${Math.max(...closed)} ms`);
  } finally {
    for (const socket of sockets) socket.destroy();
  }
});

// Clients that pipeline requests without end and read every answer, from a process of
// their own (so that the timed requests below are not held up by their reading): `per`
// connections from each of `addresses` source addresses, for `ms` milliseconds.
function pipelineFlood(target, { addresses, per, ms, request }) {
  const script = `
    const net = require('node:net');
    const [port, addresses, per, ms, request] = JSON.parse(process.argv[1]);
    const blob = Buffer.from(request.repeat(Math.floor(65536 / request.length)));
    const sockets = [];
    for (let a = 0; a < addresses; a++) {
      for (let i = 0; i < per; i++) {
        const s = net.connect({ port, host: '127.0.0.1', localAddress: '127.0.1.' + (a + 1) });
        const more = () => { while (!s.destroyed && s.write(blob)); };
        s.on('connect', more);
        s.on('drain', more);
        s.on('data', () => {});
        s.on('error', () => {});
        sockets.push(s);
      }
    }
    setTimeout(() => { for (const s of sockets) s.destroy(); process.exit(0); }, ms);`;
  const child = spawn(process.execPath, ['-e', script, JSON.stringify([target.port, addresses, per, ms, request])],
                      { stdio: 'ignore' });
  const done = new Promise((resolve) => child.on('exit', resolve));
  return { done, stop: () => { child.kill(); return done; } };
}

test('connections that pipeline requests without end hold up neither the page nor a click', async () => {
  // 256 connections from 8 addresses (each within its limit), each asking for a missing
  // resource again and again: the host answers them a request at a time in turn.
  const flood = pipelineFlood(host, {
    addresses: 8, per: 32, ms: 5000, request: `GET /nope HTTP/1.1\r\nHost: 127.0.0.1:${host.port}\r\n\r\n`,
  });
  try {
    await sleep(1500);
    for (let i = 0; i < 3; i++) {
      for (const path of ['/', '/layout']) {
        assert.equal((await request(host, { path, within: 1000 })).status, 200, path);
      }
      assert.equal((await click(host, 1000)).status, 200);
    }
  } finally {
    await flood.stop();
  }
});

test('an endless header block is cut after its limit, and the host does not grow', async () => {
  const before = rssKb(host.child.pid);
  const socket = net.connect(host.port, '127.0.0.1');
  const chunks = [];
  let closed = false;
  socket.on('data', (d) => chunks.push(d));
  socket.on('error', () => { closed = true; });
  socket.on('close', () => { closed = true; });
  await new Promise((resolve) => socket.once('connect', resolve));
  socket.write(`GET /layout HTTP/1.1\r\nHost: 127.0.0.1:${host.port}\r\n`);
  const lines = `X-Filler: ${'b'.repeat(88)}\r\n`.repeat(160);  // 16,000 bytes
  let sent = 0;
  // For at most 4 s, until the host answers.
  for (const until = Date.now() + 4000; !closed && !chunks.length && sent < 8 << 20 && Date.now() < until;) {
    // A stream of 1.6 MB/s, read between writes as a client would.
    if (!socket.write(lines)) await Promise.race([new Promise((r) => socket.once('drain', r)), sleep(200)]);
    else await sleep(10);
    sent += lines.length;
  }
  // The host closes its side once it has answered.
  for (let waited = 0; !closed && waited < 3000; waited += 50) await sleep(50);
  socket.destroy();
  const reply = Buffer.concat(chunks).toString('latin1');
  assert.match(reply, /^HTTP\/1\.1 431 /, `after ${sent} bytes: ${JSON.stringify(reply.slice(0, 40))}`);
  assert.ok(closed, 'the connection was closed');
  assert.ok(sent < 1 << 20, `${sent} bytes were taken before the answer`);
  const grown = rssKb(host.child.pid) - before;
  assert.ok(grown < 8192, `the host grew by ${grown} kB`);
  assert.equal((await request(host, { path: '/layout' })).status, 200);
});

test('a request with thousands of byte ranges gets the body once', async () => {
  const font = fs.readFileSync('/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf');
  const ranges = `bytes=${Array(2600).fill('0-').join(',')}`;
  for (const path of ['/fonts/LiberationSans-Bold.ttf', '/layout', '/sounds/0/10.wav']) {
    const res = await request(host, { path, headers: { Range: ranges } });
    assert.equal(res.status, 200, path);
    assert.ok(!/multipart/.test(res.headers['content-type']), res.headers['content-type']);
    assert.equal(res.headers['accept-ranges'], 'none');
    if (path.startsWith('/fonts/')) assert.equal(res.body.length, font.length);
  }
  const one = await request(host, { path: '/fonts/LiberationSans-Bold.ttf', headers: { Range: 'bytes=0-9' } });
  assert.equal(one.status, 200);
  assert.equal(one.body.length, font.length);
});

test('a second host on the same port is refused, and the first keeps every request', async () => {
  await assert.rejects(startHost(['--port', String(host.port), '--sim', 'none']), /in use/);
  for (let i = 0; i < 20; i++) {
    const layout = JSON.parse((await request(host, { path: '/layout' })).body);
    assert.equal(layout.rate_hz, 18);
  }
});

test('pipelined requests are all answered, in order', async () => {
  const h = `Host: 127.0.0.1:${host.port}\r\n`;
  const body = '{"night":false}';
  const bytes = await raw(host,
    `GET /cockpit.css HTTP/1.1\r\n${h}\r\n` +
    `POST /night HTTP/1.1\r\n${h}Content-Type: application/json\r\nContent-Length: ${body.length}\r\n\r\n${body}` +
    `GET /nope HTTP/1.1\r\n${h}\r\n` +
    `GET /layout HTTP/1.1\r\n${h}Connection: close\r\n\r\n`);
  const got = replies(bytes);
  assert.deepEqual(got.map((r) => r.status), [200, 200, 404, 200]);
  assert.match(got[0].head, /text\/css/);
  assert.ok(JSON.parse(got[3].body).windows.length > 0);
});

test('malformed heads are refused with the status that says why', async () => {
  const h = `Host: 127.0.0.1:${host.port}\r\n`;
  const cases = [
    [`GET /layout HTTP/1.1\r\n${'X-A: 1\r\n'.repeat(65)}${h}\r\n`, 431],
    [`GET /${'a'.repeat(9000)} HTTP/1.1\r\n${h}\r\n`, 414],
    [`POST /night HTTP/1.1\r\n${h}Transfer-Encoding: gzip\r\n\r\n`, 501],
    [`POST /night HTTP/1.1\r\n${h}Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n`, 400],
    [`POST /night HTTP/1.1\r\n${h}Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n` +
     `${'1\r\n \r\n'.repeat(4097)}0\r\n\r\n`, 413],
    [`POST /night HTTP/1.1\r\n${h}Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n` +
     '5\r\n{"nig\r\n9;x=y\r\nht":true}\r\n0\r\nX-Trailer: 1\r\n\r\n', 200],
    [`POST /night HTTP/1.1\r\n${h}Content-Type: application/json\r\n\r\n`, 411],
    [`POST /night HTTP/1.1\r\n${h}Content-Length: 99999\r\n\r\n`, 413],
    [`GET /layout HTTP/1.1\r\n${h} folded\r\n\r\n`, 400],
    [`GET /layout HTTP/2.0\r\n${h}\r\n`, 505],
    [`DELETE /layout HTTP/1.1\r\n${h}\r\n`, 405],
  ];
  for (const [text, status] of cases) {
    const got = replies(await raw(host, text));
    assert.equal(got[0]?.status, status, JSON.stringify(text.slice(0, 50)));
  }
  // A head that stops coming is answered 408 at the deadline and closed.
  const started = Date.now();
  const late = replies(await raw(host, `GET /layout HTTP/1.1\r\n${h}`, 8000));
  assert.equal(late[0]?.status, 408);
  assert.ok(Date.now() - started < 7000);
});

test('off loopback a wrong token in the address is refused before any header is read', async () => {
  const open = await startHost(['--port', '0', '--bind', '0.0.0.0', '--sim', 'none']);
  try {
    // The request line alone, and no more: the refusal comes at once.
    const got = replies(await raw(open, 'GET /layout?token=0123456789abcdef0123456789abcdef HTTP/1.1\r\n', 2000));
    assert.equal(got[0]?.status, 401);
    assert.equal(replies(await raw(open, `GET /layout?token=${open.token} HTTP/1.1\r\nHost: x\r\n\r\n`))[0]?.status, 200);
  } finally {
    await open.stop();
  }
});

test('viewers beyond --viewers are answered 503, and a place that frees is taken again', async () => {
  const few = await startHost(['--port', '0', '--sim', 'none', '--viewers', '2']);
  const streams = [];
  try {
    const counts = [0, 0];
    for (let i = 0; i < 2; i++) streams.push(readEvents(few.port, () => { counts[i] += 1; }));
    for (let waited = 0; Math.min(...counts) === 0 && waited < 3000; waited += 50) await sleep(50);
    assert.ok(Math.min(...counts) > 0, 'both viewers are sent frames');
    assert.equal((await request(few, { path: '/events' })).status, 503);
    streams.shift().destroy();
    await sleep(300);
    let third = 0;
    streams.push(readEvents(few.port, () => { third += 1; }));
    for (let waited = 0; third === 0 && waited < 3000; waited += 50) await sleep(50);
    assert.ok(third > 0, 'the freed place is taken');
  } finally {
    for (const s of streams) s.destroy();
    await few.stop();
  }
  await assert.rejects(startHost(['--port', '0', '--viewers', '0']), /--viewers/);
});

// A 24-bit BMP of noise (a hard picture to compress).
function noiseBmp(width, height) {
  const row = Math.ceil((width * 3) / 4) * 4;
  const out = Buffer.alloc(54 + row * height);
  out.write('BM', 0, 'latin1');
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(24, 28);
  crypto.randomFillSync(out, 54);
  return out;
}

test('fetching a large background again and again holds no viewer up, nor leaving it unread', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-background-'));
  fs.writeFileSync(path.join(folder, 'big.bmp'), noiseBmp(1600, 1200));
  fs.writeFileSync(path.join(folder, 'panel.cfg'),
    '[Window Titles]\nWindow00=Main\n\n[Window00]\nfile=big.bmp\nvisible=1\n' +
    'gauge00=Orvex_Instr!Airspeed, 10, 10, 300\n');
  const big = await startHost(['--port', '0', '--sim', 'builtin'], { panel: path.join(folder, 'panel.cfg') });
  const times = [];
  const stream = readEvents(big.port, () => { times.push(Date.now()); });
  try {
    const first = await request(big, { path: '/backgrounds/0.png', within: 10000 });
    assert.equal(first.status, 200);
    assert.equal(first.body.toString('latin1', 1, 4), 'PNG');
    // Eight clients fetch it ten times each, while a viewer's updates are timed.
    const from = Date.now();
    await Promise.all(Array.from({ length: 8 }, async () => {
      for (let i = 0; i < 10; i++) {
        const res = await request(big, { path: '/backgrounds/0.png', within: 10000 });
        assert.equal(res.body.length, first.body.length);
        await sleep(50);
      }
    }));
    const to = Date.now();
    // 18 updates a second: none is held back behind the fetches. Encoding under the lock
    // held them for over 2 s; the bound leaves room for a machine busy with other tests.
    const during = times.filter((t) => t >= from && t <= to);
    let gap = 0;
    for (let i = 1; i < during.length; i++) gap = Math.max(gap, during[i] - during[i - 1]);
    assert.ok(during.length >= 2 && gap < 1000, `${during.length} updates in ${to - from} ms, the longest gap ${gap} ms`);
    assert.equal((await click(big, 1000)).status, 200);
    // Clients that ask for it, close their side and read nothing keep the host idle.
    const unread = [];
    for (let i = 0; i < 20; i++) {
      const socket = net.connect(big.port, '127.0.0.1', () => {
        socket.pause();
        socket.end(`GET /backgrounds/0.png HTTP/1.1\r\nHost: 127.0.0.1:${big.port}\r\n\r\n`);
      });
      socket.on('error', () => {});
      unread.push(socket);
    }
    await sleep(300);
    const cpu0 = cpuSeconds(big.child.pid);
    await sleep(2000);
    const busy = (cpuSeconds(big.child.pid) - cpu0) / 2;
    for (const socket of unread) socket.destroy();
    assert.ok(busy < 0.5, `the host was busy ${(busy * 100).toFixed(0)} % of a core`);
  } finally {
    stream.destroy();
    await big.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("the pilot's panel-only address cannot pause through a game controller's button the map gives pause", async () => {
  const seats = await startHost(['--port', '0', '--sim', 'builtin', '--instructor', '--gamepad']);
  try {
    const [pilot, instructor] = seats.urls.map((u) => new URL(u).searchParams.get('token'));
    const post = (token, p, body) => request(seats, {
      method: 'POST', path: `${p}?token=${token}`, headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    // Whether the simulation is paused, as the last update in a second of them says.
    const paused = async (token) => {
      const got = await raw(seats, `GET /events?token=${token} HTTP/1.1\r\nHost: 127.0.0.1:${seats.port}\r\n\r\n`, 1000);
      return JSON.parse([...got.toString('latin1').matchAll(/"paused":(true|false)/g)].at(-1)[1]);
    };
    // The shipped map: the page's gamepad button 9 is pause; button 0 the gear.
    const press = async (token, button) => {
      for (const value of [1, 0]) {
        assert.equal((await post(token, '/control', { control: `gamepad.button${button}`, value })).status, 200);
      }
    };
    assert.equal(await paused(pilot), false);
    await press(pilot, 9);
    assert.equal(await paused(pilot), false, "the pilot's pad paused the simulation");
    await press(instructor, 9);
    assert.equal(await paused(instructor), true);
  } finally {
    await seats.stop();
  }
});

// Connections that each ask for `count` copies of a script in one write and read none of it.
async function nonReaders(target, { addresses, per, count }) {
  const ask = `GET /cockpit.js HTTP/1.1\r\nHost: 127.0.0.1:${target.port}\r\n\r\n`.repeat(count);
  const sockets = [];
  for (let a = 0; a < addresses; a++) {
    for (let i = 0; i < per; i++) {
      const s = net.connect({ port: target.port, host: '127.0.0.1', localAddress: `127.0.2.${a + 1}` });
      s.on('error', () => {});
      s.on('connect', () => { s.pause(); s.write(ask); });
      sockets.push(s);
    }
  }
  await Promise.all(sockets.map((s) => new Promise((resolve) => {
    if (s.pending === false) resolve(); else { s.once('connect', resolve); s.once('error', resolve); }
  })));
  return sockets;
}

test('a client that asks for much and reads none of it holds little of the machine', async () => {
  const [socket] = await nonReaders(host, { addresses: 1, per: 1, count: 60 });  // 3 MB of replies
  try {
    await sleep(1000);
    // What the host's end of that connection holds in the kernel, as ss shows it.
    const line = execFileSync('ss', ['-tmnH', 'state', 'established', `( sport = :${host.port} and dport = :${socket.localPort} )`],
                              { encoding: 'utf8' });
    const queued = Number(/,w(\d+),/.exec(line)?.[1]);
    assert.ok(queued > 0 && queued < 1 << 20, `the host's socket holds ${queued} bytes: ${line}`);
  } finally {
    socket.destroy();
  }
});

test('clients that read nothing, from many addresses, keep out no one', async () => {
  // 512 connections (the most the host keeps that are not viewers), 32 from each of 16
  // addresses, each with more replies coming than the kernel holds.
  const sockets = await nonReaders(host, { addresses: 16, per: 32, count: 20 });
  try {
    await sleep(1500);
    for (let i = 0; i < 3; i++) {
      assert.equal((await request(host, { path: '/', within: 1000 })).status, 200);
      assert.equal((await click(host, 1000)).status, 200);
    }
  } finally {
    for (const s of sockets) s.destroy();
  }
});

test('a host allowed few file descriptors keeps answering beside a flood of idle connections', async () => {
  const few = await startHost(['--port', '0', '--sim', 'builtin'], { files: 100 });
  const sockets = [];
  try {
    // 300 connections that send nothing, from 10 addresses: more than the host can hold.
    for (let i = 0; i < 300; i++) {
      const s = net.connect({ port: few.port, host: '127.0.0.1', localAddress: `127.0.3.${(i % 10) + 1}` });
      s.on('error', () => {});
      sockets.push(s);
    }
    await sleep(500);
    for (let i = 0; i < 3; i++) {
      assert.equal((await request(few, { path: '/', within: 1000 })).status, 200);
      assert.equal((await click(few, 1000)).status, 200);
    }
  } finally {
    for (const s of sockets) s.destroy();
    await few.stop();
  }
});

test('one address holds no more than its share of the viewer places', async () => {
  const few = await startHost(['--port', '0', '--sim', 'none', '--viewers', '40']);
  const streams = [];
  // A viewer from that address; resolves with its status once the host answers.
  const open = (localAddress) => new Promise((resolve) => {
    const req = http.get({ host: '127.0.0.1', port: few.port, path: '/events', agent: false, localAddress,
                           headers: { Host: `127.0.0.1:${few.port}` } }, (res) => {
      res.on('data', () => {});
      res.on('error', () => {});
      resolve(res.statusCode);
    });
    req.on('error', () => resolve(0));
    streams.push(req);
  });
  try {
    // Every place, from one address (a script with the pilot's token would do it).
    for (let i = 0; i < 40; i++) assert.equal(await open('127.0.4.1'), 200, `viewer ${i}`);
    // Another tablet, the instructor's, is still shown the cockpit.
    assert.equal(await open('127.0.4.2'), 200, 'the viewer from another address');
  } finally {
    for (const s of streams) s.destroy();
    await few.stop();
  }
});
