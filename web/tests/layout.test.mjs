// The page's layout on a phone: upright the game fills the screen; held sideways it stays a
// portrait picture in the middle, beside a hint to turn the phone.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startBrowser } from './support.mjs';

describe('the page on a phone', () => {
  let browserRun;
  before(async () => {
    browserRun = await startBrowser();
  });
  after(async () => {
    await browserRun?.close();
  });

  test('keeps the portrait game upright and sideways', async () => {
    const cases = [
      { what: 'upright', width: 390, height: 844, canvas: [0, 0, 390, 844], hint: false },
      { what: 'sideways', width: 844, height: 390, canvas: [(844 - 390 * 9 / 16) / 2, 0, 390 * 9 / 16, 390], hint: true },
    ];
    for (const c of cases) {
      const context = await browserRun.chrome.newContext({
        viewport: { width: c.width, height: c.height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
        serviceWorkers: 'block',
      });
      const page = await context.newPage();
      await page.goto(browserRun.base + '?frames=5');
      const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      });
      box.forEach((value, i) => assert.ok(Math.abs(value - c.canvas[i]) < 1, `${c.what}: canvas at ${box}`));
      assert.equal(await page.isVisible('#turn'), c.hint, c.what);
      if (c.hint) {
        const hint = await page.evaluate(() => document.getElementById('turn').getBoundingClientRect().right);
        assert.ok(hint <= box[0], `${c.what}: the hint stays beside the game`);
      }
      await context.close();
    }
  });
});
