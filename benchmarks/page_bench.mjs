// The live cockpit page's own cost in headless Chromium, in cruise (240 s into the built-in
// flight, at 18 Hz), with the default windows at 1× and 2× pixel density: how long a new
// viewer waits for its windows drawn with every picture, and the bitmaps' bytes it fetched
// for that; the time the frame callbacks take to draw what changed at an update, and how
// busy the main thread is. A benchmark, not a test: it prints what it measured beside the
// figure it replaces.
//
//   node benchmarks/page_bench.mjs        (after tools/setup.sh: the release build and Playwright's client)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.ORVEX_SOURCE ??= source;
process.env.ORVEX_PANEL ??= path.join(source, 'build/release/bin/orvex-panel');
const { startHost, launchBrowser } = await import('../tests/browser/host.mjs');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every frame callback of the page timed, from before the page's own script runs.
const timeFrames = () => {
  const original = window.requestAnimationFrame.bind(window);
  window.frameTimes = [];
  window.requestAnimationFrame = (callback) => original((t) => {
    const start = performance.now();
    callback(t);
    window.frameTimes.push(performance.now() - start);
  });
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(1);

// A new viewer's start: from its navigation to the frame that drew the open windows with
// every picture asked for (the page's startedAt), and the bitmaps fetched until then.
async function start(density) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 },
                                             deviceScaleFactor: density, bypassCSP: true });
  const page = await context.newPage();
  await page.goto(`${host.base}/`);
  await page.waitForFunction(() => orvex.startedAt !== undefined, null, { polling: 20, timeout: 20000 });
  const figures = await page.evaluate(() => {
    const fetched = performance.getEntriesByType('resource')
      .filter((r) => /\/(atlas|bitmaps)\//.test(r.name) && r.startTime < orvex.startedAt);
    const sum = (key) => fetched.reduce((total, r) => total + r[key], 0);
    return { at: orvex.startedAt, wire: sum('transferSize'), bytes: sum('decodedBodySize'),
             fetching: Math.max(...fetched.map((r) => r.responseEnd)) - Math.min(...fetched.map((r) => r.startTime)) };
  });
  await context.close();
  return figures;
}

const host = await startHost(['--port', '0', '--seconds', '240']);
const browser = await launchBrowser();
for (const density of [1, 2]) {
  // The first viewer at a density has its atlas made; those after it find it made.
  const starts = [];
  for (let i = 0; i < 5; i++) starts.push(await start(density));
  const later = starts.slice(1);
  console.log(`page at ${density}x, a new viewer: open windows drawn with every picture at ` +
              `${median(later.map((s) => s.at)).toFixed(0)} ms (first viewer ${starts[0].at.toFixed(0)} ms; ` +
              `was 360 ms, aim well below), fetching them ${median(later.map((s) => s.fetching)).toFixed(0)} ms ` +
              `(was 40-150 ms); bitmaps fetched ${mb(starts[0].bytes)} MB of RGBA, ` +
              `${mb(starts[0].wire)} MB on the wire (was 30.5 MB of RGBA, aim only what the screen shows)`);
}
for (const density of [1, 2]) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 },
                                             deviceScaleFactor: density, bypassCSP: true });
  const page = await context.newPage();
  await page.addInitScript(timeFrames);
  await page.goto(`${host.base}/`);
  await page.waitForFunction(() => orvex.frames > 5 && orvex.images.size > 0 &&
                                   [...orvex.images.values()].every((e) => e.ready), null, { polling: 20 });
  await sleep(1000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  // The median of a few spells: the machine may be shared, and a spell be slowed by others.
  const seconds = 6;
  const spells = [];
  for (let spell = 0; spell < 3; spell++) {
    await page.evaluate(() => { window.frameTimes = []; });
    const f0 = await page.evaluate(() => orvex.frames);
    const busy0 = await metric('TaskDuration');
    const t0 = performance.now();
    await sleep(seconds * 1000);
    const busy1 = await metric('TaskDuration');
    const t1 = performance.now();
    const f1 = await page.evaluate(() => orvex.frames);
    const frames = await page.evaluate(() => window.frameTimes);
    const updates = f1 - f0;
    spells.push({
      updates,
      busy: (busy1 - busy0) / ((t1 - t0) / 1000),
      // Other frame callbacks take next to nothing: the callbacks' time is summed, per update.
      drawing: frames.reduce((sum, t) => sum + t, 0) / Math.max(1, updates),
      // The main thread's work per update: the frame callbacks' drawing, and the canvas's
      // rasterising, which the browser does after them.
      perUpdate: ((busy1 - busy0) * 1000) / Math.max(1, updates),
    });
  }
  const { updates, busy, drawing, perUpdate } = spells.sort((a, b) => a.busy - b.busy)[1];
  console.log(`page at ${density}x, cruise, 18 Hz: ${updates} updates in ${seconds} s; ` +
              `main thread ${perUpdate.toFixed(2)} ms per update` +
              `${density === 1 ? ' (was 8.0-9.2 ms, aim <= 2 ms)' : ''}, of which frame ` +
              `callbacks (drawing what changed) ${drawing.toFixed(2)} ms; busy ${(busy * 100).toFixed(1)} % ` +
              `(was ${density === 1 ? '17' : '25'} %, aim <= 6 %)`);
  await context.close();
}
await browser.close();
await host.stop();
