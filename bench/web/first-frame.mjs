// The page's first drawn frame and first playable level frame beside the peer page's (peer/: three.js
// and cannon-es drawing a book level's 352 instances in 21 draw calls), loaded in turn in one
// headless Chromium at 390 × 844 and two pixels per point, each from a fresh profile over the same
// server with the same compression. node bench/web/first-frame.mjs [ROUNDS]  (make bench-page)
// TOPPLE_SITE=DIR TOPPLE_PAGE=FILE time another build of the game instead (an older one, say).
//
// Both pages are timed by the same hooks: the first frame is the animation frame after the first
// WebGL draw call, the first playable frame the one after the first draw once the level is up (the
// game's state line names a game waiting for its start; the peer says so once it has built). The
// game's boot shows its logo and fades for some 1.8 s by design, so it is also timed opened
// straight into the game scene (?scene=MainGame).
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { build } from 'esbuild';
import { chromium } from 'playwright-core';
import { serve, siteFolder } from '../../web/serve.mjs';

const rounds = Number(process.argv[2] ?? 7);
const here = fileURLToPath(new URL('.', import.meta.url));

const peer = mkdtempSync(join(tmpdir(), 'topple-peer-'));
cpSync(join(here, 'peer/index.html'), join(peer, 'index.html'));
await build({ entryPoints: [join(here, 'peer/main.js')], bundle: true, minify: true, format: 'esm',
              outfile: join(peer, 'peer.js'), logLevel: 'error' });
for (const name of readdirSync(peer)) {
  const data = readFileSync(join(peer, name));
  writeFileSync(join(peer, `${name}.br`), brotliCompressSync(data));
  writeFileSync(join(peer, `${name}.gz`), gzipSync(data, { level: 9 }));
}

function instrument() {
  const bench = (window.__bench = window.__bench ?? {});
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
    const draw = proto[name];
    proto[name] = function (...args) {
      if (bench.firstDraw === undefined) {
        bench.firstDraw = performance.now();
        requestAnimationFrame(() => { bench.firstFrame = performance.now(); });
      }
      if (bench.playableNow && bench.playableDraw === undefined) {
        bench.playableDraw = performance.now();
        requestAnimationFrame(() => { bench.firstPlayable = performance.now(); });
      }
      return draw.apply(this, args);
    };
  }
  const watch = () => {
    const game = window.Module;
    if (!bench.playableNow && game && game.calledRun && game._topple_state_line) {
      const now = JSON.parse(game.UTF8ToString(game._topple_state_line()));
      bench.playableNow = now !== null && now.gameState === 'INIT';
    }
    if (bench.firstPlayable === undefined) {
      requestAnimationFrame(watch);
    }
  };
  requestAnimationFrame(watch);
}

const site = process.env.TOPPLE_SITE ?? siteFolder;
const pages = { topple: process.env.TOPPLE_PAGE ?? '', peer: '' };
pages.straight = `${pages.topple}?scene=MainGame`;
const servers = { topple: await serve(0, site), peer: await serve(0, peer) };
servers.straight = servers.topple;
const chrome = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                serviceWorkers: 'block' };
const times = { topple: [], straight: [], peer: [] };
for (let round = 0; round < rounds; ++round) {
  for (const name of round % 2 === 0 ? ['topple', 'straight', 'peer'] : ['peer', 'straight', 'topple']) {
    const context = await chrome.newContext(phone);
    await context.addInitScript(instrument);
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${servers[name].address().port}/${pages[name]}`);
    await page.waitForFunction(() => window.__bench && window.__bench.firstPlayable !== undefined, null,
                               { timeout: 120000, polling: 50 });
    times[name].push(await page.evaluate(() => [window.__bench.firstFrame, window.__bench.firstPlayable]));
    await context.close();
  }
}
await chrome.close();
servers.topple.close();
servers.peer.close();
rmSync(peer, { recursive: true, force: true });

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const figure = (name, i) => median(times[name].map((pair) => pair[i]));
console.log(`${rounds} loads of each page, medians in ms from the start of navigation:`);
console.log('| | topple | peer | ratio |\n|---|---:|---:|---:|');
for (const [label, name, i] of [['first drawn frame', 'topple', 0], ['first playable frame', 'topple', 1],
                                ['first drawn frame, ?scene=MainGame', 'straight', 0],
                                ['first playable frame, ?scene=MainGame', 'straight', 1]]) {
  const [ours, theirs] = [figure(name, i), figure('peer', i)];
  console.log(`| ${label} | ${ours.toFixed(0)} | ${theirs.toFixed(0)} | ${(ours / theirs).toFixed(2)} |`);
}
