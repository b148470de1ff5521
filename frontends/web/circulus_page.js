// The page around the program: the canvas, the key events, the speaker, the link's lesson or
// key script, and what the student takes away (the record, pictures of the screen). The
// program's side of each call is page_bridge.cpp.
(function () {
  'use strict';

  var RecordDevice = '/dev/circulus-record';
  var LessonFolder = '/lessons';
  var PictureFile = 'DISP4.BAS';

  var canvas = document.getElementById('screen');
  var statusLine = document.getElementById('status');
  var problemBox = document.getElementById('problem');
  var native = document.createElement('canvas');  // the screen at its own pixel size
  var stage = document.createElement('canvas');  // enlarged by whole numbers, before smoothing
  var keys = [];  // [code, scan] pairs the program has not taken yet
  var wake = null;  // resumes the program while it yields for a key
  var audio = null;
  var record = new Uint8Array(4096);
  var recordLength = 0;
  var lastError = '';  // the program's last line on stderr

  // What the tests (and the curious) can read of the page: window.circulus.
  var state = {
    state: 'loading',  // 'loading', 'running', 'ended', 'refused'
    message: '',
    frames: 0,
    scriptDone: false,
    waitingForKey: false,
    screenText: function () { return Module.UTF8ToString(Module._circulus_screen_text()); },
    screenMode: function () {
      return ['text', 'graphics320', 'graphics640'][Module._circulus_screen_mode()] || 'none';
    }
  };
  window.circulus = state;

  function showStatus(text) { statusLine.textContent = text; }
  function showProblem(text) {
    problemBox.textContent = text;
    problemBox.hidden = false;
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
    for (var i = 0; i < list.length; ++i) keys.push(list[i]);
    if (list.length && wake) wake();
  }

  document.addEventListener('keydown', function (e) {
    startSound();
    var t = circulusTranslateKey(e);
    if (!t) return;
    e.preventDefault();
    if (t.action === 'fullscreen') toggleFullScreen();
    if (t.action === 'screenshot') screenshot();
    if (state.state === 'running') pushKeys(t.keys);
  });
  canvas.addEventListener('pointerdown', function () {
    startSound();
    canvas.focus();
  });

  document.getElementById('record').addEventListener('click', function () {
    download(new Blob([record.subarray(0, recordLength)], { type: 'text/csv' }),
             'circulus-record-' + timestamp() + '.csv');
    canvas.focus();
  });

  function keepRecordByte(byte) {
    if (recordLength === record.length) {
      var larger = new Uint8Array(record.length * 2);
      larger.set(record);
      record = larger;
    }
    record[recordLength++] = byte;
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
      state.frames++;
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
      if (state.lesson) showStatus('The lesson has been played: carry on.');
    },
    ended: function (status, message) {
      if (!message && status !== 0) message = lastError;
      var refused = state.state !== 'running';
      state.state = refused ? 'refused' : 'ended';
      state.message = message;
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
      Module.FS.createDevice('/dev', RecordDevice.slice(5), null, keepRecordByte);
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

  Module.noInitialRun = true;
  Module.onRuntimeInitialized = start;
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    lastError = text.replace(/^circulus: /, '');
    console.warn(text);
  };
  draw();
})();
