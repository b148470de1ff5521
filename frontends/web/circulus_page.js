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

  var canvas = document.getElementById('screen');
  var statusLine = document.getElementById('status');
  var problemBox = document.getElementById('problem');
  var loadingNote = document.getElementById('loading');
  var screenMirror = document.getElementById('screen-text');
  var keyStrip = document.getElementById('touch-keys');
  var keyStripButton = document.getElementById('show-keys');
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

  // Enter and Space press a focused button or link; every other key of the program reaches it
  // wherever the focus is.
  function pressesControl(e) {
    var t = e.target;
    return (e.key === 'Enter' || e.key === ' ') && t && t !== canvas &&
        /^(BUTTON|A|INPUT|SELECT|TEXTAREA)$/.test(t.tagName);
  }

  document.addEventListener('keydown', function (e) {
    startSound();
    if (pressesControl(e)) return;
    var t = circulusTranslateKey(e);
    if (!t) return;
    if (t.action === 'fullscreen') toggleFullScreen();
    if (t.action === 'screenshot') screenshot();
    // Once the program has ended its keys are the browser's again.
    if (t.action === null && state.state !== 'running') return;
    e.preventDefault();
    pushKeys(t.keys);
  });
  canvas.addEventListener('pointerdown', function () {
    startSound();
    canvas.focus();
  });

  document.getElementById('record').addEventListener('click', function () {
    download(new Blob(record.parts(), { type: 'text/csv' }), 'circulus-record-' + timestamp() + '.csv');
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
    pushKeys([k]);
  });
  function showKeyStrip(on) {
    keyStrip.hidden = !on;
    keyStripButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    draw();
  }
  keyStripButton.addEventListener('click', function () { showKeyStrip(keyStrip.hidden); });
  showKeyStrip(touchFirst);

  // What the program waits for, told to the key strip; a new question or prompt is also read
  // out: the whole text screen (the results, the menu), or the question on the picture.
  // A prompt is read out once, not again for each character typed or rubbed out on its row.
  var told = { kind: 'none', rest: '', row: '' };
  function followProgram() {
    var running = state.state === 'running';
    var cursorRow = running ? Module._circulus_screen_cursor() : 0;
    var text = running ? state.screenText() : '';
    var rows = text.split('\n');
    var kind = circulusTouchKeys.waitingFor(running, cursorRow > 0, rows[3] || '');
    state.waitingFor = kind;
    strip.show(kind);
    if (kind === 'none' || kind === 'run') {
      told.kind = kind;
      return;
    }
    var row = kind === 'prompt' ? rows[cursorRow - 1] : '';
    var rest = kind === 'prompt' ? rows.slice(0, cursorRow - 1).concat(rows.slice(cursorRow)).join('\n') : '';
    var edited = row.indexOf(told.row) === 0 || told.row.indexOf(row) === 0;
    if (kind === told.kind && rest === told.rest && edited) return;
    told = { kind: kind, rest: rest, row: row };
    var spoken = state.screenMode() === 'text' ? text : (rows[3] || '').trim();
    screenMirror.textContent = spoken.replace(/\n+$/, '');
  }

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
      draw();
      if (state.frames++ === 0) {
        loadingNote.hidden = true;
        state.firstPictureMs = performance.now();  // since the page was opened
      }
      followProgram();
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
      canvas.focus();
    },
    scriptDone: function () {
      state.scriptDone = true;
      if (state.lesson && !state.lessonLeft) showStatus('lesson ended: carry on');
    },
    // The lesson's title while it plays (its first comment line; the name when it has none).
    lessonPlaying: function (title) {
      if (state.lesson) showStatus('Lesson: ' + (title || state.lesson));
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
        showProblem('Nothing was started: ' + message);
      } else {
        showStatus(message ? 'Ended: ' + message + ' (reload the page to start again)'
                           : 'Ended (reload the page to start again)');
      }
    }
  };

  // The link: "#lesson=NAME" plays a shipped lesson, "#keys=SCRIPT" (URL-encoded) a script of
  // one's own; "speed=N" sets the pace. Unknown or malformed parts start nothing.
  function readLink(hash) {
    var link = {};
    var text = hash.replace(/^#/, '');
    if (!text) return link;
    var parts = text.split('&');
    for (var i = 0; i < parts.length; ++i) {
      var eq = parts[i].indexOf('=');
      var name = eq < 0 ? parts[i] : parts[i].slice(0, eq);
      var raw = eq < 0 ? '' : parts[i].slice(eq + 1);
      var value;
      try {
        value = decodeURIComponent(raw);  // '+' stays '+': it is a key of the program
      } catch (e) {
        throw new Error('the link\'s ' + name + ' is not properly URL-encoded');
      }
      if (name === 'lesson') {
        // A lesson is a name, never a path.
        if (!/^[A-Za-z0-9_-]+$/.test(value)) throw new Error('no lesson named "' + value + '"');
        link.lesson = value;
      } else if (name === 'keys') {
        link.keys = value;
      } else if (name === 'speed') {
        if (!/^[0-9]+$/.test(value)) throw new Error('speed must be a whole number of steps per second');
        link.speed = value;
      } else {
        throw new Error('the link has an unknown part "' + name + '"');
      }
    }
    if (link.lesson !== undefined && link.keys !== undefined) {
      throw new Error('a link plays a lesson or a key script, not both');
    }
    return link;
  }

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
    // A picture that cannot be fetched is the program's own "File not found".
    return fetchBytes(PictureFile).then(function (bytes) {
      Module.FS.writeFile('/' + PictureFile, bytes);
    }, function () {});
  }

  function start() {
    var link;
    try {
      link = readLink(window.location.hash);
    } catch (e) {
      Module.circulusPage.ended(2, e.message);
      return;
    }
    state.lesson = link.lesson;
    var lesson = link.lesson !== undefined ? lessonFile(link.lesson) : Promise.resolve();
    Promise.all([lesson, loadPicture()]).then(function (results) {
      recordDevice();
      var args = ['--record', RecordDevice];
      if (results[0] !== undefined) args.push('--keys-file', results[0]);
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
  if ('serviceWorker' in navigator && /^https?:$/.test(window.location.protocol)) {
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
