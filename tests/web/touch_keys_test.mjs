// The keys on the screen follow what the program waits for.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { waitingFor, keysFor } = require('../../frontends/web/touch_keys.js');

test('what the program waits for, from the run, the cursor and the dialogue row', () => {
  const cases = [
    [false, false, '', 'none'],
    [true, false, 'Rs,Cp,In,V', 'run'],
    [true, false, '   12.000   4.0000', 'run'],
    [true, true, 'Sys Pul', 'prompt'],  // a prompt shows the cursor
    [true, false, 'Sys Pul  ', 'SP'],
    [true, false, 'Art or Ven', 'AV'],
    [true, false, 'R or L    ', 'RL'],
    [false, false, 'R or L    ', 'none'],
  ];
  for (const [running, cursor, row4, kind] of cases) {
    assert.equal(waitingFor(running, cursor, row4), kind, JSON.stringify([running, cursor, row4]));
  }
});

test('the keys offered, as the program reads them', () => {
  const codes = (kind) => keysFor(kind).map((k) => k.key);
  assert.deepEqual(codes('run'), ['S', 'R', 'C', 'I', 'V', '+', '-'].map((c) => [c.charCodeAt(0), 0]));
  assert.deepEqual(codes('AV'), [[65, 0], [86, 0]]);
  assert.deepEqual(codes('none'), []);
  const prompt = codes('prompt');
  for (const c of '0123456789.-E') assert.ok(prompt.some((k) => k[0] === c.charCodeAt(0) && k[1] === 0), c);
  for (const named of [[13, 0x1C], [8, 0x0E], [27, 0x01]]) assert.ok(prompt.some((k) => k[0] === named[0] && k[1] === named[1]));
});
