// The page as a visitor first meets it, served on this machine: the bytes sent (compressed, as
// the server sends them) until the first picture, and the time from opening to the first
// picture, over several cold loads (a fresh browser context each, so nothing is cached).
//   usage: node bench/web_page.mjs SITE_FOLDER TOOLS_FOLDER [LOADS]
// TOOLS_FOLDER holds playwright-core (the page tests' packages); CHROMIUM names the browser.
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { serve } from '../scripts/serve_web.mjs';

const [site, tools, loads = '9'] = process.argv.slice(2);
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
// The live chart's update in a run at full speed on a 1280 x 720 page, where the program keeps
// a chart: each drawing's time, past the first (which sets the plots up).
const chartPage = await browser.newPage({ viewport: { width: 1280, height: 720 } });
await chartPage.goto(url + '#speed=0');
await chartPage.waitForFunction(() => window.circulus && circulus.frames > 0);
const charted = await chartPage.evaluate(() => !!Module._circulus_chart_version);
let chartTimes = [];
if (charted) {
  await chartPage.waitForFunction(() => circulus.chart.times.length >= 300, null, { timeout: 120000 });
  chartTimes = (await chartPage.evaluate(() => circulus.chart.times)).slice(1).sort((a, b) => a - b);
}
await browser.close();
server.close();
times.sort((a, b) => a - b);
if (charted) {
  const at = (q) => chartTimes[Math.min(chartTimes.length - 1, Math.floor(q * chartTimes.length))].toFixed(2);
  console.log(`live chart update: median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms, worst ${at(1)} ms ` +
              `(${chartTimes.length} drawings at 1280 x 720)`);
}
console.log(`transfer until the first picture: ${(bytes / 1024).toFixed(1)} KiB compressed`);
console.log(`first picture: median ${times[times.length >> 1].toFixed(0)} ms, best ${times[0].toFixed(0)} ms ` +
            `(${times.length} cold loads)`);
