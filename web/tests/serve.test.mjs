// The web server: precompressed files with their headers and cache lifetimes, and hostile requests
// refused without stopping it.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';

// Sends `request` as it is and returns the status, the headers and the body.
function raw(port, request) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', fail);
    socket.on('end', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const head = all.subarray(0, split).toString('latin1').split('\r\n');
      const headers = Object.fromEntries(head.slice(1).map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      done({ status: Number(head[0].split(' ')[1]), headers, body: all.subarray(split + 4) });
    });
    socket.write(request);
  });
}

const get = (port, target, extra = '', method = 'GET') =>
  raw(port, `${method} ${target} HTTP/1.1\r\nHost: page\r\nConnection: close\r\n${extra}\r\n`);

describe('the web server', () => {
  let folder;
  let server;
  let port;
  const script = 'console.log("the build");\n'.repeat(50);
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'topple-serve-'));
    const site = join(folder, 'site');
    mkdirSync(join(site, '0123456789ab'), { recursive: true });
    writeFileSync(join(site, 'index.html'), '<!doctype html><title>page</title>');
    writeFileSync(join(site, '0123456789ab/topple.js'), script);
    writeFileSync(join(site, '0123456789ab/topple.js.br'), brotliCompressSync(script));
    writeFileSync(join(site, '0123456789ab/topple.js.gz'), gzipSync(script));
    mkdirSync(join(site, 'folder.js'));
    writeFileSync(join(folder, 'secret.js'), 'secret');
    symlinkSync(join(folder, 'secret.js'), join(site, 'link.js'));
    symlinkSync(folder, join(site, 'up'));
    server = await serve(0, site);
    port = server.address().port;
  });
  after(() => {
    server?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('sends the smallest copy the browser takes, with headers that say so', async () => {
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br', unpack: brotliDecompressSync },
      { accept: 'gzip', encoding: 'gzip', unpack: gunzipSync },
      { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', unpack: gunzipSync },
      { accept: '', encoding: undefined, unpack: (body) => body },
    ];
    for (const c of cases) {
      const reply = await get(port, '/0123456789ab/topple.js', c.accept ? `Accept-Encoding: ${c.accept}\r\n` : '');
      assert.equal(reply.status, 200, c.accept);
      assert.equal(reply.headers['content-encoding'], c.encoding, c.accept);
      assert.equal(reply.headers.vary, 'Accept-Encoding', c.accept);
      assert.equal(reply.headers['content-type'], 'text/javascript', c.accept);
      assert.equal(Number(reply.headers['content-length']), reply.body.length, c.accept);
      assert.equal(c.unpack(reply.body).toString(), script, c.accept);
      assert.match(reply.headers['cache-control'], /max-age=31536000, immutable/);
    }
    const index = await get(port, '/?frames=30', 'Accept-Encoding: br\r\n');
    assert.equal(index.status, 200);
    assert.equal(index.headers['cache-control'], 'no-cache');
    assert.match(index.body.toString(), /<title>page/);
    const head = await get(port, '/0123456789ab/topple.js', '', 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
  });

  test('refuses what it must not serve, and keeps serving', async () => {
    const cases = [
      ['GET', '/%', 400],
      ['GET', '/%zz', 400],
      ['GET', '/%E0%A4%A', 400],
      ['GET', '/topple%.js', 400],
      ['GET', '/%c0%ae%c0%ae/secret.js', 400],
      ['GET', '/%00.js', 400],
      ['GET', '//..%2fsecret.js', 403],
      ['GET', '/../secret.js', 403],
      ['GET', '/link.js', 403],
      ['GET', '/up/secret.js', 403],
      ['GET', '/folder.js', 404],
      ['GET', '/0123456789ab/', 404],
      ['GET', '/missing.js', 404],
      ['GET', '/index.exe', 404],
      ['GET', '*', 400],
      ['POST', '/index.html', 405],
      ['PUT', '/index.html', 405],
      ['DELETE', '/index.html', 405],
      ['OPTIONS', '/index.html', 405],
    ];
    for (const [method, target, status] of cases) {
      const reply = await get(port, target, '', method);
      assert.equal(reply.status, status, `${method} ${target}`);
      assert.doesNotMatch(reply.body.toString(), /secret|the build/, `${method} ${target}`);
      if (status === 405) {
        assert.equal(reply.headers.allow, 'GET, HEAD');
      }
    }
    const long = await get(port, `/?seed=${'9'.repeat(20000)}`);
    assert.equal(long.status, 431);
    assert.match(long.body.toString(), /Address too long[\s\S]*href="\/"/);
    const good = await get(port, '/0123456789ab/topple.js');
    assert.equal(good.status, 200);
    assert.equal(good.body.toString(), script);
  });
});
