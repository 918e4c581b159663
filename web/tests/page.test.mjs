// The page in Debian's Chromium on a phone-sized, touch-driven viewport: it boots, starts on taps,
// shows the win panel after a winning replay and keeps the level over a reload.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { count, desktop, headless, open, phone, startBrowser, state, top, waitFor } from './support.mjs';

describe('the page in Chromium', () => {
  let browserRun;
  let chrome;
  let base;
  before(async () => {
    browserRun = await startBrowser();
    ({ chrome, base } = browserRun);
  });
  after(async () => {
    await browserRun?.close();
  });

  test('boots into the game, shows the start hint and starts on a tap', async () => {
    const context = await chrome.newContext(phone);
    const { page, problems } = await open(base, context);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(size, [360, 640]);
    const started = await waitFor(page, (s) => s.scene === 'MainGame' && s.gameState === 'INIT');
    assert.equal(started.storedLevel, 1);
    // The boot's fade is over once the cover shows; then the tap hint's white hand is up.
    await page.waitForTimeout(1500);
    assert.ok((await count(page, 'coverBlue', 0, 0, 360, 640)) > (360 * 640) / 10);
    assert.ok((await count(page, 'white', 100, 470, 260, 600)) > 600);
    // The first tap opens the book; once it lies open, the second starts the level.
    await page.touchscreen.tap(180, 400);
    await page.waitForTimeout(3000);
    assert.equal((await state(page)).gameState, 'INIT');
    await page.touchscreen.tap(180, 400);
    await waitFor(page, (s) => s.gameState === 'PLAYING', 10000);
    // The space key's screenshot arrives as a download.
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Space')]);
    assert.match(download.suggestedFilename(), /^Topple_\d\d-\d\d-\d{4} \d{6}\.png$/);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a winning replay shows the win panel, and the level it reached is there after a reload', async () => {
    const context = await chrome.newContext(phone);
    // book_1 wins and leaves the panel up from well before its last press at frame 1231.
    const { page, lines, problems } = await open(base, context, '?replay=book_1&frames=1215');
    const end = await waitFor(page, (s) => s.frames >= 1215, 240000);
    const native = headless(desktop, ['--replay', join(top, 'content/replays/book_1.json'), '--frames', '1215']);
    assert.equal(end.hash, native.hash);
    assert.equal(end.storedLevel, 2);
    assert.ok(lines.some((line) => line.startsWith('{"scene"')), 'the state line was printed');
    assert.ok((await count(page, 'white', 40, 225, 320, 355)) > (280 * 130) / 2, 'the panel is up');
    assert.ok((await count(page, 'gold', 0, 0, 360, 640)) > 2500, 'with its stars');
    assert.deepEqual(problems, []);
    await page.close();

    const again = await open(base, context, '?frames=30');
    const next = await waitFor(again.page, (s) => s.frames >= 30);
    assert.equal(next.storedLevel, 2);
    await context.close();
  });

  test('the runner game opens from the page address', async () => {
    const context = await chrome.newContext(phone);
    const { page } = await open(base, context, '?mode=runner');
    await waitFor(page, (s) => s.scene === 'RunnerMainGame');
    await context.close();
  });
});
