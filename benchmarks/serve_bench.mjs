// The live cockpit's figures: start to first frame, frames a second per viewer at a fast
// update rate, bytes per update on the takeoff and in cruise, 20 viewers at once, the
// requests and time to the whole panel drawn in Chromium, and click-to-visible
// latency measured in the browser. A benchmark, not a test: it prints what it measured.
//
//   node benchmarks/serve_bench.mjs        (after tools/setup.sh: the release build and Playwright's client)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.ORVEX_SOURCE ??= source;
process.env.ORVEX_PANEL ??= path.join(source, 'build/release/bin/orvex-panel');
const { startHost, launchBrowser, gaugePoint, readEvents } = await import('../tests/browser/host.mjs');

// A raw event-stream viewer: counts events, bytes and gaps in the update numbers.
function viewer(port) {
  const stats = { events: 0, bytes: 0, gaps: 0, firstAt: 0, lastSeq: 0, times: [], req: null };
  stats.req = readEvents(port, (data) => {
    const seq = Number(/"seq":(\d+)/.exec(data)[1]);
    if (stats.lastSeq && seq !== stats.lastSeq + 1) stats.gaps += seq - stats.lastSeq - 1;
    if (!stats.firstAt) stats.firstAt = performance.now();
    stats.lastSeq = seq;
    stats.events += 1;
    stats.times.push(performance.now());
    stats.bytes += data.length;
  });
  return stats;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const p95 = (v) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * 0.95))];

// Start to first frame: from starting the process to the first update in a viewer's hands.
{
  const times = [];
  for (let i = 0; i < 5; i++) {
    const t0 = performance.now();
    const host = await startHost(['--port', '0']);
    const v = viewer(host.port);
    while (!v.firstAt) await sleep(2);
    times.push(v.firstAt - t0);
    v.req.destroy();
    await host.stop();
  }
  console.log(`start to first frame: median ${median(times).toFixed(0)} ms, worst ${Math.max(...times).toFixed(0)} ms`);
}

// Frames per viewer, bytes per update and 20 viewers, at 18 Hz and at 60 and 120 Hz, from
// the start of the built-in flight (the run-up and takeoff); then in cruise, four minutes
// in (level at 36,000 ft on the autopilot, accelerating on 250°).
const cruiseSeconds = 240;
for (const [rate, seconds] of [[18, 0], [60, 0], [120, 0], [18, cruiseSeconds], [60, cruiseSeconds]]) {
  const phase = seconds ? `cruise, ${seconds} s in` : 'takeoff';
  const host = await startHost(['--port', '0', '--rate', String(rate),
                                ...(seconds ? ['--seconds', String(seconds)] : [])]);
  await sleep(300);
  const viewers = Array.from({ length: 20 }, () => viewer(host.port));
  await sleep(500);
  const start = viewers.map((v) => ({ events: v.events, bytes: v.bytes, gaps: v.gaps }));
  await sleep(4000);
  // Each viewer's rate from the times its own events arrived (the reading is one thread).
  const per = viewers.map((v, i) => ({
    rate: (v.events - start[i].events - 1) /
          ((v.times[v.times.length - 1] - v.times[start[i].events]) / 1000),
    bytes: (v.bytes - start[i].bytes) / Math.max(1, v.events - start[i].events),
    gaps: v.gaps - start[i].gaps,
  }));
  console.log(`--rate ${rate}: 20 viewers, each ${Math.min(...per.map((p) => p.rate)).toFixed(1)} to ` +
              `${Math.max(...per.map((p) => p.rate)).toFixed(1)} updates/s, ` +
              `${median(per.map((p) => p.bytes)).toFixed(0)} bytes per update (${phase}), ` +
              `${per.reduce((s, p) => s + p.gaps, 0)} updates skipped in all`);
  viewers.forEach((v) => v.req.destroy());
  await host.stop();
}

// In the browser: from starting the host to the whole panel drawn, every bitmap in, and
// the requests that took (the browser's cache empty: a new context each time); on
// loopback, then as over a network 20 ms away (Chromium's network emulation), as a tablet is.
for (const latency of [0, 20]) {
  const browser = await launchBrowser();
  const times = [];
  let requests = 0;
  let pictures = 0;
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
    const page = await context.newPage();
    if (latency) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
                     { offline: false, latency, downloadThroughput: -1, uploadThroughput: -1 });
    }
    requests = 0;
    page.on('request', () => { requests += 1; });
    const t0 = performance.now();
    const host = await startHost(['--port', '0']);
    await page.goto(`${host.base}/`);
    await page.waitForFunction(() => orvex.frames > 0 && orvex.images.size > 0 &&
                                     [...orvex.images.values()].every((e) => e.ready), null, { polling: 5 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    times.push(performance.now() - t0);
    pictures = await page.evaluate(() => orvex.images.size);
    await host.stop();
    await context.close();
  }
  console.log(`start to the whole panel drawn in the browser${latency ? `, ${latency} ms away` : ''}: ` +
              `median ${median(times).toFixed(0)} ms, ` +
              `worst ${Math.max(...times).toFixed(0)} ms (${pictures} images, ${requests} requests in all)`);
  await browser.close();
}

// In the browser: frames drawn per second at 60 Hz, and click to visible on loopback.
{
  const host = await startHost(['--port', '0', '--rate', '60']);
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await context.newPage();
  await page.goto(`${host.base}/`);
  await page.waitForFunction(() => orvex.connected && orvex.frames > 5);
  await sleep(500);
  const f0 = await page.evaluate(() => orvex.frames);
  await sleep(3000);
  const f1 = await page.evaluate(() => orvex.frames);
  console.log(`browser at --rate 60: ${((f1 - f0) / 3).toFixed(1)} updates/s received`);
  await host.stop();
  await browser.close();
}
for (const rate of [18, 60]) {
  const host = await startHost(['--port', '0', '--rate', String(rate), '--sim', 'none']);
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await context.newPage();
  await page.goto(`${host.base}/`);
  await page.waitForFunction(() => orvex.connected && orvex.frames > 2);
  const glass = await gaugePoint(page, 'Gunsight', 229, 357);
  const latencies = [];
  for (let i = -1; i < 20; i++) {  // the first opens the connections: not counted
    latencies.push(await page.evaluate(async ({ x, y, id }) => {
      const canvas = document.elementFromPoint(x, y);
      const t0 = performance.now();
      const init = { clientX: x, clientY: y, button: 0, bubbles: true, pointerId: 1, isPrimary: true };
      canvas.dispatchEvent(new PointerEvent('pointerdown', init));
      canvas.dispatchEvent(new PointerEvent('pointerup', init));
      while (!(orvex.changedAt.get(id) > t0)) await new Promise((r) => requestAnimationFrame(r));
      return orvex.changedAt.get(id) - t0;
    }, glass));
    if (i < 0) latencies.pop();
    await sleep(50 + Math.random() * 50);
  }
  console.log(`click to visible at --rate ${rate}: median ${median(latencies).toFixed(0)} ms, ` +
              `95th percentile ${p95(latencies).toFixed(0)} ms`);
  await host.stop();
  await browser.close();
}
