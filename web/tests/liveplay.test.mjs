// The page played as a person plays it: frames of uneven length, a finger on the screen while it
// runs, the recording replayed headless by the desktop program; and a hidden page that waits.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { desktop, headless, open, phone, startBrowser, state, waitFor } from './support.mjs';

// Alternating 1/30 s and 1/144 s frames, with a 500 ms stall among them.
const unevenFrames = '0.0333333,0.0069444,0.0333333,0.0069444,0.0333333,0.0069444,0.5';

// Says the page is hidden or shown, as the browser does when its tab goes to the background.
function setHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Resolves after the page has shown `count` more frames.
function nextFrames(page, count) {
  return page.evaluate((count) => new Promise((done) => {
    const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
    next(count);
  }), count);
}

describe('live play in Chromium', () => {
  let browserRun;
  before(async () => {
    browserRun = await startBrowser();
  });
  after(async () => {
    await browserRun?.close();
  });

  test('a recording made at uneven frame times replays headless to the same state', async () => {
    const context = await browserRun.chrome.newContext(phone);
    const frames = 900;
    const { page, problems } = await open(browserRun.base, context,
      `?mode=runner&scene=RunnerMainGame&record=live&frames=${frames}&frame-times=${unevenFrames}`);
    const touch = await context.newCDPSession(page);
    await waitFor(page, (s) => s.scene === 'RunnerMainGame');
    const finger = (type, x, y) => touch.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    // Taps, then swipes to either side, until the run has its frames.
    for (let gesture = 0; (await state(page)).frames < frames; ++gesture) {
      const side = gesture % 2 === 0 ? 1 : -1;
      await finger('touchStart', 180, 400);
      for (let i = 1; i <= 6; ++i) {
        await page.waitForTimeout(12);
        await finger('touchMove', 180 + side * 16 * i, 400 - 3 * i);
      }
      await page.waitForTimeout(40);
      await finger('touchEnd');
      await page.waitForTimeout(30);
    }
    const live = await waitFor(page, (s) => s.frames >= frames);
    const recording = await page.evaluate(() => Module.FS.readFile('/tmp/live.json', { encoding: 'utf8' }));
    assert.match(recording, /"down"/, 'a press was recorded');
    assert.match(recording, /"move"/, 'a drag was recorded');
    const folder = mkdtempSync(join(tmpdir(), 'topple-live-'));
    try {
      writeFileSync(join(folder, 'live.json'), recording);
      const replayed = headless(desktop, ['--replay', join(folder, 'live.json')]);
      delete live.drawCalls;
      assert.notEqual(live.seed, 1, 'a page without ?seed= takes a fresh seed');
      assert.deepEqual(replayed, live);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a hidden page runs no steps and does not leap when it shows again', async () => {
    const context = await browserRun.chrome.newContext(phone);
    const { page, problems } = await open(browserRun.base, context, '?mode=runner');
    await waitFor(page, (s) => s.frames > 30);
    await setHidden(page, true);
    await nextFrames(page, 2);
    const hidden = (await state(page)).frames;
    await page.waitForTimeout(1000);
    assert.equal((await state(page)).frames, hidden, 'steps ran while the page was hidden');
    await setHidden(page, false);
    await nextFrames(page, 1);
    // Handing the game the second it was away would have run 15 steps at once.
    const back = (await state(page)).frames;
    assert.ok(back - hidden < 8, `the page leapt ${back - hidden} steps when it came back`);
    await waitFor(page, (s) => s.frames > back + 30);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
