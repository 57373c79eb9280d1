// The page's game controllers (the Gamepad interface, here a stub controller in place of
// navigator.getGamepads): the controls the host's map binds are reported as they move and
// act as the pilot's clicks do; a controller at rest reports nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startHost, startHostAndBrowser, stopHostAndBrowser, until } from './host.mjs';

let host;
let browser;
const mapFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-map-')), 'pad.map');

before(async () => {
  fs.writeFileSync(mapFile, [
    'gamepad.axis2   throttle',
    'gamepad.button0 window 7      # the throttle console',
    'gamepad.button3 gear',
    '',
  ].join('\n'));
  ({ host, browser } = await startHostAndBrowser(['--port', '0', '--sim', 'builtin', '--gamepad', '--input-map', mapFile]));
});

after(() => stopHostAndBrowser(host, browser));

// A controller of the standard layout whose axes and buttons the test sets.
function stubController() {
  const pad = {id: 'Orvex stub controller', index: 0, connected: true, mapping: 'standard',
               timestamp: 0, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.orvexStub = {
    axis(i, v) { pad.axes[i] = v; pad.timestamp += 1; },
    button(i, down) { pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0}; pad.timestamp += 1; },
  };
  navigator.getGamepads = () => [pad, null, null, null];
}

// The throttle lever's knob: the place of its slider's step in the Throttle_Quadrant gauge.
function knobY(page) {
  return page.evaluate(() => {
    const gauge = orvex.gauges.find((g) => g && g.name === 'Throttle_Quadrant');
    const steps = orvex.steps[gauge.id].filter((s) => s && s.t);
    return steps[steps.length - 1].t[5];
  });
}

test('a stub controller flies the cockpit through the map: a window, the throttle lever taken over', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await context.newPage();
  const errors = [];
  const controls = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('request', (r) => { if (new URL(r.url()).pathname === '/control') controls.push(r.postDataJSON()); });
  await page.addInitScript(stubController);
  await page.goto(`${host.base}/?scale=1`);
  await until(page, () => orvex.connected && orvex.frames > 2 && orvex.layout.gamepad);
  assert.deepEqual(await page.evaluate(() => orvex.layout.gamepad),
                   ['gamepad.axis2', 'gamepad.button0', 'gamepad.button3']);
  await until(page, () => orvexGamepad.controllers.length === 1);
  assert.equal(await page.textContent('#gamepad'), 'Gamepad');
  assert.match(await page.getAttribute('#gamepad', 'title'), /Orvex stub controller/);

  // At rest the controller says nothing, though it is polled every frame.
  await page.waitForTimeout(300);
  assert.deepEqual(controls, []);

  // Button 0 opens the throttle console, as its Shift+7 would.
  assert.equal(await page.evaluate(() => orvex.status.open[6]), false);
  await page.evaluate(() => orvexStub.button(0, true));
  await until(page, () => orvex.status.open[6] === true);
  await page.waitForTimeout(700);  // held past a confirmation
  await page.evaluate(() => orvexStub.button(0, false));
  for (let waited = 0; !controls.some((c) => c.value === 0) && waited < 5000; waited += 20) {
    await page.waitForTimeout(20);
  }
  // The press, said again every half second while held (so that the host keeps a held
  // trim running), then the release.
  assert.ok(controls.length >= 3, JSON.stringify(controls));
  assert.ok(controls.every((c) => c.control === 'gamepad.button0'), JSON.stringify(controls));
  assert.deepEqual(controls.map((c) => c.value),
                   [...Array(controls.length - 1).fill(1), 0]);
  await page.screenshot({ path: path.join(os.tmpdir(), 'orvex-gamepad.png') });

  // The lever follows the axis: full, idle, a quarter; the built-in flight (full power on
  // the runway) leaves it where the pilot put it.
  const place = async (axis) => {
    const before = await knobY(page);
    await page.evaluate((a) => orvexStub.axis(2, a), axis);
    await until(page, (b) => {
      const gauge = orvex.gauges.find((g) => g && g.name === 'Throttle_Quadrant');
      const steps = orvex.steps[gauge.id].filter((s) => s && s.t);
      return steps[steps.length - 1].t[5] !== b;
    }, before).catch(() => {});
    return knobY(page);
  };
  const full = await place(1);
  const idle = await place(-1);
  const quarter = await place(-0.5);
  assert.ok(idle > full, `the idle knob (${idle}) lies below the full one (${full})`);
  assert.ok(Math.abs((quarter - full) / (idle - full) - 0.75) < 0.01,
            `a quarter lever: ${quarter} between ${full} and ${idle}`);
  await page.waitForTimeout(1500);
  assert.equal(await knobY(page), quarter);
  await page.screenshot({ path: path.join(os.tmpdir(), 'orvex-gamepad-throttle.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('without --gamepad the page reports nothing and the host takes no report', async () => {
  const plain = await startHost(['--port', '0', '--sim', 'none']);
  try {
    const context = await browser.newContext({ bypassCSP: true });
    const page = await context.newPage();
    const controls = [];
    page.on('request', (r) => { if (new URL(r.url()).pathname === '/control') controls.push(r); });
    await page.addInitScript(stubController);
    await page.goto(`${plain.base}/`);
    await until(page, () => orvex.connected && orvex.frames > 2);
    assert.equal(await page.evaluate(() => orvex.layout.gamepad), undefined);
    await page.evaluate(() => { orvexStub.button(0, true); orvexStub.axis(2, 1); });
    await page.waitForTimeout(300);
    assert.equal(controls.length, 0);
    const refused = await page.evaluate(() => fetch('/control', {
      method: 'POST', headers: {'Content-Type': 'application/json'},
      body: JSON.stringify({control: 'gamepad.button0', value: 1})}).then((r) => r.status));
    assert.equal(refused, 400);
    await context.close();
  } finally {
    await plain.stop();
  }
});

test('a browser that offers no Gamepad interface (a page that is no secure context) says so', async () => {
  const context = await browser.newContext({ bypassCSP: true });
  const page = await context.newPage();
  await page.addInitScript(() => { delete Navigator.prototype.getGamepads; });
  await page.goto(`${host.base}/`);
  await until(page, () => orvex.connected && orvex.layout && orvex.layout.gamepad);
  await until(page, () => document.getElementById('gamepad') && !document.getElementById('gamepad').hidden);
  assert.equal(await page.textContent('#gamepad'), 'Gamepad unavailable');
  assert.match(await page.getAttribute('#gamepad', 'title'), /serve --input/);
  await context.close();
});
