// The classic desktop simulator's keys on the page: each key the host lists is posted by
// the name the host gives it (a letter, a function key, the numeric pad, Home and End,
// Ctrl+. and Ctrl with the numeric pad), and the host takes it; other keys are not posted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startHostAndBrowser, stopHostAndBrowser, until } from './host.mjs';

let host;
let browser;

before(async () => { ({ host, browser } = await startHostAndBrowser(['--port', '0', '--sim', 'none'])); });
after(() => stopHostAndBrowser(host, browser));

test('each listed key is posted by its name and taken; others are not posted', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await context.newPage();
  const posted = [];
  // In the order the page posted them (their replies may come in another).
  page.on('request', (r) => {
    if (new URL(r.url()).pathname !== '/key') return;
    const entry = [JSON.parse(r.postData()).key, null];
    posted.push(entry);
    r.response().then((reply) => { entry[1] = reply ? reply.status() : 'none'; }, () => { entry[1] = 'none'; });
  });
  await page.goto(`${host.base}/`);
  await until(page, () => orvex.connected && orvex.frames > 2);
  const pressed = [
    ['KeyG', 'G'], ['F7', 'F7'], ['Slash', '/'], ['Control+Period', 'Ctrl+.'], ['F3', 'F3'],
    ['Numpad7', 'Numpad7'], ['End', 'End'], ['Control+Numpad4', 'Ctrl+Numpad4'],
    ['Control+NumpadEnter', 'Ctrl+NumpadEnter'], ['KeyZ', 'Z'],
    // None of the host's: not posted.
    ['KeyQ', null], ['Control+KeyG', null], ['Shift+KeyG', null], ['Numpad5', null],
  ];
  for (const [key] of pressed) await page.keyboard.press(key);
  const names = pressed.map(([, name]) => name).filter((name) => name !== null);
  const deadline = Date.now() + 5000;
  while ((posted.length < names.length || posted.some(([, status]) => status === null)) && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.deepEqual(posted, names.map((name) => [name, 200]));
  await context.close();
});

test("the keys still fly once a failure is ticked or a source picked in the strip", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP: true });
  const page = await context.newPage();
  const posted = [];
  page.on('request', (r) => { if (new URL(r.url()).pathname === '/key') posted.push(r.postDataJSON().key); });
  await page.goto(`${host.base}/`);
  await until(page, () => orvex.connected && orvex.frames > 2 && orvex.status !== null);
  const sent = async (count) => {
    for (let i = 0; i < 100 && posted.length < count; i++) await page.waitForTimeout(20);
    return [...posted];
  };
  // A failure ticked, its list still open: the box has the focus, and G is the gear.
  await page.click('#failures summary');
  const key = await page.evaluate(() => orvex.layout.failures[0].key);
  await page.click(`#failure-list input[data-key="${key}"]`);
  await until(page, (k) => orvex.status.failures.includes(k), key);
  await page.keyboard.press('G');
  assert.deepEqual(await sent(1), ['G']);
  await page.click(`#failure-list input[data-key="${key}"]`);
  // A source picked from the list: the next key is the cockpit's, not the list's.
  const other = await page.evaluate(() => [...document.querySelectorAll('#sim option')]
    .map((o) => o.value).find((v) => v !== orvex.status.sim));
  await page.focus('#sim');
  await page.selectOption('#sim', other);
  await until(page, (v) => orvex.status.sim === v, other);
  await page.keyboard.press('G');
  assert.deepEqual(await sent(2), ['G', 'G']);
  await context.close();
});
