// The bytes a player's first visit fetches, per file: raw, gzip -9 and brotli 11, as web/stage.mjs
// stores them beside the staged site. node bench/web/bytes.mjs [SITE]; a folder of emscripten's
// plain output (topple.html, .js, .wasm, .data) is measured by compressing it here.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const site = process.argv[2] ?? fileURLToPath(new URL('../../build/web/site', import.meta.url));
const staged = existsSync(join(site, 'index.html'));
let files;
if (staged) {
  const version = readdirSync(site).find((name) => /^[0-9a-f]{12}$/.test(name));
  files = ['index.html', 'sw.js', 'manifest.webmanifest', `${version}/topple.js`, `${version}/topple.wasm`,
           `${version}/topple.data`, ...readdirSync(join(site, 'icons')).map((name) => `icons/${name}`)];
} else {
  files = ['topple.html', 'topple.js', 'topple.wasm', 'topple.data'];
}

const packed = (file, ext, make) => {
  const kept = join(site, file + ext);
  if (existsSync(kept)) {
    return readFileSync(kept).length;
  }
  return staged ? readFileSync(join(site, file)).length : make(readFileSync(join(site, file))).length;
};
const rows = files.map((file) => [file, readFileSync(join(site, file)).length,
  packed(file, '.gz', (data) => gzipSync(data, { level: 9 })),
  packed(file, '.br', (data) => brotliCompressSync(data, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24 } }))]);
rows.push(['total', ...[1, 2, 3].map((i) => rows.reduce((sum, row) => sum + row[i], 0))]);
console.log('| file | raw | gzip | brotli |\n|---|---:|---:|---:|');
for (const [file, ...sizes] of rows) {
  console.log(`| ${file} | ${sizes.map((n) => n.toLocaleString('en')).join(' | ')} |`);
}
