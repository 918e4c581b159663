// The browser build under Node ends every stored replay in the same world as the desktop program.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { browser, desktop, headless, top } from './support.mjs';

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
