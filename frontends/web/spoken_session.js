// What a screen reader is told of the screens the program shows: the question at a prompt, with
// the value it would change, and the results as tables. (A run's start and end and each live
// adjustment are told by the program as they happen: page_speech.cpp.)
var circulusSpokenSession = (function () {
  'use strict';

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

  return { resultsTables: resultsTables, question: question };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusSpokenSession;
}
