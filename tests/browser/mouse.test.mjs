// The pilot's mouse in Chromium as the simulator delivers it: a click on a NAV arrow steps
// once, a press held there keeps stepping until released, and the throttle lever follows
// the pointer while it is dragged.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { startHostAndBrowser, stopHostAndBrowser, until, gaugePoint } from './host.mjs';

let host;
let browser;
let page;

before(async () => {
  // The built-in flight: its NAV1 starts at 113.60 MHz and takes the pilot's steps.
  ({ host, browser } = await startHostAndBrowser(['--port', '0', '--sim', 'builtin']));
  // The page keeps to its security policy; the test's probes are let through.
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  page = await context.newPage();
  await page.goto(`${host.base}/?scale=2`);
  await until(page, () => orvex.connected && orvex.frames > 2);
  // The radio stack (2) and the throttle console (6) start closed.
  await page.evaluate(() => Promise.all([2, 6].map((w) => fetch('/window', {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ window: w, action: 'open' }) }))));
  for (const section of ['Window02', 'Window06']) {
    await page.locator(`.window[data-section="${section}"]`).waitFor({ state: 'visible', timeout: 3000 });
  }
});

after(() => stopHostAndBrowser(host, browser));

// NAV1's frequency in MHz, as its tooltip gives it.
async function nav1() {
  const at = await gaugePoint(page, 'Radio_NAV1', 100, 10);
  return page.evaluate(async (id) => {
    const gauge = orvex.gauges[id];
    const reply = await fetch('/hover', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ window: gauge.window, x: gauge.box[0] + 20, y: gauge.box[1] + 2 }) });
    const text = (await reply.json()).tooltip;
    return Number(/ - ([0-9.]+) MHz/.exec(text)[1]);
  }, at.id);
}

async function untilNav1(check, what) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const mhz = await nav1();
    if (check(mhz)) return mhz;
    if (Date.now() > deadline) assert.fail(`NAV1 at ${mhz} MHz: ${what}`);
    await sleep(30);
  }
}

const channel = (mhz) => Math.round(mhz * 100);

test('a click on a NAV arrow steps once; held, it steps until released', async () => {
  const start = await nav1();
  const up = await gaugePoint(page, 'Radio_NAV1', 203, 40);
  await page.mouse.click(up.x, up.y);
  await untilNav1((mhz) => channel(mhz) !== channel(start), 'the click did not step');
  // Longer than the repeats' delay: the click was one step of 50 kHz, and no more came.
  await sleep(800);
  assert.equal(channel(await nav1()) - channel(start), 5);

  // Held on the whole-megahertz down arrow, it steps down to the stop at 108.
  const down = await gaugePoint(page, 'Radio_NAV1', 70, 40);
  await page.mouse.move(down.x, down.y);
  await page.mouse.down();
  await untilNav1((mhz) => Math.floor(mhz) === 108, 'the held button did not reach 108');
  await page.mouse.up();

  // Held on the fraction's up arrow for a few steps, then released: it stands still.
  const before = await nav1();
  await page.mouse.move(up.x, up.y);
  await page.mouse.down();
  await untilNav1((mhz) => channel(mhz) - channel(before) >= 15, 'three steps did not come');
  await page.mouse.up();
  const released = await nav1();
  await sleep(500);
  assert.equal(await nav1(), released, 'it went on stepping after the release');
});

test('the throttle lever follows the pointer while dragged', async () => {
  // The knob's place: the step's translation (y grows downwards).
  const knobY = () => page.evaluate(() => {
    const gauge = orvex.gauges.find((g) => g && g.name === 'Throttle_Quadrant');
    return orvex.steps[gauge.id][1].t[5];
  });
  // Until the knob has moved from where it was by more than `by` (down when positive).
  const knobMovedFrom = (was, by) => until(page, ([from, d]) => {
    const gauge = orvex.gauges.find((g) => g && g.name === 'Throttle_Quadrant');
    return (orvex.steps[gauge.id][1].t[5] - from) * Math.sign(d) > Math.abs(d);
  }, [was, by]);
  const bottom = await gaugePoint(page, 'Throttle_Quadrant', 60, 320);
  const middle = await gaugePoint(page, 'Throttle_Quadrant', 60, 166);
  const top = await gaugePoint(page, 'Throttle_Quadrant', 60, 10);
  // The built-in flight runs up at full power: the press near the bottom pulls it to idle.
  const running = await knobY();
  await page.mouse.move(bottom.x, bottom.y);
  await page.mouse.down();
  await knobMovedFrom(running, 100);
  const idle = await knobY();
  // Dragged up, still held: the knob follows.
  await page.mouse.move(middle.x, middle.y, { steps: 5 });
  await knobMovedFrom(idle, -50);
  const half = await knobY();
  // On above the slot's top, still held: full power.
  await page.mouse.move(top.x, top.y - 100, { steps: 5 });
  await knobMovedFrom(half, -50);
  await page.mouse.up();
  const full = await knobY();
  assert.ok(idle > half && half > full, `knob at ${idle}, ${half}, ${full}`);
});

test('through /mouse: a held button goes to the latest press, and is let go when silent', async () => {
  // As a page would send them, but without its reminders.
  const send = (action, hold) => page.evaluate(async ([act, number]) => {
    const gauge = orvex.gauges.find((g) => g && g.name === 'Radio_NAV1');
    const at = (pixel, i) => gauge.box[i] + (pixel + 0.5) * gauge.box[i + 2] / gauge.size[i];
    const reply = await fetch('/mouse', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ window: gauge.window, x: at(203, 0), y: at(40, 1), button: 'left',
                             action: act, hold: number }) });
    return reply.json();
  }, [action, hold]);
  // A second device's press takes the button over: the first one's moves and release no
  // longer act; the second's do.
  const first = await send('press');
  assert.equal(first.taken, true);
  const second = await send('press');
  assert.equal(second.hold, first.hold + 1);
  assert.deepEqual(await send('move', first.hold), { taken: false });
  assert.deepEqual(await send('release', first.hold), { taken: false });
  assert.deepEqual(await send('move', second.hold), { taken: true });
  // Without word of it for longer than 3 s, the host lets go.
  await sleep(1000);
  assert.deepEqual(await send('move', second.hold), { taken: true }, 'held a second after');
  await sleep(4000);
  assert.deepEqual(await send('move', second.hold), { taken: false }, 'still held 4 s after');
});

test('a touch long press is the right button held: the page sends it once, the host repeats it', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true,
                                             hasTouch: true });
  const touchPage = await context.newPage();
  await touchPage.goto(`${host.base}/?scale=2`);
  await until(touchPage, () => orvex.connected && orvex.frames > 2);
  const sent = [];
  touchPage.on('request', (r) => {
    if (new URL(r.url()).pathname === '/mouse') sent.push(r.postDataJSON());
  });
  // The Breguet timer's minutes ring lists the right press and the down repeat, and turns a
  // step at each call whatever the button: every shape it takes while held is counted.
  const ring = await gaugePoint(touchPage, 'Breguet_Timer', 230, 140);
  await touchPage.evaluate((id) => {
    window.ringShapes = new Set();
    window.ringWatch = setInterval(() => window.ringShapes.add(JSON.stringify(orvex.steps[id][1])), 10);
  }, ring.id);
  const cdp = await context.newCDPSession(touchPage);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: ring.x, y: ring.y }] });
  await sleep(1600);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(200);
  const shapes = await touchPage.evaluate(() => { clearInterval(window.ringWatch); return window.ringShapes.size; });
  assert.deepEqual(sent.filter((b) => b.action !== 'move').map((b) => `${b.button} ${b.action}`),
                   ['right press', 'right release']);
  if (process.env.ORVEX_SHOW_SHAPES) console.log("shapes", shapes, JSON.stringify(sent));
  assert.ok(shapes >= 5, `the ring took ${shapes} shapes while held`);
  await context.close();
});
