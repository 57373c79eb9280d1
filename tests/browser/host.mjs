// Starting and stopping `orvex-panel serve` for the browser and HTTP tests, and Chromium.
import { spawn, execFileSync } from 'node:child_process';
import http from 'node:http';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const panelBinary = process.env.ORVEX_PANEL;
export const sourceDir = process.env.ORVEX_SOURCE;
export const defaultPanel = path.join(sourceDir, 'panels/default/panel.cfg');
if (!panelBinary || !sourceDir) throw new Error('ORVEX_PANEL and ORVEX_SOURCE must be set');

// Starts the host; resolves once it printed its address(es). With `files`, the host may
// hold that many file descriptors at most (util-linux's prlimit).
export async function startHost(args = [], { panel = defaultPanel, files } = {}) {
  const command = ['serve', '--panel', panel, ...args];
  const child = files
    ? spawn('prlimit', [`--nofile=${files}:${files}`, panelBinary, ...command], { stdio: ['ignore', 'pipe', 'pipe'] })
    : spawn(panelBinary, command, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const printed = new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const lines = out.split('\n').filter((l) => l.includes('http://'));
      if (lines.length && out.endsWith('\n')) resolve(lines.map((l) => l.slice(l.indexOf('http://'))));
    });
    child.on('exit', (code) => reject(new Error(`host exited (${code}): ${err}`)));
  });
  const timer = setTimeout(() => child.kill('SIGKILL'), 20000);
  let urls;
  try {
    urls = await printed;
  } finally {
    clearTimeout(timer);  // a host that refused its options does not hold the test up
  }
  const url = new URL(urls[0]);
  return {
    child, urls, url, port: Number(url.port), token: url.searchParams.get('token'),
    base: `http://${url.host}`,
    stderr: () => err,
    stdout: () => out,
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      child.kill('SIGTERM');
      const [code] = await once(child, 'exit');
      return code;
    },
  };
}

export async function launchBrowser() {
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('--autoplay-policy=no-user-gesture-required', '--font-render-hinting=none');
  return chromium.launch({ executablePath: '/usr/bin/chromium', args });
}

// A snapshot of the same panel by the Cairo executor, as PNG bytes.
// A file's host and browser: both started before its tests, both closed after them.
export async function startHostAndBrowser(args) {
  const host = await startHost(args);
  try {
    return { host, browser: await launchBrowser() };
  } catch (e) {
    await host.stop();  // no browser: the host does not outlive the file
    throw e;
  }
}

export async function stopHostAndBrowser(host, browser) {
  await browser?.close();
  await host?.stop();
}

export function renderSnapshot(args) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'orvex-')), 'snapshot.png');
  execFileSync(panelBinary, ['render', '--panel', defaultPanel, '--out', out, ...args]);
  return fs.readFileSync(out);
}

// Waits for a condition in the page.
export async function until(page, fn, arg, timeout = 5000) {
  await page.waitForFunction(fn, arg, { timeout, polling: 20 });
}

// The page point of a gauge pixel: the page's own layout, read from it.
export async function gaugePoint(page, gaugeName, gx, gy) {
  return page.evaluate(([name, x, y]) => {
    const gauge = orvex.gauges.find((g) => g && g.name === name);
    const win = orvex.windows[gauge.window];
    const rect = win.canvas.getBoundingClientRect();
    const dx = gauge.box[0] + (x + 0.5) * gauge.box[2] / gauge.size[0];
    const dy = gauge.box[1] + (y + 0.5) * gauge.box[3] / gauge.size[1];
    return { x: rect.left + dx / win.config.width * rect.width,
             y: rect.top + dy / win.config.height * rect.height, id: gauge.id };
  }, [gaugeName, gx, gy]);
}

// A raw reader of a host's event stream: calls onData with each update's data as it comes
// (the layout event aside); returns the request, to destroy when done.
export function readEvents(port, onData) {
  let buffer = '';
  const req = http.get({ host: '127.0.0.1', port, path: '/events', agent: false }, (res) => {
    res.setEncoding('utf8');
    res.on('data', (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\n\n')) >= 0) {
        const event = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        if (event.startsWith('data: ') && !req.destroyed) onData(event.slice(6));
      }
    });
  });
  req.on('error', () => {});
  return req;
}
