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
  assert.deepEqual(translate(ev('F3')), { keys: [], action: 'chart' });
  assert.deepEqual(translate(ev('Enter', { alt: true })), { keys: [], action: 'fullscreen' });
});

// The program never reads these: the page's controls, reload, history and menus keep working.
test('keys left to the browser', () => {
  for (const event of [ev('F11'), ev('Shift', { shift: true }), ev('r', { ctrl: true }), ev('é'),
                       ev('Dead'), ev('v', { meta: true }), ev('F13'), ev('F1', { ctrl: true }),
                       ev('F1'), ev('F5'), ev('F6'), ev('F7'), ev('F10'), ev('Tab'),
                       ev('Tab', { shift: true }), ev('ArrowUp'), ev('ArrowLeft', { alt: true }),
                       ev('ArrowRight', { alt: true }), ev('Delete'), ev('Home'),
                       ev('f', { alt: true }), ev('d', { alt: true }), ev('Enter', { ctrl: true }),
                       ev('F12', { shift: true, ctrl: true })]) {
    assert.equal(translate(event), null, JSON.stringify(event));
  }
});
