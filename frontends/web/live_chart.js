// The live chart beside the screen: the session's chart model (page_chart.cpp) drawn with
// uPlot, one plot a panel, with the marks of run starts and live keys and their labels. It is
// drawn only when the model moved, at most once a frame, and never takes the keyboard's focus.
var circulusLiveChart = (function () {
  'use strict';
  var Dashes = [[], [9, 5], [1.5, 4], [9, 4, 1.5, 4]];

  // Where the 4:3 screen and the chart go in a box of `width` x `height` CSS px: a column beside
  // the screen on a box wider than 4:3, a band below it on a taller one, none without room for
  // a readable chart (`least` px) or while it is hidden. Upright (a phone), where the keys and
  // controls leave the screen little more than the width's 4:3, the band still gets `least`
  // and the screen shrinks for it, as long as the screen keeps three fifths of the height.
  function layOut(width, height, shown, least) {
    if (!shown) return { side: 'none', chart: 0 };
    if (width * 3 > height * 4) {
      var column = width - Math.floor(height * 4 / 3);
      return column >= least ? { side: 'beside', chart: column } : { side: 'none', chart: 0 };
    }
    var band = height - Math.floor(width * 3 / 4);
    if (band < least && height > width && (height - least) * 5 >= height * 3) band = least;
    return band >= least ? { side: 'below', chart: band } : { side: 'none', chart: 0 };
  }

  // The text for a screen reader: each quantity's current value with its unit, and the last
  // event.
  function describe(frame) {
    var values = [];
    frame.panels.forEach(function (p) {
      p.series.forEach(function (s) {
        if (isFinite(s.current)) values.push(s.name + ' ' + Number(s.current.toPrecision(4)) + (p.unit ? ' ' + p.unit : ''));
      });
    });
    return 'Chart: ' + (values.length ? values.join(', ') : 'no values yet') +
        (frame.lastEvent ? '. Last: ' + frame.lastEvent : '') + '.';
  }

  // The x values (minutes) and each series of a panel, gaps where a value is not finite.
  function columns(frame, panel, valuesOf) {
    var x = new Array(frame.held);
    for (var i = 0; i < frame.held; ++i) x[i] = (frame.windowStart + i + 1) * frame.minutesPerStep;
    var data = [x];
    panel.series.forEach(function (s, k) {
      var v = valuesOf(k);
      var out = new Array(frame.held);
      for (var j = 0; j < frame.held; ++j) out[j] = isFinite(v[j]) ? v[j] : null;
      data.push(out);
    });
    return data;
  }

  // The marks of run starts (a line through the panel) and live keys (a tick from its top);
  // the first panel also carries their short labels, a row lower where one would run into the
  // label before it.
  function drawMarks(u, frame, labelled) {
    var ctx = u.ctx;
    var px = window.devicePixelRatio || 1;
    var top = u.bbox.top;
    var bottom = top + u.bbox.height;
    var right = u.bbox.left + u.bbox.width;
    var rowEnds = [];
    ctx.save();
    ctx.beginPath();
    ctx.rect(u.bbox.left, top, u.bbox.width, u.bbox.height);
    ctx.clip();
    ctx.font = Math.round(10 * px) + 'px system-ui, sans-serif';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.setLineDash([]);
    ctx.lineWidth = px;
    frame.marks.forEach(function (m) {
      var minutes = (m.kind === 'run' ? m.step : m.step + 1) * frame.minutesPerStep;
      var x = Math.round(u.valToPos(minutes, 'x', true));
      if (x < u.bbox.left || x > right) return;
      ctx.strokeStyle = m.kind === 'run' ? frame.markColour : frame.inkColour;
      ctx.beginPath();
      ctx.moveTo(x, top);
      ctx.lineTo(x, m.kind === 'run' ? bottom : top + 8 * px);
      ctx.stroke();
      if (!labelled) return;
      // A label that would run past the right edge ends at it, left of its mark.
      var width = ctx.measureText(m.label).width;
      var at = Math.max(u.bbox.left + 2 * px, Math.min(x + 3 * px, right - width - 2 * px));
      var row = 0;
      while (rowEnds[row] !== undefined && rowEnds[row] > at) ++row;
      rowEnds[row] = at + width + 5 * px;
      ctx.fillStyle = frame.inkColour;
      ctx.fillText(m.label, at, top + (11 + 11 * row) * px);
    });
    ctx.restore();
  }

  // Each series' current value at the right edge, in its colour, at its height.
  var CurrentWidth = 62;  // CSS px: "SAP 142" at 10 px
  function drawCurrent(u, panel) {
    var ctx = u.ctx;
    var px = window.devicePixelRatio || 1;
    ctx.save();
    ctx.font = Math.round(10 * px) + 'px system-ui, sans-serif';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'middle';
    var x = u.bbox.left + u.bbox.width + 3 * px;
    var lo = u.bbox.top + 5 * px;
    var hi = u.bbox.top + u.bbox.height - 5 * px;
    var line = 11 * px;
    // Each at its height, top to bottom; two values at one height are written one under the
    // other, and the lowest kept above the panel's foot by moving the rest up with it.
    var shown = panel.series.filter(function (s) { return isFinite(s.current); }).map(function (s) {
      return { s: s, y: Math.min(hi, Math.max(lo, u.valToPos(s.current, 'y', true))) };
    }).sort(function (a, b) { return a.y - b.y; });
    shown.forEach(function (v, i) { if (i > 0) v.y = Math.max(v.y, shown[i - 1].y + line); });
    for (var i = shown.length - 1; i >= 0; --i) {
      var below = i === shown.length - 1 ? hi : shown[i + 1].y - line;
      shown[i].y = Math.max(lo, Math.min(shown[i].y, below));
    }
    shown.forEach(function (v) {
      ctx.fillStyle = v.s.colour;
      ctx.fillText(v.s.name + ' ' + Number(v.s.current.toPrecision(3)), x, v.y);
    });
    ctx.restore();
  }

  // The chart in `container`; `source` gives { version(), frame(), values(panel, series, n) }.
  function create(container, source) {
    var plots = [];
    var drawn = { version: -1, width: 0, height: 0 };
    var frame = null;  // the model as last read; the plots' scales and marks read it

    function xRange() {
      return [frame.windowStart * frame.minutesPerStep, (frame.windowStart + frame.windowSteps) * frame.minutesPerStep];
    }

    function options(panel, i, width, height, compact) {
      var last = i === frame.panels.length - 1;
      var named = last && !compact;
      var series = [{}].concat(panel.series.map(function (s) {
        return { label: s.name, stroke: s.colour, width: 1.5, dash: Dashes[s.dash] || [], points: { show: false } };
      }));
      var axis = { stroke: frame.inkColour, grid: { stroke: frame.gridColour, width: 1 }, ticks: { show: false } };
      return {
        width: width, height: height, legend: { show: false }, cursor: { show: false }, select: { show: false },
        title: panel.heading + (panel.unit ? ' (' + panel.unit + ')' : ''),
        scales: { x: { time: false, range: xRange },
                  y: { range: function () { return [frame.panels[i].lo, frame.panels[i].hi]; } } },
        // The time axis is written under the last panel only, in minutes of model time; every
        // panel keeps the same padding, so that their times stand one above the other.
        padding: [6, CurrentWidth, 0, 0],
        axes: [Object.assign({ size: last ? 24 : 4, label: named ? 'min' : '', labelSize: named ? 12 : 0,
                               values: last ? null : function (u, ticks) { return ticks.map(function () { return ''; }); } }, axis),
               Object.assign({ size: 40 }, axis)],
        series: series,
        hooks: { draw: [function (u) {
          drawMarks(u, frame, i === 0);
          drawCurrent(u, frame.panels[i]);
        }] }
      };
    }

    function data(i) {
      return columns(frame, frame.panels[i], function (k) { return source.values(i, k, frame.held); });
    }

    // A low band (an upright phone's) leaves the time axis unnamed, for the panels' room.
    var CompactBelow = 220;
    function timeAxis(compact) { return compact ? 24 : 36; }

    // Each panel's share of the height, less its heading; the last also holds the time axis.
    function panelHeight(height, i, compact) {
      var each = Math.floor((height - timeAxis(compact)) / frame.panels.length);
      return Math.max(20, each - 16 + (i === frame.panels.length - 1 ? timeAxis(compact) : 0));
    }

    // Brings the drawing up to the model; returns the frame when it drew, else null.
    function update(width, height) {
      var v = source.version();
      if (v.version < 0) return null;  // the program has ended: the chart stays as it was
      if (v.version === drawn.version && width === drawn.width && height === drawn.height) return null;
      frame = source.frame();
      var compact = height < CompactBelow;
      if (plots.length !== frame.panels.length || compact !== drawn.compact) {
        plots.forEach(function (p) { p.destroy(); });
        var Plot = circulusChartLibrary();  // uPlot, set up the first time
        plots = frame.panels.map(function (panel, i) {
          return new Plot(options(panel, i, width, panelHeight(height, i, compact), compact), data(i), container);
        });
      } else {
        var resized = width !== drawn.width || height !== drawn.height;
        plots.forEach(function (p, i) {
          if (resized) p.setSize({ width: width, height: panelHeight(height, i, compact) });
          p.setData(data(i));
        });
      }
      drawn = { version: v.version, width: width, height: height, compact: compact };
      return frame;
    }

    return { update: update };
  }

  return { layOut: layOut, describe: describe, create: create };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusLiveChart;
}
