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
