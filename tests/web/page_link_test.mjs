// The page's link: what it plays, what it refuses, and the link that plays a key file again.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { read, write } = require('../../frontends/web/page_link.js');

test('the parts a link gives', () => {
  assert.deepEqual(read(''), {});
  assert.deepEqual(read('#lesson=starling&speed=0'), { lesson: 'starling', speed: '0' });
  assert.deepEqual(read('#keys=S1%2B1'), { keys: 'S1+1' });
  assert.deepEqual(read('#keyfile=%23%20t%0A%7Bidle%202%7DR%0A'), { keyfile: '# t\n{idle 2}R\n' });
});

test('a link that cannot be played says why', () => {
  const cases = [
    ['#keys=S&keys=R', /keys= more than once/],
    ['#speed=1&speed=2', /speed= more than once/],
    ['#lesson=a&lesson=a', /lesson= more than once/],
    ['#lesson=a&keyfile=S', /not lesson and keyfile/],
    ['#keys=S&keyfile=S', /not keyfile and keys/],
    ['#keyfile=%E0%A4%A', /keyfile is not properly URL-encoded/],
    ['#lesson=..%2Fx', /no lesson named "\.\.\/x"/],
    ['#speed=-1', /whole number/],
    ['#colour=red', /unknown part "colour"/],
  ];
  for (const [hash, why] of cases) assert.throws(() => read(hash), why, hash);
});

test('a key file carried in a link comes back byte for byte', () => {
  const file = '# A title & more\n{idle 20}R\n{wait}SA\n{idle 10}+\n\n%25 = #\r\n';
  const link = write('http://h/index.html#keys=old', file, '0');
  assert.match(link, /^http:\/\/h\/index\.html#keyfile=[^#&]*&speed=0$/);
  assert.deepEqual(read(new URL(link).hash), { keyfile: file, speed: '0' });
  assert.deepEqual(read(new URL(write('http://h/', 'S\n')).hash), { keyfile: 'S\n' });
});
