// The page's card when the game cannot start: a load that fails says what failed and offers to
// try again; an address option the game refuses shows the game's message and a link to the plain
// page; an address too long for the server gets a page a person can read.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { phone, startBrowser } from './support.mjs';

// What the card says once it is up, and where its buttons lead.
async function cardOf(page) {
  await page.waitForFunction(() => {
    const status = document.getElementById('status');
    return !status.classList.contains('gone') && !/Loading|Running|Downloading/.test(document.getElementById('detail').textContent);
  }, null, { timeout: 60000 });
  return page.evaluate(() => ({
    text: document.getElementById('detail').textContent,
    retry: !document.getElementById('retry').classList.contains('gone'),
    plain: document.getElementById('plain').classList.contains('gone') ? null : document.getElementById('plain').getAttribute('href'),
  }));
}

describe('the page when the game cannot start', () => {
  let browserRun;
  before(async () => {
    browserRun = await startBrowser();
  });
  after(async () => {
    await browserRun?.close();
  });

  test('a failed load says what failed and offers to try again', async () => {
    const cases = [
      { what: 'no WebGL 2', says: /no WebGL 2/,
        script: () => {
          const getContext = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
          };
        } },
      { what: 'the code missing', says: /topple\.wasm/, missing: '**/topple.wasm' },
      { what: 'the files missing', says: /topple\.data/, missing: '**/topple.data' },
      // What Chromium says when it cannot reserve the game's memory.
      { what: 'no memory for the game', says: /out of memory/,
        script: () => {
          const refuse = () => Promise.reject(new RangeError(
            'WebAssembly.instantiate(): Out of memory: Cannot allocate Wasm memory for new instance'));
          WebAssembly.instantiate = refuse;
          WebAssembly.instantiateStreaming = refuse;
        } },
    ];
    for (const c of cases) {
      const context = await browserRun.chrome.newContext({ ...phone, serviceWorkers: 'block' });
      const page = await context.newPage();
      if (c.script) {
        await page.addInitScript(c.script);
      }
      if (c.missing) {
        await page.route(c.missing, (route) => route.fulfill({ status: 404, body: 'not found' }));
      }
      await page.goto(browserRun.base);
      const card = await cardOf(page);
      assert.match(card.text, c.says, c.what);
      assert.ok(card.retry, `${c.what}: a retry button`);
      await page.unroute('**/*');
      await context.close();
    }
  });

  test('an option the game refuses is shown with the way back to the plain page', async () => {
    const cases = [
      ['?frames=-1', /--frames takes a whole number/],
      ['?frames=1e99', /--frames takes a whole number/],
      ['?seed=NaN', /--seed takes a whole number/],
      ['?scene=Nope', /no scene "Nope"/],
      ['?mode=-1', /--mode takes book or runner/],
      ['?replay=nope', /nope\.json: not found/],
    ];
    const context = await browserRun.chrome.newContext({ ...phone, serviceWorkers: 'block' });
    for (const [query, says] of cases) {
      const page = await context.newPage();
      await page.goto(browserRun.base + query);
      const card = await cardOf(page);
      assert.match(card.text, /cannot start from this address/, query);
      assert.match(card.text, says, query);
      assert.equal(card.plain, '/', query);
      assert.ok(!card.retry, query);
      await page.close();
    }
    const page = await context.newPage();
    const reply = await page.goto(`${browserRun.base}?seed=${'9'.repeat(20000)}`);
    assert.equal(reply.status(), 431);
    assert.match(await page.textContent('body'), /Address too long/);
    assert.equal(await page.getAttribute('a', 'href'), '/');
    await context.close();
  });
});
