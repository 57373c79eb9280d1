// The live cockpit page's own cost in headless Chromium, in cruise (240 s into the built-in
// flight, at 18 Hz): the time its frame callbacks take to draw what changed at an update,
// and how busy its main thread is, with the default windows at 1× and 2× pixel density.
// A benchmark, not a test: it prints what it measured beside the figure it replaces.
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

const host = await startHost(['--port', '0', '--seconds', '240']);
const browser = await launchBrowser();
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
  const seconds = 8;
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
  const busy = (busy1 - busy0) / ((t1 - t0) / 1000);
  // Other frame callbacks (the game controllers' polling) take next to nothing: the
  // callbacks' time is summed, per update.
  const drawing = frames.reduce((sum, t) => sum + t, 0) / Math.max(1, updates);
  // The main thread's work per update: the frame callbacks' drawing, and the canvas's
  // rasterising, which the browser does after them.
  const perUpdate = ((busy1 - busy0) * 1000) / Math.max(1, updates);
  console.log(`page at ${density}x, cruise, 18 Hz: ${updates} updates in ${seconds} s; ` +
              `main thread ${perUpdate.toFixed(2)} ms per update` +
              `${density === 1 ? ' (was 8.0-9.2 ms, aim <= 2 ms)' : ''}, of which frame ` +
              `callbacks (drawing what changed) ${drawing.toFixed(2)} ms; busy ${(busy * 100).toFixed(1)} % ` +
              `(was ${density === 1 ? '17' : '25'} %, aim <= 6 %)`);
  await context.close();
}
await browser.close();
await host.stop();
