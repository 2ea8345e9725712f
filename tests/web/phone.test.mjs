// The page in headless Chromium as a phone held upright (390 x 844, pixel
// ratio 3, touch). The game steps a fixed 1/60 s per drawn frame (?fps=60)
// and every wait counts game frames, so a loaded machine only makes it slower.
// Screenshots go to FF_WEB_SHOTS (default build/web-shots).

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng, colourCount, pixelsNear } from './png.mjs';
import {
  dump, frames, healths, launchBrowser, launchProfile, openGame, phone, repository, serveSite, setHidden,
  status, touch, untilDump, waitForFirstFrame,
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

// An active object of the dump whose path ends with `suffix`.
function activeObject(d, suffix) {
  return d.objects.find((o) => o.active && o.path.endsWith(suffix));
}

const pauseScreenShown = (d) => Boolean(activeObject(d, '/PauseScreen'));

test('a hidden page pauses the fight; shown again, the pause screen waits and its resume goes on', async () => {
  const context = await phoneContext();
  const { page } = await openGame(context, url, '?scene=Fight&fps=60');
  // A touch first, so the sound runs and its suspension can be seen.
  await tap(page, press);
  await page.waitForFunction(() => window.fistfightAudio.context.state === 'running', null, { timeout: 30000 });
  await frames(page, 10);
  await setHidden(page, true);
  const hidden = await status(page);
  assert.equal(hidden.paused, true);
  assert.equal(hidden.hidden, true);
  // Animation frames keep coming here (headless), so a stopped clock is the game's doing.
  await page.evaluate(() => new Promise((done) => {
    let left = 30;
    const step = () => (--left > 0 ? requestAnimationFrame(step) : done());
    requestAnimationFrame(step);
  }));
  const later = await status(page);
  assert.equal(later.time, hidden.time, 'game time stands still while hidden');
  assert.equal(later.drawnFrames, hidden.drawnFrames, 'nothing is drawn while hidden');
  assert.notEqual(await page.evaluate(() => window.fistfightAudio.context.state), 'running', 'silent while hidden');

  await setHidden(page, false);
  await frames(page, 10);
  const shown = await dump(page);
  assert.ok(pauseScreenShown(shown), 'the pause screen is on screen after the return');
  assert.equal((await status(page)).time, hidden.time, 'still paused: the player has not resumed');
  const shot = await screenshot(page, 'pause-screen-after-return.png');
  assert.ok(colourCount(shot) > 40);

  await tap(page, onScreen(shown, activeObject(shown, '/PausePanel/Resume').path));
  assert.ok(await untilDump(page, (d) => !pauseScreenShown(d), 20), 'resume closes the pause screen');
  const resumed = await status(page);
  assert.equal(resumed.paused, false);
  await frames(page, 30);
  const goneOn = await status(page);
  assert.ok(Math.abs(goneOn.time - resumed.time - (goneOn.frame - resumed.frame) / 60) < 1e-4,
    'the fight goes on a frame\'s step at a time, the hidden time not counted');
  assert.ok(goneOn.frame - resumed.frame >= 30);
  await context.close();
});

test('the pause button opens the pause screen, whose sound settings reach Web Audio and survive a reload', async () => {
  const context = await phoneContext();
  let { page } = await openGame(context, url, '?scene=Fight&fps=60');
  const playing = await dump(page);
  assert.equal((await status(page)).masterVolume, 1, 'full volume with no settings saved');
  // The button hangs from its top edge, where its position is: the tap goes a little lower.
  const button = onScreen(playing, activeObject(playing, '/Pause/PauseButton').path);
  await tap(page, { x: button.x, y: button.y + 15 });
  const paused = await untilDump(page, pauseScreenShown, 20);
  assert.ok(paused, 'the pause button shows the pause screen');
  // The middle of the volume slider, then sound off.
  await tap(page, onScreen(paused, activeObject(paused, '/PausePanel/Volume').path));
  const halfway = await untilDump(page, (d) => d.store.SoundVolume !== undefined, 20);
  assert.ok(halfway, 'the slider saved the volume');
  const volume = halfway.store.SoundVolume;
  assert.ok(volume >= 45 && volume <= 55, `the middle of the slider is about half volume (${volume})`);
  assert.equal((await status(page)).masterVolume, volume / 100, 'the mixer playing into Web Audio has it');
  await tap(page, onScreen(halfway, activeObject(halfway, '/PausePanel/Sound').path));
  assert.ok(await untilDump(page, (d) => d.store.SoundMuted === 1, 20), 'sound off is saved');
  assert.equal((await status(page)).masterVolume, 0);
  await screenshot(page, 'pause-screen-settings.png');

  await page.reload();
  await waitForFirstFrame(page);
  const reloaded = await dump(page);
  assert.equal(reloaded.store.SoundVolume, volume);
  assert.equal(reloaded.store.SoundMuted, 1);
  assert.equal((await status(page)).masterVolume, 0, 'the saved settings apply at start');
  // Escape is the back key: it pauses; the pause screen shows the saved settings; Escape again ends the game.
  await page.keyboard.press('Escape');
  const again = await untilDump(page, pauseScreenShown, 20);
  assert.ok(again, 'Escape pauses');
  const label = (d, suffix) => activeObject(d, suffix).components.find((c) => c.type === 'TextLabel').fields.text;
  assert.equal(label(again, '/SoundLabel'), 'SOUND: OFF');
  assert.equal(label(again, '/VolumeLabel'), `VOLUME ${volume}%`);
  await tap(page, onScreen(again, activeObject(again, '/PausePanel/Sound').path));
  assert.ok(await untilDump(page, (d) => d.store.SoundMuted === 0, 20));
  assert.equal((await status(page)).masterVolume, volume / 100, 'sound on again at the saved volume');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#failure', { state: 'visible', timeout: 60000 });
  assert.match(await page.textContent('#failure'), /The game has ended\. Reload the page to play again\./);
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
  // A browser of its own: left open by a failed check, it would keep the test run alive.
  let context;
  try {
    context = await launchProfile(profile);
    let { page } = await openGame(context, url, '?scene=SimpleScene&fps=60&cheats');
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
  } finally {
    await context?.close();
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

// The save note's text colour, along the bottom of the screen.
const noteColour = [255, 219, 89];
const noteRows = { top: 0.9, bottom: 1 };

test('a browser that will not keep the saves says so along the bottom and in the console', async () => {
  const cases = [
    // Site data switched off: every write throws from the start.
    { name: 'no-site-data', refuseFromStart: true, reason: /this browser keeps no site data/ },
    // Storage full: the progress write is refused once the game plays.
    { name: 'write-refused', refuseFromStart: false, reason: /the browser refused to store it/ },
  ];
  for (const c of cases) {
    const context = await phoneContext();
    await context.addInitScript((fromStart) => {
      window.refuseSaves = fromStart;
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (window.refuseSaves) throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    }, c.refuseFromStart);
    const { page, messages } = await openGame(context, url, '?scene=SimpleScene&fps=60&cheats');
    const before = await screenshot(page, `saves-${c.name}-before.png`);
    if (!c.refuseFromStart) {
      assert.equal((await status(page)).saving, true, `${c.name}: saving until a write is refused`);
      assert.equal(pixelsNear(before, noteColour, noteRows), 0, `${c.name}: no note while saving`);
      await page.evaluate(() => { window.refuseSaves = true; });
      await page.keyboard.press('F');  // the money cheat writes progress
      assert.ok(await untilDump(page, (d) => d.store.Money > 0, 60), `${c.name}: the money is kept for this run`);
    }
    await frames(page, 3);
    assert.equal((await status(page)).saving, false, c.name);
    const shot = await screenshot(page, `saves-${c.name}.png`);
    assert.ok(pixelsNear(shot, noteColour, noteRows) > 200, `${c.name}: the note is drawn along the bottom`);
    const logged = messages.filter((m) => m.startsWith('error:') && /Progress will not be saved this time/.test(m));
    assert.equal(logged.length, 1, `${c.name}: the console says so once: ${messages.join(' | ')}`);
    assert.match(logged[0], c.reason);
    await context.close();
  }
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
