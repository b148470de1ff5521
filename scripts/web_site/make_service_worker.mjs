// Writes the service worker of the published page (sw.js in the site folder) from
// service_worker.js: the files it keeps (the page, its program, the picture file, the lessons,
// the icons, the manifest) and the build's version, a digest of their bytes, so that a new
// build replaces the old files as a whole and an unchanged one is not fetched again.
//   usage: node make_service_worker.mjs SITE_FOLDER
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const site = resolve(process.argv[2]);
const here = dirname(fileURLToPath(import.meta.url));
const inFolder = (folder, ending) =>
  readdirSync(join(site, folder)).filter((f) => f.endsWith(ending)).sort().map((f) => `${folder}/${f}`);
const kept = ['index.html', 'index.js', 'index.wasm', 'DISP4.BAS', 'manifest.webmanifest',
              ...inFolder('lessons', '.keys'), ...inFolder('icons', '')];
const digest = createHash('sha256');
for (const name of kept) digest.update(name).update('\0').update(readFileSync(join(site, name)));
const version = digest.digest('hex').slice(0, 16);
const worker = `const VERSION = ${JSON.stringify(version)};\nconst KEPT = ${JSON.stringify(kept)};\n` +
    readFileSync(join(here, 'service_worker.js'), 'utf8');
writeFileSync(join(site, 'sw.js'), worker);
console.log(`service worker: ${kept.length} files kept, version ${version}`);
