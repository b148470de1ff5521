// Serves the web page's folder on 127.0.0.1 for a local look (make serve-web) and for the
// page's tests: only files inside the folder, read-only, with the types browsers need, and
// compressed as a web server would send them: the site's NAME.br or NAME.gz where the build
// wrote them and the browser takes them, else compressed on the way. Each answer carries a
// validator, so that a browser that has the file is told it is unchanged (304) instead of
// being sent it again.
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

function fileIn(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  const file = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
  if (file !== root && !file.startsWith(root + sep)) return null;
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Whether `compressed` is a file written since `file` was: a stale one is never sent for it.
function freshBeside(compressed, file) {
  try {
    const c = statSync(compressed);
    return c.isFile() && c.mtimeMs >= statSync(file).mtimeMs;
  } catch {
    return false;
  }
}

// How `file` goes out to a browser that accepts `accepted`: the file sent and its encoding.
function encodingFor(file, accepted) {
  if (!compressed.has(extname(file))) return { sent: file, encoding: null };
  for (const [encoding, ending] of [['br', '.br'], ['gzip', '.gz']]) {
    if (new RegExp(`\\b${encoding}\\b`).test(accepted) && freshBeside(file + ending, file)) {
      return { sent: file + ending, encoding, ready: true };
    }
  }
  return /\bgzip\b/.test(accepted) ? { sent: file, encoding: 'gzip', ready: false } : { sent: file, encoding: null };
}

function reply(request, response, file) {
  const how = encodingFor(file, request.headers['accept-encoding'] ?? '');
  const s = statSync(how.sent);
  const tag = `"${s.size.toString(36)}-${Math.floor(s.mtimeMs).toString(36)}-${how.encoding ?? 'identity'}"`;
  const headers = { 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding', ETag: tag };
  if (request.headers['if-none-match'] === tag) return response.writeHead(304, headers).end();
  headers['Content-Type'] = types[extname(file)] ?? 'application/octet-stream';
  if (how.encoding) headers['Content-Encoding'] = how.encoding;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') return response.end();
  const body = createReadStream(how.sent);
  if (how.encoding && !how.ready) body.pipe(createGzip({ level: 9 })).pipe(response);
  else body.pipe(response);
}

// Starts serving `folder`; resolves to the server once it listens (port 0: any free port).
// `seen`, if given, is told each answer: (path, status).
export function serve(folder, port = 0, seen = null) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    if (seen) response.on('finish', () => seen(request.url, response.statusCode));
    const file = fileIn(root, request.url);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    } else if (file === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } else {
      reply(request, response, file);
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
