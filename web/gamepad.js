// The pilot's game controllers in the browser (the Gamepad interface): the controls the
// host's input map binds (the layout's `gamepad` list) are watched, and each one that moves
// is reported to the host (POST /control), which acts on it through the map as on a click.
// A controller at rest reports nothing; one seen for the first time is only looked at.
'use strict';

(() => {
  const axisStep = 1 / 512;       // less than the smallest step the host acts on
  const confirmEveryMs = 500;     // what is held is said again, so the host keeps it held
  const watched = {layout: null, controls: [], seen: new Map(), queue: [], busy: false,
                   lastConfirm: 0};
  const pad = {sent: 0, controllers: []};
  window.orvexGamepad = pad;

  function parse(name) {
    const m = /^gamepad\.(axis|button)(\d+)$/.exec(name);
    return m ? {name, axis: m[1] === 'axis', index: Number(m[2])} : null;
  }

  // An axis's place in its travel, 0 to 1; a button's 0 or 1.
  function valueOf(gamepad, control) {
    if (control.axis) {
      const a = gamepad.axes[control.index];
      return typeof a === 'number' ? Math.min(1, Math.max(0, (a + 1) / 2)) : null;
    }
    const b = gamepad.buttons[control.index];
    return b ? (b.pressed ? 1 : 0) : null;
  }

  // One report in flight at a time, in order; an axis's older place still waiting is
  // replaced by its newer one, a button's every change goes.
  function report(name, value, isAxis) {
    if (isAxis) watched.queue = watched.queue.filter((r) => r.control !== name);
    watched.queue.push({control: name, value});
    send();
  }
  function send() {
    if (watched.busy || watched.queue.length === 0) return;
    watched.busy = true;
    const body = watched.queue.shift();
    pad.sent += 1;
    fetch('/control', {method: 'POST', headers: {'Content-Type': 'application/json'},
                       body: JSON.stringify(body), credentials: 'same-origin'})
      .catch(() => null)
      .finally(() => { watched.busy = false; send(); });
  }

  function show(text, title) {
    const strip = document.getElementById('strip');
    if (!strip) return;
    let span = document.getElementById('gamepad');
    if (!span) {
      span = document.createElement('span');
      span.id = 'gamepad';
      span.style.color = '#aab';
      strip.insertBefore(span, document.getElementById('rate'));
    }
    span.hidden = !text;
    span.textContent = text;
    span.title = title;
  }
  function label(names) {
    show(names.length > 1 ? `${names.length} gamepads` : names.length ? 'Gamepad' : '',
         `game controllers the cockpit reads: ${names.join(', ')}`);
  }

  // Controllers are read at every animation frame only while the host binds some: a frame
  // asked for costs the page's thread a rendering pass even when nothing is drawn, so
  // without controls a new layout is looked for now and then instead.
  const layoutCheckMs = 250;
  function poll(now) {
    const layout = window.orvex && window.orvex.layout;
    if (layout !== watched.layout) {
      // A new layout (the host restarted): its controls, everything seen anew.
      watched.layout = layout;
      watched.controls = ((layout && layout.gamepad) || []).map(parse).filter(Boolean);
      watched.seen.clear();
    }
    if (!watched.controls.length) {
      setTimeout(() => poll(performance.now()), layoutCheckMs);
      return;
    }
    requestAnimationFrame(poll);
    if (!navigator.getGamepads) {
      // A browser may offer game controllers to secure pages only: this machine's own
      // address is one, a plain http:// address on the network is not.
      if (!pad.unavailable) {
        pad.unavailable = true;
        show('Gamepad unavailable', 'this browser shows this page no game controller (it may ' +
             'show them only to a secure page: https, or the cockpit opened on its own machine); ' +
             'serve --input reads them on the host');
      }
      return;
    }
    const pads = [...navigator.getGamepads()].filter((g) => g && g.connected !== false);
    const names = pads.map((g) => g.id);
    if (names.join('\n') !== pad.controllers.join('\n')) {
      pad.controllers = names;
      label(names);
    }
    const confirm = now - watched.lastConfirm >= confirmEveryMs;
    if (confirm) watched.lastConfirm = now;
    for (const gamepad of pads) {
      const key = `${gamepad.index}:${gamepad.id}`;
      let last = watched.seen.get(key);
      const first = !last;
      if (first) {
        last = new Map();
        watched.seen.set(key, last);
      }
      for (const control of watched.controls) {
        const value = valueOf(gamepad, control);
        if (value === null) continue;
        const before = last.get(control.name);
        last.set(control.name, value);
        if (first) continue;
        const moved = control.axis ? Math.abs(value - before) >= axisStep : value !== before;
        const held = control.axis ? Math.abs(value - 0.5) > 0.1 : value === 1;
        if (moved) {
          report(control.name, value, control.axis);
        } else if (confirm && held) {
          report(control.name, value, control.axis);
        } else {
          last.set(control.name, before);  // a tremble below the step does not creep
        }
      }
    }
  }
  requestAnimationFrame(poll);
})();
