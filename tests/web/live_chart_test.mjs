// The live chart's room beside or below the screen, and its text for a screen reader.
import test from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { layOut, describe } = require('../../frontends/web/live_chart.js');

test('the chart takes the room the 4:3 screen leaves, where it is room enough', () => {
  const cases = [
    [[1280, 720, true, 160], { side: 'beside', chart: 320 }],
    [[1920, 1080, true, 160], { side: 'beside', chart: 480 }],
    [[390, 700, true, 160], { side: 'below', chart: 408 }],
    [[1000, 760, true, 160], { side: 'none', chart: 0 }],  // nearly 4:3: no readable column
    [[390, 427, true, 160], { side: 'below', chart: 160 }],  // a phone's keys left little: the screen shrinks
    [[390, 380, true, 160], { side: 'none', chart: 0 }],  // ... but keeps three fifths of the height
    [[1280, 720, false, 160], { side: 'none', chart: 0 }],
  ];
  for (const [args, room] of cases) assert.deepEqual(layOut(...args), room, args.join(' x '));
});

test('the chart\'s text gives each current value with its unit, and the last event', () => {
  const frame = {
    panels: [{ unit: 'mmHg', series: [{ name: 'SAP', current: 92.91834 }, { name: 'PAP', current: NaN }] },
             { unit: '', series: [{ name: 'VSV', current: 8.3 }] }],
    lastEvent: 'run 2 ended: steady state',
  };
  assert.equal(describe(frame), 'Chart: SAP 92.92 mmHg, VSV 8.3. Last: run 2 ended: steady state.');
  assert.equal(describe({ panels: [], lastEvent: '' }), 'Chart: no values yet.');
});
