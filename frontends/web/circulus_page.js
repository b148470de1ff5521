// The page around the program: the canvas, the key events and the keys on the screen, the
// speaker, the link's lesson or key script, what a screen reader is told, and what the student
// takes away (the record, pictures of the screen). The program's side of each call is
// page_bridge.cpp.
(function () {
  'use strict';

  var RecordDevice = '/dev/circulus-record';
  var RecordDeviceNumber = [66, 0];
  var RecordCapBytes = 32 << 20;
  var LessonFolder = '/lessons';
  var PictureFile = 'DISP4.BAS';
  var OneFilePage = 'circulus-one-file.html';
  var LinkKeyFile = '/link.keys';
  var EscapeKey = [27, 0x01];

  var canvas = document.getElementById('screen');
  var statusLine = document.getElementById('status');
  var problemBox = document.getElementById('problem');
  var loadingNote = document.getElementById('loading');
  var screenMirror = document.getElementById('screen-text');
  var resultsBox = document.getElementById('results');
  var keyStrip = document.getElementById('touch-keys');
  var keyStripButton = document.getElementById('show-keys');
  var linkBox = document.getElementById('link-box');
  var linkField = document.getElementById('link-field');
  var native = document.createElement('canvas');  // the screen at its own pixel size
  var stage = document.createElement('canvas');  // enlarged by whole numbers, before smoothing
  var keys = [];  // [code, scan] pairs the program has not taken yet
  var wake = null;  // resumes the program while it yields for a key
  var audio = null;
  var record = circulusRecordStore(RecordCapBytes);
  var lastError = '';  // the program's last line on stderr

  // What the tests (and the curious) can read of the page: window.circulus.
  var state = {
    state: 'loading',  // 'loading', 'running', 'ended', 'refused'
    message: '',
    frames: 0,
    scriptDone: false,
    lessonLeft: false,
    waitingForKey: false,
    screenText: function () { return Module.UTF8ToString(Module._circulus_screen_text()); },
    screenMode: function () {
      return ['text', 'graphics320', 'graphics640'][Module._circulus_screen_mode()] || 'none';
    },
    waitingFor: 'none',  // what the keys on the screen offer (touch_keys.js)
    recordDroppedRows: function () { return record.droppedRows(); }
  };
  window.circulus = state;

  function showStatus(text) { statusLine.textContent = text; }
  // Outside text (a link's value, a lesson's title, a message that repeats them) as the program
  // shows such text: one line, no control characters, cut to length.
  function shown(text) {
    if (!Module.calledRun) return String(text).replace(/[\u0000-\u001f\u007f-\u009f]/g, '?').slice(0, 120);
    return Module.ccall('circulus_shown_text', 'string', ['string'], [String(text)]);
  }
  function showProblem(text) {
    problemBox.textContent = text;
    problemBox.hidden = false;
    loadingNote.hidden = true;
  }

  function timestamp() {
    var d = new Date();
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    return '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
        two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }

  // The canvas drawn afresh from the native screen: whole-number enlargement keeps every pixel
  // row equally thick, and only the last fraction of the stretch to the canvas is smoothed.
  function draw() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var context = canvas.getContext('2d');
    if (native.width === 0 || native.height === 0) {
      context.fillStyle = '#000';
      context.fillRect(0, 0, width, height);
      return;
    }
    var sx = Math.max(1, Math.floor(width / native.width));
    var sy = Math.max(1, Math.floor(height / native.height));
    if (stage.width !== native.width * sx || stage.height !== native.height * sy) {
      stage.width = native.width * sx;
      stage.height = native.height * sy;
    }
    var s = stage.getContext('2d');
    s.imageSmoothingEnabled = false;
    s.drawImage(native, 0, 0, stage.width, stage.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(stage, 0, 0, width, height);
  }
  window.addEventListener('resize', draw);

  // On a page too narrow for 80 columns at 9 px a character the text screens keep that size and
  // the stage pans under a finger; the picture's 40 columns fit as they are. The page's width
  // counts, not the stage's: a chart beside the screen takes only what its 4:3 leaves.
  var viewBox = document.getElementById('view');
  var stageBox = document.getElementById('stage');
  var TextScreenWidth = 80 * 9 + 8;
  function panTextScreens() {
    var wide = native.width >= 640 && state.state !== 'loading' && state.screenMode() === 'text';
    var pan = wide && viewBox.clientWidth < TextScreenWidth;
    if (pan !== stageBox.classList.contains('pan')) stageBox.classList.toggle('pan', pan);
    // A prompt that comes up is brought into view; the finger pans freely in between.
    var row = pan ? Module._circulus_screen_cursor() : 0;
    if (row > 0 && row !== followedRow) {
      var rowHeight = canvas.clientHeight / 25;
      var y = (row - 1) * rowHeight;
      if (y < stageBox.scrollTop || y + rowHeight > stageBox.scrollTop + stageBox.clientHeight) {
        stageBox.scrollTop = Math.max(0, y + rowHeight * 2 - stageBox.clientHeight);
      }
      stageBox.scrollLeft = 0;
    }
    followedRow = row;
  }
  var followedRow = 0;
  // The canvas also changes size when the controls around it wrap or the key strip changes.
  if (window.ResizeObserver) new ResizeObserver(function () { draw(); }).observe(canvas);
  document.addEventListener('fullscreenchange', draw);

  function startSound() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    // Browsers start sound only after the user has done something on the page.
    if (!audio) audio = new Context();
    if (audio.state === 'suspended') audio.resume();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function screenshot() {
    if (native.width === 0) return;
    native.toBlob(function (blob) {
      if (blob) download(blob, 'circulus-' + timestamp() + '.png');
    }, 'image/png');
  }

  function pushKeys(list) {
    if (state.state !== 'running') return;
    for (var i = 0; i < list.length; ++i) keys.push(list[i]);
    if (list.length && wake) wake();
  }

  // The person's own keys. The first while a script still types clears the answer it was
  // typing, so that the person's "2" is not read after the lesson's "1".
  function typeByPerson(list) {
    if (!list.length || state.state !== 'running') return;
    if (state.lessonWaits) return pushKeys(list);  // a lesson's pause: the key only goes on
    if (!state.scriptDone && !state.typedByPerson && state.waitingFor === 'prompt') pushKeys([EscapeKey]);
    state.typedByPerson = true;
    pushKeys(list);
  }

  // Enter and Space press a focused button or link, a text field keeps its keys; every other
  // key of the program reaches it wherever the focus is.
  function pressesControl(e) {
    var t = e.target;
    if (t && /^(INPUT|TEXTAREA)$/.test(t.tagName)) return true;
    return (e.key === 'Enter' || e.key === ' ') && t && t !== canvas && /^(BUTTON|A|SELECT)$/.test(t.tagName);
  }

  document.addEventListener('keydown', function (e) {
    startSound();
    if (pressesControl(e)) return;
    var t = circulusTranslateKey(e);
    if (!t) return;
    if (t.action === 'fullscreen') toggleFullScreen();
    if (t.action === 'screenshot') screenshot();
    if (t.action === 'chart') toggleChart();
    // Once the program has ended its keys are the browser's again.
    if (t.action === null && state.state !== 'running') return;
    e.preventDefault();
    typeByPerson(t.keys);
  });
  // Pasted at a prompt, the characters that a typed line takes, up to the first line end.
  document.addEventListener('paste', function (e) {
    if (pressesControl(e) || state.waitingFor !== 'prompt' || !e.clipboardData) return;
    var text = e.clipboardData.getData('text/plain').split(/\r?\n/)[0];
    var list = [];
    for (var i = 0; i < text.length; ++i) {
      var c = text.charCodeAt(i);
      if (c >= 32 && c <= 126) list.push([c, 0]);
    }
    e.preventDefault();
    typeByPerson(list);
  });
  // A session under way is not left without a word (Back, closing the tab).
  window.addEventListener('beforeunload', function (e) {
    if (state.state !== 'running' || !state.typedByPerson) return;
    e.preventDefault();
    e.returnValue = '';
  });
  canvas.addEventListener('pointerdown', function () {
    startSound();
    canvas.focus();
  });

  document.getElementById('record').addEventListener('click', function () {
    download(new Blob(record.parts(), { type: 'text/csv' }), 'circulus-record-' + timestamp() + '.csv');
    backToProgram();
  });

  // The session so far as a lesson: a link that plays it, or a key file to give a class.
  function savedKeys() { return state.state === 'loading' ? '' : Module.UTF8ToString(Module._circulus_saved_keys()); }
  // A button's work done, the keys are the program's again: Enter and Space no longer press it.
  function backToProgram() { canvas.focus({ preventScroll: true }); }

  // Without a clipboard (plain http, or permission refused) the link is shown to be selected.
  function showLink(link) {
    linkField.value = link;
    linkBox.hidden = false;
    linkField.focus();
    linkField.select();
    showStatus('Select the link below and copy it.');
  }
  document.getElementById('link-close').addEventListener('click', function () {
    linkBox.hidden = true;
    backToProgram();
  });
  document.getElementById('copy-link').addEventListener('click', function () {
    var link = circulusPageLink.write(window.location.href, savedKeys(), state.speed);
    state.copiedLink = link;
    var told = function () {
      showStatus('The link to this session is copied.');
      backToProgram();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(told, function () { showLink(link); });
    } else {
      showLink(link);
    }
  });
  document.getElementById('save-lesson').addEventListener('click', function () {
    var header = '# A session of ' + new Date().toISOString().slice(0, 16).replace('T', ' ') +
        ' UTC (this first comment line is the lesson\'s title)\n' +
        '# Saved from the page. Play it with: circulus --keys-file FILE (not --keys, where a line end\n' +
        '# is the Enter key); in the page, open it under Lessons, or give its text URL-encoded\n' +
        '# after the page\'s #keyfile=.\n';
    download(new Blob([header, savedKeys()], { type: 'text/plain' }), 'circulus-lesson-' + timestamp() + '.keys');
    backToProgram();
  });

  document.getElementById('take-picture').addEventListener('click', function () {
    screenshot();
    backToProgram();
  });
  document.getElementById('full-screen').addEventListener('click', function () {
    toggleFullScreen();
    backToProgram();
  });

  // The shipped lessons, one tap each; a key file of one's own plays from its text.
  function listLessons() {
    var list = document.getElementById('lesson-list');
    circulusLessons.forEach(function (lesson) {
      var item = document.createElement('li');
      var a = document.createElement('a');
      a.href = '#lesson=' + lesson.name;
      a.textContent = lesson.title;
      item.appendChild(a);
      list.appendChild(item);
    });
  }
  listLessons();
  document.getElementById('open-keys').addEventListener('change', function (e) {
    var file = e.target.files && e.target.files[0];
    if (!file) return;
    file.text().then(function (text) {
      window.location.hash = circulusPageLink.write('', text, state.speed).replace(/^#/, '');
    });
  });

  // The record device: the program writes its CSV here, piece by piece.
  function recordDevice() {
    var FS = Module.FS;
    var id = FS.makedev(RecordDeviceNumber[0], RecordDeviceNumber[1]);
    FS.registerDevice(id, {
      open: function () {},
      close: function () {},
      write: function (stream, buffer, offset, length) {
        record.write(buffer.subarray(offset, offset + length));
        return length;
      }
    });
    FS.mkdev(RecordDevice, id);
  }

  // The keys on the screen: always where the pointer is coarse or touch is present, on request
  // elsewhere.
  var touchFirst = (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ||
      navigator.maxTouchPoints > 0;
  var strip = circulusTouchKeys.strip(keyStrip, function (k) {
    startSound();
    typeByPerson([k]);
  });
  function showKeyStrip(on) {
    keyStrip.hidden = !on;
    keyStripButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    draw();
  }
  keyStripButton.addEventListener('click', function () {
    showKeyStrip(keyStrip.hidden);
    backToProgram();
  });
  showKeyStrip(touchFirst);

  // What the program waits for, told to the key strip, and what a screen reader is told: one
  // short sentence for each thing that happens, never the whole screen. A run's start and end
  // and each live adjustment come from the session's events as the program words them
  // (page_speech.cpp); the questions come from the screen (spoken_session.js), a prompt's once,
  // not again for each character typed or rubbed out on its row.
  var speech = circulusSpokenSession;
  var told = { kind: 'none', rest: '', row: '', item: null, ended: '' };
  var questionNames = { SP: 'S systemic or P pulmonary?', AV: 'A arteries or V veins?', RL: 'R right or L left heart?' };
  state.spoken = [];
  function say(text) {
    screenMirror.textContent = text;
    state.spoken.push(text);
  }

  function showResults(rows) {
    var tables = speech.resultsTables(rows);
    if (!tables) return;
    resultsBox.textContent = '';
    tables.forEach(function (t) {
      var table = document.createElement('table');
      table.createCaption().textContent = t.caption;
      var head = table.createTHead().insertRow();
      head.appendChild(document.createElement('td'));
      t.heads.forEach(function (h) {
        var th = document.createElement('th');
        th.scope = 'col';
        th.textContent = h.name + (h.unit ? ' (' + h.unit + ')' : '');
        head.appendChild(th);
      });
      var body = table.createTBody();
      t.rows.forEach(function (r) {
        var row = body.insertRow();
        var th = document.createElement('th');
        th.scope = 'row';
        th.textContent = r.label;
        row.appendChild(th);
        r.values.forEach(function (v) { row.insertCell().textContent = v; });
      });
      resultsBox.appendChild(table);
    });
  }

  // A prompt's row as it was left: the menu's item number, whose value the next question changes.
  function leavePrompt() {
    var menu = /^Input number of parameter to change\s*(\d+)\s*$/.exec(told.row);
    told.item = menu ? Number(menu[1]) : null;
  }

  // The live keys' dialogue stands in columns 1 to 10 of rows 4 to 11; each of its questions is
  // said as it comes up.
  function dialogue(rows, row) { return (rows[row - 1] || '').slice(0, 10); }

  function followRun(kind, rows) {
    if (kind !== 'run' && kind !== told.kind) say(dialogue(rows, 6).trim() + ': ' + questionNames[kind]);
    told.kind = kind;
  }

  function followPrompt(rows, cursorRow) {
    var row = rows[cursorRow - 1] || '';
    var rest = rows.slice(0, cursorRow - 1).concat(rows.slice(cursorRow)).join('\n');
    var edited = row.indexOf(told.row) === 0 || told.row.indexOf(row) === 0;
    var fromRun = told.kind !== 'prompt';
    if (!fromRun && !told.ended && rest === told.rest && edited) {
      told.row = row;
      return;
    }
    if (!fromRun) leavePrompt();
    var asked = speech.question(row, told.item, rows.slice(6, 22));
    showResults(rows);
    // A run's end is said with the question of the results screen that follows it.
    if (told.ended) asked = told.ended + ' ' + asked;
    told = { kind: 'prompt', rest: rest, row: row, item: told.item, ended: '' };
    say(asked);
  }

  function followProgram() {
    var running = state.state === 'running';
    var cursorRow = running ? Module._circulus_screen_cursor() : 0;
    var rows = running ? state.screenText().split('\n') : [];
    var kind = circulusTouchKeys.waitingFor(running, cursorRow > 0, rows[3] || '');
    state.waitingFor = kind;
    strip.show(kind);
    if (kind === 'none') {
      told.kind = kind;
    } else if (kind === 'prompt') {
      followPrompt(rows, cursorRow);
    } else {
      followRun(kind, rows);
    }
  }

  // The live chart (live_chart.js, page_chart.cpp) in the room the 4:3 screen leaves: a column
  // beside it on a page wider than 4:3, a band below it on a portrait one. Drawn at most once a
  // frame and only when the session's chart moved; its text (each current value and the last
  // event) renewed with each event, not each frame.
  var chartBox = document.getElementById('chart');
  var chartText = document.getElementById('chart-text');
  var chartButton = document.getElementById('show-chart');
  var ChartLeast = 160;  // CSS px across the column or down the band, for a readable chart
  var chartSource = {
    version: function () {
      var p = Module._circulus_chart_version() >> 3;
      return { version: Module.HEAPF64[p], frameVersion: Module.HEAPF64[p + 1] };
    },
    frame: function () { return JSON.parse(Module.UTF8ToString(Module._circulus_chart_frame())); },
    values: function (panel, series, count) {
      var p = Module._circulus_chart_values(panel, series) >> 2;
      return Module.HEAPF32.subarray(p, p + count);
    }
  };
  var chartView = null;
  if (typeof circulusChartLibrary !== 'undefined' && typeof circulusChartStyle !== 'undefined') {
    var chartStyle = document.createElement('style');
    chartStyle.textContent = circulusChartStyle;
    document.head.appendChild(chartStyle);
    chartView = circulusLiveChart.create(chartBox, chartSource);
  }
  var chartOn = true;
  var chartPending = false;
  var chartEvent = null;
  state.chart = { side: 'none', draws: 0, worstMs: 0, lastMs: 0, marks: 0, labels: [], times: [] };
  chartBox.addEventListener('mousedown', function (e) { e.preventDefault(); });

  function placeChart(room) {
    if (viewBox.dataset.side === room.side && state.chart.room === room.chart) return;
    viewBox.dataset.side = room.side;
    state.chart.side = room.side;
    state.chart.room = room.chart;
    chartBox.hidden = room.side === 'none';
    chartBox.style.width = room.side === 'beside' ? room.chart + 'px' : '';
    chartBox.style.height = room.side === 'below' ? room.chart + 'px' : '';
  }

  function drawChart() {
    chartPending = false;
    if (!chartView || state.state === 'loading' || !Module._circulus_chart_version) return;
    placeChart(circulusLiveChart.layOut(viewBox.clientWidth, viewBox.clientHeight, chartOn, ChartLeast));
    if (chartBox.hidden) return;
    var begin = performance.now();
    var frame = chartView.update(chartBox.clientWidth, chartBox.clientHeight);
    if (!frame) return;
    var ms = performance.now() - begin;
    state.chart.draws++;
    state.chart.lastMs = ms;
    state.chart.worstMs = Math.max(state.chart.worstMs, ms);
    if (state.chart.times.length < 2000) state.chart.times.push(ms);  // for the benchmark
    state.chart.marks = frame.marks.length;
    state.chart.labels = frame.marks.map(function (m) { return m.label; });
    if (frame.lastEvent !== chartEvent || !chartText.textContent) {
      chartEvent = frame.lastEvent;
      chartText.textContent = circulusLiveChart.describe(frame);
    }
  }
  function scheduleChart() {
    if (chartPending || !chartView) return;
    chartPending = true;
    requestAnimationFrame(drawChart);
  }
  function toggleChart() {
    if (!chartView || state.state === 'loading' || !Module._circulus_chart_toggle) return;
    chartOn = Module._circulus_chart_toggle() === 1;
    chartButton.setAttribute('aria-pressed', chartOn ? 'true' : 'false');
    scheduleChart();
  }
  // (Shown once the program is there and keeps a chart.)
  chartButton.hidden = true;
  chartButton.addEventListener('click', function () {
    toggleChart();
    backToProgram();
  });
  window.addEventListener('resize', scheduleChart);
  // The view also changes size when a caption comes up or the controls around it wrap.
  if (window.ResizeObserver) new ResizeObserver(scheduleChart).observe(viewBox);

  // The program's calls (page_bridge.cpp).
  Module.circulusPage = {
    present: function (pixels, width, height) {
      if (native.width !== width || native.height !== height) {
        native.width = width;
        native.height = height;
      }
      var image = new ImageData(width, height);
      var out = image.data;
      for (var i = 0, j = 0; i < pixels.length; ++i, j += 4) {
        var p = pixels[i];
        out[j] = (p >> 16) & 255;
        out[j + 1] = (p >> 8) & 255;
        out[j + 2] = p & 255;
        out[j + 3] = 255;
      }
      native.getContext('2d').putImageData(image, 0, 0);
      panTextScreens();
      draw();
      scheduleChart();
      if (state.frames++ === 0) {
        loadingNote.hidden = true;
        state.firstPictureMs = performance.now();  // since the page was opened
      }
      followProgram();
    },
    // A run's start or end, or a live adjustment, as the program words it (page_speech.cpp): the
    // end ('end') is kept for the question that follows it, the others are said at once.
    tell: function (kind, sentence) {
      if (kind === 'end') {
        told.ended = sentence;
      } else {
        say(sentence);
      }
    },
    tone: function (frequency, delayMs, durationMs) {
      if (!audio || audio.state !== 'running') return;
      var start = audio.currentTime + delayMs / 1000;
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.type = 'square';  // the speaker's own shape
      oscillator.frequency.value = frequency;
      gain.gain.value = 0.08;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(start + durationMs / 1000);
    },
    takeKey: function () {
      if (!keys.length) return -1;
      var k = keys.shift();
      return k[0] | (k[1] << 8);
    },
    waitForKeyOr: function (ms, wakeUp) {
      var timer = null;
      var resume = function () {
        if (timer !== null) clearTimeout(timer);
        wake = null;
        state.waitingForKey = false;
        wakeUp();
      };
      followProgram();
      if (keys.length) {
        setTimeout(resume, 0);
        return;
      }
      wake = resume;
      if (ms >= 0) {
        timer = setTimeout(resume, ms);
      } else {
        state.waitingForKey = true;
      }
    },
    running: function () {
      state.state = 'running';
      chartButton.hidden = !chartView || !Module._circulus_chart_toggle;
      document.getElementById('chart-key').hidden = chartButton.hidden;
      canvas.focus();
    },
    scriptDone: function () {
      state.scriptDone = true;
      if (state.lesson && !state.lessonLeft) showStatus('lesson ended: carry on');
    },
    // The lesson's title while it plays (its first comment line; the name when it has none).
    lessonPlaying: function (title) {
      if (state.lesson) showStatus('Lesson: ' + shown(title || state.lesson));
    },
    // The student typed while the lesson played: the key acted, and the lesson ended there.
    lessonLeft: function () {
      state.lessonLeft = true;
      state.scriptDone = true;
      showStatus('lesson left: carry on');
    },
    ended: function (status, message) {
      if (!message && status !== 0) message = lastError;
      var refused = state.state !== 'running';
      state.state = refused ? 'refused' : 'ended';
      state.message = message;
      loadingNote.hidden = true;
      followProgram();
      if (refused) {
        showProblem('Nothing was started: ' + shown(message));
      } else {
        showStatus(message ? 'Ended: ' + shown(message) + ' (reload the page to start again)'
                           : 'Ended (reload the page to start again)');
      }
    }
  };

  function exists(path) { return Module.FS.analyzePath(path).exists; }

  function fetchBytes(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }

  // The one-file page carries the picture and the lessons inside; a served page fetches them
  // into the same place. Resolves to the lesson's path for the program.
  function lessonFile(name) {
    var path = LessonFolder + '/' + name + '.keys';
    if (exists(path)) return Promise.resolve(path);
    return fetchBytes('lessons/' + name + '.keys').then(function (bytes) {
      if (!exists(LessonFolder)) Module.FS.mkdir(LessonFolder);
      Module.FS.writeFile(path, bytes);
      return path;
    }, function (e) {
      throw new Error('no lesson named "' + name + '" (' + e.message + ')');
    });
  }

  function loadPicture() {
    if (exists('/' + PictureFile)) return Promise.resolve();
    // A picture that cannot be fetched is the program's own "File not found". The served page
    // has fetched it from the start (early_program.js).
    return (Module.circulusEarlyPicture || fetchBytes(PictureFile)).then(function (bytes) {
      if (bytes) Module.FS.writeFile('/' + PictureFile, bytes);
    }, function () {});
  }

  function start() {
    var link;
    try {
      link = circulusPageLink.read(window.location.hash);
    } catch (e) {
      Module.circulusPage.ended(2, e.message);
      return;
    }
    state.lesson = link.lesson;
    var lesson = link.lesson !== undefined ? lessonFile(link.lesson) : Promise.resolve();
    Promise.all([lesson, loadPicture()]).then(function (results) {
      recordDevice();
      // The keys of the session are kept, for Copy link and Save lesson.
      var args = ['--record', RecordDevice, '--save-keys', '/dev/null'];
      state.speed = link.speed;
      if (results[0] !== undefined) args.push('--keys-file', results[0]);
      if (link.keyfile !== undefined) {
        // The key file of the link, as the file it was: its line ends are layout, not keys.
        Module.FS.writeFile(LinkKeyFile, link.keyfile);
        args.push('--keys-file', LinkKeyFile);
      }
      if (link.keys !== undefined) args.push('--keys', link.keys);
      if (link.speed !== undefined) args.push('--speed', link.speed);
      if (link.lesson !== undefined) showStatus('Playing the lesson "' + link.lesson + '"...');
      Module.callMain(args);
    }, function (e) {
      Module.circulusPage.ended(2, e.message);
    });
  }

  // A new link is a new start, as when it is opened afresh.
  window.addEventListener('hashchange', function () { window.location.reload(); });

  // The WebAssembly could not be had: said on the page, not only in the console. The loader
  // aborts when the file is missing; from a file on disk its fetch fails outright.
  function cannotLoad(what) {
    if (state.state !== 'loading') return;
    state.state = 'refused';
    state.message = String(what);
    if (window.location.protocol === 'file:') {
      showProblem('This page cannot load its program from a file on disk. Open ' + OneFilePage +
                  ' (the page in one file) instead, or serve this folder over HTTP.');
    } else {
      showProblem('The simulator could not be loaded (' + what + '). Reload the page to try again.');
    }
  }
  Module.onAbort = cannotLoad;
  // Once every script of the page has run: only the page in one file can start from disk.
  setTimeout(function () {
    if (window.location.protocol === 'file:' && !Module.circulusOneFile) cannotLoad('opened from disk');
  }, 0);

  // Visited once over HTTP, the page opens again offline: the service worker keeps the site.
  // A new build is taken by the worker at once and by the page at its next load: an open page
  // says so.
  if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol)) {
    var hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!hadWorker) {
        hadWorker = true;
        return;
      }
      state.newVersion = true;
      showStatus('a new version is ready: reload');
    });
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    });
  }

  Module.noInitialRun = true;
  Module.onRuntimeInitialized = start;
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    lastError = text.replace(/^circulus: /, '');
    console.warn(text);
  };
  draw();
})();
