// Stages the browser build as a folder any web server can host:
//   node web/stage.mjs APP SITE ICONS CONTENT
// APP holds emscripten's output (topple.html, .js, .wasm, .data), ICONS the home-screen icons and
// CONTENT the source tree's content/. SITE gets:
//   index.html               the page, which loads the build from HASH/
//   HASH/topple.{js,wasm,data}  the build, in a folder named after its contents (immutable)
//   manifest.webmanifest, sw.js, icons/   what installing and offline play need
//   content/                 the stored replays and the test scene, fetched only when asked for
// and a .br and a .gz copy beside every file that compresses, which web/serve.mjs sends to
// browsers that take them. The test files are also copied to APP/content for runs under Node.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, extname, join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [app, site, icons, content] = process.argv.slice(2);
const here = dirname(new URL(import.meta.url).pathname);

const build = ['topple.js', 'topple.wasm', 'topple.data'];
const page = readFileSync(join(app, 'topple.html'), 'utf8');
const digest = createHash('sha256');
for (const name of build) {
  digest.update(readFileSync(join(app, name)));
}
digest.update(page);
const version = digest.digest('hex').slice(0, 12);

function write(path, data) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, data);
}

rmSync(site, { recursive: true, force: true });
for (const name of build) {
  write(join(site, version, name), readFileSync(join(app, name)));
}
const script = '<script async type="text/javascript" src="topple.js"></script>';
if (!page.includes(script)) {
  throw new Error(`stage: ${app}/topple.html does not load topple.js as expected`);
}
write(join(site, 'index.html'), page.replace(script, script.replace('topple.js', `${version}/topple.js`)));

const iconNames = readdirSync(icons).filter((name) => name.endsWith('.png')).sort();
for (const name of iconNames) {
  write(join(site, 'icons', name), readFileSync(join(icons, name)));
}
const manifest = {
  name: 'Topple',
  short_name: 'Topple',
  description: 'Dodge the falling pages with one finger.',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  theme_color: '#7EC8E3',
  background_color: '#FDF6E3',
  icons: iconNames.map((name) => {
    const side = name.match(/(\d+)/)[1];
    return { src: `icons/${name}`, sizes: `${side}x${side}`, type: 'image/png', purpose: 'any' };
  }),
};
write(join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

const kept = ['./', ...build.map((name) => `${version}/${name}`), 'manifest.webmanifest',
              ...iconNames.map((name) => `icons/${name}`)];
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace("const VERSION = 'unstaged';", `const VERSION = '${version}';`)
  .replace('const FILES = [];', `const FILES = ${JSON.stringify(kept)};`);
write(join(site, 'sw.js'), worker);

const testFiles = [
  ...readdirSync(join(content, 'replays')).filter((name) => name.endsWith('.json')).map((name) => `replays/${name}`),
  'scenes/RenderTest.json',
];
for (const file of testFiles) {
  write(join(site, 'content', file), readFileSync(join(content, file)));
  write(join(app, 'content', file), readFileSync(join(content, file)));
}

function walk(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? walk(join(folder, entry.name)) : [join(folder, entry.name)]);
}
for (const file of walk(site)) {
  if (extname(file) === '.png') {
    continue;
  }
  const data = readFileSync(file);
  const br = brotliCompressSync(data, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
              [constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  const gz = gzipSync(data, { level: 9 });
  if (br.length < data.length) {
    writeFileSync(file + '.br', br);
  }
  if (gz.length < data.length) {
    writeFileSync(file + '.gz', gz);
  }
}

// What a player's first visit fetches, compressed as the server sends it.
const first = ['index.html', 'sw.js', 'manifest.webmanifest', ...kept.slice(1)];
const size = (file) => {
  try {
    return statSync(join(site, file)).size;
  } catch {
    return null;
  }
};
const total = first.reduce((sum, file) => sum + (size(file + '.br') ?? size(file)), 0);
console.log(`stage: ${relative(process.cwd(), site)} holds build ${version}; a first visit fetches ` +
            `${(total / 1e6).toFixed(2)} MB with brotli`);
