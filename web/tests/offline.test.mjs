// Installed and offline: once loaded, the page boots and plays with no network, and when a new
// build is served the next load runs it and what the old build kept is removed.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { serve, siteFolder } from '../serve.mjs';
import { phone, waitFor } from './support.mjs';

// Stages "a new build" in `site`: the same files under another folder name, as a rebuild that
// changed them would be.
function restage(site, from, to) {
  renameSync(join(site, from), join(site, to));
  for (const file of readdirSync(site).filter((name) => /^(index\.html|sw\.js)(\.br|\.gz)?$/.test(name))) {
    rmSync(join(site, file));
  }
  const page = readFileSync(join(siteFolder, 'index.html'), 'utf8');
  writeFileSync(join(site, 'index.html'), page.replaceAll(from, to));
  writeFileSync(join(site, 'sw.js'), readFileSync(join(siteFolder, 'sw.js'), 'utf8').replaceAll(from, to));
}

describe('the installed page', () => {
  let folder;
  let server;
  let chrome;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'topple-site-'));
    cpSync(siteFolder, folder, { recursive: true });
    server = await serve(0, folder);
    chrome = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    });
  });
  after(async () => {
    await chrome?.close();
    server?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('boots and plays offline, and takes a new build on the next load', async () => {
    const base = `http://127.0.0.1:${server.address().port}/`;
    const version = readdirSync(folder).find((name) => /^[0-9a-f]{12}$/.test(name));
    const context = await chrome.newContext(phone);
    const page = await context.newPage();
    const kept = () => page.evaluate(() => caches.keys());
    await page.goto(base);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    assert.deepEqual(await kept(), [`topple-${version}`]);
    const manifest = await (await page.request.get(`${base}manifest.webmanifest`)).json();
    assert.equal(manifest.orientation, 'portrait');
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);

    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
    await waitFor(page, (s) => s.scene === 'MainGame' && s.gameState === 'INIT');
    await page.waitForTimeout(1500);
    await page.touchscreen.tap(180, 400);
    await page.waitForTimeout(3000);
    await page.touchscreen.tap(180, 400);
    await waitFor(page, (s) => s.gameState === 'PLAYING', 10000);
    await context.setOffline(false);

    const next = 'feedfacecafe';
    restage(folder, version, next);
    await page.reload();
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
    assert.match(await page.evaluate(() => document.querySelector('script[src$="topple.js"]').src), /feedfacecafe\/topple\.js$/);
    await waitFor(page, (s) => s.scene === 'MainGame');
    for (const end = Date.now() + 60000; (await kept()).join() !== `topple-${next}`;) {
      assert.ok(Date.now() < end, `the caches are ${await kept()}`);
      await page.waitForTimeout(250);
    }
    await context.close();
  });
});
