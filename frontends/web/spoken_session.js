// What a screen reader is told of the session, from the screens the program shows: a run's
// start and stop, each live adjustment, the question at a prompt, the results as a table.
// Short sentences, each once, in the live region's rhythm.
var circulusSpokenSession = (function () {
  'use strict';

  // The readouts of the live adjustment keys on row 11, and what each changes.
  var adjusted = [
    ['RSA ', 'systemic arterial resistance'], ['RP  ', 'pulmonary arterial resistance'],
    ['RV  ', 'venous resistance'], ['CSA ', 'systemic arterial compliance'],
    ['CSV ', 'systemic venous compliance'], ['CPA ', 'pulmonary arterial compliance'],
    ['CPV ', 'pulmonary venous compliance'], ['MR ', 'right heart slope'], ['ML ', 'left heart slope'],
    ['VT ', 'systemic venous volume']
  ];

  // "systemic arterial resistance +5 %, now 1.050" from the readout row and the key's sign.
  function adjustment(row11, increase) {
    for (var i = 0; i < adjusted.length; ++i) {
      var prefix = adjusted[i][0];
      if (row11.indexOf(prefix) !== 0) continue;
      var value = row11.slice(prefix.length).trim().split(/\s+/)[0];
      var sentence = adjusted[i][1] + (increase ? ' +5 %' : ' \u22125 %') + ', now ' + value;
      return prefix === 'VT ' ? sentence.replace(', now', ', total volume now') : sentence;
    }
    return null;
  }

  // The columns of the results summary: the screen's header word, its name and its unit.
  var columns = {
    sap: ['systemic arterial pressure', 'mmHg'], svp: ['systemic venous pressure', 'mmHg'],
    pap: ['pulmonary arterial pressure', 'mmHg'], pvp: ['pulmonary venous pressure', 'mmHg'],
    flow: ['right heart output', 'ml/kg/min'], lflow: ['left heart output', 'ml/kg/min'],
    rap: ['right atrial pressure', 'mmHg'], iterations: ['iterations', ''],
    stressed: ['stressed volume', 'ml/kg'], 'pul-art': ['pulmonary arterial volume', 'ml/kg'],
    'pul-vein': ['pulmonary venous volume', 'ml/kg'], 'sys-art': ['systemic arterial volume', 'ml/kg'],
    'sys-vein': ['systemic venous volume', 'ml/kg'], unstressed: ['unstressed volume', 'ml/kg'],
    mcfp: ['mean circulatory filling pressure', 'mmHg']
  };

  function words(row) { return row.trim().split(/\s+/); }

  // The two tables of the results screen (rows 1-3 pressures and flows, 4-6 volumes), each as
  // { caption, heads: [{ short, name, unit }], rows: [{ label, values }] }; null elsewhere.
  function resultsTables(rows) {
    if (!/^ +sap +svp/.test(rows[0] || '') || !/^vol: stressed/.test(rows[3] || '')) return null;
    var table = function (caption, head, old, now) {
      var heads = words(head).map(function (w) {
        var c = columns[w] || [w, ''];
        return { short: w, name: c[0], unit: c[1] };
      });
      var body = [old, now].map(function (row) {
        var w = words(row);
        return { label: w[0], values: w.slice(1) };
      });
      return { caption: caption, heads: heads, rows: body };
    };
    return [table('Pressures and flows', rows[0], rows[1], rows[2]),
            table('Volumes', rows[3].replace(/^vol:/, ''), rows[4], rows[5])];
  }

  // The question at a prompt, with the value it would change where the menu shows it.
  function question(row, item, menuRows) {
    var asked = row.replace(/\s+$/, '');
    if (item === null) return asked;
    for (var i = 0; i < menuRows.length; ++i) {
      var m = /^(\d+)\.\s+[^=]*=\s+(-?[0-9.]+)/.exec(menuRows[i]);
      if (m && Number(m[1]) === item) return asked + ' (now ' + m[2] + ')';
    }
    return asked;
  }

  // Why a run ended, from what the results screen and the session say.
  function stopped(rows, stoppedByS) {
    var iterations = words(rows[2] || '').slice(-1)[0];
    var continuous = /Continuous Y/.test(rows.join('\n'));
    var why = stoppedByS || continuous ? 'stopped by S'
        : iterations === '299' ? 'ended at its last step, not steady' : 'ended in a steady state';
    return 'Run ' + why + ' after ' + iterations + ' iterations; the results table follows.';
  }

  return { adjustment: adjustment, resultsTables: resultsTables, question: question, stopped: stopped };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusSpokenSession;
}
