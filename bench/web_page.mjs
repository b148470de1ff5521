// The page as a visitor first meets it, served on this machine: the bytes sent (compressed, as
// the server sends them) until the first picture, and the time from opening to the first
// picture, over several cold loads (a fresh browser context each, so nothing is cached).
//   usage: node bench/web_page.mjs SITE_FOLDER TOOLS_FOLDER [LOADS]
// TOOLS_FOLDER holds playwright-core (the page tests' packages); CHROMIUM names the browser.
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { serve } from '../scripts/serve_web.mjs';

const [site, tools, loads = '7'] = process.argv.slice(2);
const { chromium } = createRequire(join(resolve(tools), 'package.json'))('playwright-core');
const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? 'chromium',
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const times = [];
let bytes = 0;
for (let i = 0; i < Number(loads); ++i) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let sent = 0;
  cdp.on('Network.loadingFinished', (e) => { sent += e.encodedDataLength; });
  await page.goto(url);
  await page.waitForFunction(() => window.circulus && circulus.frames > 0);
  times.push(await page.evaluate(() => circulus.firstPictureMs));
  bytes = sent;
  await context.close();
}
await browser.close();
server.close();
times.sort((a, b) => a - b);
console.log(`transfer until the first picture: ${(bytes / 1024).toFixed(1)} KiB compressed`);
console.log(`first picture: median ${times[times.length >> 1].toFixed(0)} ms, best ${times[0].toFixed(0)} ms ` +
            `(${times.length} cold loads)`);
