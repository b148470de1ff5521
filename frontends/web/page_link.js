// The page's link: what it asks the program to play, and the link that plays a session again.
//   #lesson=NAME   a shipped lesson, by name
//   #keyfile=TEXT  a key file's text (URL-encoded), played as --keys-file plays the file: its
//                  line ends and comment lines are layout, as in the file
//   #keys=SCRIPT   a key script as --keys takes it, where a line end is the Enter key
//   &speed=N       the pace, in steps per second (0: no limit)
// A part may come once; unknown, repeated or malformed parts start nothing.
var circulusPageLink = (function () {
  'use strict';
  var sources = ['lesson', 'keyfile', 'keys'];

  function decode(name, raw) {
    try {
      return decodeURIComponent(raw);  // '+' stays '+': it is a key of the program
    } catch (e) {
      throw new Error('the link\'s ' + name + ' is not properly URL-encoded');
    }
  }

  function check(link, name, value) {
    if (name === 'lesson' && !/^[A-Za-z0-9_-]+$/.test(value)) {
      // A lesson is a name, never a path.
      throw new Error('no lesson named "' + value + '"');
    }
    if (name === 'speed' && !/^[0-9]+$/.test(value)) {
      throw new Error('speed must be a whole number of steps per second');
    }
    if (name !== 'speed' && sources.indexOf(name) < 0) {
      throw new Error('the link has an unknown part "' + name + '"');
    }
    if (Object.prototype.hasOwnProperty.call(link, name)) {
      throw new Error('the link gives ' + name + '= more than once');
    }
  }

  // The parts of a link's "#..." as { lesson, keyfile, keys, speed }; throws what is wrong.
  function read(hash) {
    var link = {};
    var text = hash.replace(/^#/, '');
    if (!text) return link;
    var parts = text.split('&');
    for (var i = 0; i < parts.length; ++i) {
      var eq = parts[i].indexOf('=');
      var name = eq < 0 ? parts[i] : parts[i].slice(0, eq);
      var value = decode(name, eq < 0 ? '' : parts[i].slice(eq + 1));
      check(link, name, value);
      link[name] = value;
    }
    var given = sources.filter(function (s) { return link[s] !== undefined; });
    if (given.length > 1) throw new Error('a link plays one of lesson=, keyfile= and keys=, not ' + given.join(' and '));
    return link;
  }

  // The link that plays the key file `keyFile` (a session's saved keys) from page `base`.
  function write(base, keyFile, speed) {
    return base.replace(/#.*$/, '') + '#keyfile=' + encodeURIComponent(keyFile) +
        (speed !== undefined ? '&speed=' + speed : '');
  }

  return { read: read, write: write };
})();
if (typeof module !== 'undefined' && module.exports && typeof window === 'undefined') {
  module.exports = circulusPageLink;
}
