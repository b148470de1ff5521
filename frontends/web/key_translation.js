// The keys of the PC keyboard from a page's key event, as the window gives them: printable
// characters as their code, Enter, Backspace and Esc with their scan codes. Only the keys the
// program reads are taken: it types characters at a prompt, answers its questions and acts on
// letters and signs during a run, and takes Ctrl+C and Ctrl+Break. Everything else (function
// and cursor keys, which type nothing; Tab, which moves between the page's controls; Alt and
// Ctrl combinations) returns null and is left to the browser.
var circulusTranslateKey = (function () {
  'use strict';
  var named = { Enter: [13, 0x1C], Backspace: [8, 0x0E], Escape: [27, 0x01] };
  var CtrlC = [3, 0x2E], CtrlBreak = [3, 0];

  return function translate(e) {
    // AltGr arrives on some systems as Ctrl+Alt; it types characters and is no Ctrl combination.
    var altGr = e.ctrlKey && e.altKey;
    var ctrl = e.ctrlKey && !e.altKey;
    var alt = e.altKey && !e.ctrlKey;
    if (e.key === 'Enter' && alt) return { keys: [], action: 'fullscreen' };
    if (e.key === 'F12' && !e.ctrlKey && !e.altKey && !e.shiftKey) {
      return { keys: [], action: 'screenshot' };
    }
    // The front-ends' own key for the live chart, which the program never reads.
    if (e.key === 'F3' && !e.ctrlKey && !e.altKey && !e.shiftKey) return { keys: [], action: 'chart' };
    // Ctrl+Break is "Cancel" in the browsers; some give Ctrl+Pause.
    if (e.key === 'Cancel' || (e.ctrlKey && (e.key === 'Pause' || e.code === 'Pause'))) {
      return { keys: [CtrlBreak], action: null };
    }
    if (ctrl && (e.key === 'c' || e.key === 'C')) return { keys: [CtrlC], action: null };
    if (e.ctrlKey || e.altKey || e.metaKey) {
      if (!altGr) return null;
    }
    if (Object.prototype.hasOwnProperty.call(named, e.key) && !altGr) {
      return { keys: [named[e.key]], action: null };
    }
    if (e.key.length === 1) {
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
