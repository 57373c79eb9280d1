// The live cockpit under load: with 100 viewers attached, how long the page takes to load
// and a click takes to be answered, alone and beside connections that trickle their heads,
// floods of idle connections and viewers that do not read; then how many viewers one host
// keeps at its rate, and what that costs it in processor time. A benchmark, not a test: it
// prints what it measured. Every client is on loopback, every phase bounded in time.
//
//   node benchmarks/serve_load_bench.mjs    (after tools/setup.sh: the release build and Playwright's client)
//   ORVEX_PANEL=other/orvex-panel node benchmarks/serve_load_bench.mjs   (another build's figures)
import http from 'node:http';
import net from 'node:net';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.ORVEX_SOURCE ??= source;
process.env.ORVEX_PANEL ??= path.join(source, 'build/release/bin/orvex-panel');
const { startHost } = await import('../tests/browser/host.mjs');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const sorted = (v) => [...v].sort((a, b) => a - b);
const median = (v) => sorted(v)[Math.floor(v.length / 2)];
const worst = (v) => Math.max(...v);
const limitMs = 3000;  // a request not answered by then counts as lost
const ticksPerSecond = 100;

// Client source addresses of their own (127.0.0.N), as different machines would be.
const address = (n) => `127.0.0.${n}`;

function get(port, pathName, { method = 'GET', body, localAddress = '127.0.0.1', headers = {} } = {}) {
  const t0 = performance.now();
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, path: pathName, method, localAddress, agent: false,
                               headers: { Host: `127.0.0.1:${port}`, ...headers } }, (res) => {
      res.on('data', () => {});
      res.on('end', () => { clearTimeout(timer); resolve({ ms: performance.now() - t0, status: res.statusCode }); });
    });
    const timer = setTimeout(() => { req.destroy(); resolve({ ms: Infinity, status: 0 }); }, limitMs);
    req.on('error', () => { clearTimeout(timer); resolve({ ms: Infinity, status: 0 }); });
    if (body !== undefined) {
      req.setHeader('Content-Type', 'application/json');
      req.setHeader('Content-Length', Buffer.byteLength(body));
      req.write(body);
    }
    req.end();
  });
}

// A GET's JSON body, or null when it does not come whole and good.
function getJson(port, pathName) {
  return new Promise((resolve) => {
    const req = http.get({ host: '127.0.0.1', port, path: pathName, agent: false,
                           headers: { Host: `127.0.0.1:${port}` } }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => {
        clearTimeout(timer);
        try { resolve(res.statusCode === 200 ? JSON.parse(text) : null); } catch { resolve(null); }
      });
    });
    const timer = setTimeout(() => { req.destroy(); resolve(null); }, limitMs);
    req.on('error', () => { clearTimeout(timer); resolve(null); });
  });
}

// A desktop page's shrink of the gauges' bitmaps: painted at 3 px/mm, drawn near 1 px/mm.
const desktopShrink = 3;

// The page as a browser first loads it: the page, its script and style, the layout, an
// atlas per module of its gauges' bitmaps as a desktop screen shrinks them, then the atlas
// sheets, six at a time as a browser fetches them.
async function pageLoad(port, layout) {
  const t0 = performance.now();
  let lost = 0;
  const fetchAll = async (paths) => {
    for (let i = 0; i < paths.length; i += 6) {
      const got = await Promise.all(paths.slice(i, i + 6).map((p) => get(port, p)));
      lost += got.filter((g) => g.status !== 200).length;
    }
  };
  await fetchAll(['/', '/cockpit.js', '/cockpit.css', '/layout']);
  const gauges = layout.windows.flatMap((w) => w.gauges);
  const count = Math.max(...gauges.map((g) => g.id)) + 1;
  const sheets = [];
  for (const module of new Set(gauges.map((g) => g.module))) {
    const shrinks = new Array(count).fill(0);
    for (const g of gauges) if (g.module === module) shrinks[g.id] = desktopShrink;
    const atlas = await getJson(port, `/atlas/${module}.json?shrink=${shrinks.join(',')}&small=1`);
    if (!atlas) { lost += 1; continue; }
    atlas.sheets.forEach((_, k) => sheets.push(`/atlas/${atlas.id}/${k}.rgba`));
  }
  await fetchAll(sheets);
  return { ms: lost ? Infinity : performance.now() - t0, lost };
}

const click = (port) => get(port, '/mouse', {
  method: 'POST', body: JSON.stringify({ window: 0, x: 60, y: 60, button: 'left', action: 'release' }),
});

// A viewer: counts its updates. `reading: false` takes the first bytes, then none.
function viewer(port, n, { reading = true } = {}) {
  const v = { events: 0, req: null };
  v.req = http.get({ host: '127.0.0.1', port, path: '/events', agent: false, localAddress: address(n),
                     headers: { Host: `127.0.0.1:${port}` } }, (res) => {
    if (!reading) {
      res.once('data', () => res.pause());
      return;
    }
    res.setEncoding('utf8');
    let buffer = '';
    res.on('data', (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\n\n')) >= 0) {
        if (buffer.startsWith('data: ')) v.events += 1;
        buffer = buffer.slice(end + 2);
      }
    });
  });
  v.req.on('error', () => {});
  return v;
}

function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}
const rssMb = (pid) => Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;

// Page loads and clicks, a few of each, while something else goes on.
async function measure(host, layout, label, samples = 8) {
  const loads = [];
  const clicks = [];
  for (let i = 0; i < samples; i++) {
    loads.push((await pageLoad(host.port, layout)).ms);
    clicks.push((await click(host.port)).ms);
    await sleep(50);
  }
  const ms = (v) => (Number.isFinite(v) ? `${v.toFixed(1)} ms` : 'lost');
  const lost = (v) => v.filter((x) => !Number.isFinite(x)).length;
  console.log(`${label.padEnd(58)} page ${ms(median(loads))} (worst ${ms(worst(loads))}, ${lost(loads)} lost)` +
              `   click ${ms(median(clicks))} (worst ${ms(worst(clicks))}, ${lost(clicks)} lost)`);
}

const host = await startHost(['--port', '0', '--sim', 'builtin']);
const pid = host.child.pid;
const layout = JSON.parse(await new Promise((resolve) => {
  http.get({ host: '127.0.0.1', port: host.port, path: '/layout', agent: false }, (res) => {
    let body = '';
    res.on('data', (d) => { body += d; });
    res.on('end', () => resolve(body));
  });
}));
const sockets = [];
const closeAll = () => { for (const s of sockets.splice(0)) s.destroy(); };
try {
  console.log(`host ${process.env.ORVEX_PANEL}, ${os.cpus().length} cores`);
  // 100 viewers, each from an address of its own.
  const viewers = Array.from({ length: 100 }, (_, i) => viewer(host.port, 10 + i));
  await sleep(1500);
  await measure(host, layout, '100 viewers');

  // 300 connections from the pilot's own address sending a header byte every 200 ms.
  for (let i = 0; i < 300; i++) {
    const s = net.connect({ port: host.port, host: '127.0.0.1' });
    s.on('error', () => {});
    sockets.push(s);
  }
  const drip = setInterval(() => { for (const s of sockets) if (!s.destroyed) s.write('X'); }, 200);
  await sleep(500);
  await measure(host, layout, '+ 300 trickling heads from the same address');
  clearInterval(drip);
  closeAll();

  // Idle connections opened 100 a second from ten addresses, for 5 s.
  const flood = setInterval(() => {
    for (let i = 0; i < 10; i++) {
      const s = net.connect({ port: host.port, host: '127.0.0.1', localAddress: address(200 + (sockets.length % 10)) });
      s.on('error', () => {});
      sockets.push(s);
    }
  }, 100);
  await sleep(3000);
  await measure(host, layout, '+ 100 idle connections opened a second');
  clearInterval(flood);
  console.log(`  ${sockets.filter((s) => !s.destroyed && s.readyState === 'open').length} of the ${sockets.length} idle connections still open`);
  closeAll();

  // 100 viewers that never read beside the 100 that do.
  const stuck = Array.from({ length: 100 }, (_, i) => viewer(host.port, 120 + i, { reading: false }));
  await sleep(1000);
  const before = viewers.map((v) => v.events);
  const t0 = performance.now();
  await measure(host, layout, '+ 100 viewers that do not read');
  const seconds = (performance.now() - t0) / 1000;
  const rates = viewers.map((v, i) => (v.events - before[i]) / seconds);
  console.log(`  the reading viewers meanwhile: median ${median(rates).toFixed(1)} updates/s, slowest ${Math.min(...rates).toFixed(1)}`);
  for (const v of [...stuck, ...viewers]) v.req.destroy();
  await sleep(500);

  // Many viewers: updates a second each, and the host's processor time.
  for (const count of [100, 500]) {
    const many = Array.from({ length: count }, (_, i) => viewer(host.port, 2 + (i % 250)));
    await sleep(2000);
    const counts = many.map((v) => v.events);
    const cpu0 = cpuSeconds(pid);
    const w0 = performance.now();
    await sleep(5000);
    const wall = (performance.now() - w0) / 1000;
    const cpu = (cpuSeconds(pid) - cpu0) / wall;
    const perViewer = many.map((v, i) => (v.events - counts[i]) / wall);
    const answered = many.filter((v) => v.events > 0).length;
    console.log(`${String(count).padStart(4)} viewers: ${answered} served, median ${median(perViewer).toFixed(1)} updates/s ` +
                `(slowest ${Math.min(...perViewer).toFixed(1)}), host ${(cpu * 100).toFixed(0)} % of a core, ${rssMb(pid).toFixed(0)} MB`);
    if (count === 500) await measure(host, layout, '500 viewers', 4);
    for (const v of many) v.req.destroy();
    await sleep(500);
  }
} finally {
  closeAll();
  await host.stop();
}
