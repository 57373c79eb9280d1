// Stations: each screen keeps its own windows, places and sizes across a reload; windows
// stay reachable, resize and fit; the wheel turns a knob a step a notch; a tablet's touch
// targets are a finger wide, or magnified first.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startHost, startHostAndBrowser, stopHostAndBrowser, until, gaugePoint } from './host.mjs';

let host;
let browser;

// The built-in flight: the radios act on their key events (it leaves NAV1 alone at first).
before(async () => { ({ host, browser } = await startHostAndBrowser(['--port', '0', '--sim', 'builtin'])); });
after(() => stopHostAndBrowser(host, browser));

async function openPage(context, query = '') {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(`${host.base}/${query}`);
  await until(page, () => orvex.connected && orvex.frames > 2 && orvex.station.open !== null);
  return page;
}

const frameBox = (page, section) =>
  page.locator(`.window[data-section="${section}"]`).boundingBox();
const openSections = (page) =>
  page.evaluate(() => [...orvex.station.open].map((i) => orvex.layout.windows[i].section).sort());

async function dragBy(page, locator, dx, dy) {
  const box = await locator.boundingBox();
  const x = box.x + Math.min(30, box.width / 2);
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 2, y + dy / 2, { steps: 3 });
  await page.mouse.move(x + dx, y + dy, { steps: 3 });
  await page.mouse.up();
}

test('two stations keep their own windows and places across a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const left = await openPage(context, '?station=left-screen');
  const right = await openPage(context, '?station=right-screen');
  assert.deepEqual(await openSections(left), ['Window00', 'Window01']);

  // The radio button pressed on the left opens the radio stack there only; the host's own
  // windows (a new station's start) stay as they were.
  const button = await gaugePoint(left, 'Radios_Toggle', 9, 9);
  await left.mouse.click(button.x, button.y);
  await until(left, () => orvex.station.open.has(2) && !orvex.windows[2].frame.hidden);
  await right.waitForTimeout(300);
  assert.deepEqual(await openSections(right), ['Window00', 'Window01']);
  assert.equal(await right.evaluate(() => orvex.status.open[2]), false);
  assert.equal(await left.evaluate(() => orvex.status.open[2]), false);

  // The right opens the autopilot from its strip and closes the gunsight with its ×.
  await right.click('#windows summary');
  await right.click('#window-list button:text-is("Autopilot")');
  await right.click('.window[data-section="Window01"] .title button');
  assert.deepEqual(await openSections(right), ['Window00', 'Window04']);

  // Each moves a window of its own.
  await dragBy(left, left.locator('.window[data-section="Window02"] .title'), -200, 120);
  await dragBy(right, right.locator('.window[data-section="Window04"] .title'), 150, 60);
  const leftRadio = await frameBox(left, 'Window02');
  const rightAutopilot = await frameBox(right, 'Window04');

  await left.reload();
  await right.reload();
  await until(left, () => orvex.connected && orvex.station.open !== null && !orvex.windows[2].frame.hidden);
  await until(right, () => orvex.connected && orvex.station.open !== null && !orvex.windows[4].frame.hidden);
  assert.deepEqual(await openSections(left), ['Window00', 'Window01', 'Window02']);
  assert.deepEqual(await openSections(right), ['Window00', 'Window04']);
  assert.deepEqual(await frameBox(left, 'Window02'), leftRadio);
  assert.deepEqual(await frameBox(right, 'Window04'), rightAutopilot);

  // Reset puts the right back to the panel's own windows, laid out anew.
  await right.click('#reset');
  assert.deepEqual(await openSections(right), ['Window00', 'Window01']);
  assert.deepEqual(left.errors.concat(right.errors), []);
  await context.close();
});

test('a window dropped under the strip or off the screen stays reachable; a press raises it', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await openPage(context, '?station=reach');
  await page.keyboard.press('Shift+3');  // the radio stack
  await page.keyboard.press('Shift+8');  // the fuel sub-panel
  await until(page, () => !orvex.windows[2].frame.hidden && !orvex.windows[7].frame.hidden);
  const title = page.locator('.window[data-section="Window02"] .title');
  const strip = await page.locator('#strip').boundingBox();
  for (const [dx, dy] of [[0, -2000], [3000, 0], [-3000, 3000]]) {
    await dragBy(page, title, dx, dy);
    const box = await title.boundingBox();
    assert.ok(box.y >= strip.y + strip.height, `title at ${box.y}, below the strip's ${strip.height}`);
    assert.ok(box.y + box.height <= 800 && box.x + 40 <= 1280 && box.x + box.width >= 40,
              `title on screen: ${JSON.stringify(box)}`);
    // And it can be grabbed there: what lies under its visible middle is the title.
    const x = (Math.max(box.x, 0) + Math.min(box.x + box.width, 1280)) / 2;
    const under = await page.evaluate(([px, py]) => {
      const e = document.elementFromPoint(px, py);
      return e?.closest('.window')?.dataset.section + ' ' + e?.className;
    }, [x, box.y + box.height / 2]);
    assert.match(under, /^Window02 /, `the title is on top where it shows, at ${dx},${dy}`);
  }
  // Back to the middle by the part of its title that shows, then the fuel window laid over
  // it; a press on the radio stack's canvas raises it.
  const shown = await title.boundingBox();
  const grab = { x: Math.max(shown.x, 0) + 20, y: shown.y + shown.height / 2 };
  await page.mouse.move(grab.x, grab.y);
  await page.mouse.down();
  await page.mouse.move(400, 200, { steps: 4 });
  await page.mouse.up();
  const radio = await frameBox(page, 'Window02');
  assert.ok(radio.x > 20 && radio.y > 100, JSON.stringify(radio));
  await dragBy(page, page.locator('.window[data-section="Window07"] .title'),
               radio.x - (await frameBox(page, 'Window07')).x + 10,
               radio.y - (await frameBox(page, 'Window07')).y + 10);
  const z = () => page.evaluate(() => [2, 7].map((i) => Number(orvex.windows[i].frame.style.zIndex)));
  let [radioZ, fuelZ] = await z();
  assert.ok(fuelZ > radioZ);
  const bottom = await frameBox(page, 'Window02');
  const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest('.window')?.dataset.section,
                                  [bottom.x + 4, bottom.y + 40]);
  assert.equal(hit, 'Window02', `radio ${JSON.stringify(bottom)} fuel ${JSON.stringify(await frameBox(page, 'Window07'))}`);
  await page.mouse.click(bottom.x + 4, bottom.y + 40);  // on its canvas, left of the fuel window
  [radioZ, fuelZ] = await z();
  assert.ok(radioZ > fuelZ, 'the pressed window comes to the front');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a window resizes by its corner keeping its shape, and a double tap on its title fits it', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await openPage(context, '?station=sizes');
  await page.keyboard.press('Shift+6');  // the clock
  await until(page, () => !orvex.windows[5].frame.hidden);
  const canvas = page.locator('.window[data-section="Window05"] canvas');
  const before = await canvas.boundingBox();
  await dragBy(page, page.locator('.window[data-section="Window05"] .grip'), 120, 10);
  const after = await canvas.boundingBox();
  assert.ok(Math.abs(after.width - (before.width + 120)) < 2, `${before.width} to ${after.width}`);
  assert.ok(Math.abs(after.height / after.width - before.height / before.width) < 0.01, 'shape kept');
  // The canvas is drawn at the new size, not stretched.
  await until(page, (w) => orvex.windows[5].canvas.width >= Math.round(w) - 1, after.width);

  const title = page.locator('.window[data-section="Window05"] .title span');
  await title.dblclick();
  const fitted = await canvas.boundingBox();
  const room = await page.locator('#cockpit').boundingBox();
  const titleHeight = (await title.boundingBox()).height;
  assert.ok(Math.abs(fitted.height + titleHeight - room.height) < 2 || Math.abs(fitted.width - room.width) < 2,
            `fills the screen one way: ${JSON.stringify(fitted)} in ${JSON.stringify(room)}`);
  assert.ok(fitted.y >= room.y && fitted.y + fitted.height <= room.y + room.height + 1);
  await title.dblclick();
  const back = await canvas.boundingBox();
  assert.ok(Math.abs(back.width - after.width) < 1, 'a second double tap puts it back');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a wheel notch turns a knob one step, as a click on its arrow does', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await openPage(context, '?station=wheel');
  await page.keyboard.press('Shift+3');
  await until(page, () => !orvex.windows[2].frame.hidden);
  await page.waitForTimeout(200);
  const frequency = () => page.evaluate(async () => {
    const reply = await fetch('/hover', { method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ window: 2, x: 30, y: 20, open: [2] }) }).then((r) => r.json());
    return Number(/([0-9.]+) MHz/.exec(reply.tooltip)[1]);
  });
  const settled = async (was) => {
    for (let i = 0; i < 50; i++) {
      const now = await frequency();
      if (now !== was) return now;
      await page.waitForTimeout(50);
    }
    return frequency();
  };
  // Over the whole-megahertz knob's down half (gauge pixels 62 to 78 across, 28 to 61 down).
  const knob = await gaugePoint(page, 'Radio_NAV1', 70, 45);
  await page.mouse.move(knob.x, knob.y);
  const start = await frequency();
  await page.mouse.wheel(0, -100);  // a notch up
  const up = await settled(start);
  assert.equal(Math.round((up - start) * 1000), 1000, `${start} to ${up}`);
  await page.mouse.wheel(0, 100);
  await page.mouse.wheel(0, 100);
  let down = await settled(up);
  for (let i = 0; i < 10 && Math.round((up - down) * 1000) < 2000; i++) down = await settled(down);
  assert.equal(Math.round((up - down) * 1000), 2000, `two notches down: ${up} to ${down}`);
  // Over a switch (a hand, no arrows: the tone switch at gauge pixels 225 to 258) the wheel
  // does nothing.
  const reply = await page.evaluate(async (at) => fetch('/wheel', { method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ window: 2, x: at.x, y: at.y, steps: 1, open: [2] }) }).then((r) => r.json()),
  { x: 5 + (242 * 100) / 288, y: 5 + (64 * 32.98611111111111) / 95 });
  assert.equal(reply.taken, false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('at 1024x768 on a tablet every touch target is a finger wide, or a tap magnifies it first', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true,
                                             isMobile: true, bypassCSP: true });
  const page = await openPage(context, '?station=tablet');
  // The strip's controls and the windows' close buttons.
  const controls = await page.evaluate(() => [...document.querySelectorAll(
    '#strip button, #strip select, #strip summary, .window:not([hidden]) .title button')]
    .filter((e) => e.offsetParent !== null)
    .map((e) => ({ what: e.id || e.textContent, w: e.getBoundingClientRect().width, h: e.getBoundingClientRect().height })));
  assert.ok(controls.length >= 8);
  for (const c of controls) assert.ok(c.w >= 40 && c.h >= 40, `${c.what}: ${c.w}x${c.h}`);
  // Every button of the strip shows whole on the screen.
  const stripEnds = () => page.evaluate(() => [...document.querySelectorAll('#strip > *')]
    .filter((e) => e.offsetParent !== null && !e.hidden).map((e) => e.getBoundingClientRect().right));
  for (const right of await stripEnds()) assert.ok(right <= 1024, `strip item ends at ${right}`);
  // And held upright, 768 px wide.
  await page.setViewportSize({ width: 768, height: 1024 });
  await page.waitForTimeout(300);
  for (const right of await stripEnds()) assert.ok(right <= 768, `upright, a strip item ends at ${right}`);
  await page.setViewportSize({ width: 1024, height: 768 });
  await page.waitForTimeout(300);

  // Each gauge of the main panel with something to press: its smallest area as shown, or
  // in the magnifier a tap on it opens.
  const gauges = await page.evaluate(() => orvex.layout.windows[0].gauges
    .filter((g) => g.target && g.size[0] > 0).map((g) => ({ name: g.name, target: g.target })));
  assert.ok(gauges.length > 10);
  let magnified = 0;
  for (const gauge of gauges) {
    const scale = await page.evaluate(() => {
      const canvas = orvex.windows[0].canvas;
      return canvas.getBoundingClientRect().width / orvex.layout.windows[0].width;
    });
    if (gauge.target * scale >= 40) continue;
    const at = await gaugePoint(page, gauge.name, 1, 1);
    await page.touchscreen.tap(at.x + 2, at.y + 2);
    await until(page, () => orvex.lens !== null);
    const lensTarget = await page.evaluate((t) => {
      const lens = orvex.lens;
      return t * lens.canvas.getBoundingClientRect().width / lens.box[2];
    }, gauge.target);
    assert.ok(lensTarget >= 40, `${gauge.name}: ${lensTarget} px in the magnifier`);
    magnified += 1;
    await page.click('#lens .title button');
  }
  assert.ok(magnified > 0, 'the panel buttons are small at this size');

  // A tap in the magnifier presses there: the radio button opens the radio stack.
  const radios = await gaugePoint(page, 'Radios_Toggle', 9, 9);
  await page.touchscreen.tap(radios.x, radios.y);
  await until(page, () => orvex.lens !== null);
  const inLens = await page.evaluate(() => {
    const lens = orvex.lens;
    const g = orvex.layout.windows[0].gauges.find((x) => x.name === 'Radios_Toggle');
    const rect = lens.canvas.getBoundingClientRect();
    const [vx, vy, vw, vh] = lens.box;
    return { x: rect.left + (g.box[0] + g.box[2] / 2 - vx) / vw * rect.width,
             y: rect.top + (g.box[1] + g.box[3] / 2 - vy) / vh * rect.height };
  });
  await page.touchscreen.tap(inLens.x, inLens.y);
  await until(page, () => orvex.station.open.has(2));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the instructor's address sets a failure; the pilot's panel-only address cannot", async () => {
  const seats = await startHost(['--port', '0', '--sim', 'builtin', '--instructor']);
  try {
    const [pilotUrl, instructorUrl] = seats.urls;
    assert.match(pilotUrl, /\?token=[0-9a-f]{32}$/);
    assert.match(instructorUrl, /\?token=[0-9a-f]{32}$/);
    assert.notEqual(pilotUrl, instructorUrl);
    assert.match(seats.stdout(), /instructor's seat is at http/);
    const open = async (url) => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
      const page = await context.newPage();
      await page.goto(url);
      await until(page, () => orvex.connected && orvex.seat !== null && orvex.status !== null);
      return { context, page };
    };
    const pilot = await open(pilotUrl);
    const instructor = await open(instructorUrl);
    assert.equal(await pilot.page.evaluate(() => orvex.seat), 'panel');
    assert.equal(await instructor.page.evaluate(() => orvex.seat), 'instructor');
    assert.equal(await pilot.page.isVisible('#failures'), false);
    assert.equal(await pilot.page.isVisible('#pause'), false);
    assert.equal(await instructor.page.isVisible('#failures'), true);

    // The instructor fails the pitot (key 20 in the layout's list) from the strip.
    const key = await instructor.page.evaluate(() => orvex.layout.failures[0].key);
    await instructor.page.click('#failures summary');
    await instructor.page.check(`#failure-list input[data-key="${key}"]`);
    await until(pilot.page, (k) => orvex.status.failures.includes(k), key);
    // The instructor's strip counts it once its own page has heard of it (its stream may
    // come after the pilot's).
    await until(instructor.page, () => document.querySelector('#failure-count').textContent === '1');

    // The pilot's address may fly the panel but not clear the failure, pause, light the
    // night or change the source: the host refuses, whatever the page shows.
    const post = (page, path, body) => page.evaluate(async ([p, b]) => (await fetch(p, {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(b) })).status,
    [path, body]);
    assert.equal(await post(pilot.page, '/failure', { key, active: false }), 403);
    assert.equal(await post(pilot.page, '/pause', { paused: true }), 403);
    assert.equal(await post(pilot.page, '/night', { night: true }), 403);
    assert.equal(await post(pilot.page, '/sim', { source: 'none' }), 403);
    assert.equal(await post(pilot.page, '/key', { key: 'P' }), 403);
    assert.equal(await post(pilot.page, '/key', { key: 'G' }), 200);
    assert.equal(await post(pilot.page, '/hover', { window: 0, x: 10, y: 10 }), 200);
    await pilot.page.waitForTimeout(200);
    assert.deepEqual(await pilot.page.evaluate(() => [orvex.status.failures, orvex.status.paused]),
                     [[key], false]);
    // Without a token, on loopback too, nothing.
    const bare = await fetch(`${seats.base}/layout`);
    assert.equal(bare.status, 401);
    // The instructor clears it.
    assert.equal(await post(instructor.page, '/failure', { key, active: false }), 200);
    await until(pilot.page, () => orvex.status.failures.length === 0);
    await pilot.context.close();
    await instructor.context.close();
  } finally {
    await seats.stop();
  }
});

// A QR reader's answer for a picture: Debian's zbarimg, as a phone's camera app reads it.
function readQr(file) {
  const out = execFileSync('zbarimg', ['--quiet', '--raw', file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return out.split('\n').filter(Boolean).sort();
}

// The terminal's drawing as a picture: each character two modules high, a lit half white.
function terminalPicture(lines, file) {
  const scale = 4;
  const width = lines[0].length * scale;
  const height = lines.length * 2 * scale;
  const pixels = Buffer.alloc(width * height);
  lines.forEach((line, row) => {
    [...line].forEach((ch, col) => {
      const top = ch === '█' || ch === '▀';
      const bottom = ch === '█' || ch === '▄';
      for (let dy = 0; dy < 2 * scale; dy++) {
        const lit = dy < scale ? top : bottom;
        for (let dx = 0; dx < scale; dx++) {
          pixels[(row * 2 * scale + dy) * width + col * scale + dx] = lit ? 255 : 0;
        }
      }
    });
  });
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P5\n${width} ${height}\n255\n`), pixels]));
}

test('off loopback each tokened address is a QR code in the terminal and on a page for this computer', async (t) => {
  const open = await startHost(['--port', '0', '--bind', '0.0.0.0', '--sim', 'none', '--instructor']);
  try {
    await new Promise((r) => setTimeout(r, 300));
    const out = open.stdout();
    const network = [...out.matchAll(/on the network: (http:\S+)/g)].map((m) => m[1]);
    if (network.length === 0) {
      t.skip('this machine has no network address besides loopback');
      return;
    }
    const lines = out.split('\n');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-qr-'));
    const terminal = [];
    lines.forEach((line, i) => {
      const m = /^orvex-panel: (.*) at (http:\S+), for a tablet's camera:$/.exec(line);
      if (!m) return;
      const code = [];
      for (let j = i + 1; j < lines.length && !lines[j].startsWith('orvex-panel:') && lines[j]; j++) code.push(lines[j]);
      const file = path.join(dir, `terminal-${terminal.length}.pgm`);
      terminalPicture(code, file);
      terminal.push({ address: m[2], read: readQr(file) });
    });
    assert.equal(terminal.length, network.length, 'a code for each network address, the pilot’s and the instructor’s');
    for (const code of terminal) assert.deepEqual(code.read, [code.address]);
    assert.deepEqual(terminal.map((c) => c.address).sort(), [...network].sort());

    // The page on this computer shows the same codes; a pilot's token does not open it.
    const page = /the codes on this computer's screen: (http:\S+)/.exec(out)[1];
    const context = await browser.newContext({ viewport: { width: 900, height: 1400 } });
    const tab = await context.newPage();
    const reply = await tab.goto(page);
    assert.equal(reply.status(), 200);
    const shot = path.join(dir, 'page.png');
    await tab.screenshot({ path: shot, fullPage: true });
    assert.deepEqual(readQr(shot), [...network].sort());
    const pilotToken = new URL(network.find((u) => u.includes(open.token)) || open.urls[0]).searchParams.get('token');
    const refused = await fetch(`${open.base}/qr?token=${pilotToken}`);
    assert.equal(refused.status, 403);
    await context.close();
  } finally {
    await open.stop();
  }
});

test('a panel button whose window the panel lacks is disabled, on the page and in serve\'s output', async () => {
  // The shipped panel without its compass window: the compass button names ident 75.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-nocompass-'));
  const text = fs.readFileSync(path.join(process.env.ORVEX_SOURCE, 'panels/default/panel.cfg'), 'utf8');
  fs.writeFileSync(path.join(dir, 'panel.cfg'), text.slice(0, text.indexOf('// The standby compass enlarged')));
  const lacking = await startHost(['--port', '0', '--sim', 'none'], { panel: path.join(dir, 'panel.cfg') });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
    const page = await context.newPage();
    await page.goto(`${lacking.base}/`);
    await until(page, () => orvex.connected && orvex.station.open !== null);
    const button = await gaugePoint(page, 'Compass_Toggle', 9, 9);
    await page.mouse.click(button.x, button.y);
    await until(page, (id) => orvex.disabled.has(id), button.id);
    assert.match(await page.textContent('#toast'), /Compass_Toggle is disabled: this panel has no window with ident 75/);
    for (let i = 0; i < 50 && !/is disabled/.test(lacking.stderr()); i++) await page.waitForTimeout(50);
    assert.match(lacking.stderr(), /Compass_Toggle in Main Panel is disabled: the panel has no window with ident 75/);
    // Pressed again, it sends nothing; the radio button beside it still works.
    const sent = [];
    page.on('request', (r) => { if (new URL(r.url()).pathname === '/mouse') sent.push(r); });
    await page.mouse.click(button.x, button.y);
    await page.waitForTimeout(200);
    assert.equal(sent.length, 0);
    const radios = await gaugePoint(page, 'Radios_Toggle', 9, 9);
    await page.mouse.click(radios.x, radios.y);
    await until(page, () => orvex.station.open.has(2));
    await context.close();
  } finally {
    await lacking.stop();
  }
});

test('an address shows one window, or one instrument, filling the screen', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, bypassCSP: true });
  for (const [query, section, side] of [['?window=Radio%20Stack', 'Window02', 'width'],
                                          ['?window=2', 'Window02', 'width'],
                                          ['?gauge=Attitude', 'Window00', 'height'],
                                          // The second instance, its number as typed: the
                                          // browser takes "#2" for the address's fragment.
                                          ['?gauge=Airspeed#2', 'Window08', 'height']]) {
    const page = await context.newPage();
    await page.goto(`${host.base}/${query}`);
    await until(page, () => orvex.connected && orvex.frames > 2);
    const shown = await page.evaluate(() => orvex.windows.filter((w) => !w.frame.hidden)
      .map((w) => w.config.section));
    assert.deepEqual(shown, [section], query);
    assert.equal(await page.isVisible('#strip'), false);
    const box = await page.locator(`.window[data-section="${section}"] canvas`).boundingBox();
    assert.ok(Math.abs(box[side] - (side === 'width' ? 1024 : 768)) < 1, `${query}: ${JSON.stringify(box)}`);
    if (query.startsWith('?gauge')) {
      // The instrument's own box, square as the dial is.
      assert.ok(Math.abs(box.width - box.height) < 2, JSON.stringify(box));
    }
    await page.close();
  }
  await context.close();
});

test('the view buttons keep the main panel and the gunsight; a sub-panel opens where it covers least; info mode tells', async () => {
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 }, bypassCSP: true });
  const page = await openPage(context, '?station=views');
  const press = async (name) => {
    const at = await gaugePoint(page, name, 9, 9);
    await page.mouse.click(at.x, at.y);
  };
  // The IFR view: the first view with the radio stack and the enlarged instruments.
  await press('IFR_Panel_Toggle');
  await until(page, () => orvex.station.open.has(2) && orvex.station.open.has(8));
  assert.deepEqual(await openSections(page), ['Window00', 'Window01', 'Window02', 'Window08']);
  // The landing view steps to the next main panel: there is one, so it stays, and so do
  // the sub-panels.
  await press('Landing_View_Toggle');
  await page.waitForTimeout(300);
  assert.deepEqual(await openSections(page), ['Window00', 'Window01', 'Window02', 'Window08']);
  await press('Close_Subpanel');
  await press('Nav_Instruments_Toggle');
  await press('Radios_Toggle');
  await until(page, () => !orvex.station.open.has(2) && !orvex.station.open.has(8));

  // The fuel window opens on the empty screen above the main panel, covering nothing.
  await press('Fuel_Zoom');
  await until(page, () => orvex.station.open.has(7) && !orvex.windows[7].frame.hidden);
  const cover = await page.evaluate(() => {
    const r = (i) => orvex.windows[i].frame.getBoundingClientRect();
    const a = r(7);
    return [0, 1].map((i) => {
      const b = r(i);
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      return w > 0 && h > 0 ? w * h : 0;
    });
  });
  assert.deepEqual(cover, [0, 0], 'the fuel window covers neither the main panel nor the gunsight');
  // The main panel is as wide as the screen.
  assert.equal(Math.round((await frameBox(page, 'Window00')).width), 1920);

  // Info mode: a click asks what the radio button is, in the host's words, and presses
  // nothing.
  await page.click('#info');
  const radios = await gaugePoint(page, 'Radios_Toggle', 9, 9);
  await page.mouse.click(radios.x, radios.y);
  await until(page, () => !document.getElementById('tooltip').hidden);
  assert.equal(await page.textContent('#tooltip'), 'Show or hide the radio stack');
  await page.waitForTimeout(200);
  assert.equal(await page.evaluate(() => orvex.station.open.has(2)), false);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('two fingers pinch a window larger, pressing nothing', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true,
                                             isMobile: true, bypassCSP: true });
  const page = await openPage(context, '?station=pinch');
  await page.click('#windows summary');
  await page.click('#window-list button:text-is("Clock")');
  await until(page, () => !orvex.windows[5].frame.hidden);
  const sent = [];
  page.on('request', (r) => { if (new URL(r.url()).pathname === '/mouse') sent.push(r.postDataJSON()); });
  const canvas = page.locator('.window[data-section="Window05"] canvas');
  const before = await canvas.boundingBox();
  const cx = before.x + before.width / 2;
  const cy = before.y + before.height / 2;
  const cdp = await context.newCDPSession(page);
  const fingers = (d) => [{ x: cx - d, y: cy, id: 1 }, { x: cx + d, y: cy, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
  for (const d of [30, 40, 50, 60]) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  const after = await canvas.boundingBox();
  assert.ok(after.width > before.width * 2.5, `${before.width} to ${after.width}`);
  assert.deepEqual(sent, [], 'a pinch is no tap');
  assert.equal(await page.evaluate(() => orvex.lens), null, 'nor a tap that magnifies');
  await context.close();
});

test("on a tablet a tap on a window's resizing corner is a tap on the instrument under it; a drag resizes", async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true,
                                             isMobile: true, bypassCSP: true });
  const page = await openPage(context, '?station=corner');
  await page.tap('#windows summary');
  await page.tap('#window-list button:text-is("Fuel")');
  await until(page, () => !orvex.windows[7].frame.hidden);
  const sent = [];
  page.on('request', (r) => { if (new URL(r.url()).pathname === '/mouse') sent.push(r.postDataJSON()); });
  const grip = page.locator('.window[data-section="Window07"] .grip');
  const canvas = page.locator('.window[data-section="Window07"] canvas');
  // The corner, a finger wide, lies over the lower end of the fuel valve's lever.
  const under = async () => {
    const g = await grip.boundingBox();
    const c = await canvas.boundingBox();
    const at = { x: g.x + g.width / 2, y: g.y + g.height / 2 };
    const design = await page.evaluate(([x, y, w, h]) => [x / w * orvex.layout.windows[7].width,
      y / h * orvex.layout.windows[7].height], [at.x - c.x, at.y - c.y, c.width, c.height]);
    return { at, design };
  };
  const first = await under();
  const hovered = await page.evaluate(async (d) => (await fetch('/hover', { method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ window: 7, x: d[0], y: d[1], open: [7] }) })).json(), first.design);
  assert.match(hovered.tooltip, /^Fuel valve/);
  const before = await canvas.boundingBox();

  // Tapped, the valve is smaller than a finger at this size: it shows magnified.
  await page.touchscreen.tap(first.at.x, first.at.y);
  await until(page, () => orvex.lens !== null);
  assert.match(await page.textContent('#lens .title span'), /Fuel_Valve/);
  assert.deepEqual(await canvas.boundingBox(), before, 'a tap resizes nothing');
  await page.tap('#lens .title button');

  // A finger dragging the corner resizes the window, pressing nothing.
  const cdp = await context.newCDPSession(page);
  const finger = (x, y) => [{ x, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger(first.at.x, first.at.y) });
  for (const d of [30, 60, 90, 120, 150]) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: finger(first.at.x + d, first.at.y + d / 2) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  const after = await canvas.boundingBox();
  assert.ok(after.width > before.width + 100, `${before.width} to ${after.width}`);
  assert.deepEqual(sent, []);
  assert.equal(await page.evaluate(() => orvex.lens), null);

  // Larger, what lies under the corner is a finger wide: a tap there presses it.
  const second = await under();
  await page.touchscreen.tap(second.at.x, second.at.y);
  for (let i = 0; i < 50 && sent.length < 2; i++) await page.waitForTimeout(20);
  assert.deepEqual(sent.map((s) => [s.window, s.action, s.button]), [[7, 'press', 'left'], [7, 'release', 'left']]);
  assert.ok(Math.abs(sent[0].x - second.design[0]) < 1 && Math.abs(sent[0].y - second.design[1]) < 1,
            `pressed at ${sent[0].x},${sent[0].y}, the finger at ${second.design}`);
  assert.deepEqual(await canvas.boundingBox(), after);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a pinch about one still finger presses nothing, held or quick', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true,
                                             isMobile: true, bypassCSP: true });
  const page = await openPage(context, '?station=pivot');
  const sent = [];
  page.on('request', (r) => { if (new URL(r.url()).pathname === '/mouse') sent.push(r.postDataJSON()); });
  const cdp = await context.newCDPSession(page);
  // The thumb still on the attitude indicator (large enough for a finger: no magnifier), a
  // finger moving away from it; once slowly, past a long press, and once quickly.
  for (const pause of [600, 0]) {
    const canvas = page.locator('.window[data-section="Window00"] canvas');
    const before = await canvas.boundingBox();
    const thumb = await gaugePoint(page, 'Attitude', 100, 100);
    const at = (d) => [{ x: thumb.x, y: thumb.y, id: 1 }, { x: thumb.x + d, y: thumb.y - d / 2, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0)[0]] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(40) });
    for (const d of [60, 80, 100]) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(d) });
    }
    await page.waitForTimeout(pause);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [at(100)[0]] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
    const after = await canvas.boundingBox();
    assert.ok(after.width > before.width * 1.5 || after.width >= 1024 * 3.9, `${before.width} to ${after.width}`);
    assert.deepEqual(sent, [], `after a pinch held ${pause} ms`);
    assert.equal(await page.evaluate(() => orvex.lens), null);
    await page.click('#reset');
  }
  await context.close();
});
