// The page's record: kept whole under its cap; past it the oldest rows go, whole rows only, the
// header stays and the first line tells how many went.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const createStore = require('../../frontends/web/record_store.js');

const text = (store) => Buffer.concat(store.parts().map((p) => Buffer.from(p))).toString();
const rows = (from, to) => Array.from({ length: to - from }, (_, i) => `1,${from + i},0.5\n`).join('');

// Writes `record` in pieces of `piece` bytes, as the program's writer hands them over.
function fill(store, record, piece) {
  const bytes = Buffer.from(record);
  for (let at = 0; at < bytes.length; at += piece) store.write(bytes.subarray(at, at + piece));
}

test('under the cap the record is kept byte for byte, whatever the pieces', () => {
  const record = 'run,slot,SAP\n' + rows(1, 300);
  for (const piece of [1, 7, 64, 100000]) {
    const store = createStore(1 << 20, 16);
    fill(store, record, piece);
    assert.equal(text(store), record, `pieces of ${piece}`);
    assert.equal(store.droppedRows(), 0);
  }
});

test('past the cap: the header, a note of the dropped rows, then the latest whole rows', () => {
  const header = 'run,slot,SAP\n';
  for (const [chunk, piece] of [[16, 5], [20, 3], [64, 64], [13, 1000]]) {
    const store = createStore(200, chunk);
    fill(store, header + rows(1, 1000), piece);
    const lines = text(store).split('\n');
    const note = /^# (\d+) earlier rows were dropped: the page keeps the latest \d+ MiB of the record$/;
    const dropped = Number(note.exec(lines[0])?.[1]);
    assert.equal(lines[1], 'run,slot,SAP', `chunk ${chunk}`);
    assert.equal(lines[2], `1,${dropped + 1},0.5`, `chunk ${chunk}: rows follow on from the dropped`);
    assert.equal(lines.at(-2), '1,999,0.5');
    assert.equal(lines.length - 3, 999 - dropped, `chunk ${chunk}: every row kept or counted`);
    assert.equal(store.droppedRows(), dropped);
    // Bounded: the kept rows stay within the cap and one chunk.
    assert.ok((lines.length - 3) * 9 <= 200 + chunk, `chunk ${chunk}`);
  }
});
