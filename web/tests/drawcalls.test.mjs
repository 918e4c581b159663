// How many WebGL calls the page makes for each draw while a level is played, counted by wrapping
// the context's methods before the page creates it; and the picture kept from one frame to the next
// only by what reads it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { countWebGlCalls, open, phone, startBrowser, waitFor, webGlCallsOver } from './support.mjs';

describe('the page draws lean', () => {
  let browserRun;
  before(async () => {
    browserRun = await startBrowser();
  });
  after(async () => {
    await browserRun?.close();
  });

  test('a frame of level 6 makes at most 6 WebGL calls per draw', async (t) => {
    const context = await browserRun.chrome.newContext(phone);
    await context.addInitScript(countWebGlCalls);
    const { page, problems } = await open(browserRun.base, context, '?replay=book_6');
    await waitFor(page, (s) => s.gameState === 'PLAYING', 240000);
    const { calls, draws, byName } = await webGlCallsOver(page, 30);
    const perDraw = calls / draws;
    const busiest = Object.entries(byName).sort((a, b) => b[1] - a[1]).slice(0, 8);
    t.diagnostic(`${calls} WebGL calls for ${draws} draws: ${perDraw.toFixed(2)} per draw`);
    t.diagnostic(`most called: ${busiest.map(([name, n]) => `${name} ${n}`).join(', ')}`);
    assert.ok(draws > 0, 'the level was drawn');
    assert.ok(perDraw <= 6, `${perDraw.toFixed(2)} WebGL calls per draw`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('the drawing buffer is not kept, and the screenshot of the space key still holds the picture', async () => {
    const context = await browserRun.chrome.newContext(phone);
    const { page, problems } = await open(browserRun.base, context);
    await waitFor(page, (s) => s.scene === 'MainGame' && s.gameState === 'INIT');
    await page.waitForTimeout(1500);
    const kept = await page.evaluate(
      () => document.getElementById('canvas').getContext('webgl2').getContextAttributes().preserveDrawingBuffer);
    assert.equal(kept, false);
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Space')]);
    const png = readFileSync(await download.path()).toString('base64');
    // The closed book's blue cover fills much of the picture.
    const blue = await page.evaluate(async (png) => {
      const picture = new Image();
      picture.src = `data:image/png;base64,${png}`;
      await picture.decode();
      const copy = document.createElement('canvas');
      copy.width = picture.width;
      copy.height = picture.height;
      const context = copy.getContext('2d');
      context.drawImage(picture, 0, 0);
      const { data } = context.getImageData(0, 0, copy.width, copy.height);
      let n = 0;
      for (let i = 0; i < data.length; i += 4) {
        n += data[i + 2] > data[i] + 50 && data[i + 2] > data[i + 1] + 10 && data[i + 2] > 100 ? 1 : 0;
      }
      return n / (copy.width * copy.height);
    }, png);
    assert.ok(blue > 0.1, `only ${(blue * 100).toFixed(1)} % of the screenshot is the cover's blue`);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
