// Headless Chromium at phone size for the page's tests and benchmark:
// finds the browser, serves build/web on a free loopback port and opens the
// game, with touches sent the way a phone's screen sends them.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../scripts/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..');
export const siteDir = process.env.FF_WEB_SITE || path.join(repository, 'build', 'web');

// A phone held upright: 390 x 844 CSS pixels at three device pixels each.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function chromiumPath() {
  if (process.env.FF_CHROMIUM) return process.env.FF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set FF_CHROMIUM to the browser)');
}

// No network beyond loopback here, so Chromium's own background fetches stay
// off; phones start sound only after a gesture, and so does this browser.
const launchArgs = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-default-apps',
  '--autoplay-policy=document-user-activation-required'];

export async function serveSite() {
  if (!existsSync(path.join(siteDir, 'index.html')))
    throw new Error(`${siteDir} has no page: build it first (scripts/web.sh --build)`);
  const server = await startServer({ root: siteDir, host: '127.0.0.1', port: 0 });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), args: launchArgs });
}

// A profile kept in `userDataDir`, as a browser closed and opened again has it.
export function launchProfile(userDataDir) {
  return chromium.launchPersistentContext(userDataDir, { executablePath: chromiumPath(), args: launchArgs, ...phone });
}

// Opens the game and waits for its first frame; `messages` collects the console.
export async function openGame(context, url, query = '') {
  const page = await context.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => messages.push(`pageerror: ${error.message}`));
  await page.goto(url + query);
  await waitForFirstFrame(page);
  return { page, messages };
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => performance.getEntriesByName('fistfight-first-frame').length > 0, null,
    { timeout: 60000 });
}

export const status = (page) => page.evaluate(() => window.fistfight.status());
export const dump = (page) => page.evaluate(() => window.fistfight.dump());

// Waits until the page has drawn `count` more frames (drawn frames, paused
// ones too, not time).
export async function frames(page, count) {
  const target = (await status(page)).drawnFrames + count;
  await page.waitForFunction((t) => window.fistfight.status().drawnFrames >= t, target,
    { timeout: 120000, polling: 'raf' });
}

// Waits, frame by frame, until `predicate(dump)` holds; at most `maxFrames` drawn frames.
export async function untilDump(page, predicate, maxFrames) {
  const start = (await status(page)).drawnFrames;
  for (;;) {
    const d = await dump(page);
    if (predicate(d)) return d;
    if ((await status(page)).drawnFrames - start > maxFrames) return null;
    await frames(page, 3);
  }
}

// Makes the page hidden (true) or visible, as a phone does when the player
// switches apps, and tells it.
export function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Touch points in CSS pixels: [{x, y, id}], sent as one touch event.
export async function touch(page, type, points) {
  if (!page.__cdp) page.__cdp = await page.context().newCDPSession(page);
  await page.__cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 1 })),
  });
}

// The health of each fighter of the scene: {Player: 100, Enemy: 91}.
export function healths(d) {
  const out = {};
  for (const object of d.objects) {
    const health = object.components.find((c) => c.type === 'HealthComponent');
    if (health) out[object.path.split('/')[0]] = health.fields.health;
  }
  return out;
}
