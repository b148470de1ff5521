// The page in headless Chromium against the headless program: the same keys give the same
// screen and the same record; by touch on a phone, by keyboard alone, to a screen reader,
// offline, and bounded in memory. Run by run_page_test.sh: node page_test.mjs WEB_BUILD CIRCULUS,
// with TEST_TOOLS the folder of the installed npm packages.
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../../scripts/serve_web.mjs';

const tools = createRequire(join(resolve(process.env.TEST_TOOLS), 'package.json'));
const { chromium, devices } = tools('playwright-core');
const axeSource = tools.resolve('axe-core/axe.min.js');

const [webBuild, circulus] = process.argv.slice(2).map((p) => resolve(p));
const siteFolder = join(webBuild, 'site');
const sourceDir = resolve(dirname(new URL(import.meta.url).pathname), '../..');
const scratch = process.env.TEST_TMPDIR ?? join(webBuild, 'test-tmp');
mkdirSync(scratch, { recursive: true });
const work = mkdtempSync(join(scratch, 'circulus-web-'));
const server = await serve(siteFolder);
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

async function open(url, options = { viewport: { width: 1000, height: 700 } }) {
  const page = await browser.newPage(options);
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
  assert.equal(await page.textContent('#status'), 'lesson ended: carry on');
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
    ['#lesson=%1B%5B2J%0Ax', 'no lesson named "\\x1b[2J\\x0ax"'],
    ['#keys=S&keys=R', 'the link gives keys= more than once'],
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
  const onDisk = pathToFileURL(join(siteFolder, 'circulus-one-file.html')).href;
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

// Whether the element lies wholly inside the page's viewport.
async function inView(page, selector) {
  const box = await page.locator(selector).boundingBox();
  const { width, height } = page.viewportSize();
  return box !== null && box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 &&
      box.y + box.height <= height + 0.5;
}
const waitingFor = (page, kind) => page.waitForFunction((k) => circulus.waitingFor === k, kind);
const tap = (page, label) => page.locator('#touch-keys button', { hasText: label }).first().tap();

test('by touch alone on a phone: stop, change a parameter, run again', async () => {
  const page = await open(site + 'index.html', { ...devices['iPhone 12'], viewport: { width: 390, height: 844 } });
  await picture(page);
  assert.ok(await page.isVisible('#touch-keys'), 'the keys are on the screen by themselves');
  assert.ok(await inView(page, '#screen') && await inView(page, '#touch-keys'));
  for (const b of await page.locator('#touch-keys button').all()) {
    const box = await b.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `target ${box.width} x ${box.height}`);
  }
  await tap(page, 'S');
  await waitingFor(page, 'prompt');
  assert.ok(await inView(page, '#touch-keys'));
  assert.match(await page.textContent('#screen-text'), /Input number of parameter to change/);
  for (const key of ['1', '1', 'Enter', '3', 'Enter']) await tap(page, key);
  await page.waitForFunction(() => /Compliance   SV = +3\.0000/.test(circulus.screenText()));
  for (const key of ['0', 'Enter']) await tap(page, key);
  await waitingFor(page, 'run');
  await picture(page);
  // The new run goes on from the changed compliance: the adjustment keys work by touch too.
  await tap(page, 'C');
  await waitingFor(page, 'SP');
  await tap(page, 'S');
  await waitingFor(page, 'AV');
  await tap(page, 'V');
  await waitingFor(page, 'run');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('phones and tablets either way round show the 4:3 screen and the keys together', async () => {
  for (const [width, height] of [[390, 844], [844, 390], [768, 1024], [1024, 768]]) {
    const page = await open(site + 'index.html#keys=S', { viewport: { width, height }, hasTouch: true, isMobile: true });
    await atPrompt(page);
    const box = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${width} x ${height}: canvas ${box.width} x ${box.height}`);
    assert.ok(box.height >= height / 4, `${width} x ${height}: canvas ${box.height} high`);
    for (const part of ['#stage', '#touch-keys', '#record']) {
      assert.ok(await inView(page, part), `${width} x ${height}: ${part}`);
    }
    await page.close();
  }
});

test('narrow windows cut nothing: the controls wrap and Record stays in view', async () => {
  for (const width of [320, 360, 480]) {
    const page = await open(site + 'index.html', { viewport: { width, height: 640 } });
    await picture(page);
    assert.ok(await inView(page, '#record'), `${width} px: Record`);
    assert.ok(await inView(page, '#legend'), `${width} px: the key line`);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
    await page.close();
  }
});

test('by keyboard alone: a button does its work once, then the keys are the program\'s', async () => {
  const page = await open(site + 'index.html#keys=S');
  await atPrompt(page);
  const before = await screenText(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'record');
  const record = await downloaded(page, () => page.keyboard.press('Enter'));
  assert.equal(record.bytes.toString(), headless('S').record);
  assert.equal(await screenText(page), before, 'the Enter went to the button, not the program');
  // The focus is back on the screen: the next Enter answers the prompt, with no second download.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  let downloads = 0;
  page.on('download', () => ++downloads);
  await page.keyboard.type('12');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /Resistance Systemic Arterioles/.test(circulus.screenText()));
  assert.equal(downloads, 0);
  // The focus ring stands outside the screen, and every control is big enough for a finger.
  const ring = await page.evaluate(() => {
    const s = getComputedStyle(document.getElementById('screen'));
    return { style: s.outlineStyle, offset: parseFloat(s.outlineOffset) };
  });
  assert.notEqual(ring.style, 'none');
  assert.ok(ring.offset >= 0, `outline offset ${ring.offset}`);
  const box = await page.locator('#screen').boundingBox();
  const stage = await page.locator('#stage').boundingBox();
  assert.ok(box.x - stage.x >= 4 && box.y - stage.y >= 4, 'room for the ring around the screen');
  for (const b of await page.locator('#controls button:visible, #lessons summary').all()) {
    const size = await b.boundingBox();
    assert.ok(size.height >= 44 && size.width >= 44, `${await b.textContent()}: ${size.width} x ${size.height}`);
  }
  // Space presses a button too; a strip key pressed by keyboard keeps the focus in the strip.
  await page.focus('#show-keys');
  await page.keyboard.press('Space');
  assert.ok(await page.isVisible('#touch-keys'));
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await waitingFor(page, 'run');
  await page.locator('#touch-keys button', { hasText: 'C' }).focus();
  await page.keyboard.press('Enter');
  await waitingFor(page, 'SP');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#touch-keys') !== null), true);
  await page.close();
});

test('keys the program does not read are the browser\'s, F5 among them; all are after the end', async () => {
  const page = await open(site + 'index.html#keys=S');
  await atPrompt(page);
  const prevented = (keys) => page.evaluate((list) => list.map(([key, mods]) => {
    const e = new KeyboardEvent('keydown', { key, ...mods, bubbles: true, cancelable: true });
    document.getElementById('screen').dispatchEvent(e);
    return e.defaultPrevented;
  }), keys);
  const browserKeys = [['F5'], ['F1'], ['F6'], ['F7'], ['F10'], ['Tab'], ['ArrowLeft', { altKey: true }],
                       ['ArrowRight', { altKey: true }], ['f', { altKey: true }], ['d', { altKey: true }]];
  assert.deepEqual(await prevented(browserKeys), browserKeys.map(() => false));
  assert.deepEqual(await prevented([['1'], ['Backspace']]), [true, true]);
  await page.keyboard.press('Control+c');
  await page.waitForFunction(() => circulus.state === 'ended');
  assert.deepEqual(await prevented([['F5'], ['1'], ['Enter']]), [false, false, false]);
  await page.close();
});

const told = (page, pattern) => page.waitForFunction(
    (p) => new RegExp(p).test(document.getElementById('screen-text').textContent), pattern.source);

test('a screen reader is told what happens, briefly; the results are a table; axe-core finds nothing', async () => {
  const page = await open(site + 'index.html#keys=' + encodeURIComponent('{idle 3}C{wait}SA{idle 2}+'));
  const axe = async () => {
    await page.addScriptTag({ path: axeSource });
    return page.evaluate(async () => (await axe.run()).violations.map((v) => `${v.id}: ${v.help}`));
  };
  await page.waitForFunction(() => circulus.frames > 0);
  assert.deepEqual(await axe(), []);
  assert.equal(await page.getAttribute('#screen-text', 'aria-live'), 'polite');
  await told(page, /^systemic arterial compliance \+5 %, now 0\.0\d+$/);
  await page.keyboard.press('-');
  await told(page, /^systemic arterial compliance \u22125 %, now 0\.0\d+$/);
  await page.keyboard.press('S');
  await told(page, /^Run stopped by S after \d+ iterations; the results table follows\. Input number of parameter to change$/);
  // The count said is the one the results screen shows.
  const iterations = (await screenText(page)).split('\n')[2].trim().split(/\s+/).pop();
  assert.match(await page.locator('#screen-text').ariaSnapshot(), new RegExp(`Run stopped by S after ${iterations} iterations`));
  const spoken = await page.evaluate(() => circulus.spoken);
  assert.ok(spoken.every((t) => t.length < 160), spoken.join('|'));
  assert.ok(spoken.includes('Run started.'), spoken.join('|'));
  // The results as tables a screen reader moves through: OLD and NEW, names and units.
  const tree = await page.locator('#results').ariaSnapshot();
  assert.match(tree, /table "Pressures and flows"/);
  assert.match(tree, /columnheader "systemic arterial pressure \(mmHg\)"/);
  assert.match(tree, /rowheader "OLD"/);
  assert.match(tree, /rowheader "NEW"/);
  assert.match(tree, /table "Volumes"/);
  assert.match(tree, /columnheader "mean circulatory filling pressure \(mmHg\)"/);
  // At a prompt only the question, with the value it would change; not again for each character.
  await page.keyboard.type('11');
  await page.waitForFunction(() => /change 11$/m.test(circulus.screenText()));
  assert.match(await page.textContent('#screen-text'), /^Run stopped/);
  await page.keyboard.press('Enter');
  await told(page, /^Compliance Systemic Veins \(ml\/mmHg\) = \(now 2\.1429\)$/);
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await told(page, /^Run started: C sys vein 2\.143 \u2192 3\.$/);
  // Every key of the strip is named; the adjustment dialogue asks its question aloud.
  await page.click('#show-keys');
  await page.keyboard.press('R');
  await told(page, /^Resistance: S systemic or P pulmonary\?$/);
  const strip = await page.locator('#touch-keys').ariaSnapshot();
  assert.match(strip, /button "S, systemic"/);
  assert.match(strip, /button "P, pulmonary"/);
  assert.deepEqual(await axe(), []);
  await page.close();
});

// A run that settles ends in a steady state, one that swings to its last slot says so; each
// start tells what the menu changed. The counts are the native program's.
test('a screen reader is told why a run ended and what its start changed', async () => {
  const keys = '{idle 5}S{wait}{item continuous}1{enter}14{enter}{item calculate}{wait}' +
      '{item reflex-table}2{enter}9{enter}93{enter}2{enter}0{enter}-300{enter}10{enter}' +
      '{item loop}{item loop}{item calculate}{wait}';
  const page = await open(site + 'index.html#keys=' + encodeURIComponent(keys) + '&speed=0');
  await atPrompt(page);
  const native = headless(keys).screen;
  assert.equal(await screenText(page), native);
  assert.equal(native.split('\n')[2].trim().split(/\s+/).pop(), '299');
  const spoken = await page.evaluate(() => circulus.spoken);
  const question = 'the results table follows. Input number of parameter to change';
  const said = (pattern) => assert.ok(spoken.some((t) => pattern.test(t)), `${pattern} in ${spoken.join('|')}`);
  said(/^Run started: continuous off; stressed volume 10\.26 \u2192 14\.$/);
  const steady = headless('{idle 5}S{wait}{item continuous}1{enter}14{enter}{item calculate}{wait}').screen;
  said(new RegExp(`^Run ended in a steady state after ${steady.split('\n')[2].trim().split(/\s+/).pop()} iterations; ${question}$`));
  said(/^Run started: loop OFF \u2192 CLOSED; /);
  assert.match(await page.locator('#screen-text').ariaSnapshot(),
               new RegExp(`Run ended at its last step, not steady, after 299 iterations; ${question}`));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('visited once, the page opens and plays a lesson offline', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site + 'index.html');
  await picture(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await picture(page);
  const again = await context.newPage();
  await again.goto(site + 'index.html#lesson=starling&speed=0');
  await atPrompt(again);
  const lesson = join(sourceDir, 'examples', 'starling.keys');
  assert.equal(await screenText(again), headless(['--keys-file', lesson]).screen);
  await context.close();
});

test('a page without its program says so on the page', async () => {
  const broken = join(work, 'no-wasm');
  cpSync(siteFolder, broken, { recursive: true, filter: (f) => !f.endsWith('.wasm') && !f.endsWith('sw.js') });
  const brokenServer = await serve(broken);
  let page = await open(`http://127.0.0.1:${brokenServer.address().port}/index.html`);
  await page.waitForFunction(() => circulus.state === 'refused');
  assert.match(await page.textContent('#problem'), /could not be loaded/);
  assert.ok(await page.isHidden('#loading'));
  await page.close();
  brokenServer.close();

  page = await open(pathToFileURL(join(siteFolder, 'index.html')).href);
  await page.waitForFunction(() => circulus.state === 'refused');
  assert.match(await page.textContent('#problem'), /circulus-one-file\.html/);
  await page.close();
});

test('unpaced until the record is full, the page stays bounded; the record says what it dropped', async () => {
  const page = await open(site + 'index.html#speed=0');
  await picture(page);
  // Past the record's limit: from here on it drops its oldest rows rather than grow.
  await page.waitForFunction(() => circulus.recordDroppedRows() > 0, null, { polling: 250, timeout: 0 });
  const cdp = await page.context().newCDPSession(page);
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const wasm = await page.evaluate(() => Module.HEAPU8.length);
  console.log(`# with the record full, unpaced: JS heap ${(usedSize / 1e6).toFixed(1)} MB, WebAssembly memory ${(wasm / 1e6).toFixed(1)} MB, ` +
              `${await page.evaluate(() => circulus.recordDroppedRows())} record rows dropped`);
  assert.ok(usedSize < 100e6, `JS heap ${usedSize} bytes`);
  assert.ok(wasm < 100e6, `WebAssembly memory ${wasm} bytes`);
  await page.keyboard.press('S');
  await page.waitForFunction(() => circulus.waitingFor === 'prompt');
  const record = await downloaded(page, () => page.click('#record'));
  const lines = record.bytes.toString().split('\n', 3);
  assert.match(lines[0], /^# \d+ earlier rows were dropped/);
  assert.equal(lines[1], headless('S').record.split('\n')[0]);
  assert.ok(record.bytes.length <= 33 << 20, `${record.bytes.length} bytes`);
  await page.close();
});

test('a key typed while a lesson plays ends the lesson there, and acts', async () => {
  const page = await open(site + 'index.html#lesson=haemorrhage');
  await picture(page);
  assert.match(await page.textContent('#status'), /^Lesson: Haemorrhage/);
  await page.waitForTimeout(1000);
  await page.keyboard.press('S');
  await page.waitForFunction(() => circulus.waitingFor === 'prompt');
  assert.equal(await page.textContent('#status'), 'lesson left: carry on');
  const record = await downloaded(page, () => page.click('#record'));
  const steps = record.bytes.toString().trimEnd().split('\n').length - 1;
  assert.ok(steps < 290, `the run stopped at the typed S, after ${steps} of the lesson's 290 steps`);
  // The lesson's next answers are never typed: the results screen waits for the student.
  await page.waitForTimeout(1500);
  assert.equal(await screenText(page), headless(`{idle ${steps - 1}}S`).screen);
  await page.close();
});

test('the session so far as a link and as a key file plays the same screen again', async () => {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  await page.goto(site + 'index.html#keys=S&speed=0');
  await page.waitForFunction(() => circulus.waitingForKey && circulus.scriptDone);
  await page.keyboard.type('11');
  await page.keyboard.press('Enter');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => circulus.waitingForKey && /Compliance   SV = +3\.0000/.test(circulus.screenText()));
  const screen = await screenText(page);
  await page.click('#copy-link');
  await page.waitForFunction(() => /copied/.test(document.getElementById('status').textContent));
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(link, /#keyfile=.*&speed=0$/);
  const lesson = await downloaded(page, () => page.click('#save-lesson'));
  assert.match(lesson.name, /^circulus-lesson-\d{8}-\d{6}\.keys$/);
  const again = await context.newPage();
  await again.goto(link);
  await again.waitForFunction(() => circulus.waitingForKey && circulus.scriptDone);
  assert.equal(await screenText(again), screen);
  const file = join(work, 'saved.keys');
  writeFileSync(file, lesson.bytes);
  assert.equal(headless(['--keys-file', file]).screen, screen);
  await context.close();
});

const shippedLessons = readdirSync(join(sourceDir, 'examples')).filter((f) => f.endsWith('.keys'))
    .map((f) => f.replace(/\.keys$/, '')).sort();

// The page's record so far, as the Record button gives it.
const pageRecord = async (page) => (await downloaded(page, () => page.click('#record'))).bytes.toString();

test('every shipped lesson\'s copied link and saved file replay it exactly, in the page and natively', async () => {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  for (const name of shippedLessons) {
    const native = headless(['--keys-file', join(sourceDir, 'examples', name + '.keys')]);
    const page = await context.newPage();
    await page.goto(site + 'index.html#lesson=' + name + '&speed=0');
    await atPrompt(page);
    assert.equal(await screenText(page), native.screen, name);
    assert.equal(await pageRecord(page), native.record, name);
    await page.click('#copy-link');
    await page.waitForFunction(() => /copied/.test(document.getElementById('status').textContent));
    const link = await page.evaluate(() => navigator.clipboard.readText());
    const saved = await downloaded(page, () => page.click('#save-lesson'));
    await page.close();

    const file = join(work, name + '-saved.keys');
    writeFileSync(file, saved.bytes);
    assert.deepEqual(headless(['--keys-file', file]), native, `${name}: the saved file natively`);
    const again = await context.newPage();
    await again.goto(link);
    await atPrompt(again);
    assert.equal(await screenText(again), native.screen, `${name}: the link`);
    assert.equal(await pageRecord(again), native.record, `${name}: the link's record`);
    await again.close();
  }
  await context.close();
});

test('a touch session with live keys replays from its link and its file as it was', async () => {
  const context = await browser.newContext({ ...devices['iPhone 12'], serviceWorkers: 'block' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  await page.goto(site + 'index.html');
  await picture(page);
  // Some steps between the keys of a run, wherever the taps fall.
  const someSteps = async () => page.waitForFunction((n) => circulus.frames > n, await page.evaluate(() => circulus.frames) + 5);
  await tap(page, 'C');
  await waitingFor(page, 'SP');
  await tap(page, 'S');
  await waitingFor(page, 'AV');
  await tap(page, 'V');
  await waitingFor(page, 'run');
  for (const key of ['+', '+', 'S']) {
    await someSteps();
    await tap(page, key);
  }
  await waitingFor(page, 'prompt');
  for (const key of ['1', '4', 'Enter', '0', '.', '1', 'Enter', '0', 'Enter']) await tap(page, key);
  await waitingFor(page, 'run');
  await tap(page, 'S');
  await waitingFor(page, 'prompt');
  await page.waitForFunction(() => circulus.waitingForKey);
  const screen = await screenText(page);
  const record = await pageRecord(page);
  await page.click('#copy-link');
  await page.waitForFunction(() => /copied/.test(document.getElementById('status').textContent));
  const link = await page.evaluate(() => navigator.clipboard.readText());
  const saved = await downloaded(page, () => page.click('#save-lesson'));
  const file = join(work, 'touch.keys');
  writeFileSync(file, saved.bytes);
  assert.match(saved.bytes.toString(), /^# A session of .*\n# Saved from the page\. Play it with: circulus --keys-file FILE/);
  assert.deepEqual(headless(['--keys-file', file]), { screen, record });
  const again = await context.newPage();
  await again.goto(link.replace(/(#.*)$/, '$1&speed=0'));
  await atPrompt(again);
  assert.equal(await screenText(again), screen);
  assert.equal(await pageRecord(again), record);
  await context.close();
});

test('without a clipboard the link is shown wrapped in a field to select', async () => {
  const page = await open(site + 'index.html#keys=S', { viewport: { width: 320, height: 640 } });
  await atPrompt(page);
  await page.evaluate(() => { Object.defineProperty(navigator, 'clipboard', { value: undefined }); });
  await page.click('#copy-link');
  assert.ok(await page.isVisible('#link-field'));
  const shown = await page.inputValue('#link-field');
  assert.equal(shown, await page.evaluate(() => circulus.copiedLink));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'link-field');
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 320);
  const field = await page.locator('#link-field').boundingBox();
  assert.ok(field.x >= 0 && field.x + field.width <= 320, `field ${field.x} + ${field.width}`);
  // Keys in the field are the field's: Ctrl+C copies, it does not break the program.
  await page.keyboard.press('Control+c');
  assert.equal(await page.evaluate(() => circulus.state), 'running');
  await page.click('#link-close');
  assert.ok(await page.isHidden('#link-field'));
  await page.close();
});

test('nothing lost by accident: leaving asks, a paste types, a key clears the lesson\'s answer', async () => {
  // (A page of its own context would close with the context, asking nothing.)
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(site + 'index.html#keys=S');
  await atPrompt(page);
  await page.click('#screen');
  await page.keyboard.type('1');
  await page.waitForFunction(() => /change 1$/m.test(circulus.screenText()));
  const dialog = page.waitForEvent('dialog');
  await page.close({ runBeforeUnload: true });
  const asked = await dialog;
  assert.equal(asked.type(), 'beforeunload');
  await asked.dismiss();
  await context.close();

  // A paste at a prompt types what a line takes, up to its first line end.
  const pasting = await open(site + 'index.html#keys=S');
  await atPrompt(pasting);
  await pasting.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '12\u00e9\nmore');
    document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  await pasting.waitForFunction(() => /change 12$/m.test(circulus.screenText()));
  await pasting.close();

  // A lesson half-way through typing "111111": the student's "2" opens item 2, not 1111112.
  const lesson = await open(site + 'index.html#keys=' + encodeURIComponent('S111111{enter}'));
  await lesson.waitForFunction(() => /change 1$/m.test(circulus.screenText()));
  await lesson.keyboard.type('2');
  await lesson.keyboard.press('Enter');
  await lesson.waitForFunction(() => /^Slope Right Starling Curve/m.test(circulus.screenText()));
  await lesson.close();
});

test('the lessons are listed in the page, one tap each', async () => {
  const page = await open(site + 'index.html');
  await running(page);
  await page.click('#lessons summary');
  const links = await page.locator('#lesson-list a').all();
  assert.equal(links.length, shippedLessons.length);
  assert.match(await page.locator('#lesson-list a', { hasText: 'Haemorrhage' }).getAttribute('href'), /^#lesson=haemorrhage$/);
  await page.click('#lesson-list a[href="#lesson=starling"]');
  await page.waitForFunction(() => circulus.lesson === 'starling' && circulus.frames > 0);
  assert.match(await page.textContent('#status'), /^Lesson: Starling's law of the heart/);
  await page.close();
});

test('the worker answers each address with its own file, online and offline, and tells of a new version', async () => {
  const copy = join(work, 'site-copy');
  cpSync(siteFolder, copy, { recursive: true });
  const answers = [];
  const copyServer = await serve(copy, 0, (path, status) => answers.push([path, status]));
  const base = `http://127.0.0.1:${copyServer.address().port}/`;
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base + 'index.html');
  await picture(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // One download of the program on a first visit: the worker's copy came from the browser's cache.
  assert.deepEqual(answers.filter(([p, s]) => p === '/index.wasm' && s === 200).length, 1, JSON.stringify(answers));
  const status = (url) => page.evaluate(async (u) => {
    const r = await fetch(u);
    return [r.status, (await r.arrayBuffer()).byteLength];
  }, url);
  const oneFile = statSync(join(copy, 'circulus-one-file.html')).size;
  for (const offline of [false, true]) {
    await context.setOffline(offline);
    assert.deepEqual(await status(base + 'no-such-page.html'), [404, 10], `offline ${offline}`);
    assert.deepEqual((await status(base + 'icons/circulus.svg'))[0], 200);
    assert.deepEqual(await status(base + 'circulus-one-file.html'), [200, oneFile], `offline ${offline}`);
  }
  await context.setOffline(false);
  // A new build: the open page says so, and the next load is the new one.
  writeFileSync(join(copy, 'lessons', 'starling.keys'), readFileSync(join(copy, 'lessons', 'starling.keys'), 'utf8') + '\n');
  execFileSync('node', [join(sourceDir, 'scripts/web_site/make_service_worker.mjs'), copy]);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'a new version is ready: reload');
  await context.close();
  copyServer.close();
});

test('a phone reads the text screens at 9 px a character; on its side the screen takes the height', async () => {
  const page = await open(site + 'index.html#keys=S', { ...devices['iPhone 12'], viewport: { width: 390, height: 844 } });
  await atPrompt(page);
  const screen = await page.locator('#screen').boundingBox();
  assert.ok(screen.width / 80 >= 9, `${screen.width / 80} px a character`);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390, 'the page itself is not wider');
  assert.ok(await page.evaluate(() => document.getElementById('stage').scrollWidth > 390), 'the screen pans');
  assert.ok(await page.isVisible('#legend .touch-only'));
  assert.ok(await page.isHidden('#legend .keyboard-only'));
  for (const id of ['#take-picture', '#full-screen']) assert.ok(await page.isVisible(id), id);
  await page.close();

  const side = await open(site + 'index.html', { viewport: { width: 640, height: 320 }, hasTouch: true, isMobile: true });
  await picture(side);
  const box = await side.locator('#screen').boundingBox();
  assert.ok(box.height >= 300, `screen ${box.width} x ${box.height} on a 640 x 320 phone`);
  assert.ok(await inView(side, '#touch-keys'));
  await side.close();
});

test('the live chart fills the room beside the screen as the lesson runs, marks what happened, and toggles', async (t) => {
  const page = await open(site + 'index.html#lesson=haemorrhage&speed=0', { viewport: { width: 1280, height: 720 } });
  await running(page);
  if (!await page.evaluate(() => !!Module._circulus_chart_version)) {
    // (A program built without the session's chart model.)
    t.skip('this program keeps no live chart');
    await page.close();
    return;
  }
  await page.waitForFunction(() => circulus.scriptDone && circulus.chart.marks === 4 && circulus.chart.side === 'beside' &&
                                   /ended/.test(document.getElementById('chart-text').textContent));
  const screen = await page.locator('#screen').boundingBox();
  const chart = await page.locator('#chart').boundingBox();
  assert.ok(chart.x >= screen.x + screen.width, `the chart at ${chart.x}, right of the screen's ${screen.x + screen.width}`);
  assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01);
  assert.equal(await page.locator('#chart canvas').count(), 3, 'a plot for each of the three panels');
  assert.deepEqual(await page.$$eval('#chart .u-title', (t) => t.map((e) => e.textContent)),
                   ['Arterial pressures (mmHg)', 'Filling pressures (mmHg)', 'Heart outputs (ml/kg/min)']);
  // Each run start is marked with what was changed before it: the haemorrhage, the loop closed.
  assert.deepEqual(await page.evaluate(() => circulus.chart.labels),
                   ['run 1', 'run 2: stressed volume 10.26 → 8', 'run 3: loop OFF → CLOSED +4',
                    'run 4: stressed volume 10.26 → 8']);
  // The current values are the last row of the headless program's record of the same lesson.
  const { record } = headless(['--lesson', 'haemorrhage']);
  const [names, last] = [record.split('\n')[0], record.trim().split('\n').pop()].map((l) => l.split(','));
  const value = (name) => Number(Number(last[names.indexOf(name)]).toPrecision(4));
  assert.equal(await page.textContent('#chart-text'),
               `Chart: SAP ${value('SAP')} mmHg, PAP ${value('PAP')} mmHg, RAP ${value('RAP')} mmHg, ` +
               `PVP ${value('PVP')} mmHg, RF ${value('RF')} ml/kg/min, LF ${value('LF')} ml/kg/min. ` +
               'Last: run 4 ended: stop key.');
  // The chart never takes the focus: a click on it leaves the keys with the screen.
  await page.mouse.click(chart.x + chart.width / 2, chart.y + chart.height / 2);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.press('F3');
  await page.waitForFunction(() => circulus.chart.side === 'none');
  assert.ok(await page.isHidden('#chart'));
  assert.equal(await page.getAttribute('#show-chart', 'aria-pressed'), 'false');
  await page.click('#show-chart');
  await page.waitForFunction(() => circulus.chart.side === 'beside');
  await page.close();

  // On a portrait page the chart is a band below the screen.
  const phone = await open(site + 'index.html#lesson=haemorrhage&speed=0', { ...devices['iPhone 12'], viewport: { width: 390, height: 844 } });
  await phone.waitForFunction(() => circulus.chart.marks >= 1 && circulus.chart.side === 'below');
  const top = await phone.locator('#screen').boundingBox();
  const band = await phone.locator('#chart').boundingBox();
  assert.ok(band.y >= top.y + top.height, 'below the screen');
  await phone.close();
});

test('a lesson captions each step under the picture and waits at its pauses for "go on"', async () => {
  const page = await open(site + 'index.html#lesson=haemorrhage&speed=2000');
  const caption = () => page.textContent('#lesson-caption-text');
  await page.waitForSelector('#lesson-go-on', { state: 'visible' });
  assert.match(await caption(), /^At rest: .*Next: a haemorrhage.*\(press a key to go on\)$/);
  assert.match(await page.getAttribute('#lesson-caption-text', 'aria-live'), /polite/);
  // The caption stands under the picture and the chart beside it, never over either: the
  // lessons' caption band is its one place, the chart keeps none of its own.
  await page.waitForFunction(() => circulus.chart.side === 'beside' || !Module._circulus_chart_version);
  const [stage, box] = await Promise.all(['#screen', '#lesson-caption'].map((s) => page.locator(s).boundingBox()));
  assert.ok(box.y >= stage.y + stage.height, `caption at ${box.y}, picture to ${stage.y + stage.height}`);
  const chart = await page.locator('#chart').boundingBox();
  if (chart) assert.ok(box.y >= chart.y + chart.height, `caption at ${box.y}, chart to ${chart.y + chart.height}`);
  await page.click('#lesson-go-on');
  await page.waitForFunction(() => /^Watch the arterial pressure fall/.test(
      document.getElementById('lesson-caption-text').textContent));
  assert.equal(await page.isHidden('#lesson-go-on'), true);
  assert.deepEqual(page.problems, []);
  await page.close();
});
