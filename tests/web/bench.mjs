// The page's figures in headless Chromium at phone size, as name: value lines:
//   web_transfer_bytes               what one load of the page downloads, compressed as served
//   web_page_ready_ms                navigation to the game's first drawn frame (median)
//   web_bare_webgl2_ready_ms         the same for a bare WebGL2 page that clears once (median)
//   web_page_ready_over_bare_webgl2  the ratio of the two medians, measured alternately in one browser
//   web_frame_cpu_ms                 game CPU per frame (logic, physics, render submission) in a fight
//   web_game_at_NAME_ms / web_bare_at_NAME_ms
//                                    when each start-up step of a page was reached (the page's and the
//                                    game's performance marks, medians over the loads), for the split
// FF_WEB_BENCH_LOADS sets the loads of each page (default 7).

import path from 'node:path';
import { startServer } from '../../scripts/web/serve.mjs';
import { frames, launchBrowser, phone, repository, serveSite, status, waitForFirstFrame } from './browser.mjs';

const loads = Number(process.env.FF_WEB_BENCH_LOADS || 7);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const { server, url } = await serveSite();
const bare = await startServer({ root: path.join(repository, 'bench', 'web'), host: '127.0.0.1', port: 0 });
const bareUrl = `http://127.0.0.1:${bare.address().port}/bare-webgl2.html`;
const browser = await launchBrowser();

// One fresh load (a new context has an empty cache): the navigation-to-mark
// time, the page's marks with `prefix` (its start-up steps) and, when
// `countBytes`, the bytes that came over the wire. Counting them takes the
// DevTools network domain, which copies every response body on the page's
// main thread (about 14 ms for the game's wasm), so the timed loads go without.
async function load(pageUrl, mark, prefix, countBytes = false) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  let bytes = 0;
  if (countBytes) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  }
  await page.goto(pageUrl);
  await page.waitForFunction((m) => performance.getEntriesByName(m).length > 0, mark, { timeout: 60000 });
  const { ready, steps } = await page.evaluate(([m, p]) => ({
    ready: performance.getEntriesByName(m)[0].startTime,
    steps: performance.getEntriesByType('mark').filter((e) => e.name.startsWith(p))
      .map((e) => [e.name.slice(p.length), e.startTime]),
  }), [mark, prefix]);
  await context.close();
  return { ready, bytes, steps };
}

try {
  // One of each first, so both find the browser's GPU process already running;
  // the game's counts what the page downloads.
  const loadGame = (countBytes) => load(url + '?scene=Fight', 'fistfight-first-frame', 'fistfight-', countBytes);
  const loadBare = () => load(bareUrl, 'bare-first-frame', 'bare-');
  const transfer = (await loadGame(true)).bytes;
  await loadBare();
  const game = [], plain = [];
  const gameSteps = new Map(), bareSteps = new Map();
  const keep = (into, steps) => {
    for (const [name, at] of steps) into.set(name, [...(into.get(name) || []), at]);
  };
  for (let i = 0; i < loads; ++i) {
    const g = await loadGame();
    game.push(g.ready);
    keep(gameSteps, g.steps);
    const b = await loadBare();
    plain.push(b.ready);
    keep(bareSteps, b.steps);
  }

  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url + '?scene=Fight&fps=60&mute');
  await waitForFirstFrame(page);
  await frames(page, 240);  // past the first punches; the figure is the mean of the last 120 frames
  const cpu = (await status(page)).frameCpuMs;
  await context.close();

  console.log(`web_transfer_bytes: ${transfer}`);
  console.log(`web_page_ready_ms: ${median(game).toFixed(1)}`);
  console.log(`web_bare_webgl2_ready_ms: ${median(plain).toFixed(1)}`);
  console.log(`web_page_ready_over_bare_webgl2: ${(median(game) / median(plain)).toFixed(3)}`);
  console.log(`web_frame_cpu_ms: ${cpu.toFixed(3)}`);
  // In the order the steps are reached.
  for (const [side, steps] of [['game', gameSteps], ['bare', bareSteps]]) {
    const medians = [...steps].map(([name, at]) => [name.replace(/-/g, '_'), median(at)]).sort((a, b) => a[1] - b[1]);
    for (const [name, at] of medians) console.log(`web_${side}_at_${name}_ms: ${at.toFixed(1)}`);
  }
} finally {
  await browser.close();
  server.close();
  bare.close();
}
