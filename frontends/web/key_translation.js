// The keys of the PC keyboard from a page's key event, as the window gives them: printable
// characters as their code, the keys without a character as code 0 and their scan code.
// Returns null for a key that is the browser's (F11, Ctrl+R, a lone Shift), so that it keeps it.
var circulusTranslateKey = (function () {
  'use strict';
  var named = {
    Enter: [13, 0x1C], Backspace: [8, 0x0E], Escape: [27, 0x01], Tab: [9, 0x0F],
    ArrowUp: [0, 0x48], ArrowDown: [0, 0x50], ArrowLeft: [0, 0x4B], ArrowRight: [0, 0x4D],
    Home: [0, 0x47], End: [0, 0x4F], PageUp: [0, 0x49], PageDown: [0, 0x51],
    Insert: [0, 0x52], Delete: [0, 0x53]
  };
  var CtrlC = [3, 0x2E], CtrlBreak = [3, 0];

  return function translate(e) {
    // AltGr arrives on some systems as Ctrl+Alt; it types characters and is no Ctrl combination.
    var ctrl = e.ctrlKey && !e.altKey;
    if (e.key === 'Enter' && e.altKey) return { keys: [], action: 'fullscreen' };
    if (e.key === 'F12') return { keys: [], action: 'screenshot' };
    // Ctrl+Break is "Cancel" in the browsers; some give Ctrl+Pause.
    if (e.key === 'Cancel' || (e.ctrlKey && (e.key === 'Pause' || e.code === 'Pause'))) {
      return { keys: [CtrlBreak], action: null };
    }
    if (ctrl && (e.key === 'c' || e.key === 'C')) return { keys: [CtrlC], action: null };
    if (Object.prototype.hasOwnProperty.call(named, e.key) && !ctrl) {
      return { keys: [named[e.key]], action: null };
    }
    var f = /^F([1-9]|10)$/.exec(e.key);
    if (f && !ctrl) return { keys: [[0, 0x3B + Number(f[1]) - 1]], action: null };
    if (e.key.length === 1 && !ctrl && !e.metaKey) {
      var c = e.key.charCodeAt(0);
      // Characters beyond ASCII are not on the PC's keyboard: dropped, and left to the browser.
      if (c >= 32 && c <= 126) return { keys: [[c, 0]], action: null };
    }
    return null;
  };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusTranslateKey;
}
