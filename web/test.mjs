// End-to-end tests of the browser build: the same replays give the same worlds in Node as on the
// desktop, and the page plays in Debian's Chromium on a phone-sized, touch-driven viewport.
// Run by `make test-web`, which builds what they need first.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const top = fileURLToPath(new URL('..', import.meta.url));
const desktop = join(top, 'build/dev/app/topple');
const browser = join(top, 'build/web/app/topple.js');

// The state line a headless run prints last.
function lastLine(text) {
  return JSON.parse(text.trim().split('\n').pop());
}

function headless(program, args) {
  const data = mkdtempSync(join(tmpdir(), 'topple-web-'));
  try {
    const command = program === browser ? ['node', ['--no-experimental-fetch', browser]] : [program, []];
    // Node looks for the build's packed files in the folder it runs in.
    const out = execFileSync(command[0], [...command[1], '--headless', '--data-dir', data, ...args],
                             { cwd: dirname(browser), encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return lastLine(out);
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

describe('the browser build in Node', () => {
  test('every stored replay ends in the same world as on the desktop', () => {
    const replays = readdirSync(join(top, 'content/replays')).filter((name) => name.endsWith('.json'));
    assert.ok(replays.length >= 14, `only ${replays.length} replays`);
    for (const name of replays) {
      const native = headless(desktop, ['--replay', join(top, 'content/replays', name)]);
      const web = headless(browser, ['--replay', `/content/replays/${name}`]);
      assert.deepEqual(web, native, name);
    }
  });
});

// A 9:16 phone at one pixel per CSS pixel, so the picture's regions read like the desktop tests'.
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

describe('the page in Chromium', () => {
  let server;
  let chrome;
  let base;
  before(async () => {
    server = await serve(0);
    base = `http://127.0.0.1:${server.address().port}/`;
    chrome = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    });
  });
  after(async () => {
    await chrome?.close();
    server?.close();
  });

  // Opens the page and waits for the game to run; `lines` collects what it prints.
  async function open(context, query = '') {
    const page = await context.newPage();
    const lines = [];
    const problems = [];
    // Errors are the log's "error:" lines and the game's own "topple:" complaints.
    page.on('console', (message) => {
      const text = message.text();
      (/^(error|topple):/.test(text) ? problems : lines).push(text);
    });
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(base + query);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
    return { page, lines, problems };
  }

  function state(page) {
    return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._topple_state_line())));
  }

  async function waitFor(page, test, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      const now = await state(page);
      if (now && test(now)) {
        return now;
      }
      assert.ok(Date.now() < end, `timed out at ${JSON.stringify(now)}`);
      await page.waitForTimeout(100);
    }
  }

  // How many pixels of the canvas's rectangle [x0, x1) x [y0, y1) (rows from the top) pass `kind`.
  function count(page, kind, x0, y0, x1, y1) {
    return page.evaluate(([kind, x0, y0, x1, y1]) => {
      const tests = {
        white: (r, g, b) => r > 240 && g > 240 && b > 240,
        black: (r, g, b) => r + g + b < 30,
        coverBlue: (r, g, b) => b > r + 50 && b > g + 10 && b > 100,
        gold: (r, g, b) => r > 220 && g > 170 && g < 225 && b < 110,
      };
      const canvas = document.getElementById('canvas');
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const { data } = context.getImageData(x0, y0, x1 - x0, y1 - y0);
      let n = 0;
      for (let i = 0; i < data.length; i += 4) {
        n += tests[kind](data[i], data[i + 1], data[i + 2]) ? 1 : 0;
      }
      return n;
    }, [kind, x0, y0, x1, y1]);
  }

  test('boots into the game, shows the start hint and starts on a tap', async () => {
    const context = await chrome.newContext(phone);
    const { page, problems } = await open(context);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(size, [360, 640]);
    const started = await waitFor(page, (s) => s.scene === 'MainGame' && s.gameState === 'INIT');
    assert.equal(started.storedLevel, 1);
    // The boot's fade is over once the cover shows; then the tap hint's white hand is up.
    await page.waitForTimeout(1500);
    assert.ok((await count(page, 'coverBlue', 0, 0, 360, 640)) > (360 * 640) / 10);
    assert.ok((await count(page, 'white', 100, 413, 260, 560)) > 600);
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
    const { page, lines, problems } = await open(context, '?replay=book_1&frames=1215');
    const end = await waitFor(page, (s) => s.frames >= 1215, 240000);
    const native = headless(desktop, ['--replay', join(top, 'content/replays/book_1.json'), '--frames', '1215']);
    assert.equal(end.hash, native.hash);
    assert.equal(end.storedLevel, 2);
    assert.ok(lines.some((line) => line.startsWith('{"scene"')), 'the state line was printed');
    assert.ok((await count(page, 'white', 40, 233, 320, 460)) > (280 * 227) / 2, 'the panel is up');
    assert.ok((await count(page, 'gold', 0, 0, 360, 640)) > 2500, 'with its stars');
    assert.deepEqual(problems, []);
    await page.close();

    const again = await open(context, '?frames=30');
    const next = await waitFor(again.page, (s) => s.frames >= 30);
    assert.equal(next.storedLevel, 2);
    await context.close();
  });

  test('the runner game opens from the page address', async () => {
    const context = await chrome.newContext(phone);
    const { page } = await open(context, '?mode=runner');
    await waitFor(page, (s) => s.scene === 'RunnerMainGame');
    await context.close();
  });
});
