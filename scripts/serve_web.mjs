// Serves the web page's folder on 127.0.0.1 for a local look (make serve-web) and for the
// page's tests: only files inside the folder, read-only, with the types browsers need, and
// compressed as a web server would send them.
import { createServer } from 'node:http';
import { createGzip } from 'node:zlib';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.keys': 'text/plain; charset=utf-8',
  '.BAS': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
const compressed = new Set(['.html', '.js', '.wasm', '.keys', '.BAS', '.webmanifest', '.svg']);

// Starts serving `folder`; resolves to the server once it listens (port 0: any free port).
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      path = null;
    }
    const file = path === null ? null : resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let found = false;
    if (file !== null && (file === root || file.startsWith(root + sep))) {
      try {
        found = statSync(file).isFile();
      } catch {
        found = false;
      }
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    } else if (!found) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } else {
      const gzip = compressed.has(extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
      response.writeHead(200, {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
        ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
      });
      if (request.method === 'HEAD') response.end();
      else if (gzip) createReadStream(file).pipe(createGzip({ level: 9 })).pipe(response);
      else createReadStream(file).pipe(response);
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2] ?? 'build-web';
  const port = Number(process.argv[3] ?? 8000);
  serve(folder, port).then((server) => {
    console.log(`Circulus on http://127.0.0.1:${server.address().port}/ (Ctrl+C to stop)`);
  }, (e) => {
    console.error(`serve-web: ${e.message}`);
    process.exit(1);
  });
}
