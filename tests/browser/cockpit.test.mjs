// The live cockpit in Chromium: the page draws what the snapshots draw, and the pilot's
// clicks, hover, panel buttons, night lighting and a host restart work as a pilot expects.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import dgram from 'node:dgram';
import { startHost, startHostAndBrowser, stopHostAndBrowser, renderSnapshot, until, gaugePoint } from './host.mjs';

const scale = 2;
let host;
let browser;

// No simulation: the state is the panel's own, as a snapshot of it shows.
before(async () => { ({ host, browser } = await startHostAndBrowser(['--port', '0', '--sim', 'none'])); });
after(() => stopHostAndBrowser(host, browser));

async function openCockpit({ touch = false, on = host } = {}) {
  // The page's own scripts keep to its security policy; the test's probes are let through.
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true,
                                             hasTouch: touch });
  const page = await context.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('request', (r) => requests.push(new URL(r.url()).pathname));
  page.requests = requests;
  await page.goto(`${on.base}/?scale=${scale}`);
  await until(page, () => orvex.connected && orvex.frames > 2);
  await settle(page);
  page.errors = errors;
  return page;
}

// Every bitmap and face fetched and a frame drawn after the last of them.
async function settle(page) {
  await until(page, () => orvex.images.size > 0 && [...orvex.images.values()].every((e) => e.ready));
  const drawn = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await drawn();
  await page.evaluate(() => document.fonts.ready);
  await drawn();
}

// How far the live canvas of a window is from a PNG of the same window: the mean of each
// pixel's largest channel difference (0 to 255) and the share of pixels far apart.
async function difference(page, windowIndex, png) {
  return page.evaluate(async ([index, b64]) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${b64}`;
    await picture.decode();
    const live = orvex.windows[index].canvas;
    if (picture.width !== live.width || picture.height !== live.height) {
      return { size: `${live.width}x${live.height} against ${picture.width}x${picture.height}` };
    }
    const scratch = document.createElement('canvas');
    scratch.width = live.width;
    scratch.height = live.height;
    const ctx = scratch.getContext('2d');
    ctx.drawImage(picture, 0, 0);
    const a = ctx.getImageData(0, 0, live.width, live.height).data;
    const b = live.getContext('2d').getImageData(0, 0, live.width, live.height).data;
    let sum = 0;
    let far = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      sum += d;
      if (d > 64) far += 1;
    }
    const pixels = a.length / 4;
    return { mean: sum / pixels, far: far / pixels };
  }, [windowIndex, png.toString('base64')]);
}

function assertAlike(diff, what) {
  if (process.env.ORVEX_SHOW_DIFFERENCES) console.log(what, JSON.stringify(diff));
  assert.equal(diff.size, undefined, `${what}: ${diff.size}`);
  // Fonts are laid out by two engines and needles filtered by two rasterisers: close, not equal.
  assert.ok(diff.mean < 1.5 && diff.far < 0.002, `${what} differs: ${JSON.stringify(diff)}`);
}

test('the page draws the default panel as the snapshot of the same state shows it, by day and at night', async () => {
  const page = await openCockpit();
  const updates = ['--updates', '40', '--scale', String(scale)];
  assertAlike(await difference(page, 0, renderSnapshot([...updates, '--window', 'Window00'])), 'main panel');
  assertAlike(await difference(page, 1, renderSnapshot([...updates, '--window', 'Window01'])), 'gunsight');
  const dayBrightness = await page.evaluate(() => {
    const c = orvex.windows[0].canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = 0;
    for (let i = 0; i < d.length; i += 4) s += d[i] + d[i + 1] + d[i + 2];
    return s / d.length;
  });
  await page.click('#night');
  await until(page, () => orvex.status.night === true);
  await settle(page);
  assert.equal(await page.getAttribute('#night', 'aria-pressed'), 'true');
  assertAlike(await difference(page, 0, renderSnapshot([...updates, '--window', 'Window00', '--night'])),
              'main panel at night');
  const nightBrightness = await page.evaluate(() => {
    const c = orvex.windows[0].canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = 0;
    for (let i = 0; i < d.length; i += 4) s += d[i] + d[i + 1] + d[i + 2];
    return s / d.length;
  });
  assert.ok(nightBrightness < dayBrightness * 0.6, `night ${nightBrightness} against day ${dayBrightness}`);
  await page.click('#night');
  await until(page, () => orvex.status.night === false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a new viewer's first frame takes its bitmaps from atlas sheets, each the bitmap's own PNG shrunk as the page draws it", async () => {
  const page = await openCockpit();
  await until(page, () => orvex.atlasPending === 0);
  assert.deepEqual(page.requests.filter((p) => p.startsWith('/bitmaps/')), []);
  const sheets = page.requests.filter((p) => /^\/atlas\/\d+\/\d+\.rgba$/.test(p));
  assert.equal(sheets.length, new Set(sheets).size);
  const { mismatches, shrinks } = await page.evaluate(async () => {
    const found = [];
    const shrinks = new Set();
    const own = async (id) => {
      const picture = new Image();
      picture.src = `/bitmaps/0/${id}.png?run=${orvex.layout.run}`;
      await picture.decode();
      const c = document.createElement('canvas');
      c.width = picture.naturalWidth;
      c.height = picture.naturalHeight;
      const ctx = c.getContext('2d', { willReadFrequently: true });
      ctx.drawImage(picture, 0, 0);
      return ctx.getImageData(0, 0, c.width, c.height);
    };
    await Promise.all([...orvex.atlas[0]].map(async ([id, places]) => {
      const pixels = await own(id);
      for (const { url, place: [, x, y, w, h, cutX, cutY, wholeW, wholeH], shrink, filter, keyed } of places) {
        shrinks.add(`${shrink}.${filter}`);
        let expected = pixels;
        if (keyed) {
          expected = new ImageData(new Uint8ClampedArray(pixels.data), pixels.width, pixels.height);
          const d = expected.data;
          for (let i = 0; i < d.length; i += 4) if ((d[i] | d[i + 1] | d[i + 2]) === 0) d.fill(0, i, i + 4);
        }
        if (shrink > 1) expected = shrunk(expected, shrink, filter !== 1);
        if (expected.width !== wholeW || expected.height !== wholeH) {
          found.push(`${id}/${shrink}: ${expected.width}x${expected.height} against ${wholeW}x${wholeH}`);
          continue;
        }
        const from = orvex.sheets.get(url).pixels;
        const a = expected.data;
        let bad = 0;
        // Around the cut nothing shows.
        for (let i = 0; i < a.length; i += 4) {
          const col = (i / 4) % wholeW;
          const row = Math.floor(i / 4 / wholeW);
          const inside = col >= cutX && col < cutX + w && row >= cutY && row < cutY + h;
          if (!inside && a[i + 3] > 0 && !(keyed && (a[i] | a[i + 1] | a[i + 2]) === 0)) bad += 1;
        }
        for (let row = 0; row < h; row++) {
          for (let col = 0; col < w; col++) {
            const i = ((cutY + row) * wholeW + cutX + col) * 4;
            const j = ((y + row) * from.width + x + col) * 4;
            // The PNG's pixels pass through the canvas's premultiplied alpha: exact where opaque.
            const near = Math.abs(a[i + 3] - from.data[j + 3]) <= 1 &&
                         (a[i + 3] < 128 || [0, 1, 2].every((k) => Math.abs(a[i + k] - from.data[j + k]) <= 2));
            if (!near) bad += 1;
          }
        }
        if (bad) found.push(`${id}/${shrink}.${filter}: ${bad} pixels differ`);
      }
    }));
    return { mismatches: found, shrinks: [...shrinks].sort() };
  });
  assert.deepEqual(mismatches, []);
  // At this scale most gauges draw their bitmaps as they are, the gunsight's a seventh as large.
  assert.ok(shrinks.includes('1.0') && shrinks.some((s) => s.startsWith('7.')), JSON.stringify(shrinks));
  await page.close();
});

test('in flight, a window redrawn where its gauges moved, frame after frame, is the window drawn whole', async () => {
  // Needles move at every update: most frames draw a gauge from its steady picture.
  const flying = await startHost(['--port', '0', '--seconds', '240']);
  try {
    for (const density of [1, 2]) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true,
                                                 deviceScaleFactor: density });
      const page = await context.newPage();
      await page.goto(`${flying.base}/`);
      await until(page, () => orvex.frames > 40 && orvex.windows[0].main.steady.size > 5, null, 10000);
      await settle(page);
      const diff = await page.evaluate(async () => {
        orvex.source.close();
        const frame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        await frame();
        const canvas = orvex.windows[0].canvas;
        const read = () => canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const piecemeal = read();
        orvex.epoch += 1;  // every steady picture made anew
        orvex.dirty.set(0, null);
        requestAnimationFrame(() => {});
        window.dispatchEvent(new Event('resize'));
        await new Promise((r) => setTimeout(r, 300));
        await frame();
        const whole = read();
        let differing = 0;
        let largest = 0;
        for (let i = 0; i < whole.length; i += 4) {
          const d = Math.max(Math.abs(whole[i] - piecemeal[i]), Math.abs(whole[i + 1] - piecemeal[i + 1]),
                             Math.abs(whole[i + 2] - piecemeal[i + 2]));
          if (d) differing += 1;
          largest = Math.max(largest, d);
        }
        return { share: differing / (whole.length / 4), largest };
      });
      // The same draws at whole device pixels; what lies over a needle laid on as one picture
      // rounds a level apart where it is partly transparent (a bezel's edge).
      assert.ok(diff.share < 2e-3 && diff.largest <= 2, `at ${density}x: ${JSON.stringify(diff)}`);
      await context.close();
    }
  } finally {
    await flying.stop();
  }
});

test("with FlightGear's feed the strip shows its counts", async () => {
  const port = 20000 + Math.floor(Math.random() * 30000);
  const fed = await startHost(['--port', '0', '--sim', `flightgear:${port}`]);
  const socket = dgram.createSocket('udp4');
  try {
    const page = await openCockpit({ on: fed });
    await until(page, () => !document.getElementById('feed').hidden);
    assert.equal(await page.textContent('#feed'), `FlightGear 127.0.0.1:${port}: 0 taken, 0 late`);
    assert.equal(await page.inputValue('#sim'), `flightgear:${port}`);
    const line = 'ORVEX1,10.0000,47.4600,8.5500,24000.0000,6.0000,25.0000,77.0000,75.0000,375.0000,530.0000,' +
                 '0.8500,40.0000,1.3000,1.8000,0.0000,0.8800,96.0000,98.0000,1250.0000,52.0000,620.0000,' +
                 '200.0000,200.0000,150.0000,150.0000,80.0000,80.0000,260.0000,260.0000,180.0000,180.0000,' +
                 '130.0000,130.0000,0.0000,0.0000,0.0000,0,0,0,0,0.0000,0.0000,0.0000,0.0000,0.0000,28.0000\n';
    for (const datagram of [line, line.replace('ORVEX1,10.0000', 'ORVEX1,9.0000'), 'ORVEX1,nonsense\n']) {
      await new Promise((resolve) => socket.send(datagram, port, '127.0.0.1', resolve));
    }
    await until(page, () => /refused/.test(document.getElementById('feed').textContent));
    assert.match(await page.textContent('#feed'),
                 new RegExp(`^FlightGear 127\\.0\\.0\\.1:${port}: 1 taken, 1 late, refused 1 (short|malformed)$`));
    assert.equal(await page.getAttribute('#feed', 'class'), 'refused');
    if (process.env.ORVEX_SCREENSHOT) await page.screenshot({ path: process.env.ORVEX_SCREENSHOT });
    assert.deepEqual(page.errors, []);
    // Its connections closed with it, the host stops at once.
    await page.context().close();
  } finally {
    socket.close();
    await fed.stop();
  }
});

test('a click on the gunsight toggles its reticle and plays its sound', async () => {
  const page = await openCockpit();
  const glass = await gaugePoint(page, 'Gunsight', 229, 357);
  const reticle = () => page.evaluate((id) => JSON.stringify(orvex.steps[id][1]), glass.id);
  const before = await reticle();
  await page.mouse.click(glass.x, glass.y);
  await until(page, ([id, was]) => JSON.stringify(orvex.steps[id][1]) !== was, [glass.id, before]);
  await until(page, () => orvex.played.some((s) => s.gauge === 'Gunsight'));
  // The click also started the audio; the sound arrives decoded and plays.
  const seconds = await page.evaluate(async () => (await [...orvex.sounds.values()][0]).duration);
  assert.ok(seconds > 0.01 && seconds < 5, `sound of ${seconds} s`);
  // A second click switches it back; redrawn where it changed, the window is the snapshot's.
  await page.mouse.click(glass.x, glass.y);
  await until(page, ([id, was]) => JSON.stringify(orvex.steps[id][1]) === was, [glass.id, before]);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  assertAlike(await difference(page, 1, renderSnapshot(['--updates', '40', '--scale', String(scale),
                                                        '--window', 'Window01'])), 'gunsight redrawn');
  await page.close();
});

test('on a touch screen a tap is the left button', async () => {
  const page = await openCockpit({ touch: true });
  const glass = await gaugePoint(page, 'Gunsight', 229, 357);
  const reticle = () => page.evaluate((id) => JSON.stringify(orvex.steps[id][1]), glass.id);
  const before = await reticle();
  await page.touchscreen.tap(glass.x, glass.y);
  await until(page, ([id, was]) => JSON.stringify(orvex.steps[id][1]) !== was, [glass.id, before]);
  await page.touchscreen.tap(glass.x, glass.y);
  await until(page, ([id, was]) => JSON.stringify(orvex.steps[id][1]) === was, [glass.id, before]);
  await page.close();
});

test('hovering shows the live tooltip and the cursor the area asks for', async () => {
  const page = await openCockpit();
  const knob = await gaugePoint(page, 'Gyromagnetic_Compass', 250, 295);
  await page.mouse.move(knob.x, knob.y);
  await until(page, () => !document.getElementById('tooltip').hidden);
  const first = await page.textContent('#tooltip');
  assert.match(first, /^Gyro selected function \((GM|D|R)\)$/);
  assert.equal(await page.evaluate((id) => orvex.windows[orvex.gauges[id].window].canvas.style.cursor,
                                   knob.id), 's-resize');
  // The selector turns while the pointer rests there: the tooltip follows.
  await page.mouse.down();
  await page.mouse.up();
  await until(page, (was) => document.getElementById('tooltip').textContent !== was, first);
  assert.match(await page.textContent('#tooltip'), /^Gyro selected function \((GM|D|R)\)$/);
  await page.close();
});

test('a panel button opens its window, which drags by its title and closes from it', async () => {
  const page = await openCockpit();
  const radios = page.locator('.window[data-section="Window02"]');
  assert.equal(await radios.isHidden(), true);
  const button = await gaugePoint(page, 'Radios_Toggle', 9, 9);
  await page.mouse.click(button.x, button.y);
  await radios.waitFor({ state: 'visible', timeout: 3000 });
  // Dragged by its title, it stays where it was put.
  const was = await radios.boundingBox();
  const title = radios.locator('.title span');
  const grip = await title.boundingBox();
  await page.mouse.move(grip.x + 20, grip.y + 5);
  await page.mouse.down();
  await page.mouse.move(grip.x - 80, grip.y + 65, { steps: 4 });
  await page.mouse.up();
  const now = await radios.boundingBox();
  assert.deepEqual([Math.round(now.x - was.x), Math.round(now.y - was.y)], [-100, 60]);
  await radios.locator('.title button').click();
  await radios.waitFor({ state: 'hidden', timeout: 3000 });
  // Shift+3 toggles the third window as the classic simulator's keys do.
  await page.keyboard.press('Shift+Digit3');
  await radios.waitFor({ state: 'visible', timeout: 3000 });
  await page.close();
});

test('the page comes back by itself when the host restarts', async () => {
  const page = await openCockpit();
  const run = await page.evaluate(() => orvex.layout.run);
  const port = host.port;
  await host.stop();
  await until(page, () => !orvex.connected);
  assert.equal(await page.textContent('#link'), 'reconnecting…');
  host = await startHost(['--port', String(port), '--sim', 'none']);
  await until(page, (was) => orvex.connected && orvex.layout.run !== was && orvex.frames > 0, run, 8000);
  await settle(page);
  assert.equal(await page.textContent('#link'), 'live');
  await page.close();
});
