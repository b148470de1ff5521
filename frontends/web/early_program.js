// The served page's program and its picture file are fetched, and the program compiled, from
// the moment the page's script starts, while the page's other scripts are still being read,
// rather than after them; the loader then only instantiates it. (The page in one file carries
// both inside and has no such script; a page opened from disk is left to the loader, which says
// what to open instead.)
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  if (typeof WebAssembly !== 'object' || typeof fetch !== 'function' || location.protocol === 'file:') return;
  var compiled = fetch('index.wasm', { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('index.wasm: ' + response.status + ' ' + response.statusText);
    // Compiled as it arrives, where the server names it WebAssembly; else once it is all there.
    if (WebAssembly.compileStreaming && /^application\/wasm/.test(response.headers.get('Content-Type') || '')) {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  // The picture file too, which the program reads first; none where it cannot be had.
  Module.circulusEarlyPicture = fetch('DISP4.BAS', { credentials: 'same-origin' }).then(function (response) {
    return response.ok ? response.arrayBuffer().then(function (b) { return new Uint8Array(b); }) : null;
  }).catch(function () { return null; });
  Module.instantiateWasm = function (imports, receive) {
    compiled.then(function (program) { return WebAssembly.instantiate(program, imports); }).then(function (instance) {
      receive(instance);
    }, function (e) {
      // As the loader's own failure: the page says on itself that the program could not be had.
      if (Module.onAbort) Module.onAbort(e && e.message ? e.message : String(e));
    });
    return {};
  };
})();
