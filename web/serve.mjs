// Serves the staged browser build (build/web/site, written by web/stage.mjs) over HTTP:
// node web/serve.mjs [PORT]. Also used by the tests, which may serve another folder.
//
// Files come precompressed (FILE.br, FILE.gz) when the browser takes it; the build's folder is named
// after its contents, so its files may be kept for a year, while the page, its manifest and service
// worker are checked again on every load. Only regular files under the folder are served: a target
// that does not decode, climbs out with "..", or resolves (through links) outside it is refused,
// and only GET and HEAD are answered.
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const siteFolder = resolve(fileURLToPath(new URL('../build/web/site', import.meta.url)));
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const builds = /^[0-9a-f]{12}$/;

function page(title, text) {
  return `<!doctype html><html lang="en"><head><meta charset="utf-8"><meta name="viewport" ` +
    `content="width=device-width, initial-scale=1"><title>${title}</title></head><body style="font: 18px ` +
    `sans-serif; margin: 2em; color: #26323D"><h1>${title}</h1><p>${text}</p><p><a href="/">Play Topple</a>` +
    `</p></body></html>\n`;
}

function refuse(response, code, title, text, headers = {}) {
  const body = page(title, text);
  response.writeHead(code, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': Buffer.byteLength(body),
                             'Cache-Control': 'no-store', ...headers });
  response.end(response.req.method === 'HEAD' ? undefined : body);
}

// The file a request target names under `root`, or the status that refuses it.
function locate(root, target) {
  if (typeof target !== 'string' || !target.startsWith('/')) {
    return { code: 400 };
  }
  const raw = target.split(/[?#]/, 1)[0];
  let path;
  try {
    path = decodeURIComponent(raw);
  } catch {
    return { code: 400 };
  }
  if (path.includes('\0') || path.includes('\\')) {
    return { code: 400 };
  }
  const parts = path.split('/').filter((part) => part !== '');
  if (parts.some((part) => part === '..' || part === '.')) {
    return { code: 403 };
  }
  if (parts.length === 0) {
    parts.push('index.html');
  }
  let real;
  try {
    real = realpathSync(join(root, ...parts));
  } catch {
    return { code: 404 };
  }
  if (!real.startsWith(root + sep)) {
    return { code: 403 };
  }
  const type = types[extname(parts[parts.length - 1])];
  let stats;
  try {
    stats = statSync(real);
  } catch {
    return { code: 404 };
  }
  if (!stats.isFile() || !type) {
    return { code: 404 };
  }
  return { code: 200, real, type, immutable: parts.length > 1 && builds.test(parts[0]) };
}

// The precompressed copy the browser takes, if there is one beside the file.
function encoded(file, accepted) {
  const takes = (name) => String(accepted ?? '').split(',').some((item) => {
    const [coding, ...params] = item.split(';').map((part) => part.trim().toLowerCase());
    const q = params.find((param) => param.startsWith('q='));
    return coding === name && !(q && Number(q.slice(2)) === 0);
  });
  for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!takes(name)) {
      continue;
    }
    try {
      const stats = statSync(file + ext);
      if (stats.isFile()) {
        return { name, file: file + ext, size: stats.size };
      }
    } catch {
      // Not compressed: the plain file is sent.
    }
  }
  return null;
}

export function serve(port = 0, folder = siteFolder) {
  const root = realpathSync(folder);
  const server = createServer((request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        refuse(response, 405, 'Not allowed', 'This server only hands out files.', { Allow: 'GET, HEAD' });
        return;
      }
      const found = locate(root, request.url);
      if (found.code !== 200) {
        const titles = { 400: 'Bad address', 403: 'Not allowed', 404: 'Not found' };
        refuse(response, found.code, titles[found.code], 'There is nothing to play at this address.');
        return;
      }
      const packed = encoded(found.real, request.headers['accept-encoding']);
      const headers = {
        'Content-Type': found.type,
        'Content-Length': packed ? packed.size : statSync(found.real).size,
        'Cache-Control': found.immutable ? 'public, max-age=31536000, immutable' : 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      if (packed || encoded(found.real, 'br, gzip')) {
        headers.Vary = 'Accept-Encoding';
      }
      if (packed) {
        headers['Content-Encoding'] = packed.name;
      }
      response.writeHead(200, headers);
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      const stream = createReadStream(packed ? packed.file : found.real);
      stream.on('error', () => response.destroy());
      stream.pipe(response);
    } catch (error) {
      console.error(`[serve] ${request.method} ${JSON.stringify(request.url)}: ${error}`);
      if (!response.headersSent) {
        refuse(response, 500, 'Server fault', 'The file could not be sent.');
      } else {
        response.destroy();
      }
    }
  });
  // A request the parser refuses (an address longer than the header limit, a broken request line)
  // still gets a page a person can read.
  server.on('clientError', (error, socket) => {
    if (!socket.writable) {
      socket.destroy();
      return;
    }
    const tooLong = error.code === 'HPE_HEADER_OVERFLOW';
    const body = tooLong ? page('Address too long', 'The address asks for more than this page can take.')
      : page('Bad request', 'The browser sent a request this server cannot read.');
    socket.end(`HTTP/1.1 ${tooLong ? '431 Request Header Fields Too Large' : '400 Bad Request'}\r\n` +
               `Content-Type: text/html; charset=utf-8\r\nContent-Length: ${Buffer.byteLength(body)}\r\n` +
               `Connection: close\r\n\r\n${body}`);
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(Number(process.argv[2] ?? 8000));
  console.log(`Topple is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
}
