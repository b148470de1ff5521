// The run record as the page keeps it: the CSV bytes in chunks of fixed size, at most `capBytes`
// of them. Past the cap the oldest rows go, a chunk at a time, so that a long unpaced run cannot
// take the browser's memory; the header line stays, and the download's first line says how many
// rows were dropped.
var circulusRecordStore = (function () {
  'use strict';
  var Newline = 10;

  function countNewlines(bytes, from, to) {
    var n = 0;
    for (var i = from; i < to; ++i) if (bytes[i] === Newline) ++n;
    return n;
  }

  return function create(capBytes, chunkBytes) {
    chunkBytes = chunkBytes || (1 << 20);
    var chunks = [];  // { bytes, used }, oldest first
    var kept = 0;  // bytes in the chunks
    var skip = 0;  // bytes at the start of the oldest chunk that belong to a dropped row
    var header = null;  // the header line, once the chunk that held it was dropped
    var droppedRows = 0;

    function dropOldest() {
      var first = chunks.shift();
      var from = skip;
      if (header === null) {
        var end = first.bytes.indexOf(Newline);
        header = first.bytes.slice(0, end + 1);
        from = end + 1;
      }
      droppedRows += countNewlines(first.bytes, from, first.used);
      kept -= first.used;
      // The row that the dropped chunk left unfinished ends in the next one, and goes too.
      var next = chunks[0];
      var rowEnd = next.bytes.subarray(0, next.used).indexOf(Newline);
      skip = first.bytes[first.used - 1] === Newline ? 0 : rowEnd + 1;
      if (skip > 0) droppedRows += 1;
    }

    return {
      // Keeps `bytes` (a Uint8Array; copied).
      write: function (bytes) {
        var at = 0;
        while (at < bytes.length) {
          var last = chunks[chunks.length - 1];
          if (!last || last.used === chunkBytes) {
            last = { bytes: new Uint8Array(chunkBytes), used: 0 };
            chunks.push(last);
          }
          var n = Math.min(chunkBytes - last.used, bytes.length - at);
          last.bytes.set(bytes.subarray(at, at + n), last.used);
          last.used += n;
          kept += n;
          at += n;
        }
        while (kept > capBytes && chunks.length > 1) dropOldest();
      },
      droppedRows: function () { return droppedRows; },
      // The record as it is now, as parts of a Blob: no copy of the whole is made here.
      parts: function () {
        var parts = [];
        if (header !== null) {
          parts.push('# ' + droppedRows + ' earlier rows were dropped: the page keeps the latest ' +
                     Math.round(capBytes / (1 << 20)) + ' MiB of the record\n');
          parts.push(header);
        }
        for (var i = 0; i < chunks.length; ++i) {
          parts.push(chunks[i].bytes.subarray(i === 0 ? skip : 0, chunks[i].used));
        }
        return parts;
      }
    };
  };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusRecordStore;
}
