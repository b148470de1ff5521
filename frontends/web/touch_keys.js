// The keys on the screen, for tablets and phones: a strip that holds what the program is
// waiting for. During a run: S, the function keys R C I V, + and -; at a question of the
// adjustment dialogue only its two answers; at a number prompt the digits, the point, the sign,
// the exponent, Backspace, Enter and Esc. Buttons, not a text field, so that no system keyboard
// comes up over the canvas.
var circulusTouchKeys = (function () {
  'use strict';
  var Enter = [13, 0x1C], Backspace = [8, 0x0E], Escape = [27, 0x01];

  function letter(c, name) { return { label: c, name: name, key: [c.charCodeAt(0), 0] }; }
  function named(names) {
    return function (c) { return letter(c, names[c]); };
  }

  // Each key says what it does, for a screen reader as for the eye.
  var runNames = { S: 'S, stop the run', R: 'R, choose a resistance', C: 'C, choose a compliance',
                   I: 'I, choose an inotropy', V: 'V, choose the volume', '+': 'plus 5 %', '-': 'minus 5 %' };
  var answerNames = { S: 'S, systemic', P: 'P, pulmonary', A: 'A, arteries', V: 'V, veins',
                      R: 'R, right heart', L: 'L, left heart' };
  var runKeys = ['S', 'R', 'C', 'I', 'V', '+', '-'].map(named(runNames));
  var promptKeys = '1234567890.-E'.split('').map(named({ '.': 'point', '-': 'minus', E: 'E, exponent' })).concat([
    { label: '\u232B', name: 'Backspace', key: Backspace },
    { label: 'Esc', name: 'Esc, clear the answer', key: Escape },
    { label: 'Enter', name: 'Enter', key: Enter, wide: true }
  ]);

  // The question the adjustment dialogue shows on row 4, and its answers.
  var questions = [['Sys Pul', 'SP'], ['Art or Ven', 'AV'], ['R or L', 'RL']];

  // What the program waits for: 'none', 'run', 'prompt', or the letters of an open question.
  function waitingFor(running, cursorShown, row4) {
    if (!running) return 'none';
    if (cursorShown) return 'prompt';
    for (var i = 0; i < questions.length; ++i) {
      if (row4.indexOf(questions[i][0]) === 0) return questions[i][1];
    }
    return 'run';
  }

  function keysFor(kind) {
    if (kind === 'none') return [];
    if (kind === 'run') return runKeys;
    if (kind === 'prompt') return promptKeys;
    return kind.split('').map(named(answerNames));
  }

  // The strip in `container`; `send` takes a [code, scan] pair.
  function strip(container, send) {
    var shown = '';
    return {
      show: function (kind) {
        if (kind === shown) return;
        shown = kind;
        // A key pressed by keyboard keeps the focus in the strip when its keys change.
        var focused = container.contains(document.activeElement) ? document.activeElement.textContent : null;
        container.textContent = '';
        container.dataset.kind = kind;
        keysFor(kind).forEach(function (k) {
          var b = document.createElement('button');
          b.type = 'button';
          b.textContent = k.label;
          if (k.name) b.setAttribute('aria-label', k.name);
          if (k.wide) b.style.minWidth = '88px';
          // A tap keeps the focus where it was (the canvas), so that typed keys still reach it.
          b.addEventListener('mousedown', function (e) { e.preventDefault(); });
          b.addEventListener('click', function () { send(k.key); });
          container.appendChild(b);
        });
        if (focused !== null) {
          var again = Array.prototype.filter.call(container.children, function (b) { return b.textContent === focused; });
          var target = again[0] || container.firstElementChild;
          if (target) target.focus();
        }
      }
    };
  }

  return { waitingFor: waitingFor, keysFor: keysFor, strip: strip };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusTouchKeys;
}
