// Writes the live chart's drawing library as one script for the page: uPlot as npm installed
// it from this folder's lock file, and its style sheet as a string the page puts in place
// (circulusChartStyle), so that the page and the one-file page carry it and work offline.
// uPlot is set up when the chart first asks for it (circulusChartLibrary()): its setting up
// took a fifth of the time to the first picture, which shows no chart yet.
//   usage: node bundle_chart.mjs TOOLS_FOLDER OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

const [tools, output] = process.argv.slice(2).map((p) => resolve(p));
const dist = join(tools, 'node_modules', 'uplot', 'dist');
const script = readFileSync(join(dist, 'uPlot.iife.min.js'), 'utf8');
const style = readFileSync(join(dist, 'uPlot.min.css'), 'utf8');
writeFileSync(output, `var circulusChartLibrary = (function () {
  var made = null;
  return function () {
    if (made === null) {
      made = (function () {
${script}
        return uPlot;
      })();
    }
    return made;
  };
})();
var circulusChartStyle = ${JSON.stringify(style)};
`);
