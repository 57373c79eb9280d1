// The live cockpit's page: draws the steps the host resolved for each element (bitmaps
// through their transforms, masks and light; texts in their boxes), sends the pilot's
// mouse, keys and controls back, and plays the gauges' sounds. Nothing here decides how an
// element kind looks: that arrives resolved.
'use strict';

const params = new URLSearchParams(location.search);
// A fixed canvas scale (pixels per design unit), as `render --scale` takes; else the
// window's size on screen.
const fixedScale = params.has('scale') ? Number(params.get('scale')) : null;

// Each screen is a station with its own open windows, places, sizes and stacking, kept in
// this browser's storage under the station's name (`?station=left-screen`; one per
// browser when unnamed). The aircraft, switches, failures, lighting and pause are the
// host's and shared by every station.
const stationName = (params.get('station') || 'default').slice(0, 64);
const storeKey = `orvex.station.${stationName}`;
// An address that shows one window (`?window=Radio Stack`: its title, section or number)
// or one instrument (`?gauge=Airspeed`: its instance name) filling the screen.
const soloWindow = params.get('window');
// An instance's number typed after its name (`?gauge=Airspeed#2`) reaches the page as the
// address's fragment.
const soloGauge = params.has('gauge')
  ? params.get('gauge') + (/^#[0-9]+$/.test(location.hash) ? location.hash : '') : null;
const solo = soloWindow !== null || soloGauge !== null;
if (solo) document.body.classList.add('solo');

const station = {
  open: null,      // Set of window indices, once known
  view: null,      // index of the main view, or null
  frames: new Map(), // section -> {x, y, w, z, auto}
  loaded: null,    // what the storage held for this panel
};

const ui = {
  cockpit: document.getElementById('cockpit'),
  tooltip: document.getElementById('tooltip'),
  link: document.getElementById('link'),
  night: document.getElementById('night'),
  pause: document.getElementById('pause'),
  sim: document.getElementById('sim'),
  failures: document.getElementById('failures'),
  failureList: document.getElementById('failure-list'),
  failureCount: document.getElementById('failure-count'),
  windowsMenu: document.getElementById('windows'),
  windowList: document.getElementById('window-list'),
  windowsCount: document.getElementById('windows-count'),
  info: document.getElementById('info'),
  fullscreen: document.getElementById('fullscreen'),
  reset: document.getElementById('reset'),
  toast: document.getElementById('toast'),
  rate: document.getElementById('rate'),
  feed: document.getElementById('feed'),
};

// What the page knows; `window.orvex` lets tests and benchmarks look.
const state = {
  layout: null,
  windows: [],   // per window: {frame, canvas, config, index, views: [main, magnifier]}
  gauges: [],    // per gauge id: its layout entry and window index
  steps: [],     // per gauge id: the element steps
  status: null,
  images: new Map(),   // url -> {image, ready}
  atlas: [],           // per module: bitmap id -> its places in atlas sheets (fetchAtlas)
  atlasAsked: new Map(), // gauge id -> the shrinks its bitmaps were asked for at
  atlasPending: 0,     // atlases asked for and not yet in
  sheets: new Map(),   // atlas sheet url -> {ready, failed, pixels: ImageData}
  prepared: new Map(), // bitmap, keying and light -> canvas
  sounds: new Map(),   // url -> AudioBuffer promise
  audio: null,
  dirty: new Map(),
  scheduled: false,
  epoch: 0,            // moves when pictures may change beyond the steps (steadyLayer)
  source: null,
  frames: 0,
  bytes: 0,
  seq: 0,
  played: [],
  changedAt: new Map(), // gauge id -> time its last change was drawn
  pendingChange: new Set(),
  connected: false,
  feed: null,
  station,
  disabled: new Map(), // gauge id -> the idents of the windows the panel lacks
  info: false,         // taps show tooltips instead of clicking
  lens: null,          // the magnifier's view, when open
  awake: false,        // the screen wake lock held
  seat: null,          // 'pilot', 'panel' (the panel only) or 'instructor'
};
window.orvex = state;

function post(path, body) {
  return fetch(path, {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(body),
    credentials: 'same-origin',
  }).then((r) => (r.ok ? r.json() : null)).catch(() => null);
}

function css(c) {
  return `rgb(${c[0] * 255}, ${c[1] * 255}, ${c[2] * 255})`;
}

// ---- Bitmaps: those the gauges draw in atlases, each already shrunk as this screen shows
// it; any other fetched by itself; each keyed and lit as the steps say.

function image(url) {
  let entry = state.images.get(url);
  if (!entry) {
    entry = {image: new Image(), ready: false};
    entry.image.src = url;
    // Decoded off the page's thread before it is drawn.
    entry.image.decode().then(() => {
      entry.ready = true;
      redrawAll();
    }, () => {});
    state.images.set(url, entry);
  }
  return entry.ready ? entry.image : null;
}

// How a bitmap lies in an atlas (the host's numbers): as it is, or shrunk, each pixel the
// one nearest filtering reads of its block or the block's mean, keyed first or not.
const asIs = 0;
function atlasFilter(shrink, averaged, keyed) {
  if (shrink <= 1) return asIs;
  if (!averaged) return 1;
  return keyed ? 2 : 3;
}

// Where a bitmap's pixels come from, for a draw that shrinks it that much: its place in
// an atlas sheet shrunk so, or as it is (shrunk here), or a file of its own. While an
// atlas is on its way, what it would replace stands in (`stand`: its pixels at another
// shrink, drawn as they are), or nothing; a file is asked for only when none is.
function bitmapSource(module, id, shrink, averaged, keyed) {
  const key = `${module}/${id}`;
  const places = state.atlas[module] && state.atlas[module].get(id);
  const sheet = (place) => state.sheets.get(place.url) || {ready: false, failed: true};
  const ready = (place) => sheet(place).ready;
  const made = (place) => ({key, url: place.url, place: place.place, shrunk: place.shrink,
                            keyed: place.keyed});
  // A place cut down to what shows when keyed serves keyed draws only.
  const serves = (p) => ready(p) && (keyed || !p.keyed);
  if (places) {
    const filter = atlasFilter(shrink, averaged, keyed);
    const exact = places.find((p) => p.shrink === shrink && p.filter === filter && serves(p));
    if (exact) return made(exact);
    const whole = places.find((p) => p.filter === asIs && serves(p));
    if (whole) return made(whole);
  }
  const coming = state.atlasPending > 0 ||
    (places && places.some((p) => !ready(p) && !sheet(p).failed));
  if (coming) {
    const stand = places && places.find(serves);
    return stand ? {...made(stand), key: `${key}@${stand.shrink}.${stand.filter}`, stand: true} : null;
  }
  return {key, url: `/bitmaps/${module}/${id}.png?run=${state.layout.run}`, shrunk: 1};
}

// An atlas sheet: its RGBA rows as they come (the browser inflates them), no image to
// decode. Listed with the images, so that whoever waits for the pictures waits for it too;
// a sheet refused (the host no longer keeps it) leaves its bitmaps to their own files.
function fetchSheet(url, width, height) {
  const entry = {ready: false, failed: false, pixels: null};
  state.sheets.set(url, entry);
  state.images.set(url, entry);
  entry.done = fetch(url, {credentials: 'same-origin'})
    .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))))
    .then((bytes) => {
      if (bytes.byteLength !== width * height * 4) throw new Error('atlas sheet of another size');
      entry.pixels = new ImageData(new Uint8ClampedArray(bytes), width, height);
      entry.ready = true;
    })
    .catch(() => {
      entry.failed = true;
      state.images.delete(url);
    });
  return entry;
}

// The gauges' bitmaps as the views that show them draw them now, asked for in an atlas per
// module: what no atlas asked for yet holds (a window opened, a canvas of another size).
// With `closed`, also the windows not open, at the size they would open at, so that
// opening one shows it at once.
function wantAtlases(closed = false) {
  if (!state.layout) return;
  const wanted = new Map();  // module -> per gauge id its shrink, 0 for none
  const ask = (gauge, shrink) => {
    const asked = state.atlasAsked.get(gauge.id);
    if (!shrink || asked.has(shrink)) return;
    asked.add(shrink);
    if (!wanted.has(gauge.module)) wanted.set(gauge.module, new Array(state.gauges.length).fill(0));
    wanted.get(gauge.module)[gauge.id] = shrink;
  };
  for (const win of state.windows) {
    const views = isOpen(win.index) ? win.views.filter((v) => v.shown()) : [];
    for (const view of views) for (const gauge of win.config.gauges) ask(gauge, gaugeShrink(view, gauge));
    if (closed && !views.length) {
      const width = canvasWidthOpened(win);
      for (const gauge of win.config.gauges) ask(gauge, gaugeShrink(win.main, gauge, width));
    }
  }
  for (const [module, shrinks] of wanted) fetchAtlas(module, shrinks);
}

let atlasesWanted = false;
function wantAtlasesSoon() {
  if (atlasesWanted) return;
  atlasesWanted = true;
  queueMicrotask(() => {
    atlasesWanted = false;
    wantAtlases();
  });
}

// How much a gauge's bitmaps are shrunk in a view whose canvas is that wide (0: not drawn).
function gaugeShrink(view, gauge, canvasWidth = view.canvas.width) {
  const [gw, gh] = gauge.size;
  if (gw <= 0 || gh <= 0) return 0;
  const [bx, by, bw, bh] = gauge.box;
  const [vx, vy, vw, vh] = viewBox(view);
  if (bx >= vx + vw || by >= vy + vh || bx + bw <= vx || by + bh <= vy) return 0;
  return shrinkFor((canvasWidth / vw) * Math.max(bw / gw, bh / gh));
}

// The canvas width a window not open would have when it opened.
function canvasWidthOpened(win) {
  const frame = frameOf(win);
  const room = area();
  const width = frame ? frame.w : win.config.view ? fittingWidth(win, room) : panelWidth(win, room);
  const [, , vw] = viewBox(win.main);
  return Math.max(1, Math.round(vw * (fixedScale || (width / vw) * (window.devicePixelRatio || 1))));
}

// An atlas: where each bitmap lies, then its sheets. The module's small bitmaps come with
// its first. Once the open windows are drawn with theirs, the closed windows' are asked for.
function fetchAtlas(module, shrinks) {
  const small = !state.atlas[module];
  if (small) state.atlas[module] = new Map();
  const run = state.layout.run;
  state.atlasPending += 1;
  fetch(`/atlas/${module}.json?shrink=${shrinks.join(',')}${small ? '&small=1' : ''}&run=${run}`,
        {credentials: 'same-origin'})
    .then((r) => (r.ok ? r.json() : Promise.reject(new Error(r.status))))
    .then((atlas) => {
      if (!state.layout || state.layout.run !== run) return null;  // a new host since
      const sheets = atlas.sheets.map(([w, h], k) => fetchSheet(`/atlas/${atlas.id}/${k}.rgba?run=${run}`, w, h));
      const places = state.atlas[module];
      for (const [id, sheet, x, y, w, h, shrink, filter, keyed, ...whole] of atlas.places) {
        if (!places.has(id)) places.set(id, []);
        places.get(id).push({url: sheets[sheet] && `/atlas/${atlas.id}/${sheet}.rgba?run=${run}`,
                             place: [sheet, x, y, w, h, ...whole], shrink, filter, keyed: !!keyed});
      }
      return Promise.all(sheets.map((sheet) => sheet.done));
    })
    .catch(() => {})
    .finally(() => {
      if (!state.layout || state.layout.run !== run) return;
      state.atlasPending -= 1;
      redrawAll();
      if (state.atlasPending === 0) state.picturesIn = true;
    });
}

// How much a bitmap drawn at that many device pixels per bitmap pixel is shrunk before it
// is drawn: by the whole part of the reduction (at a whole reduction, as the host does; in
// between, a screen's zoom, too, the nearest pixel then read from the pixels nearest
// filtering keeps).
function shrinkFor(scale) {
  if (!(scale > 0) || scale > 0.5 + 1e-9) return 1;
  return Math.min(64, Math.max(1, Math.floor(1 / scale + 1e-6)));
}

// Pixels shrunk: each the pixel of its block nearest filtering reads, or the block's mean
// (weighted by alpha, as premultiplied pixels average); beyond the bitmap is transparent.
function shrunk(pixels, shrink, averaged) {
  const {width, height, data} = pixels;
  const w = Math.ceil(width / shrink);
  const h = Math.ceil(height / shrink);
  const out = new ImageData(w, h);
  const o = out.data;
  if (!averaged) {
    const pick = Math.floor(shrink / 2);
    for (let y = 0; y < h; y++) {
      const sy = y * shrink + pick;
      if (sy >= height) continue;
      for (let x = 0; x < w; x++) {
        const sx = x * shrink + pick;
        if (sx >= width) continue;
        const i = (sy * width + sx) * 4;
        const j = (y * w + x) * 4;
        o[j] = data[i]; o[j + 1] = data[i + 1]; o[j + 2] = data[i + 2]; o[j + 3] = data[i + 3];
      }
    }
    return out;
  }
  const area = shrink * shrink;
  const sums = new Float64Array(w * 4);
  for (let y = 0; y < h; y++) {
    sums.fill(0);
    for (let sy = y * shrink; sy < Math.min(height, (y + 1) * shrink); sy++) {
      for (let sx = 0; sx < width; sx++) {
        const i = (sy * width + sx) * 4;
        const a = data[i + 3];
        const k = Math.floor(sx / shrink) * 4;
        sums[k] += data[i] * a; sums[k + 1] += data[i + 1] * a; sums[k + 2] += data[i + 2] * a;
        sums[k + 3] += a;
      }
    }
    for (let x = 0; x < w; x++) {
      const k = x * 4;
      const a = sums[k + 3];
      const j = (y * w + x) * 4;
      o[j + 3] = Math.round(a / area);
      if (a > 0) {
        o[j] = Math.round(sums[k] / a); o[j + 1] = Math.round(sums[k + 1] / a);
        o[j + 2] = Math.round(sums[k + 2] / a);
      }
    }
  }
  return out;
}

// The bitmap with pure black transparent when keyed, its channels times the light; shrunk
// when it is drawn smaller than it is, once for the scale it is drawn at rather than at
// every frame. Cut down to what is not transparent (`ox`, `oy`: where the cut lies in the
// whole), so that a needle is not drawn as the whole face's square; backgrounds stay whole.
// `shrink` on the canvas: how much it is shrunk (a stand-in's may not be what was asked).
function prepared(source, keyed, light, shrink = 1, averaged = false, whole = false) {
  if (!source) return null;
  const key = `${source.key}|${keyed}|${light.join(',')}|${shrink}|${shrink > 1 && averaged}`;
  let canvas = state.prepared.get(key);
  if (canvas) return canvas;
  const unlit = light[0] === 1 && light[1] === 1 && light[2] === 1;
  if (unlit && source.place && source.keyed === keyed && (source.shrunk === shrink || source.stand)) {
    // By day, a place already as it is drawn goes from its sheet to a canvas as it is.
    canvas = canvasOfPlace(source);
    if (!canvas) return null;
    state.prepared.set(key, canvas);
    return canvas;
  }
  let pixels = litPixels(source, keyed, light);
  if (!pixels) return null;
  let made = source.shrunk || 1;
  if (shrink > 1 && made === 1 && !source.stand) {
    pixels = shrunk(pixels, shrink, averaged);
    made = shrink;
  }
  canvas = whole ? canvasOf(pixels, {left: 0, top: 0, width: pixels.width, height: pixels.height})
                 : canvasOf(pixels, visibleBox(pixels));
  canvas.shrink = made;
  state.prepared.set(key, canvas);
  return canvas;
}

// An atlas place's cut of what shows, with a transparent pixel around it where the bitmap
// has one (filtering at its edge reads what it read in the whole), put from its sheet.
function canvasOfPlace(source) {
  const sheet = state.sheets.get(source.url);
  if (!sheet || !sheet.ready) return null;
  const [, x, y, width, height, cutX, cutY, wholeWidth, wholeHeight] = source.place;
  const left = Math.max(0, cutX - 1);
  const top = Math.max(0, cutY - 1);
  const canvas = document.createElement('canvas');
  canvas.width = Math.min(wholeWidth, cutX + width + 1) - left;
  canvas.height = Math.min(wholeHeight, cutY + height + 1) - top;
  canvas.getContext('2d').putImageData(sheet.pixels, cutX - left - x, cutY - top - y, x, y, width, height);
  canvas.ox = left;
  canvas.oy = top;
  canvas.shrink = source.shrunk;
  return canvas;
}

// A bitmap's pixels at its own size, keyed and lit; null until they are in.
function litPixels(source, keyed, light) {
  const sheet = source.place && state.sheets.get(source.url);
  const img = sheet ? null : image(source.url);
  if (sheet ? !sheet.ready : !img) return null;
  let pixels;
  if (sheet) {
    // The cut of what shows, where it lies in the whole (around it nothing shows).
    const [, x, y, width, height, cutX, cutY, wholeWidth, wholeHeight] = source.place;
    const from = sheet.pixels;
    pixels = new ImageData(wholeWidth, wholeHeight);
    for (let row = 0; row < height; row++) {
      const at = ((y + row) * from.width + x) * 4;
      pixels.data.set(from.data.subarray(at, at + width * 4), ((cutY + row) * wholeWidth + cutX) * 4);
    }
  } else {
    const read = document.createElement('canvas');
    read.width = img.naturalWidth;
    read.height = img.naturalHeight;
    const ctx = read.getContext('2d', {willReadFrequently: true});
    ctx.drawImage(img, 0, 0);
    pixels = ctx.getImageData(0, 0, read.width, read.height);
  }
  const p = pixels.data;
  const unlit = light[0] === 1 && light[1] === 1 && light[2] === 1;
  if (unlit) {
    // By day only the keying, if any: a pixel at a time as one word.
    if (keyed) {
      const words = new Uint32Array(p.buffer, p.byteOffset, p.length / 4);
      for (let i = 0; i < words.length; i++) if ((words[i] & rgbBits) === 0) words[i] = 0;
    }
  } else {
    for (let i = 0; i < p.length; i += 4) {
      if (keyed && (p[i] | p[i + 1] | p[i + 2]) === 0) {
        p[i + 3] = 0;
      } else {
        p[i] = Math.round(p[i] * light[0]);
        p[i + 1] = Math.round(p[i + 1] * light[1]);
        p[i + 2] = Math.round(p[i + 2] * light[2]);
      }
    }
  }
  return pixels;
}

// The box of the pixels that are not wholly transparent, with a transparent pixel around
// it where the bitmap has one: filtering at the cut's edge then reads what it read before.
function visibleBox(pixels) {
  const {width, height} = pixels;
  const words = new Uint32Array(pixels.data.buffer, pixels.data.byteOffset, width * height);
  let left = width;
  let right = -1;
  let top = height;
  let bottom = -1;
  for (let y = 0; y < height; y++) {
    const row = y * width;
    let first = -1;
    let last = -1;
    for (let x = 0; x < width; x++) {
      if ((words[row + x] & alphaBits) !== 0) {
        first = x;
        break;
      }
    }
    if (first < 0) continue;
    for (let x = width - 1; x >= first; x--) {
      if ((words[row + x] & alphaBits) !== 0) {
        last = x;
        break;
      }
    }
    if (top > y) top = y;
    bottom = y;
    if (left > first) left = first;
    if (right < last) right = last;
  }
  if (right < 0) return {left: 0, top: 0, width: 1, height: 1};  // draws nothing either way
  left = Math.max(0, left - 1);
  top = Math.max(0, top - 1);
  right = Math.min(width - 1, right + 1);
  bottom = Math.min(height - 1, bottom + 1);
  return {left, top, width: right - left + 1, height: bottom - top + 1};
}

function canvasOf(pixels, box) {
  const canvas = document.createElement('canvas');
  canvas.width = box.width;
  canvas.height = box.height;
  canvas.getContext('2d').putImageData(pixels, -box.left, -box.top, box.left, box.top, box.width,
                                       box.height);
  canvas.ox = box.left;
  canvas.oy = box.top;
  return canvas;
}

const white = [1, 1, 1];
// The colour bytes of an RGBA pixel read as one 32-bit word, in this machine's byte order.
const rgbBits = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1 ? 0x00ffffff : 0xffffff00;
const alphaBits = ~rgbBits >>> 0;

// ---- Drawing.

// A mask as it lies over its device box, drawn once for where the frame puts it (it stays
// while the window keeps its size): at every frame the bitmap is cut by it pixel for
// pixel, rather than by the mask filtered anew.
function deviceMask(view, mask, step, local, box) {
  if (!view.masks || view.masks.epoch !== state.epoch) {
    view.masks = new Map();  // mask -> where it lies -> its device canvas
    view.masks.epoch = state.epoch;
  }
  if (!view.masks.has(mask)) view.masks.set(mask, new Map());
  const kept = view.masks.get(mask);
  const key = `${mask.ox},${mask.oy},${mask.width},${mask.height},${step.m[1]},${step.m[2]},` +
              `${local.a},${local.b},${local.c},${local.d},${local.e},${local.f},${box.width},${box.height}`;
  let canvas = kept.get(key);
  if (canvas) return canvas;
  canvas = document.createElement('canvas');
  canvas.width = box.width;
  canvas.height = box.height;
  const ctx = canvas.getContext('2d');
  ctx.setTransform(local);
  // A shrunk mask is already filtered: read pixel for pixel.
  ctx.imageSmoothingEnabled = mask.shrink === 1;
  ctx.translate(step.m[1], step.m[2]);
  ctx.scale(mask.shrink, mask.shrink);
  ctx.drawImage(mask, mask.ox, mask.oy);
  kept.set(key, canvas);
  return canvas;
}

// A canvas of a masked bitmap's own size to compose it in, one kept per size: drawn from
// just after it was drawn into, a canvas is copied whole, so it is no larger than the box.
function scratch(view, width, height) {
  if (!view.scratches) view.scratches = new Map();
  const key = `${width}x${height}`;
  let canvas = view.scratches.get(key);
  if (!canvas) {
    canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    view.scratches.set(key, canvas);
  }
  return canvas;
}

// The device-pixel box a rectangle of the current frame covers, within the canvas.
function deviceBox(m, x, y, w, h, canvas) {
  const xs = [];
  const ys = [];
  for (const [px, py] of [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]) {
    xs.push(m.a * px + m.c * py + m.e);
    ys.push(m.b * px + m.d * py + m.f);
  }
  const left = Math.max(0, Math.floor(Math.min(...xs)));
  const top = Math.max(0, Math.floor(Math.min(...ys)));
  const right = Math.min(canvas.width, Math.ceil(Math.max(...xs)));
  const bottom = Math.min(canvas.height, Math.ceil(Math.max(...ys)));
  return {left, top, width: right - left, height: bottom - top};
}

// Per step (each a new object when it changes): the pictures it was last drawn from.
const drawnFrom = new WeakMap();

// `scale`: device pixels per gauge pixel, for the shrink the bitmaps are drawn from.
function drawBitmap(ctx, win, step, module, scale) {
  const wanted = shrinkFor(scale);
  // A step keeps what it was drawn from while the pictures stay as they were.
  const kept = drawnFrom.get(step);
  const fresh = kept && kept.epoch === state.epoch && kept.wanted === wanted;
  const source = fresh ? kept.source
    : prepared(bitmapSource(module, step.b, wanted, !!step.s, !!step.k), !!step.k, step.l || white,
               wanted, !!step.s);
  if (!source) return;
  const shrink = source.shrink;
  const t = step.t;
  if (!step.m) {
    ctx.save();
    ctx.imageSmoothingEnabled = !!step.s;
    ctx.transform(t[0], t[1], t[2], t[3], t[4], t[5]);
    if (shrink > 1) ctx.scale(shrink, shrink);
    ctx.drawImage(source, source.ox, source.oy);
    ctx.restore();
    if (!fresh) drawnFrom.set(step, {epoch: state.epoch, wanted, source});
    return;
  }
  // Seen only where the mask is not black: drawn apart, cut by the keyed mask, laid on.
  const mask = fresh ? kept.mask
    : prepared(bitmapSource(module, step.m[0], wanted, true, true), true, white, wanted, true);
  if (!mask) return;
  if (!fresh) drawnFrom.set(step, {epoch: state.epoch, wanted, source, mask});
  const maskShrink = mask.shrink;
  const frame = ctx.getTransform();
  const box = deviceBox(frame, step.m[1] + mask.ox * maskShrink, step.m[2] + mask.oy * maskShrink,
                        mask.width * maskShrink, mask.height * maskShrink, ctx.canvas);
  if (box.width <= 0 || box.height <= 0) return;
  const composed = scratch(win, box.width, box.height);
  const off = composed.getContext('2d');
  off.setTransform(1, 0, 0, 1, 0, 0);
  off.globalCompositeOperation = 'source-over';
  off.clearRect(0, 0, box.width, box.height);
  off.save();
  // The frame moved so that the box's corner is the scratch canvas's.
  const local = new DOMMatrix([1, 0, 0, 1, -box.left, -box.top]).multiply(frame);
  off.setTransform(local);
  off.imageSmoothingEnabled = !!step.s;
  off.transform(t[0], t[1], t[2], t[3], t[4], t[5]);
  if (shrink > 1) off.scale(shrink, shrink);
  off.drawImage(source, source.ox, source.oy);
  off.setTransform(1, 0, 0, 1, 0, 0);
  off.globalCompositeOperation = 'destination-in';
  off.drawImage(deviceMask(win, mask, step, local, box), 0, 0);
  off.restore();
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(composed, box.left, box.top);
  ctx.restore();
}

// A face the page serves is fetched on first use; the window is drawn again once it is in.
const fontsAsked = new Set();
function fontReady(font) {
  if (!document.fonts || document.fonts.check(font)) return true;
  if (!fontsAsked.has(font)) {
    fontsAsked.add(font);
    document.fonts.load(font).then(redrawAll, () => {});
  }
  return false;
}

function drawText(ctx, step) {
  const [x, y, w, h] = step.box;
  if (step.fill) {
    ctx.fillStyle = css(step.fill);
    ctx.fillRect(x, y, w, h);
  }
  if (!step.text || w <= 0 || h <= 0) return;
  ctx.save();
  ctx.beginPath();
  ctx.rect(x, y, w, h);
  ctx.clip();
  ctx.font = `${step.weight} ${step.px}px "${step.font}"`;
  fontReady(ctx.font);
  ctx.textBaseline = 'alphabetic';
  const m = ctx.measureText(step.text);
  const ascent = m.fontBoundingBoxAscent;
  const height = ascent + m.fontBoundingBoxDescent;
  ctx.fillStyle = css(step.c);
  ctx.fillText(step.text, x + (w - m.width) / 2, y + (h - Math.round(height)) / 2 + ascent);
  ctx.restore();
}

// The part of its window a view shows, in design units: the whole window, one gauge's box
// (an address that shows one instrument) or the area a touch magnifies.
function viewBox(view) {
  return view.box || [0, 0, view.win.config.width, view.win.config.height];
}

// The device pixels a gauge covers in a view, whole pixels.
function gaugeRegion(view, gauge) {
  const canvas = view.canvas;
  const [vx, vy, vw] = viewBox(view);
  const scale = canvas.width / vw;
  const [bx, by, bw, bh] = gauge.box;
  const left = Math.max(0, Math.floor((bx - vx) * scale));
  const top = Math.max(0, Math.floor((by - vy) * scale));
  return {left, top, right: Math.min(canvas.width, Math.ceil((bx + bw - vx) * scale)),
          bottom: Math.min(canvas.height, Math.ceil((by + bh - vy) * scale))};
}

// Draws each view of a window that shows: whole, or only where the gauges given lie.
function drawWindow(index, only) {
  for (const view of state.windows[index].views) {
    if (view.shown()) drawView(index, view, only);
  }
}

// Draws a view, whole or only where the gauges given lie (every gauge that overlaps them
// drawn again, in order, over the panel's paint): a frame redraws what moved. A gauge
// alone in its box starts from its steady picture where it has one (steadyLayer).
function drawView(index, view, only) {
  const config = view.win.config;
  const ctx = view.canvas.getContext('2d');
  const regions = [];
  const painted = [];  // the regions drawn from the paint up
  const steady = new Map();  // gauge id -> its steady layer, drawn from
  if (only) {
    const alone = aloneGauges(view);
    for (const id of only) {
      const r = gaugeRegion(view, state.gauges[id]);
      regions.push(r);
      const layer = alone.has(id) ? steadyLayer(index, view, state.gauges[id], r) : null;
      if (layer) steady.set(id, layer);
      if (!layer || !layer.under) painted.push(r);
    }
  } else {
    regions.push({left: 0, top: 0, right: view.canvas.width, bottom: view.canvas.height});
    painted.push(regions[0]);
  }
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalCompositeOperation = 'source-over';
  clipTo(ctx, regions, 0, 0);
  if (painted.length) {
    ctx.save();
    if (painted.length < regions.length) clipTo(ctx, painted, 0, 0);
    paintUnder(ctx, index, view, painted, 0, 0);
    ctx.restore();
  }
  for (const gauge of config.gauges) {
    const [gw, gh] = gauge.size;
    if (gw <= 0 || gh <= 0) continue;
    const layer = steady.get(gauge.id);
    if (layer) {
      // Its steady pictures under and over what moved, and what moved between them.
      if (layer.under) ctx.drawImage(layer.under, layer.left, layer.top);
      const over = layer.over ? layer.overFrom : Infinity;
      drawGauge(ctx, view, gauge, layer.below.length, 0, 0, !layer.over, over);
      if (layer.over) {
        ctx.drawImage(layer.over, layer.left, layer.top);
        drawGauge(ctx, view, gauge, Infinity, 0, 0, true);
      }
      noteDrawn(view, gauge);
      continue;
    }
    const g = gaugeRegion(view, gauge);
    if (g.right <= g.left || g.bottom <= g.top) continue;  // outside the view
    if (only && !regions.some((r) => g.left < r.right && r.left < g.right && g.top < r.bottom &&
                                     r.top < g.bottom)) {
      continue;
    }
    drawGauge(ctx, view, gauge, 0, 0, 0, true);
    noteDrawn(view, gauge);
  }
  ctx.restore();
}

// Clipped to device-pixel rectangles, moved by (dx, dy).
function clipTo(ctx, rects, dx, dy) {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.beginPath();
  for (const r of rects) ctx.rect(r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
  ctx.clip();
}

// The panel's paint and the window's background over device-pixel rectangles of a view,
// drawn moved by (dx, dy) whole device pixels (into a steady layer).
function paintUnder(ctx, index, view, rects, dx, dy) {
  const config = view.win.config;
  const [vx, vy, vw] = viewBox(view);
  const scale = view.canvas.width / vw;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = css(state.status ? state.status.paint[index] : config.paint);
  for (const r of rects) ctx.fillRect(r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
  if (!config.background) return;
  const light = state.status ? state.status.background_light : state.layout.background_light;
  const url = `/backgrounds/${index}.png?run=${state.layout.run}`;
  const picture = prepared({key: url, url}, true, light, 1, false, true);
  if (!picture) return;
  ctx.setTransform(scale, 0, 0, scale, -vx * scale + dx, -vy * scale + dy);
  ctx.imageSmoothingEnabled = true;
  ctx.drawImage(picture, 0, 0, config.width, config.height);
}

// A gauge's elements from `from` on (and its disabled mark, with `mark`), clipped to its
// box, moved by (dx, dy) whole device pixels.
function drawGauge(ctx, view, gauge, from, dx, dy, mark, to = Infinity) {
  const [vx, vy, vw] = viewBox(view);
  const scale = view.canvas.width / vw;
  const [gw, gh] = gauge.size;
  const [bx, by, bw, bh] = gauge.box;
  ctx.save();
  // Clipped to the gauge's box in whole device pixels: a clip edge inside a pixel would
  // make every draw within it go through a coverage mask.
  const edge = (v) => Math.round(v * scale);
  const clipLeft = edge(bx - vx);
  const clipTop = edge(by - vy);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.beginPath();
  ctx.rect(clipLeft + dx, clipTop + dy, edge(bx + bw - vx) - clipLeft, edge(by + bh - vy) - clipTop);
  ctx.clip();
  ctx.setTransform(scale, 0, 0, scale, -vx * scale + dx, -vy * scale + dy);
  ctx.translate(bx, by);
  ctx.scale(bw / gw, bh / gh);
  const gaugeScale = scale * Math.max(bw / gw, bh / gh);
  const steps = state.steps[gauge.id];
  const end = Math.min(to, steps.length);
  for (let i = from; i < end; i++) {
    const step = steps[i];
    if (!step) continue;
    if (step.b !== undefined) {
      drawBitmap(ctx, view, step, gauge.module, gaugeScale);
    } else {
      drawText(ctx, step);
    }
  }
  if (mark && state.disabled.has(gauge.id)) {
    // A button whose window the panel lacks: dimmed and struck through.
    ctx.fillStyle = 'rgba(20, 20, 22, 0.7)';
    ctx.fillRect(0, 0, gw, gh);
    ctx.strokeStyle = '#c44';
    ctx.lineWidth = Math.max(1, gw / 12);
    ctx.beginPath();
    ctx.moveTo(0, gh);
    ctx.lineTo(gw, 0);
    ctx.stroke();
  }
  ctx.restore();
}

// The steps a view last drew of a gauge, to tell what moved since (steadyLayer).
function noteDrawn(view, gauge) {
  const steps = state.steps[gauge.id];
  let drawn = view.drawn.get(gauge.id);
  if (!drawn) {
    drawn = [];
    view.drawn.set(gauge.id, drawn);
  }
  drawn.length = steps.length;
  for (let i = 0; i < steps.length; i++) drawn[i] = steps[i];
  drawn.epoch = state.epoch;
}

// What a view keeps between frames: per gauge the steps it last drew and its steady layer.
function viewCaches() {
  return {drawn: new Map(), steady: new Map(), alone: null};
}

// The gauges of a view whose device pixels no other gauge's reach, for its canvas's size.
function aloneGauges(view) {
  const canvas = view.canvas;
  if (view.alone && view.alone.width === canvas.width && view.alone.height === canvas.height) {
    return view.alone.ids;
  }
  const boxes = view.win.config.gauges.filter((g) => g.size[0] > 0 && g.size[1] > 0)
    .map((g) => ({id: g.id, r: gaugeRegion(view, g)}))
    .filter(({r}) => r.right > r.left && r.bottom > r.top);
  const ids = new Set();
  for (const a of boxes) {
    if (!boxes.some((b) => b !== a && a.r.left < b.r.right && b.r.left < a.r.right &&
                           a.r.top < b.r.bottom && b.r.top < a.r.bottom)) {
      ids.add(a.id);
    }
  }
  view.alone = {width: canvas.width, height: canvas.height, ids};
  return ids;
}

// A gauge's steady pictures in a view, in device pixels: under what moved since it was
// last drawn, its region as the paint, the background and its elements below the first
// that moved left it; over what moved, its elements above the last that moved (a bezel,
// the glass), on their own. A frame that moves a needle then copies the one, draws the
// needle and lays the other on, rather than drawing the face and the glass again. Kept
// while those elements stay as they are (a step that moves arrives as a new object) and
// nothing else changed the pictures (the epoch: lighting, bitmaps come in, the canvas's
// size). Laid on as a whole, what is over rounds a level apart from drawing its
// elements one by one where they are partly transparent.
function steadyLayer(index, view, gauge, region) {
  const steps = state.steps[gauge.id];
  const kept = view.steady.get(gauge.id);
  if (kept && kept.epoch === state.epoch && kept.width === view.canvas.width &&
      kept.height === view.canvas.height && kept.count === steps.length &&
      kept.below.every((s, i) => s === steps[i]) && kept.above.every((s, i) => s === steps[kept.overFrom + i])) {
    return kept;
  }
  view.steady.delete(gauge.id);
  const drawn = view.drawn.get(gauge.id);
  if (!drawn || drawn.epoch !== state.epoch || drawn.length !== steps.length) return null;
  let first = 0;
  while (first < steps.length && steps[first] === drawn[first]) first++;
  let last = steps.length - 1;
  while (last >= first && steps[last] === drawn[last]) last--;
  const width = region.right - region.left;
  const height = region.bottom - region.top;
  const overFrom = Math.max(first, last + 1);
  const bitmapOver = steps.slice(overFrom).some((s) => s && s.b !== undefined);
  if ((first === 0 && !bitmapOver) || width <= 0 || height <= 0) return null;
  const layer = {left: region.left, top: region.top, below: steps.slice(0, first), under: null,
                 above: bitmapOver ? steps.slice(overFrom) : [], over: null, overFrom,
                 count: steps.length, epoch: state.epoch, width: view.canvas.width,
                 height: view.canvas.height};
  const canvasFor = (old, alpha) => {
    const canvas = old && old.width === width && old.height === height ? old : document.createElement('canvas');
    canvas.width = width;  // cleared
    canvas.height = height;
    return [canvas, canvas.getContext('2d', {alpha})];
  };
  if (first > 0) {
    const [canvas, ctx] = canvasFor(kept && kept.under, false);
    ctx.save();
    paintUnder(ctx, index, view, [region], -region.left, -region.top);
    ctx.restore();
    drawGauge(ctx, view, gauge, 0, -region.left, -region.top, false, first);
    layer.under = canvas;
  }
  if (bitmapOver) {
    const [canvas, ctx] = canvasFor(kept && kept.over, true);
    drawGauge(ctx, view, gauge, overFrom, -region.left, -region.top, false);
    layer.over = canvas;
  }
  view.steady.set(gauge.id, layer);
  return layer;
}

// What waits to be drawn: per window, the gauges that moved, or everything (null).
function markGauge(id) {
  const index = state.gauges[id].window;
  if (!state.dirty.has(index)) state.dirty.set(index, new Set());
  const gauges = state.dirty.get(index);
  if (gauges) gauges.add(id);
}

function markWindow(index) {
  state.dirty.set(index, null);
}

function redrawAll() {
  state.epoch += 1;
  state.windows.forEach((_, i) => markWindow(i));
  schedule();
}

function schedule() {
  if (state.scheduled) return;
  state.scheduled = true;
  requestAnimationFrame(() => {
    state.scheduled = false;
    for (const [index, gauges] of state.dirty) drawWindow(index, gauges);
    state.dirty.clear();
    // When the windows open were first drawn with every picture asked for (benchmarks).
    if (state.picturesIn && state.startedAt === undefined) state.startedAt = performance.now();
    if (state.picturesIn && !state.closedAsked) {
      state.closedAsked = true;
      setTimeout(() => wantAtlases(true), 0);
    }
    const now = performance.now();
    for (const gauge of state.pendingChange) state.changedAt.set(gauge, now);
    state.pendingChange.clear();
  });
}

// ---- Stations (above): kept and restored.

const titleHeight = () => (matchMedia('(pointer: coarse)').matches ? 40 : 20);

function panelSignature(layout) {
  return layout.windows.map((w) => `${w.section}:${w.width}x${w.height}`).join('|');
}

function loadStation(layout) {
  station.loaded = null;
  try {
    const saved = JSON.parse(localStorage.getItem(storeKey) || 'null');
    if (saved && saved.panel === panelSignature(layout)) station.loaded = saved;
  } catch (e) { /* storage refused or spoilt: a new station */ }
  station.frames = new Map(Object.entries((station.loaded && station.loaded.frames) || {}));
  station.open = null;
  station.view = null;
  if (station.loaded) {
    const index = new Map(layout.windows.map((w, i) => [w.section, i]));
    station.open = new Set(station.loaded.open.map((s) => index.get(s)).filter((i) => i !== undefined));
    station.view = index.has(station.loaded.view) ? index.get(station.loaded.view) : null;
  }
}

function saveStation() {
  if (solo || !state.layout || !station.open) return;
  const sections = state.layout.windows.map((w) => w.section);
  const record = {
    panel: panelSignature(state.layout),
    open: [...station.open].map((i) => sections[i]),
    view: station.view === null ? null : sections[station.view],
    frames: Object.fromEntries(station.frames),
  };
  try {
    localStorage.setItem(storeKey, JSON.stringify(record));
  } catch (e) { /* storage full or refused: the layout lasts this visit */ }
}

function resetStation() {
  try {
    localStorage.removeItem(storeKey);
  } catch (e) { /* nothing kept */ }
  station.frames.clear();
  station.open = state.status ? openFromHost(state.status) : null;
  station.view = state.status ? state.status.view : null;
  firstLayout();
  showOpen();
  saveStation();
}

function openFromHost(status) {
  return new Set(status.open.flatMap((open, i) => (open ? [i] : [])));
}

// The station's windows as a command lends them to the host.
function stationBody() {
  if (solo) return {open: state.windows.flatMap((w, i) => (w.solo ? [i] : [])), view: null};
  return {open: station.open ? [...station.open] : [], view: station.view};
}

// A command's reply tells what the station's windows became (a panel button pressed).
function takeWindows(reply) {
  if (!reply || !reply.open || solo) return;
  const before = station.open || new Set();
  station.open = new Set(reply.open);
  station.view = reply.view;
  for (const i of station.open) if (!before.has(i)) opened(i);
  showOpen();
  saveStation();
}

// ---- Windows: laid out for the screen, dragged by their titles, resized by a corner,
// a pinch or a double tap on the title.

function area() {
  const rect = ui.cockpit.getBoundingClientRect();
  return {width: rect.width, height: rect.height};
}

// A window's frame on screen: its place and canvas width (CSS px), the height following
// its design's aspect.
function frameOf(win) {
  return station.frames.get(win.config.section);
}

function heightFor(win, width) {
  return (width * win.config.height) / win.config.width;
}

// The largest width that keeps the whole window (title and all) on that area.
function fittingWidth(win, room) {
  return Math.max(40, Math.min(room.width, ((room.height - titleHeight()) * win.config.width) / win.config.height));
}

// The panel's own share of the screen for a window (its window_size), as a width.
function panelWidth(win, room) {
  const [fw, fh] = win.config.size || [0.3, 0.3];
  const fit = Math.min((fw * room.width) / win.config.width,
                       (fh * room.height - titleHeight()) / win.config.height);
  return Math.min(fittingWidth(win, room), Math.max(60, win.config.width * fit));
}

function overlap(a, b) {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

function rectOf(win, frame) {
  return {x: frame.x, y: frame.y, w: frame.w, h: heightFor(win, frame.w) + titleHeight()};
}

// A place for a window opening where it covers the least of the windows open (ties go
// to the place the panel gives it): candidates on a grid over the screen.
function leastCovering(win, width, room) {
  const h = heightFor(win, width) + titleHeight();
  const others = state.windows.filter((w) => w !== win && isOpen(w.index) && frameOf(w))
    .map((w) => rectOf(w, frameOf(w)));
  const [px, py] = win.config.pos || [(1 - width / room.width) / 2, 0];
  const want = {x: Math.min(px * room.width, room.width - width), y: Math.min(py * room.height, room.height - h)};
  let best = null;
  const steps = 32;
  for (let i = 0; i <= steps; i++) {
    for (let j = 0; j <= steps; j++) {
      const x = Math.max(0, ((room.width - width) * i) / steps);
      const y = Math.max(0, ((room.height - h) * j) / steps);
      const cand = {x, y, w: width, h};
      const cover = others.reduce((sum, o) => sum + overlap(cand, o), 0);
      const away = Math.hypot(x - want.x, y - want.y);
      if (!best || cover < best.cover - 1 || (Math.abs(cover - best.cover) <= 1 && away < best.away)) {
        best = {x, y, cover, away};
      }
    }
  }
  return {x: best.x, y: best.y, w: width, z: 0, auto: true};
}

// The first layout of a station: the main view as large as the screen allows, at the
// bottom; every other open window where it covers the least of those already placed.
// With `again` (the screen changed), what the pilot never moved or sized is laid out anew.
function firstLayout(again = false) {
  const room = area();
  for (const win of state.windows) {
    const frame = frameOf(win);
    if (again && frame && frame.auto) station.frames.delete(win.config.section);
  }
  const open = state.windows.filter((w) => isOpen(w.index) && !frameOf(w));
  const views = open.filter((w) => w.config.view);
  const main = views.find((w) => w.index === station.view) || views[0];
  if (main) {
    const width = fittingWidth(main, room);
    const height = heightFor(main, width) + titleHeight();
    station.frames.set(main.config.section, {x: (room.width - width) / 2, y: Math.max(0, room.height - height),
                                            w: width, z: 0, auto: true});
  }
  for (const win of open) if (win !== main) placeNew(win, room);
  state.windows.forEach(applyFrame);
}

function placeNew(win, room = area()) {
  const width = win.config.view ? fittingWidth(win, room) : panelWidth(win, room);
  const frame = leastCovering(win, width, room);
  frame.z = topZ() + 1;
  station.frames.set(win.config.section, frame);
}

function topZ() {
  let top = 0;
  for (const frame of station.frames.values()) top = Math.max(top, frame.z || 0);
  return top;
}

// Kept where its title can be grabbed: below the strip, on screen.
function clampFrame(win, frame, room = area()) {
  const grip = 60;
  frame.w = Math.max(40, Math.min(frame.w, Math.max(room.width, 40) * 4));
  frame.x = Math.min(Math.max(frame.x, grip - frame.w), room.width - grip);
  frame.y = Math.min(Math.max(frame.y, 0), Math.max(0, room.height - titleHeight()));
}

// Puts a window's frame on screen and sizes its canvas for it (or the fixed scale).
function applyFrame(win) {
  if (win.solo) return applySolo(win);
  const frame = frameOf(win);
  if (!frame) return;
  clampFrame(win, frame);
  const width = frame.w;
  const height = heightFor(win, width);
  win.frame.style.left = `${frame.x}px`;
  win.frame.style.top = `${frame.y}px`;
  win.frame.style.zIndex = String(10 + (frame.z || 0));
  win.canvas.style.width = `${width}px`;
  win.canvas.style.height = `${height}px`;
  sizeCanvas(win.main, width);
}

function sizeCanvas(view, cssWidth) {
  const [, , vw, vh] = viewBox(view);
  const scale = fixedScale || (cssWidth / vw) * (window.devicePixelRatio || 1);
  const w = Math.max(1, Math.round(vw * scale));
  const h = Math.max(1, Math.round(vh * scale));
  if (view.canvas.width !== w || view.canvas.height !== h) {
    view.canvas.width = w;
    view.canvas.height = h;
    state.epoch += 1;
    markWindow(view.win.index);
    wantAtlasesSoon();
    schedule();
  }
}

// A window or an instrument alone, as large as the screen allows, centred.
function applySolo(win) {
  const room = area();
  const [, , vw, vh] = viewBox(win.main);
  const width = Math.min(room.width, (room.height * vw) / vh);
  const height = (width * vh) / vw;
  Object.assign(win.frame.style, {left: `${(room.width - width) / 2}px`, top: `${(room.height - height) / 2}px`});
  win.canvas.style.width = `${width}px`;
  win.canvas.style.height = `${height}px`;
  sizeCanvas(win.main, width);
}

function isOpen(index) {
  const win = state.windows[index];
  if (win && win.solo) return true;
  return !solo && !!station.open && station.open.has(index);
}

// A window the station opens: placed anew if it has no place yet, and brought to the front.
function opened(index) {
  const win = state.windows[index];
  if (!frameOf(win)) placeNew(win);
  raise(win);
}

function raise(win) {
  const frame = frameOf(win);
  if (!frame) return;
  const top = topZ();
  if ((frame.z || 0) < top || [...station.frames.values()].filter((f) => f.z === top).length > 1) {
    frame.z = top + 1;
    win.frame.style.zIndex = String(10 + frame.z);
    saveStation();
  }
}

function onTop(win) {
  const frame = frameOf(win);
  if (!frame) return false;
  return !state.windows.some((w) => w !== win && isOpen(w.index) && frameOf(w) && frameOf(w).z >= frame.z);
}

function setOpen(index, open) {
  if (!station.open) station.open = new Set();
  if (open === station.open.has(index)) return;
  if (open) {
    station.open.add(index);
    opened(index);
  } else {
    station.open.delete(index);
    if (station.view === index) station.view = null;
  }
  showOpen();
  saveStation();
}

// The strip's window list: open or not; a press opens a closed window, brings an open
// one that is covered to the front and closes the one on top.
function pressWindowEntry(index) {
  const win = state.windows[index];
  if (!isOpen(index)) {
    setOpen(index, true);
  } else if (!onTop(win)) {
    raise(win);
  } else {
    setOpen(index, false);
  }
}

// Shows and hides the frames as the station has them; the strip tells which are open.
function showOpen() {
  let count = 0;
  state.windows.forEach((win, i) => {
    const open = isOpen(i);
    if (open) count += 1;
    if (win.frame.hidden === open) {
      win.frame.hidden = !open;
      if (open) {
        applyFrame(win);
        markWindow(i);
      }
    }
    if (win.entry) win.entry.setAttribute('aria-pressed', String(open));
  });
  ui.windowsCount.textContent = String(count);
  wantAtlasesSoon();
  schedule();
}

function soloIndex(layout) {
  if (soloGauge !== null) {
    const gauge = layout.windows.flatMap((w) => w.gauges).find((g) => g.name === soloGauge);
    if (!gauge) return -1;
    return layout.windows.findIndex((w) => w.gauges.includes(gauge));
  }
  return layout.windows.findIndex((w, i) => w.title === soloWindow || w.section === soloWindow ||
                                            String(i) === soloWindow);
}

function build(layout) {
  state.layout = layout;
  // A new run of the host: its windows are compared with nothing of the last run's.
  state.status = null;
  state.disabled.clear();
  state.windows = [];
  state.gauges = [];
  state.steps = [];
  state.prepared.clear();
  state.sheets.clear();
  closeLens();
  loadStation(layout);
  // The atlases are asked for once the windows open are known, at their sizes.
  state.atlas = [];
  state.atlasAsked.clear();
  state.atlasPending = 0;
  state.closedAsked = false;
  state.picturesIn = false;
  ui.cockpit.textContent = '';
  ui.windowList.textContent = '';
  const alone = solo ? soloIndex(layout) : -1;
  if (solo && alone < 0) {
    ui.cockpit.textContent = `This panel has no ${soloGauge !== null ? 'instrument' : 'window'} named ` +
      `"${soloGauge !== null ? soloGauge : soloWindow}".`;
  }
  layout.windows.forEach((config, index) => {
    const frame = document.createElement('div');
    frame.className = 'window';
    frame.dataset.section = config.section;
    const title = document.createElement('div');
    title.className = 'title';
    const name = document.createElement('span');
    name.textContent = config.title;
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = '×';
    close.title = 'close';
    close.addEventListener('click', () => setOpen(index, false));
    title.append(name, close);
    const canvas = document.createElement('canvas');
    const grip = document.createElement('div');
    grip.className = 'grip';
    grip.title = 'drag to resize';
    frame.append(title, canvas, grip);
    frame.hidden = true;
    ui.cockpit.append(frame);
    const win = {frame, canvas, config, index, title, solo: index === alone};
    win.main = {win, canvas, box: null, shown: () => !frame.hidden, ...viewCaches()};
    win.views = [win.main];
    if (win.solo && soloGauge !== null) {
      const gauge = config.gauges.find((g) => g.name === soloGauge);
      win.main.box = gauge.box;
    }
    state.windows.push(win);
    attachPointer(win.main, index);
    attachFrame(win, title, grip);
    for (const gauge of config.gauges) {
      state.gauges[gauge.id] = {...gauge, window: index};
      state.atlasAsked.set(gauge.id, new Set());
      state.steps[gauge.id] = [];
    }
    const entry = document.createElement('button');
    entry.type = 'button';
    entry.textContent = config.title;
    entry.setAttribute('aria-pressed', 'false');
    entry.addEventListener('click', () => {
      ui.windowsMenu.open = false;
      pressWindowEntry(index);
    });
    win.entry = entry;
    ui.windowList.append(entry);
  });
  if (station.open) firstLayout();
  showOpen();
  ui.failureList.textContent = '';
  for (const failure of layout.failures) {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.dataset.key = failure.key;
    box.addEventListener('change', () => post('/failure', {key: failure.key, active: box.checked}));
    label.append(box, ` ${failure.key} ${failure.name}`);
    ui.failureList.append(label);
  }
  ui.sim.textContent = '';
  for (const source of layout.sources) {
    const option = document.createElement('option');
    option.value = option.textContent = source;
    ui.sim.append(option);
  }
}

let resizing = 0;
window.addEventListener('resize', () => {
  clearTimeout(resizing);
  resizing = setTimeout(() => {
    if (!state.layout) return;
    // What the pilot never moved is laid out for the new screen; the rest kept on it.
    if (station.open) firstLayout(true);
    state.windows.forEach(applyFrame);
    saveStation();
    redrawAll();
  }, 150);
});

// Dragging by the title, resizing by the corner, pinching the window, a double tap on the
// title to fit it to the screen (and again to put it back); a press anywhere on a window
// brings it to the front first.
function attachFrame(win, title, grip) {
  const frame = win.frame;
  frame.addEventListener('pointerdown', () => raise(win), true);
  // A tap is a press and release that hardly moved; two near each other, soon after
  // another, are a double tap.
  let lastTap = null;
  title.addEventListener('pointerdown', (e) => {
    if (e.target.tagName === 'BUTTON') return;
    e.preventDefault();
    const now = performance.now();
    if (lastTap && now - lastTap.at < 400 && Math.hypot(e.clientX - lastTap.x, e.clientY - lastTap.y) < 24) {
      lastTap = null;
      fitWindow(win);
      return;
    }
    const down = {x: e.clientX, y: e.clientY, at: now};
    drag(e, title, (start, dx, dy) => {
      const f = frameOf(win);
      f.x = start.x + dx;
      f.y = start.y + dy;
    }, (up) => {
      lastTap = Math.hypot(up.clientX - down.x, up.clientY - down.y) < 8 ? down : null;
    });
  });
  grip.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    const before = {...frameOf(win)};
    const down = {x: e.clientX, y: e.clientY, at: e.timeStamp, touch: e.pointerType === 'touch'};
    drag(e, grip, (start, dx, dy) => {
      const f = frameOf(win);
      // The corner follows the pointer; the design's aspect is kept.
      f.w = Math.max(60, Math.max(start.w + dx, ((start.h + dy) * win.config.width) / win.config.height));
    }, (up) => {
      // On a touch screen the corner is a finger wide and lies over the window's own
      // controls: a tap on it (a finger that hardly moved) is a tap on the instrument under it.
      if (!down.touch || up.type !== 'pointerup' || up.timeStamp - down.at >= longPressMs ||
          Math.hypot(up.clientX - down.x, up.clientY - down.y) >= 8) {
        return;
      }
      Object.assign(frameOf(win), before);
      applyFrame(win);
      const tap = {bubbles: true, cancelable: true, pointerId: up.pointerId, pointerType: 'touch',
                   isPrimary: true, clientX: up.clientX, clientY: up.clientY};
      win.canvas.dispatchEvent(new PointerEvent('pointerdown', {...tap, buttons: 1}));
      win.canvas.dispatchEvent(new PointerEvent('pointerup', tap));
    });
  });
  // Two fingers on the window: the pinch scales it about its middle.
  const fingers = new Map();
  let pinch = null;
  frame.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'touch') return;
    fingers.set(e.pointerId, {x: e.clientX, y: e.clientY});
    if (fingers.size === 2) {
      const [a, b] = [...fingers.values()];
      const f = frameOf(win);
      if (!f) return;
      pinch = {distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, frame: {...f},
               h: heightFor(win, f.w)};
      win.pinching = true;
      win.main.cancelTouches();
    }
  }, true);
  frame.addEventListener('pointermove', (e) => {
    if (!fingers.has(e.pointerId)) return;
    fingers.set(e.pointerId, {x: e.clientX, y: e.clientY});
    if (!pinch || fingers.size < 2) return;
    const [a, b] = [...fingers.values()];
    const ratio = Math.hypot(a.x - b.x, a.y - b.y) / pinch.distance;
    const f = frameOf(win);
    f.w = Math.max(60, pinch.frame.w * ratio);
    f.x = pinch.frame.x + (pinch.frame.w - f.w) / 2;
    f.y = pinch.frame.y + (pinch.h - heightFor(win, f.w)) / 2;
    f.auto = false;
    applyFrame(win);
  }, true);
  const lift = (e) => {
    fingers.delete(e.pointerId);
    if (pinch && fingers.size < 2) {
      pinch = null;
      saveStation();
    }
    if (fingers.size === 0) win.pinching = false;
  };
  frame.addEventListener('pointerup', lift, true);
  frame.addEventListener('pointercancel', lift, true);

  function drag(e, handle, change, done = () => {}) {
    handle.setPointerCapture(e.pointerId);
    const f = frameOf(win);
    const start = {...f, h: heightFor(win, f.w), px: e.clientX, py: e.clientY};
    const move = (m) => {
      change(start, m.clientX - start.px, m.clientY - start.py);
      frameOf(win).auto = false;
      applyFrame(win);
    };
    const up = (u) => {
      handle.removeEventListener('pointermove', move);
      handle.removeEventListener('pointerup', up);
      handle.removeEventListener('pointercancel', up);
      done(u);
      saveStation();
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', up);
    handle.addEventListener('pointercancel', up);
  }
}

function fitWindow(win) {
  const f = frameOf(win);
  if (!f) return;
  const room = area();
  if (f.before) {
    Object.assign(f, f.before);
    delete f.before;
  } else {
    const before = {x: f.x, y: f.y, w: f.w};
    f.w = fittingWidth(win, room);
    f.x = (room.width - f.w) / 2;
    f.y = Math.max(0, (room.height - heightFor(win, f.w) - titleHeight()) / 2);
    f.before = before;
  }
  f.auto = false;
  applyFrame(win);
  saveStation();
}

// ---- The pilot's mouse and touch.

const cursors = {hand: 'pointer', up: 'n-resize', down: 's-resize', none: 'default'};
const hover = {window: -1, x: 0, y: 0, clientX: 0, clientY: 0, moved: false, busy: false, view: null};

function designPoint(view, e) {
  const rect = view.canvas.getBoundingClientRect();
  const [vx, vy, vw, vh] = viewBox(view);
  return {
    x: vx + ((e.clientX - rect.left) / rect.width) * vw,
    y: vy + ((e.clientY - rect.top) / rect.height) * vh,
  };
}

// The gauge under a design point of a window (drawn later lies on top).
function gaugeAt(index, at) {
  const gauges = state.layout.windows[index].gauges;
  for (let i = gauges.length - 1; i >= 0; i--) {
    const [x, y, w, h] = gauges[i].box;
    if (gauges[i].size[0] > 0 && at.x >= x && at.y >= y && at.x < x + w && at.y < y + h) return gauges[i];
  }
  return null;
}

// Presses, moves and releases reach the host in the order they happened: each waits for
// the one before it (two requests in flight could arrive the other way round). Each
// carries the station's windows, and its reply what a panel button made of them.
let mouseQueue = Promise.resolve();
function sendMouse(path, body) {
  mouseQueue = mouseQueue.then(() => post(path, {...body, ...stationBody()})).then((reply) => {
    takeWindows(reply);
    return reply;
  });
  return mouseQueue;
}

// A button held down: the host repeats it and drags with it (the page repeats nothing), so
// it is told of the pointer's moves, the latest only when it is behind, and at least every
// second that the button is still down (it lets go of one it hears nothing of). Moves and
// the release name the press by the number its reply gave, so that they never move or let
// go of a button that another device has pressed since.
const heldReminderMs = 1000;
let held = null;  // {window, button, at, timer, moveQueued, number}

function holdDown(index, at, button) {
  holdUp(null);
  const hold = {window: index, button, at, timer: 0, moveQueued: false, number: undefined};
  held = hold;
  sendMouse('/mouse', {window: index, x: at.x, y: at.y, button, action: 'press'}).then((reply) => {
    hold.number = reply ? reply.hold : undefined;
  });
  hold.timer = setInterval(() => holdMove(hold.at), heldReminderMs);
}

function holdMove(at) {
  const hold = held;
  if (!hold) return;
  hold.at = at;
  if (hold.moveQueued) return;
  hold.moveQueued = true;
  mouseQueue = mouseQueue.then(() => {
    hold.moveQueued = false;
    if (held !== hold) return null;  // released meanwhile: the release carries the point
    return post('/mouse', {window: hold.window, x: hold.at.x, y: hold.at.y, button: hold.button,
                           action: 'move', hold: hold.number});
  });
}

// Where the button came up (null: where the pointer was last).
function holdUp(at) {
  const hold = held;
  if (!hold) return;
  held = null;
  clearInterval(hold.timer);
  const point = at || hold.at;
  mouseQueue = mouseQueue.then(() => post('/mouse', {
    window: hold.window, x: point.x, y: point.y, button: hold.button, action: 'release',
    hold: hold.number}));
}

// Leaving the page with a button down lets go of it.
window.addEventListener('blur', () => holdUp(null));
document.addEventListener('visibilitychange', () => {
  if (document.hidden) holdUp(null);
});

// On a touch screen a tap is the left button and a long press the right one, held until
// the finger lifts.
const longPressMs = 450;
// Below this a target is too small for a finger: a tap magnifies the area first.
const fingerPx = 40;
// Wheel movement that makes one step (a mouse's notch; a touchpad's scroll adds up to it).
const wheelStep = 100;

// CSS px per design unit of a view as it is on screen.
function cssScale(view) {
  return view.canvas.getBoundingClientRect().width / viewBox(view)[2];
}

function attachPointer(view, index) {
  const canvas = view.canvas;
  const send = (at, button, action) =>
    sendMouse('/mouse', {window: index, x: at.x, y: at.y, button, action});
  const touches = new Map();  // pointer id -> {at, timer, right}
  // A second finger on the window makes a pinch: the first finger's touch is no tap, and
  // no long press either (a still thumb under a moving finger).
  view.cancelTouches = () => {
    for (const touch of touches.values()) {
      clearTimeout(touch.timer);
      if (touch.right) holdUp(null);
    }
    touches.clear();
  };
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    startAudio();
    const at = designPoint(view, e);
    const gauge = gaugeAt(index, at);
    if (state.info) {
      showInfo(index, at, e, view);
      return;
    }
    if (gauge && state.disabled.has(gauge.id)) {
      toast(disabledNote(gauge));
      return;
    }
    if (e.pointerType === 'touch') {
      if (view.win.pinching) return;
      // A tap on a target smaller than a finger shows the touched area magnified, to tap
      // there (a long press is the right button all the same).
      const small = view === view.win.main && gauge && gauge.target &&
                    gauge.target * cssScale(view) < fingerPx;
      const touch = {at, right: false, lens: small ? gauge : null};
      touch.timer = setTimeout(() => {
        touch.right = true;
        holdDown(index, at, 'right');
      }, longPressMs);
      touches.set(e.pointerId, touch);
      return;
    }
    if (e.button !== 0 && e.button !== 2) return;
    canvas.setPointerCapture(e.pointerId);
    holdDown(index, at, e.button === 2 ? 'right' : 'left');
  });
  const lift = (e, cancelled) => {
    const at = designPoint(view, e);
    const touch = touches.get(e.pointerId);
    if (touch) {
      touches.delete(e.pointerId);
      clearTimeout(touch.timer);
      if (touch.right) {
        holdUp(at);
      } else if (touch.lens && !cancelled && !view.win.pinching) {
        openLens(view.win, touch.at, touch.lens);
      } else if (!cancelled && !view.win.pinching) {
        send(touch.at, 'left', 'press');
        send(at, 'left', 'release');
      }
      return;
    }
    if (state.info || (e.button !== 0 && e.button !== 2)) return;
    holdUp(at);
  };
  canvas.addEventListener('pointerup', (e) => lift(e, false));
  canvas.addEventListener('pointercancel', (e) => lift(e, true));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('pointermove', (e) => {
    if (held && held.window === index) holdMove(designPoint(view, e));
    if (e.pointerType === 'touch') {
      // A finger that moves off its target is no tap.
      const touch = touches.get(e.pointerId);
      if (touch && view.win.pinching) {
        clearTimeout(touch.timer);
        touches.delete(e.pointerId);
      }
      return;
    }
    const p = designPoint(view, e);
    Object.assign(hover, {window: index, x: p.x, y: p.y, clientX: e.clientX, clientY: e.clientY,
                          moved: true, view});
  });
  canvas.addEventListener('pointerleave', () => {
    hover.window = -1;
    if (!state.info) ui.tooltip.hidden = true;
  });
  // The wheel turns the knob under the pointer, a step a notch (the host's rule: a left
  // click on the knob's area whose arrow points that way).
  let wheel = 0;
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const unit = e.deltaMode === 1 ? 33 : e.deltaMode === 2 ? 400 : 1;
    wheel += e.deltaY * unit;
    const steps = Math.trunc(wheel / wheelStep);
    if (steps === 0) return;
    wheel -= steps * wheelStep;
    const at = designPoint(view, e);
    const gauge = gaugeAt(index, at);
    if (gauge && state.disabled.has(gauge.id)) return;
    const count = Math.max(-8, Math.min(8, -steps));  // down the page is down the knob
    sendMouse('/wheel', {window: index, x: at.x, y: at.y, steps: count});
  }, {passive: false});
}

// ---- The magnifier: a touched area too small for a finger, shown larger to tap there.

function openLens(win, at, gauge) {
  closeLens();
  const room = area();
  const side = Math.min(room.width, room.height) * 0.9;
  const scale = cssScale(win.main);
  // Large enough that the gauge's smallest target is a finger wide, and at least twice.
  const zoom = Math.min(8, Math.max(2, (fingerPx * 1.1) / (gauge.target * scale)));
  const units = side / (scale * zoom);
  const w = Math.min(units, win.config.width);
  const h = Math.min(units, win.config.height);
  const x = Math.min(Math.max(at.x - w / 2, 0), win.config.width - w);
  const y = Math.min(Math.max(at.y - h / 2, 0), win.config.height - h);
  const lens = document.createElement('div');
  lens.id = 'lens';
  const title = document.createElement('div');
  title.className = 'title';
  const name = document.createElement('span');
  name.textContent = `${win.config.title}: ${gauge.name} (×${zoom.toFixed(1)})`;
  const close = document.createElement('button');
  close.type = 'button';
  close.textContent = '×';
  close.title = 'close the magnifier';
  close.addEventListener('click', closeLens);
  title.append(name, close);
  const canvas = document.createElement('canvas');
  lens.append(title, canvas);
  document.body.append(lens);
  const cssW = (w * side) / units;
  const cssH = (h * side) / units;
  canvas.style.width = `${cssW}px`;
  canvas.style.height = `${cssH}px`;
  const view = {win, canvas, box: [x, y, w, h], shown: () => true, lens, ...viewCaches()};
  sizeCanvas(view, cssW);
  win.views.push(view);
  attachPointer(view, win.index);
  state.lens = view;
  markWindow(win.index);
  schedule();
}

function closeLens() {
  const view = state.lens;
  if (!view) return;
  state.lens = null;
  view.lens.remove();
  view.win.views = view.win.views.filter((v) => v !== view);
}

// A tap outside the magnifier closes it.
document.addEventListener('pointerdown', (e) => {
  if (state.lens && !state.lens.lens.contains(e.target)) closeLens();
}, true);

// ---- Tooltips: the pointer's, live while it rests; on touch, the info mode's tap.

function showTooltip(text, clientX, clientY) {
  if (!text) {
    ui.tooltip.hidden = true;
    return;
  }
  ui.tooltip.textContent = text;
  ui.tooltip.hidden = false;
  const width = ui.tooltip.offsetWidth;
  ui.tooltip.style.left = `${Math.max(0, Math.min(clientX + 14, innerWidth - width - 4))}px`;
  ui.tooltip.style.top = `${Math.min(clientY + 18, innerHeight - 30)}px`;
}

async function showInfo(index, at, e, view) {
  const reply = await post('/hover', {window: index, x: at.x, y: at.y, ...stationBody()});
  const gauge = gaugeAt(index, at);
  let text = reply && reply.tooltip;
  if (gauge && state.disabled.has(gauge.id)) text = disabledNote(gauge);
  showTooltip(text || (gauge ? gauge.name : null), e.clientX, e.clientY);
  hover.view = view;
}

let lastHoverAt = 0;
setInterval(async () => {
  if (hover.window < 0 || hover.busy || !state.connected || state.info) return;
  const now = performance.now();
  if (!hover.moved && now - lastHoverAt < 400) return;
  hover.moved = false;
  hover.busy = true;
  lastHoverAt = now;
  const at = {window: hover.window, x: hover.x, y: hover.y};
  const view = hover.view;
  const reply = await post('/hover', {...at, ...stationBody()});
  hover.busy = false;
  if (!reply || hover.window !== at.window) return;
  view.canvas.style.cursor = cursors[reply.cursor] || 'default';
  const gauge = gaugeAt(at.window, at);
  const text = gauge && state.disabled.has(gauge.id) ? disabledNote(gauge) : reply.tooltip;
  showTooltip(text, hover.clientX, hover.clientY);
}, 100);

function disabledNote(gauge) {
  const idents = state.disabled.get(gauge.id);
  return `${gauge.name} is disabled: this panel has no window with ident ${idents.join(', ')}`;
}

let toastTimer = 0;
function toast(text) {
  ui.toast.textContent = text;
  ui.toast.hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { ui.toast.hidden = true; }, 5000);
}

// ---- Keys of the classic desktop simulator.

// As the host names them (its layout's keys): "G", "F5", "/", "Numpad7", "Home",
// "Shift+3", "Ctrl+.", "Ctrl+Numpad4".
function keyName(e) {
  if (e.altKey || e.metaKey) return null;
  if (e.ctrlKey) {
    if (e.shiftKey) return null;
    if (e.code === 'Period') return 'Ctrl+.';
    if (/^Numpad([0-9]|Enter)$/.test(e.code)) return `Ctrl+${e.code}`;
    return null;
  }
  if (e.shiftKey && /^Digit[1-9]$/.test(e.code)) return `Shift+${e.code.slice(5)}`;
  if (e.shiftKey) return null;
  if (/^Key[A-Z]$/.test(e.code)) return e.code.slice(3);
  if (/^F[0-9]+$/.test(e.code)) return e.code;
  if (e.code === 'Slash' || e.code === 'NumpadDivide' || e.key === '/') return '/';
  if (/^Numpad[0-9]$/.test(e.code) || e.code === 'Home' || e.code === 'End') return e.code;
  return null;
}

document.addEventListener('keydown', (e) => {
  // A text box or the source list keeps its keys; a ticked failure box takes none of them.
  if (!state.layout || e.target.tagName === 'SELECT' ||
      (e.target.tagName === 'INPUT' && e.target.type !== 'checkbox')) {
    return;
  }
  startAudio();
  const name = keyName(e);
  if (!name || !state.layout.keys.includes(name)) return;
  e.preventDefault();
  if (e.repeat || (name === 'P' && state.seat === 'panel')) return;
  // The panel windows by number are this station's.
  if (name.startsWith('Shift+')) {
    const index = Number(name.slice(6)) - 1;
    if (index < state.windows.length && !solo) setOpen(index, !isOpen(index));
    return;
  }
  post('/key', {key: name});
});

// ---- The control strip.

ui.night.addEventListener('click', () => post('/night', {night: !(state.status && state.status.night)}));
ui.pause.addEventListener('click', () => post('/pause', {paused: !(state.status && state.status.paused)}));
ui.sim.addEventListener('change', () => {
  post('/sim', {source: ui.sim.value});
  ui.sim.blur();  // the next key is the cockpit's again
});
ui.reset.addEventListener('click', resetStation);
ui.info.addEventListener('click', () => {
  state.info = !state.info;
  ui.info.setAttribute('aria-pressed', String(state.info));
  document.body.classList.toggle('info', state.info);
  if (!state.info) ui.tooltip.hidden = true;
});
ui.fullscreen.addEventListener('click', () => {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().catch(() => toast('this browser refused full screen'));
  }
});
document.addEventListener('fullscreenchange', () => {
  ui.fullscreen.setAttribute('aria-pressed', String(!!document.fullscreenElement));
});
// A press outside the strip's lists closes them.
document.addEventListener('pointerdown', (e) => {
  for (const list of [ui.failures, ui.windowsMenu]) if (!list.contains(e.target)) list.open = false;
}, true);
// Only one of the strip's lists is open at a time.
for (const list of [ui.failures, ui.windowsMenu]) {
  list.addEventListener('toggle', () => {
    if (list.open) for (const other of [ui.failures, ui.windowsMenu]) if (other !== list) other.open = false;
  });
}

// The screen stays on while the cockpit shows, where the browser grants it (secure pages).
let wakeLock = null;
async function keepAwake() {
  if (!navigator.wakeLock || wakeLock || document.visibilityState !== 'visible') return;
  try {
    wakeLock = await navigator.wakeLock.request('screen');
    state.awake = true;
    wakeLock.addEventListener('release', () => {
      wakeLock = null;
      state.awake = false;
    });
  } catch (e) {
    state.awake = false;
  }
}
document.addEventListener('visibilitychange', keepAwake);
document.addEventListener('pointerdown', keepAwake, {once: true});

function applyStatus(status) {
  const before = state.status;
  state.status = status;
  ui.night.setAttribute('aria-pressed', String(status.night));
  ui.pause.setAttribute('aria-pressed', String(status.paused));
  ui.sim.value = status.sim;
  for (const box of ui.failureList.querySelectorAll('input')) {
    box.checked = status.failures.includes(Number(box.dataset.key));
  }
  ui.failureCount.textContent = String(status.failures.length);
  ui.failures.classList.toggle('active', status.failures.length > 0);
  // A station new to this panel starts with the windows the host has open; a window the
  // host itself opens or closes later (a game controller's button, POST /window) opens or
  // closes on every station.
  if (!station.open) {
    station.open = openFromHost(status);
    station.view = status.view;
    firstLayout();
    showOpen();
    saveStation();
  } else if (before && !solo) {
    status.open.forEach((open, i) => {
      if (before.open[i] !== open && i < state.windows.length) setOpen(i, open);
    });
  }
  const disabled = new Map((status.disabled || []).map(([gauge, idents]) => [gauge, idents]));
  for (const [gauge] of disabled) {
    if (!state.disabled.has(gauge) && state.gauges[gauge]) {
      state.disabled.set(gauge, disabled.get(gauge));
      toast(disabledNote(state.gauges[gauge]));
      markGauge(gauge);
    }
  }
  if (!before || JSON.stringify(before.paint) !== JSON.stringify(status.paint) ||
      JSON.stringify(before.background_light) !== JSON.stringify(status.background_light)) {
    redrawAll();
  }
}

// FlightGear's feed, when it is the source: how FlightGear is (starting, paused, or gone
// quiet: stale), what came, what was late, what was refused, what the cockpit sent.
const feedStates = { starting: 'FlightGear starting', paused: 'FlightGear paused',
                     stale: 'FlightGear stale (no packet for 2 s)' };
function applyFeed(feed) {
  state.feed = feed;
  const refused = [['short', feed.short], ['malformed', feed.malformed],
                   ['not finite', feed.not_finite]].filter(([, n]) => n > 0);
  let text = `FlightGear ${feed.where}: ${feed.taken} taken, ${feed.late} late`;
  if (feedStates[feed.state]) text = `${feedStates[feed.state]} · ${text}`;
  if (feed.starting > 0) text += `, ${feed.starting} starting`;
  if (feed.paused > 0) text += `, ${feed.paused} paused`;
  if (refused.length) text += `, refused ${refused.map(([what, n]) => `${n} ${what}`).join(', ')}`;
  if (feed.restarts > 0) text += `, ${feed.restarts} restarts`;
  if (feed.send_to) text += ` · ${feed.sent} sent to ${feed.send_to}`;
  ui.feed.textContent = text;
  ui.feed.classList.toggle('refused', refused.length > 0);
  ui.feed.classList.toggle('stale', feed.state === 'stale');
  ui.feed.hidden = false;
}


// ---- Sounds: decoded once each, started by the first touch or key (browsers ask that).

function startAudio() {
  if (!state.audio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    state.audio = new Context();
  }
  if (state.audio.state === 'suspended') state.audio.resume();
}

function play(sound) {
  state.played.push(sound);
  if (!state.audio) return;
  const url = `/sounds/${sound.module}/${sound.sound}.wav?run=${state.layout.run}`;
  let buffer = state.sounds.get(url);
  if (!buffer) {
    buffer = fetch(url).then((r) => r.arrayBuffer()).then((b) => state.audio.decodeAudioData(b));
    state.sounds.set(url, buffer);
  }
  buffer.then((decoded) => {
    const source = state.audio.createBufferSource();
    source.buffer = decoded;
    source.connect(state.audio.destination);
    source.start();
  }).catch(() => state.sounds.delete(url));
}

// ---- The stream of frames; it comes back by itself when the host restarts.

function connect() {
  const source = new EventSource('/events');
  state.source = source;
  // The seat this page is: a pilot's panel-only view (an instructor sets failures, pause,
  // night and the source) shows no such controls; the host refuses them to it anyway.
  source.addEventListener('seat', (e) => {
    state.seat = JSON.parse(e.data).seat;
    document.body.classList.toggle('panel-only', state.seat === 'panel');
    document.body.classList.toggle('instructor', state.seat === 'instructor');
  });
  source.addEventListener('layout', (e) => {
    build(JSON.parse(e.data));
    ui.feed.hidden = true;  // until the host says it has a feed
    state.connected = true;
    ui.link.textContent = 'live';
    ui.link.className = 'link up';
  });
  source.onmessage = (e) => {
    const frame = JSON.parse(e.data);
    state.frames += 1;
    state.bytes += e.data.length;
    state.seq = frame.seq;
    if (frame.status) applyStatus(frame.status);
    if (frame.feed) applyFeed(frame.feed);
    if (frame.e) {
      for (const [gauge, element, step] of frame.e) {
        const steps = state.steps[gauge];
        if (!steps) continue;
        steps[element] = step;
        markGauge(gauge);
        state.pendingChange.add(gauge);
      }
    }
    if (frame.sounds) frame.sounds.forEach(play);
    schedule();
  };
  source.onerror = () => {
    state.connected = false;
    ui.link.textContent = 'reconnecting…';
    ui.link.className = 'link down';
    if (source.readyState === EventSource.CLOSED) setTimeout(connect, 1000);
  };
}

let counted = {frames: 0, at: performance.now()};
setInterval(() => {
  const now = performance.now();
  const rate = ((state.frames - counted.frames) * 1000) / (now - counted.at);
  counted = {frames: state.frames, at: now};
  const text = `${rate.toFixed(0)} frames/s`;
  if (ui.rate.textContent !== text) ui.rate.textContent = text;  // unchanged: no new layout
}, 1000);

connect();
