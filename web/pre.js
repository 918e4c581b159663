// Keeps the saved progress (the folder /data) in the browser's own storage: read in before the
// game starts, and written back whenever the game saves.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof indexedDB === 'undefined') {
    return;
  }
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module['toppleStorage'] = true;
  addRunDependency('topple-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('[Store] - the saved progress could not be read from the browser: ' + error);
    }
    removeRunDependency('topple-storage');
  });
});
