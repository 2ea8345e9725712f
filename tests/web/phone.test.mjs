// The page in headless Chromium as a phone held upright (390 x 844, pixel
// ratio 3, touch). The game steps a fixed 1/60 s per drawn frame (?fps=60)
// and every wait counts game frames, so a loaded machine only makes it slower.
// Screenshots go to FF_WEB_SHOTS (default build/web-shots).

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng, colourCount } from './png.mjs';
import {
  dump, frames, healths, launchBrowser, launchProfile, openGame, phone, repository, serveSite, status,
  touch, untilDump, waitForFirstFrame,
} from './browser.mjs';

const shots = process.env.FF_WEB_SHOTS || path.join(repository, 'build', 'web-shots');
mkdirSync(shots, { recursive: true });

let server, url, browser;
before(async () => {
  ({ server, url } = await serveSite());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function phoneContext() {
  return browser.newContext(phone);
}

async function screenshot(page, name) {
  const png = await page.screenshot({ path: path.join(shots, name) });
  return decodePng(png);
}

// The punch area is the lower part of the screen; the press lands right of
// the middle so the step aside goes around the opponent's guard.
const press = { x: 195, y: 616 };

// Press, hold while stepping aside and back, let go: one punch as a thumb throws it.
async function punch(page) {
  await touch(page, 'touchStart', [press]);
  await frames(page, 1);
  await touch(page, 'touchMove', [{ x: press.x + 47, y: press.y }]);
  await frames(page, 20);
  await touch(page, 'touchMove', [press]);
  await frames(page, 34);
  await touch(page, 'touchEnd', []);
}

test('the first frame draws the fight on the whole phone screen', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=60');
  const s = await status(page);
  assert.deepEqual(s.screen, [1170, 2532], 'the canvas has the screen\'s device pixels');
  const shot = await screenshot(page, 'first-frame.png');
  assert.equal(shot.width, 1170);
  assert.ok(colourCount(shot) > 40, 'the first frame is a picture, not a blank page');
  assert.equal(await page.isVisible('#loading'), false, 'the loading bar is gone');
  await context.close();
});

test('a press, a hold, a step aside and a release throw a fist that costs the opponent health', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=60');
  const full = healths(await dump(page)).Enemy;  // the opponent's record sets it
  assert.ok(full > 0);
  let hit = null;
  for (let attempt = 0; attempt < 4 && !hit; ++attempt) {
    await punch(page);
    hit = await untilDump(page, (d) => healths(d).Enemy < full, 40);
  }
  assert.ok(hit, 'a thrown fist landed within four punches');
  await screenshot(page, 'landed-hit.png');
  await page.screenshot({ path: path.join(shots, 'landed-hit-css-pixels.png'), scale: 'css' });
  await context.close();
});

// A UI element's place on the screen, in CSS pixels from the top-left.
function onScreen(d, objectPath) {
  const object = d.objects.find((o) => o.path === objectPath);
  assert.ok(object && object.active, `${objectPath} is on the screen`);
  const [width, height] = d.screen;
  return { x: object.position[0] * phone.viewport.width / width,
    y: (height - object.position[1]) * phone.viewport.height / height };
}

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await frames(page, 2);
  await touch(page, 'touchEnd', []);
}

test('a round lost standing still ends in the result window, whose collect button stores the money', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=10');
  // Past the tutorial, so the round scene plays a normal round.
  await page.evaluate(() => localStorage.setItem('fistfight.progress',
    '{"format":"fistfight-progress","version":1,"values":{"Tutorial":1}}'));
  // Ten frames a game second: the round's half a minute in few drawn frames.
  await page.goto(url + '?scene=SimpleScene&fps=10');
  await waitForFirstFrame(page);
  await tap(page, onScreen(await dump(page), 'Hud/StartPanel'));
  const lost = await untilDump(page, (d) => d.objects.some((o) => o.path === 'Hud/ResultWindow' && o.active), 1000);
  assert.ok(lost, 'the opponent won and the result window opened');
  assert.equal(healths(lost).Player, 0);
  await frames(page, 30);  // the window's reveal
  await screenshot(page, 'result-window.png');
  const collect = (await dump(page)).objects.find((o) => o.path.startsWith('Hud/ResultWindow/') &&
    o.active && o.components.some((c) => c.type === 'ButtonWidget'));
  assert.ok(collect, 'the result window has its collect button');
  assert.equal(lost.store.Money, undefined);
  await tap(page, onScreen(await dump(page), collect.path));
  assert.ok(await untilDump(page, (d) => d.store.Money === 0, 50), 'collecting stored the (lost) round\'s money');
  await context.close();
});

test('touches neither scroll, zoom nor select on the page', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=60');
  // A swipe up and a two-finger spread, the gestures that scroll and zoom.
  await touch(page, 'touchStart', [{ x: 200, y: 700 }]);
  await touch(page, 'touchMove', [{ x: 200, y: 300 }]);
  await touch(page, 'touchEnd', []);
  await touch(page, 'touchStart', [{ x: 180, y: 420, id: 1 }, { x: 210, y: 440, id: 2 }]);
  await touch(page, 'touchMove', [{ x: 60, y: 300, id: 1 }, { x: 330, y: 600, id: 2 }]);
  await touch(page, 'touchEnd', []);
  await frames(page, 3);
  const view = await page.evaluate(() => ({
    scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport.scale,
    touchAction: getComputedStyle(document.getElementById('game')).touchAction,
    selection: String(window.getSelection()),
  }));
  assert.deepEqual(view, { scrollX: 0, scrollY: 0, scale: 1, touchAction: 'none', selection: '' });
  await context.close();
});

test('a hidden page stops game time and a shown one goes on from there', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=60');
  await frames(page, 10);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hidden = await status(page);
  // Animation frames keep coming here (headless), so a stopped clock is the game's doing.
  await page.evaluate(() => new Promise((done) => {
    let left = 30;
    const step = () => (--left > 0 ? requestAnimationFrame(step) : done());
    requestAnimationFrame(step);
  }));
  const later = await status(page);
  assert.equal(later.paused, true);
  assert.equal(later.time, hidden.time, 'game time stands still while hidden');
  assert.equal(later.frame, hidden.frame);
  await setHidden(false);
  await frames(page, 10);
  const shown = await status(page);
  assert.equal(shown.paused, false);
  assert.ok(Math.abs(shown.time - hidden.time - (shown.frame - hidden.frame) / 60) < 1e-4,
    'time goes on a frame\'s step at a time, the hidden time not counted');
  await context.close();
});

test('sound starts with the first touch and runs the game\'s mixer', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=60');
  await frames(page, 10);
  const audio = () => page.evaluate(() => ({
    state: window.fistfightAudio.context.state, mixed: window.fistfightAudio.framesMixed,
  }));
  const silent = await audio();
  assert.notEqual(silent.state, 'running', 'no sound before a gesture');
  assert.equal(silent.mixed, 0);
  await touch(page, 'touchStart', [press]);
  await touch(page, 'touchEnd', []);
  await page.waitForFunction(() => window.fistfightAudio.context.state === 'running', null, { timeout: 30000 });
  await page.waitForFunction(() => window.fistfightAudio.framesMixed > 0, null, { timeout: 30000 });
  assert.equal((await status(page)).sound, 'web-audio');
  await context.close();
});

test('progress written in one page load is there after a reload and after the browser is reopened', async () => {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'ff-profile-'));
  try {
    let context = await launchProfile(profile);
    let { page } = await openGame(context, url, '?scene=SimpleScene&fps=60');
    // The shop's money, as the result window stores it (a real key of the game's saves).
    await page.keyboard.press('F');
    const written = await untilDump(page, (d) => d.store.Money > 0, 60);
    assert.ok(written, 'the cheat key wrote money');

    await page.reload();
    await waitForFirstFrame(page);
    assert.equal((await dump(page)).store.Money, written.store.Money, 'kept across a reload');
    await context.close();

    context = await launchProfile(profile);
    ({ page } = await openGame(context, url, '?scene=SimpleScene&fps=60'));
    assert.equal((await dump(page)).store.Money, written.store.Money, 'kept across closing the browser');
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test('damaged saved progress is set aside with a clear message and play starts afresh', async () => {
  const context = await phoneContext();
  let { page, messages } = await openGame(context, url, '?scene=Fight&fps=60');
  const damaged = '{"format": "fistfight-progress", "version": 1, "values": {"Money": 5';
  await page.evaluate((text) => localStorage.setItem('fistfight.progress', text), damaged);
  await page.reload();
  await waitForFirstFrame(page);
  const notice = await page.textContent('#notice');
  assert.match(notice, /Saved progress "fistfight\.progress" was damaged .*kept it as "fistfight\.progress\.corrupt-\d+" and started with empty progress/);
  assert.equal(await page.isVisible('#notice'), true);
  assert.ok(messages.some((m) => m.startsWith('error: [error] Saved progress')), 'the console has it too');
  assert.deepEqual((await dump(page)).store, {});
  const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.corrupt-')));
  assert.equal(aside.length, 1);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), aside[0]), damaged, 'kept as it was found');
  await context.close();
});

test('query options: scene, mute, reset-progress, and a clear failure for a bad one', async () => {
  const context = await phoneContext();
  let { page } = await openGame(context, url, '?scene=FightSpinner&mute&fps=60');
  let s = await status(page);
  assert.equal(s.scene, 'FightSpinner');
  assert.equal(s.sound, 'silent');
  await page.evaluate(() => localStorage.setItem('fistfight.progress',
    '{"format":"fistfight-progress","version":1,"values":{"Money":70}}'));
  await page.goto(url + '?scene=Fight&reset-progress&fps=60');
  await waitForFirstFrame(page);
  assert.deepEqual((await dump(page)).store, {});

  for (const [query, message] of [['?scene=Nowhere', /no scene named "Nowhere"/], ['?fps=fast', /\?fps= expects/]]) {
    await page.goto(url + query);
    await page.waitForSelector('#failure', { state: 'visible', timeout: 60000 });
    assert.match(await page.textContent('#failure'), message);
  }
  await context.close();
});
