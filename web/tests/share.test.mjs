// A run shared as a link: the link plays the same run to the same world, then offers the level;
// a damaged or hostile link gets a card, never a crash.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { open, phone, startBrowser, waitFor } from './support.mjs';

const link = (text) => `#run=${deflateRawSync(Buffer.from(text)).toString('base64url')}`;

describe('a shared run', () => {
  let browserRun;
  before(async () => {
    browserRun = await startBrowser();
  });
  after(async () => {
    await browserRun?.close();
  });

  test('opens in a new page as the same run, then offers its level', async () => {
    const context = await browserRun.chrome.newContext({ ...phone, serviceWorkers: 'block' });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // book_lose has hit a tooth and lies defeated at frame 600.
    const first = await open(browserRun.base, context, '?replay=book_lose&frames=600');
    assert.ok(await first.page.isHidden('#share'), 'no share button during play');
    const end = await waitFor(first.page, (s) => s.frames >= 600, 120000);
    assert.equal(end.gameState, 'DEAD');
    await first.page.click('#share');
    await first.page.waitForFunction(() => document.getElementById('share').textContent === 'Link copied');
    const shared = await first.page.evaluate(() => navigator.clipboard.readText());
    assert.match(shared, /^http:\/\/127\.0\.0\.1:\d+\/#run=[A-Za-z0-9_-]+$/);

    const second = await open('', context, shared);
    const replayed = await waitFor(second.page, (s) => s.frames >= 600, 120000);
    assert.deepEqual(replayed, end);
    await second.page.waitForSelector('#plain:visible');
    assert.match(await second.page.textContent('#detail'), /shared run of level 1/);
    assert.equal(await second.page.getAttribute('#plain', 'href'), '/?level=1');
    assert.deepEqual(second.problems, []);
    await context.close();
  });

  test('a damaged or hostile link gets a card', async () => {
    const cases = [
      ['characters outside the alphabet', '#run=%%%%', /link is damaged/],
      ['not deflated', '#run=AAAAAAAA', /link is damaged/],
      ['inflating past the cap', link(' '.repeat(5 << 20)), /link is damaged/],
      ['not a replay', link('not json at all'), /shared run cannot be played: .+/],
      ['an event beyond any frame', link('{"length": 10, "frames": [{"frame": 1e12, "events": [["down", 1, 1]]}]}'),
       /shared run cannot be played: .+/],
    ];
    const context = await browserRun.chrome.newContext({ ...phone, serviceWorkers: 'block' });
    for (const [what, fragment, says] of cases) {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      await page.goto(browserRun.base + fragment);
      await page.waitForSelector('#plain:visible', { timeout: 60000 });
      assert.match(await page.textContent('#detail'), says, what);
      assert.equal(await page.getAttribute('#plain', 'href'), '/', what);
      assert.deepEqual(errors, [], what);
      assert.equal(await page.evaluate(() => typeof Module._topple_state_line === 'function' &&
        Module.calledRun ? Module.UTF8ToString(Module._topple_state_line()) : 'null'), 'null', what);
      await page.close();
    }
    await context.close();
  });
});
