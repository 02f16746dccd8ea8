// SPDX-License-Identifier: GPL-3.0-or-later
// Before the game starts: the data folder is the page's persistent storage, read back in
// full so the preferences of the last visit are there when the game reads them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('starwrap-save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('starwrap: no saved data could be read: ' + error);
    removeRunDependency('starwrap-save');
  });
});

// Copies the data folder to the persistent storage, one copy at a time: a write during a
// copy is taken by one more copy after it, so the last write always reaches the storage.
(function () {
  let storing = false, again = false;
  Module.starwrapStore = function () {
    if (storing) { again = true; return; }
    storing = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('starwrap: the saved data could not be stored: ' + error);
      storing = false;
      if (again) { again = false; Module.starwrapStore(); }
    });
  };
})();
