// What the browser tests share: the programs they compare, a headless run's state line, and a
// Chromium with a served build and helpers to read the running page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

export const top = fileURLToPath(new URL('../..', import.meta.url));
export const desktop = join(top, 'build/dev/app/topple');
export const browser = join(top, 'build/web/app/topple.js');

// The state line a headless run prints last.
export function lastLine(text) {
  return JSON.parse(text.trim().split('\n').pop());
}

// Runs the desktop program or the browser build under Node headless, with an empty data folder.
export function headless(program, args) {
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

// A 9:16 phone at one pixel per CSS pixel, so the picture's regions read like the desktop tests'.
export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// Serves the build and starts Chromium; `close()` stops both.
export async function startBrowser() {
  const server = await serve(0);
  const chrome = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  return {
    server,
    chrome,
    base: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await chrome.close();
      server.close();
    },
  };
}

// Opens the page and waits for the game to run; `lines` collects what it prints.
export async function open(base, context, query = '') {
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

export function state(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._topple_state_line())));
}

export async function waitFor(page, test, timeout = 60000) {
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
// The canvas is read in an animation frame, after the game has drawn it and before the page shows
// it: the game keeps no drawing buffer from one frame to the next.
export function count(page, kind, x0, y0, x1, y1) {
  return page.evaluate(([kind, x0, y0, x1, y1]) => new Promise((resolve) => requestAnimationFrame(() => {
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
    resolve(n);
  })), [kind, x0, y0, x1, y1]);
}

// An init script (context.addInitScript) that counts the page's WebGL 2 calls in `window.webglCalls`:
// every method of the context, the draws among them, and the calls by name.
export function countWebGlCalls() {
  const tally = { calls: 0, draws: 0, byName: {} };
  window.webglCalls = tally;
  const draws = new Set(['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced',
                         'drawRangeElements']);
  const methods = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(methods)) {
    const original = Object.getOwnPropertyDescriptor(methods, name).value;
    if (typeof original !== 'function' || name === 'constructor') {
      continue;
    }
    const draw = draws.has(name);
    methods[name] = function (...args) {
      tally.calls += 1;
      tally.draws += draw ? 1 : 0;
      tally.byName[name] = (tally.byName[name] ?? 0) + 1;
      return original.apply(this, args);
    };
  }
}

// The WebGL calls of the page's next `frames` animation frames (countWebGlCalls must be installed).
export function webGlCallsOver(page, frames) {
  return page.evaluate(async (frames) => {
    const tally = window.webglCalls;
    const next = () => new Promise((resolve) => requestAnimationFrame(resolve));
    await next();
    tally.calls = 0;
    tally.draws = 0;
    tally.byName = {};
    for (let i = 0; i < frames; ++i) {
      await next();
    }
    return { calls: tally.calls, draws: tally.draws, byName: { ...tally.byName } };
  }, frames);
}
