// The README's pictures of the live cockpit: a desktop at 1920x1080 and a tablet at
// 1024x768, each a station of its own, in cruise. Run by hand after a release build:
//   ORVEX_PANEL=build/release/bin/orvex-panel ORVEX_SOURCE=. node tests/browser/screenshots.mjs docs
import path from 'node:path';
import { startHost, launchBrowser, until, gaugePoint } from './host.mjs';

const out = process.argv[2] || 'docs';
const host = await startHost(['--port', '0', '--sim', 'builtin', '--seconds', '240']);
const browser = await launchBrowser();

async function settle(page) {
  await until(page, () => orvex.connected && orvex.station.open !== null && orvex.images.size > 0 &&
                          [...orvex.images.values()].every((e) => e.ready), undefined, 15000);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForTimeout(800);
}

try {
  // The desktop: the main panel across the screen, the radio stack and the throttle
  // console opened by their buttons, placed where they cover least.
  const desk = await (await browser.newContext({ viewport: { width: 1920, height: 1080 }, bypassCSP: true })).newPage();
  await desk.goto(`${host.base}/?station=desktop`);
  await settle(desk);
  for (const button of ['Radios_Toggle', 'Throttle_Toggle']) {
    const at = await gaugePoint(desk, button, 9, 9);
    await desk.mouse.click(at.x, at.y);
  }
  await until(desk, () => orvex.station.open.has(2) && orvex.station.open.has(6));
  await desk.mouse.move(5, 1070);
  await settle(desk);
  await desk.screenshot({ path: path.join(out, 'live-cockpit.png') });

  // The tablet: a tap on the small panel buttons magnifies them.
  const tablet = await (await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true,
                                                   isMobile: true, bypassCSP: true })).newPage();
  await tablet.goto(`${host.base}/?station=tablet`);
  await settle(tablet);
  const at = await gaugePoint(tablet, 'Autopilot_Toggle', 9, 9);
  await tablet.touchscreen.tap(at.x, at.y);
  await until(tablet, () => orvex.lens !== null);
  await settle(tablet);
  await tablet.screenshot({ path: path.join(out, 'live-cockpit-tablet.png') });
} finally {
  await browser.close();
  await host.stop();
}
