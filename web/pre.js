// SPDX-License-Identifier: GPL-3.0-or-later
// Before the game starts: the data folder is the page's persistent storage, read back in
// full so the preferences of the last visit are there when the game reads them. Without a
// usable storage (none in this browser, or site data blocked) the folder lives in memory
// only, and the game says once that progress will not be kept.
Module.preRun = Module.preRun || [];
Module.starwrapKeeps = true;

// The page's storage problems, as the game tells them (app/browser_main.cpp's kStorageProblems).
var starwrapStorage = { notKept: 0, saveRefused: 1, full: 2 };

// Told to the game once it runs (its globals are made only when it starts).
var starwrapTold = [], starwrapRunning = false;
function starwrapTell(problem) {
  if (starwrapRunning) Module._starwrap_storage_problem(problem);
  else starwrapTold.push(problem);
}
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  starwrapRunning = true;
  starwrapTold.forEach(function (problem) { Module._starwrap_storage_problem(problem); });
});

function starwrapInMemory(why) {
  console.warn('starwrap: progress will not be kept: ' + why);
  Module.starwrapKeeps = false;
  try { FS.unmount('/save'); } catch (e) { /* never mounted */ }
  FS.mount(MEMFS, {}, '/save');
  starwrapTell(starwrapStorage.notKept);
}

Module.preRun.push(function () {
  FS.mkdir('/save');
  var storage;
  // Reading the property itself throws where site data is blocked.
  try { storage = window.indexedDB; } catch (e) { storage = null; }
  if (!storage) { starwrapInMemory('this browser has no IndexedDB'); return; }
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('starwrap-save');
  FS.syncfs(true, function (error) {
    if (error) starwrapInMemory('the storage cannot be opened: ' + error);
    removeRunDependency('starwrap-save');
  });
});

// Copies the data folder to the persistent storage, one copy at a time: a write during a
// copy is taken by one more copy after it, so the last write always reaches the storage. A
// copy that fails is told to the player, once until a copy succeeds again. The folder's copy
// passes on an error thrown at once, but a write the storage aborts later (its quota full)
// never calls back: the aborted transaction says so, and a copy with no answer at all is
// given up after a while.
(function () {
  var storing = false, again = false, failing = false, attempt = 0, watchdog = 0;
  var kGiveUpMs = 10000;
  function finished(id, error) {
    if (id !== attempt || !storing) return;
    clearTimeout(watchdog);
    if (error) {
      console.error('starwrap: the saved data could not be stored: ' + (error.message || error));
      if (!failing) starwrapTell(error.name === 'QuotaExceededError' ? starwrapStorage.full : starwrapStorage.saveRefused);
    }
    failing = Boolean(error);
    storing = false;
    if (again) { again = false; Module.starwrapStore(); }
  }
  if (typeof IDBDatabase !== 'undefined') {
    var transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function () {
      var made = transaction.apply(this, arguments);
      var id = attempt;
      made.addEventListener('abort', function () {
        finished(id, made.error || new Error('the storage aborted the write'));
      });
      return made;
    };
  }
  Module.starwrapStore = function () {
    if (!Module.starwrapKeeps) return;
    if (storing) { again = true; return; }
    storing = true;
    var id = ++attempt;
    watchdog = setTimeout(function () { finished(id, new Error('the storage did not answer')); }, kGiveUpMs);
    // In a task of its own: reading the folder over is no small part of a slow phone's frame
    // (the first visit's home screen saves as it opens).
    setTimeout(function () { FS.syncfs(false, function (error) { finished(id, error); }); });
  };
})();

// A picture to share: to the browser's share sheet as a file where it takes one, else
// downloaded, which on a phone lands among the player's files.
Module.starwrapShare = function (path, text) {
  var name = path.split('/').pop();
  var file = new File([FS.readFile(path)], name, { type: 'image/png' });
  var data = { files: [file], text: text };
  function download() {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  if (!navigator.share || !navigator.canShare || !navigator.canShare(data)) { download(); return; }
  navigator.share(data).catch(function (error) {
    // Closing the sheet is the player's choice; a refusal falls back to the download.
    if (error.name !== 'AbortError') download();
  });
};

// A link opens as a tapped link does: a web address in a new tab (a phone hands a store's
// address to its store), a mail address in the mail app without leaving the game.
Module.starwrapOpen = function (url) {
  if (/^mailto:/i.test(url)) { window.location.href = url; return; }
  var link = document.createElement('a');
  link.href = url;
  link.target = '_blank';
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
};
