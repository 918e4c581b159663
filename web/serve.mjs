// Serves the browser build (build/web/app) over HTTP: node web/serve.mjs [PORT]. Also used by the tests.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('../build/web/app', import.meta.url)));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

export function serve(port = 0) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const file = normalize(join(root, path === '/' ? 'topple.html' : path));
    let size = -1;
    try {
      size = file.startsWith(root + sep) ? statSync(file).size : -1;
    } catch {
      size = -1;
    }
    if (size < 0 || !types[extname(file)]) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)], 'Content-Length': size,
                              'Cache-Control': 'no-store' });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(Number(process.argv[2] ?? 8000));
  console.log(`Topple is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
}
