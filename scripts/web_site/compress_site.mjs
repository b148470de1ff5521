// Writes NAME.br and NAME.gz beside each file of the site that compresses, as a web server
// sends them (make serve-web and most servers send these when the browser takes them).
//   usage: node compress_site.mjs SITE_FOLDER
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';

const compressible = new Set(['.html', '.js', '.wasm', '.keys', '.BAS', '.webmanifest', '.svg', '.css']);

function filesUnder(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const site = resolve(process.argv[2]);
let before = 0;
let after = 0;
for (const file of filesUnder(site).filter((f) => compressible.has(extname(f)))) {
  const bytes = readFileSync(file);
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                   [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  writeFileSync(file + '.br', br);
  writeFileSync(file + '.gz', gzipSync(bytes, { level: 9 }));
  before += bytes.length;
  after += br.length;
}
console.log(`site compressed: ${before} bytes, ${after} as brotli`);
