// The page in headless Chromium against the headless program: the same keys give the same
// screen and the same record. Run by run_page_test.sh: node page_test.mjs WEB_BUILD CIRCULUS.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/serve_web.mjs';

const [webBuild, circulus] = process.argv.slice(2).map((p) => resolve(p));
const sourceDir = resolve(dirname(new URL(import.meta.url).pathname), '../..');
const work = mkdtempSync(join(tmpdir(), 'circulus-web-'));
const server = await serve(webBuild);
const site = `http://127.0.0.1:${server.address().port}/`;
// The machine's network is closed: Chromium is kept from reaching out (and from retrying).
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
test.after(async () => {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
});

// The headless program with these keys (a script, or the options that give one): the screen
// it ends on and its record.
function headless(keys) {
  const screen = join(work, 'screen.txt');
  const record = join(work, 'record.csv');
  const given = typeof keys === 'string' ? ['--keys', keys] : keys;
  execFileSync(circulus, ['--headless', ...given, '--screen', screen, '--record', record],
               { cwd: dirname(circulus) });
  return { screen: readFileSync(screen, 'utf8'), record: readFileSync(record, 'utf8') };
}

async function open(url) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.problems = problems;
  await page.goto(url);
  return page;
}

const running = (page) => page.waitForFunction(
    () => window.circulus && circulus.state === 'running' && circulus.frames > 0);
const picture = (page) => page.waitForFunction(
    () => circulus.frames > 0 && circulus.screenMode() === 'graphics320');
const atPrompt = (page) => page.waitForFunction(() => circulus.waitingForKey && circulus.scriptDone);
const screenText = (page) => page.evaluate(() => circulus.screenText());

async function downloaded(page, act) {
  const [file] = await Promise.all([page.waitForEvent('download'), act()]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

test('S on the picture gives the results screen and record of the headless program', async () => {
  const page = await open(site + 'index.html');
  await picture(page);
  const box = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `canvas ${box.width} x ${box.height}`);

  await page.keyboard.press('S');
  await page.waitForFunction(() => circulus.waitingForKey &&
      circulus.screenText().includes('Input number of parameter to change'));
  const record = await downloaded(page, () => page.click('#record'));
  assert.match(record.name, /^circulus-record-\d{8}-\d{6}\.csv$/);
  const steps = record.bytes.toString().trimEnd().split('\n').length - 1;
  assert.ok(steps >= 1, 'a step was recorded before S');

  // The page's S came at the poll after its last recorded step; every poll before found no key.
  const expected = headless(`{idle ${steps - 1}}S`);
  assert.equal(await screenText(page), expected.screen);
  assert.equal(record.bytes.toString(), expected.record);

  const png = await downloaded(page, () => page.keyboard.press('F12'));
  assert.match(png.name, /^circulus-\d{8}-\d{6}\.png$/);
  assert.equal(png.bytes.subarray(1, 4).toString(), 'PNG');
  assert.deepEqual([png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], [640, 200]);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a key script in the link plays, then the student carries on', async () => {
  const keys = 'S11{enter}3{enter}';
  const page = await open(site + 'index.html#keys=' + encodeURIComponent(keys));
  await atPrompt(page);
  assert.equal(await screenText(page), headless(keys).screen);
  await page.keyboard.type('12');
  await page.keyboard.press('Enter');
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => circulus.waitingForKey && /Sys Art\. +R += +2\.0000/.test(circulus.screenText()));
  assert.equal(await screenText(page), headless(keys + '12{enter}2{enter}').screen);
  await page.close();
});

test('Ctrl+Break at a prompt ends the program; the page says so and keeps the screen', async () => {
  const page = await open(site + 'index.html#keys=S');
  await atPrompt(page);
  await page.keyboard.press('Control+Pause');
  await page.waitForFunction(() => circulus.state === 'ended');
  assert.match(await page.textContent('#status'), /^Ended/);
  assert.equal(await screenText(page), headless('S{ctrl-break}').screen);
  await page.close();
});

test('a lesson link plays the shipped lesson to its results screen', async () => {
  const page = await open(site + 'index.html#lesson=haemorrhage&speed=0');
  await atPrompt(page);
  const lesson = join(sourceDir, 'examples', 'haemorrhage.keys');
  assert.equal(await screenText(page), headless(['--keys-file', lesson]).screen);
  assert.match(await page.textContent('#status'), /lesson has been played/);
  await page.close();
});

test('a link that cannot be played starts nothing and says why', async () => {
  const cases = [
    ['#keys=%7Bnope%7D', 'unknown key {nope}'],
    ['#keys=%E0%A4%A', 'not properly URL-encoded'],
    ['#lesson=..%2Findex', 'no lesson named "../index"'],
    ['#lesson=no_such_lesson', 'no lesson named "no_such_lesson"'],
    ['#speed=fast', 'speed must be a whole number'],
    ['#colour=red', 'unknown part "colour"'],
  ];
  for (const [hash, why] of cases) {
    const page = await open(site + 'index.html' + hash);
    await page.waitForFunction(() => circulus.state === 'refused');
    assert.ok((await page.textContent('#problem')).includes(why), hash);
    assert.ok(await page.isVisible('#problem'), hash);
    assert.equal(await page.evaluate(() => circulus.frames), 0, hash);
    await page.close();
  }
});

test('the one-file page runs from disk, its lessons inside it', async () => {
  const onDisk = pathToFileURL(join(webBuild, 'circulus-one-file.html')).href;
  let page = await open(onDisk);
  await picture(page);
  assert.deepEqual(page.problems, []);
  await page.close();

  page = await open(onDisk + '#lesson=starling&speed=0');
  await atPrompt(page);
  const lesson = join(sourceDir, 'examples', 'starling.keys');
  assert.equal(await screenText(page), headless(['--keys-file', lesson]).screen);
  await page.close();
});
