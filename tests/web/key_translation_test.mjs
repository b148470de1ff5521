// The page's keys: each key event as the PC keyboard gives it, the same codes as the window.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const translate = require('../../frontends/web/key_translation.js');

const ev = (key, mods = {}) => ({ key, code: mods.code ?? '', ctrlKey: !!mods.ctrl, altKey: !!mods.alt,
                                  shiftKey: !!mods.shift, metaKey: !!mods.meta });

test('keys of the PC keyboard', () => {
  const cases = [
    [ev('S', { shift: true }), [[83, 0]]],
    [ev('+', { shift: true }), [[43, 0]]],
    [ev(' '), [[32, 0]]],
    [ev('~'), [[126, 0]]],
    [ev('@', { ctrl: true, alt: true }), [[64, 0]]],  // AltGr
    [ev('Enter'), [[13, 0x1C]]],
    [ev('Backspace'), [[8, 0x0E]]],
    [ev('Escape'), [[27, 0x01]]],
    [ev('Tab'), [[9, 0x0F]]],
    [ev('ArrowUp'), [[0, 0x48]]],
    [ev('ArrowLeft'), [[0, 0x4B]]],
    [ev('Delete'), [[0, 0x53]]],
    [ev('F1'), [[0, 0x3B]]],
    [ev('F10'), [[0, 0x44]]],
    [ev('c', { ctrl: true }), [[3, 0x2E]]],
    [ev('C', { ctrl: true, shift: true }), [[3, 0x2E]]],
    [ev('Cancel', { ctrl: true }), [[3, 0]]],
    [ev('Pause', { ctrl: true, code: 'Pause' }), [[3, 0]]],
  ];
  for (const [event, keys] of cases) {
    assert.deepEqual(translate(event), { keys, action: null }, JSON.stringify(event));
  }
});

test('keys the page acts on itself', () => {
  assert.deepEqual(translate(ev('F12')), { keys: [], action: 'screenshot' });
  assert.deepEqual(translate(ev('Enter', { alt: true })), { keys: [], action: 'fullscreen' });
});

test('keys left to the browser', () => {
  for (const event of [ev('F11'), ev('Shift', { shift: true }), ev('r', { ctrl: true }), ev('é'),
                       ev('Dead'), ev('v', { meta: true }), ev('F13'), ev('F1', { ctrl: true })]) {
    assert.equal(translate(event), null, JSON.stringify(event));
  }
});
