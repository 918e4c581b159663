// What the page adds to the picture: sound that starts with the player's first touch, and a wide
// window's side bars filled with the scene's dimmed sky rather than black.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { count, open, phone, startBrowser, waitFor } from './support.mjs';

describe('the page in the hand', () => {
  let browser;
  before(async () => {
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('sound is set up at once and runs from the first touch', async () => {
    const context = await browser.chrome.newContext(phone);
    const { page, problems } = await open(browser.base, context, '?scene=MainGame');
    const soundStates = () => page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
    assert.equal((await soundStates()).length, 1, 'one sound context');
    await page.touchscreen.tap(180, 320);
    await page.waitForFunction(() => Object.values(AL.contexts).every((c) => c.audioCtx.state === 'running'));
    await waitFor(page, (now) => now.scene === 'MainGame');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a wide window shows the sky beside the picture, not black bars', async () => {
    const context = await browser.chrome.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    const { page, problems } = await open(browser.base, context, '?scene=MainGame');
    await waitFor(page, (now) => now.scene === 'MainGame' && now.frames > 10);
    const bar = 300 * 720;
    const black = await count(page, 'black', 0, 0, 300, 720);
    assert.ok(black < bar * 0.02, `${black} of the left bar's ${bar} pixels are black`);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
