// The files the page fetches after its first frame: the sounds the home screen does not play
// and the music, each a file of its own under later/, listed in the packed /built/later.txt in
// the order they are wanted. Each is written aside and renamed into place, then the game is
// told (starwrap_arrived), so it never reads half of one; a file that cannot be fetched is
// told too, so that no level waits for it. A file the game asks for
// (Module.starwrapWant) goes before the rest. A headless run, which steps all its frames at
// once, has every file before it starts. Module.starwrapLaterDone is called once none is left.
(function () {
  var kAtOnce = 4;
  var queue = null, running = 0, fetched = {};
  var timing = { startedMs: null, doneMs: null, bytes: 0, files: 0 };
  Module.starwrapLater = timing;

  function list() {
    var text = FS.readFile('/built/later.txt', { encoding: 'utf8' });
    return text.split('\n').filter(function (line) { return line !== ''; });
  }

  function fetchOne(path) {
    return fetch('later/' + path).then(function (response) {
      if (!response.ok) throw new Error('later/' + path + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (data) {
      var file = '/built/' + path;
      FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
      FS.writeFile(file + '.partial', new Uint8Array(data));
      FS.rename(file + '.partial', file);
      timing.bytes += data.byteLength;
      timing.files += 1;
      return file;
    });
  }

  function fetchAndTell(path) {
    running += 1;
    fetchOne(path).catch(function (e) {
      console.error('starwrap: ' + e.message + '; the game goes on without it');
      return '/built/' + path;
    }).then(function (file) {
      // Told even when lost, so that nothing waits for it: the game finds no file and says so.
      Module.ccall('starwrap_arrived', null, ['string'], [file]);
      running -= 1;
      next();
    });
  }

  function next() {
    while (running < kAtOnce && queue.length > 0) {
      var path = queue.shift();
      if (fetched[path]) continue;
      fetched[path] = true;
      fetchAndTell(path);
    }
    if (queue.length === 0 && running === 0 && timing.doneMs === null) {
      timing.doneMs = performance.now();
      if (Module.starwrapLaterDone) Module.starwrapLaterDone();
    }
  }

  // Called by the game once its first frame is shown.
  Module.starwrapFetchLater = function () {
    if (queue !== null) return;
    queue = list();
    timing.startedMs = performance.now();
    next();
  };

  // The game wants this file (a path under /built) before the others.
  Module.starwrapWant = function (file) {
    var path = file.replace(/^\/built\//, '');
    if (queue === null || fetched[path]) return;
    queue = [path].concat(queue.filter(function (p) { return p !== path; }));
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if ((Module.arguments || []).indexOf('--headless') < 0) return;
    // The packed list may not be unpacked yet: the served one says the same.
    addRunDependency('starwrap-later');
    fetch('files.txt').then(function (response) { return response.text(); }).then(function (text) {
      return Promise.all(text.split('\n').filter(function (line) { return line.startsWith('later/'); }).map(function (line) {
        var path = line.substring('later/'.length);
        fetched[path] = true;
        return fetchOne(path);
      }));
    }).then(function () {
      removeRunDependency('starwrap-later');
    }, function (e) { Module.onAbort && Module.onAbort(e.message); });
  });
})();
