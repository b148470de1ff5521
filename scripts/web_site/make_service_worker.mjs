// Writes the service worker of the published page (sw.js in the site folder): it precaches the
// page, its program, the picture file, the lessons and the icons, so that a page visited once
// opens and runs offline; a new build replaces the old files as a whole.
//   usage: node make_service_worker.mjs SITE_FOLDER TOOLS_FOLDER
// TOOLS_FOLDER holds the node_modules installed from this folder's lock file.
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [site, tools] = process.argv.slice(2).map((p) => resolve(p));
const require = createRequire(join(tools, 'package.json'));
const { generateSW } = require('workbox-build');

const { count, size, warnings } = await generateSW({
  globDirectory: site,
  globPatterns: ['index.html', 'index.js', 'index.wasm', 'DISP4.BAS', 'manifest.webmanifest',
                 'lessons/*.keys', 'icons/*'],
  swDest: join(site, 'sw.js'),
  // The worker carries its own runtime: nothing is fetched from elsewhere.
  inlineWorkboxRuntime: true,
  mode: 'production',
  sourcemap: false,
  cleanupOutdatedCaches: true,
  // "/" and a link with a lesson after "#" are the page itself.
  directoryIndex: 'index.html',
  navigateFallback: 'index.html',
  skipWaiting: true,
  clientsClaim: true,
});
for (const w of warnings) console.error(`service worker: ${w}`);
if (warnings.length) process.exit(1);
console.log(`service worker: ${count} files precached, ${size} bytes`);
