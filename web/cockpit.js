// The live cockpit's page: draws the steps the host resolved for each element (bitmaps
// through their transforms, masks and light; texts in their boxes), sends the pilot's
// mouse, keys and controls back, and plays the gauges' sounds. Nothing here decides how an
// element kind looks: that arrives resolved.
'use strict';

const params = new URLSearchParams(location.search);
// A fixed canvas scale (pixels per design unit), as `render --scale` takes; else the
// window's size on screen.
const fixedScale = params.has('scale') ? Number(params.get('scale')) : null;

const ui = {
  cockpit: document.getElementById('cockpit'),
  tooltip: document.getElementById('tooltip'),
  link: document.getElementById('link'),
  night: document.getElementById('night'),
  pause: document.getElementById('pause'),
  sim: document.getElementById('sim'),
  failureList: document.getElementById('failure-list'),
  windowButtons: document.getElementById('window-buttons'),
  rate: document.getElementById('rate'),
  feed: document.getElementById('feed'),
};

// What the page knows; `window.orvex` lets tests and benchmarks look.
const state = {
  layout: null,
  windows: [],   // per window: {frame, canvas, config}
  gauges: [],    // per gauge id: its layout entry and window index
  steps: [],     // per gauge id: the element steps
  status: null,
  images: new Map(),   // url -> {image, ready}
  atlas: [],           // per module: bitmap id -> [sheet, x, y, width, height]
  sheets: new Map(),   // atlas sheet url -> {ready, pixels: ImageData}
  prepared: new Map(), // bitmap, keying and light -> canvas
  sounds: new Map(),   // url -> AudioBuffer promise
  audio: null,
  dirty: new Map(),
  scheduled: false,
  source: null,
  frames: 0,
  bytes: 0,
  seq: 0,
  played: [],
  changedAt: new Map(), // gauge id -> time its last change was drawn
  pendingChange: new Set(),
  connected: false,
  feed: null,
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

// ---- Bitmaps: those of the first frame in one atlas per module, any other fetched by
// itself; each keyed and lit as the steps say.

function image(url) {
  let entry = state.images.get(url);
  if (!entry) {
    entry = {image: new Image(), ready: false};
    entry.image.src = url;
    // Decoded off the page's thread before it is drawn: the sheets are large.
    entry.image.decode().then(() => {
      entry.ready = true;
      redrawAll();
    }, () => {});
    state.images.set(url, entry);
  }
  return entry.ready ? entry.image : null;
}

function sheetUrl(module, sheet) {
  return `/atlas/${module}/${sheet}.rgba?run=${state.layout.run}`;
}

// Where a bitmap's pixels come from: its place in an atlas sheet, or a file of its own.
function bitmapSource(module, id) {
  const place = state.atlas[module] && state.atlas[module].get(id);
  if (place) return {key: `${module}/${id}`, url: sheetUrl(module, place[0]), place};
  return {key: `${module}/${id}`, url: `/bitmaps/${module}/${id}.png?run=${state.layout.run}`};
}

// An atlas sheet: its RGBA rows as they come (the browser inflates them), no image to
// decode. Listed with the images, so that whoever waits for the pictures waits for it too.
function fetchSheet(url, width, height) {
  const entry = {ready: false, pixels: null};
  state.sheets.set(url, entry);
  state.images.set(url, entry);
  fetch(url, {credentials: 'same-origin'})
    .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))))
    .then((bytes) => {
      if (bytes.byteLength !== width * height * 4) throw new Error('atlas sheet of another size');
      entry.pixels = new ImageData(new Uint8ClampedArray(bytes), width, height);
      entry.ready = true;
      redrawAll();
    })
    .catch(() => {});
}

// The bitmap with pure black transparent when keyed, its channels times the light.
function prepared(source, keyed, light) {
  const key = `${source.key}|${keyed}|${light.join(',')}`;
  let canvas = state.prepared.get(key);
  if (canvas) return canvas;
  const sheet = source.place && state.sheets.get(source.url);
  const img = sheet ? null : image(source.url);
  if (sheet ? !sheet.ready : !img) return null;
  canvas = document.createElement('canvas');
  let pixels;
  if (sheet) {
    const [, x, y, width, height] = source.place;
    const from = sheet.pixels;
    canvas.width = width;
    canvas.height = height;
    pixels = new ImageData(width, height);
    for (let row = 0; row < height; row++) {
      const at = ((y + row) * from.width + x) * 4;
      pixels.data.set(from.data.subarray(at, at + width * 4), row * width * 4);
    }
  } else {
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const read = canvas.getContext('2d', {willReadFrequently: true});
    read.drawImage(img, 0, 0);
    pixels = read.getImageData(0, 0, canvas.width, canvas.height);
  }
  // Kept in memory as the bitmaps were before (the same pixels drawn the same way).
  const ctx = canvas.getContext('2d', {willReadFrequently: true});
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
  ctx.putImageData(pixels, 0, 0);
  state.prepared.set(key, canvas);
  return canvas;
}

const white = [1, 1, 1];
// The colour bytes of an RGBA pixel read as one 32-bit word, in this machine's byte order.
const rgbBits = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1 ? 0x00ffffff : 0xffffff00;

// ---- Drawing.

function scratch(win) {
  if (!win.scratch || win.scratch.width !== win.canvas.width ||
      win.scratch.height !== win.canvas.height) {
    win.scratch = document.createElement('canvas');
    win.scratch.width = win.canvas.width;
    win.scratch.height = win.canvas.height;
  }
  return win.scratch;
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

function drawBitmap(ctx, win, step, module) {
  const source = prepared(bitmapSource(module, step.b), !!step.k, step.l || white);
  if (!source) return;
  const t = step.t;
  if (!step.m) {
    ctx.save();
    ctx.imageSmoothingEnabled = !!step.s;
    ctx.transform(t[0], t[1], t[2], t[3], t[4], t[5]);
    ctx.drawImage(source, 0, 0);
    ctx.restore();
    return;
  }
  // Seen only where the mask is not black: drawn apart, cut by the keyed mask, laid on.
  const mask = prepared(bitmapSource(module, step.m[0]), true, white);
  if (!mask) return;
  const frame = ctx.getTransform();
  const box = deviceBox(frame, step.m[1], step.m[2], mask.width, mask.height, win.canvas);
  if (box.width <= 0 || box.height <= 0) return;
  const off = scratch(win).getContext('2d');
  off.setTransform(1, 0, 0, 1, 0, 0);
  off.globalCompositeOperation = 'source-over';
  off.clearRect(box.left, box.top, box.width, box.height);
  off.save();
  off.beginPath();
  off.rect(box.left, box.top, box.width, box.height);
  off.clip();
  off.setTransform(frame);
  off.imageSmoothingEnabled = !!step.s;
  off.transform(t[0], t[1], t[2], t[3], t[4], t[5]);
  off.drawImage(source, 0, 0);
  off.setTransform(frame);
  off.globalCompositeOperation = 'destination-in';
  off.imageSmoothingEnabled = true;
  off.drawImage(mask, step.m[1], step.m[2]);
  off.restore();
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.drawImage(win.scratch, box.left, box.top, box.width, box.height,
                box.left, box.top, box.width, box.height);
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

// The device pixels a gauge covers, whole pixels.
function gaugeRegion(canvas, config, gauge) {
  const scale = canvas.width / config.width;
  const [bx, by, bw, bh] = gauge.box;
  const left = Math.max(0, Math.floor(bx * scale));
  const top = Math.max(0, Math.floor(by * scale));
  return {left, top, right: Math.min(canvas.width, Math.ceil((bx + bw) * scale)),
          bottom: Math.min(canvas.height, Math.ceil((by + bh) * scale))};
}

// Draws a window, whole or only where the gauges given lie (every gauge that overlaps
// them drawn again, in order, over the panel's paint): a frame redraws what moved.
function drawWindow(index, only) {
  const win = state.windows[index];
  const config = win.config;
  const canvas = win.canvas;
  const ctx = canvas.getContext('2d');
  const scale = canvas.width / config.width;
  const regions = only ? [...only].map((id) => gaugeRegion(canvas, config, state.gauges[id]))
                       : [{left: 0, top: 0, right: canvas.width, bottom: canvas.height}];
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalCompositeOperation = 'source-over';
  ctx.beginPath();
  for (const r of regions) ctx.rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ctx.clip();
  ctx.fillStyle = css(state.status ? state.status.paint[index] : [0.16, 0.16, 0.168]);
  for (const r of regions) ctx.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ctx.setTransform(scale, 0, 0, scale, 0, 0);
  if (config.background) {
    const light = state.status ? state.status.background_light : white;
    const url = `/backgrounds/${index}.png?run=${state.layout.run}`;
    const picture = prepared({key: url, url}, true, light);
    if (picture) {
      ctx.imageSmoothingEnabled = true;
      ctx.drawImage(picture, 0, 0, config.width, config.height);
    }
  }
  for (const gauge of config.gauges) {
    const [gw, gh] = gauge.size;
    if (gw <= 0 || gh <= 0) continue;
    if (only) {
      const g = gaugeRegion(canvas, config, gauge);
      if (!regions.some((r) => g.left < r.right && r.left < g.right && g.top < r.bottom &&
                               r.top < g.bottom)) {
        continue;
      }
    }
    const [bx, by, bw, bh] = gauge.box;
    ctx.save();
    ctx.translate(bx, by);
    ctx.scale(bw / gw, bh / gh);
    ctx.beginPath();
    ctx.rect(0, 0, gw, gh);
    ctx.clip();
    for (const step of state.steps[gauge.id]) {
      if (!step) continue;
      if (step.b !== undefined) {
        drawBitmap(ctx, win, step, gauge.module);
      } else {
        drawText(ctx, step);
      }
    }
    ctx.restore();
  }
  ctx.restore();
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
  state.windows.forEach((_, i) => markWindow(i));
  schedule();
}

function schedule() {
  if (state.scheduled) return;
  state.scheduled = true;
  requestAnimationFrame(() => {
    state.scheduled = false;
    for (const [index, gauges] of state.dirty) {
      if (!state.windows[index].frame.hidden) drawWindow(index, gauges);
    }
    state.dirty.clear();
    const now = performance.now();
    for (const gauge of state.pendingChange) state.changedAt.set(gauge, now);
    state.pendingChange.clear();
  });
}

// ---- Windows: placed as the panel says, dragged by their titles.

function placement(config, area) {
  const [fw, fh] = config.size || [0.3, 0.3];
  const fit = Math.min((fw * area.width) / config.width, (fh * area.height - 18) / config.height);
  const width = Math.max(40, config.width * fit);
  const height = Math.max(20, config.height * fit);
  const [px, py] = config.pos || [(1 - fw) / 2, (1 - fh) / 2];
  return {left: px * area.width, top: py * area.height, width, height, fit};
}

// Sizes each window's canvas for the screen as it is (or the fixed scale), and places the
// windows the pilot has not moved.
function place() {
  const area = ui.cockpit.getBoundingClientRect();
  state.windows.forEach((win) => {
    const place = placement(win.config, area);
    const scale = fixedScale || place.fit * (window.devicePixelRatio || 1);
    win.canvas.width = Math.max(1, Math.round(win.config.width * scale));
    win.canvas.height = Math.max(1, Math.round(win.config.height * scale));
    win.canvas.style.width = `${place.width}px`;
    win.canvas.style.height = `${place.height}px`;
    if (!win.moved) {
      win.frame.style.left = `${place.left}px`;
      win.frame.style.top = `${place.top}px`;
    }
  });
  redrawAll();
}

function build(layout) {
  const moved = new Map();
  for (const win of state.windows) {
    if (win.moved) moved.set(win.config.section, {left: win.frame.style.left, top: win.frame.style.top});
  }
  state.layout = layout;
  state.windows = [];
  state.gauges = [];
  state.steps = [];
  state.prepared.clear();
  state.sheets.clear();
  // The atlas sheets are asked for at once, beside the first frames.
  state.atlas = (layout.atlases || []).map((atlas, module) => {
    atlas.sheets.forEach(([width, height], sheet) => fetchSheet(sheetUrl(module, sheet), width, height));
    return new Map(atlas.places.map(([id, ...place]) => [id, place]));
  });
  ui.cockpit.textContent = '';
  ui.windowButtons.textContent = '';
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
    close.addEventListener('click', () => post('/window', {window: index, action: 'close'}));
    title.append(name, close);
    const canvas = document.createElement('canvas');
    frame.append(title, canvas);
    // Stacked as the panel's zorder says, in window order where it says nothing.
    frame.style.zIndex = String((config.zorder ?? index) + 1);
    frame.hidden = true;
    ui.cockpit.append(frame);
    const kept = moved.get(config.section);
    const win = {frame, canvas, config, moved: !!kept};
    if (kept) Object.assign(frame.style, kept);
    state.windows.push(win);
    attachPointer(win, index);
    attachDrag(win, title);
    for (const gauge of config.gauges) {
      state.gauges[gauge.id] = {...gauge, window: index};
      state.steps[gauge.id] = [];
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = config.title;
    button.title = `show or hide ${config.title}`;
    button.addEventListener('click', () => post('/window', {window: index, action: 'toggle'}));
    ui.windowButtons.append(button);
  });
  place();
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
  resizing = setTimeout(() => state.layout && place(), 150);
});

function attachDrag(win, handle) {
  const frame = win.frame;
  handle.addEventListener('pointerdown', (e) => {
    if (e.target.tagName === 'BUTTON') return;
    e.preventDefault();
    handle.setPointerCapture(e.pointerId);
    const start = {x: e.clientX, y: e.clientY, left: frame.offsetLeft, top: frame.offsetTop};
    const move = (m) => {
      win.moved = true;
      frame.style.left = `${start.left + m.clientX - start.x}px`;
      frame.style.top = `${start.top + m.clientY - start.y}px`;
    };
    const up = () => {
      handle.removeEventListener('pointermove', move);
      handle.removeEventListener('pointerup', up);
      handle.removeEventListener('pointercancel', up);
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', up);
    handle.addEventListener('pointercancel', up);
    // The window touched comes to the front.
    const top = Math.max(...state.windows.map((w) => Number(w.frame.style.zIndex)));
    frame.style.zIndex = String(top + 1);
  });
}

// ---- The pilot's mouse and touch.

const cursors = {hand: 'pointer', up: 'n-resize', down: 's-resize', none: 'default'};
const hover = {window: -1, x: 0, y: 0, clientX: 0, clientY: 0, moved: false, busy: false};

function designPoint(win, e) {
  const rect = win.canvas.getBoundingClientRect();
  return {
    x: ((e.clientX - rect.left) / rect.width) * win.config.width,
    y: ((e.clientY - rect.top) / rect.height) * win.config.height,
  };
}

// Presses, moves and releases reach the host in the order they happened: each waits for
// the one before it (two requests in flight could arrive the other way round).
let mouseQueue = Promise.resolve();
function sendMouse(body) {
  mouseQueue = mouseQueue.then(() => post('/mouse', body));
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
  sendMouse({window: index, x: at.x, y: at.y, button, action: 'press'}).then((reply) => {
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

function attachPointer(win, index) {
  const canvas = win.canvas;
  const send = (at, button, action) => sendMouse({window: index, x: at.x, y: at.y, button, action});
  const touches = new Map();  // pointer id -> {at, timer, right}
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    startAudio();
    const at = designPoint(win, e);
    if (e.pointerType === 'touch') {
      const touch = {at, right: false};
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
    const at = designPoint(win, e);
    const touch = touches.get(e.pointerId);
    if (touch) {
      touches.delete(e.pointerId);
      clearTimeout(touch.timer);
      if (touch.right) {
        holdUp(at);
      } else if (!cancelled) {
        send(touch.at, 'left', 'press');
        send(at, 'left', 'release');
      }
      return;
    }
    if (e.button !== 0 && e.button !== 2) return;
    holdUp(at);
  };
  canvas.addEventListener('pointerup', (e) => lift(e, false));
  canvas.addEventListener('pointercancel', (e) => lift(e, true));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('pointermove', (e) => {
    if (held && held.window === index) holdMove(designPoint(win, e));
    if (e.pointerType === 'touch') return;
    const p = designPoint(win, e);
    Object.assign(hover, {window: index, x: p.x, y: p.y, clientX: e.clientX, clientY: e.clientY,
                          moved: true});
  });
  canvas.addEventListener('pointerleave', () => {
    hover.window = -1;
    ui.tooltip.hidden = true;
  });
}

// The tooltip follows the pointer and its value stays live while the pointer rests.
let lastHoverAt = 0;
setInterval(async () => {
  if (hover.window < 0 || hover.busy || !state.connected) return;
  const now = performance.now();
  if (!hover.moved && now - lastHoverAt < 400) return;
  hover.moved = false;
  hover.busy = true;
  lastHoverAt = now;
  const at = {window: hover.window, x: hover.x, y: hover.y};
  const reply = await post('/hover', at);
  hover.busy = false;
  if (!reply || hover.window !== at.window) return;
  state.windows[at.window].canvas.style.cursor = cursors[reply.cursor] || 'default';
  if (reply.tooltip) {
    ui.tooltip.textContent = reply.tooltip;
    ui.tooltip.style.left = `${hover.clientX + 14}px`;
    ui.tooltip.style.top = `${hover.clientY + 18}px`;
    ui.tooltip.hidden = false;
  } else {
    ui.tooltip.hidden = true;
  }
}, 100);

// ---- Keys of the classic desktop simulator.

function keyName(e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return null;
  if (e.shiftKey && /^Digit[1-9]$/.test(e.code)) return `Shift+${e.code.slice(5)}`;
  if (e.shiftKey) return null;
  if (/^Key[A-Z]$/.test(e.code)) return e.code.slice(3);
  if (/^F[0-9]+$/.test(e.code)) return e.code;
  if (e.code === 'Slash' || e.code === 'NumpadDivide' || e.key === '/') return '/';
  return null;
}

document.addEventListener('keydown', (e) => {
  if (!state.layout || e.target.tagName === 'INPUT' || e.target.tagName === 'SELECT') return;
  startAudio();
  const name = keyName(e);
  if (!name || !state.layout.keys.includes(name)) return;
  e.preventDefault();
  if (!e.repeat) post('/key', {key: name});
});

// ---- The control strip.

ui.night.addEventListener('click', () => post('/night', {night: !(state.status && state.status.night)}));
ui.pause.addEventListener('click', () => post('/pause', {paused: !(state.status && state.status.paused)}));
ui.sim.addEventListener('change', () => post('/sim', {source: ui.sim.value}));

function applyStatus(status) {
  const before = state.status;
  state.status = status;
  ui.night.setAttribute('aria-pressed', String(status.night));
  ui.pause.setAttribute('aria-pressed', String(status.paused));
  ui.sim.value = status.sim;
  for (const box of ui.failureList.querySelectorAll('input')) {
    box.checked = status.failures.includes(Number(box.dataset.key));
  }
  status.open.forEach((open, i) => {
    const win = state.windows[i];
    if (!win) return;
    if (win.frame.hidden === open) {
      win.frame.hidden = !open;
      markWindow(i);
    }
  });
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
  ui.rate.textContent = `${rate.toFixed(0)} frames/s`;
}, 1000);

connect();
