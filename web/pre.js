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

// The player's package leaves out the stored replays and the test scene; they live in the build
// folder's content/. The page lists in Module.toppleFetch the ones its address names, fetched
// before the game starts (one that is missing is left to the game to report); under Node every file
// of the content/ folder beside the script is read in.
Module['preRun'].push(function () {
  var put = function (file, bytes) {
    FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
    FS.writeFile(file, bytes);
  };
  if (ENVIRONMENT_IS_NODE) {
    var fs = require('fs');
    var path = require('path');
    var walk = function (host, inside) {
      fs.readdirSync(host, { withFileTypes: true }).forEach(function (entry) {
        var from = path.join(host, entry.name);
        if (entry.isDirectory()) {
          walk(from, inside + '/' + entry.name);
        } else if (entry.isFile()) {
          put(inside + '/' + entry.name, fs.readFileSync(from));
        }
      });
    };
    if (fs.existsSync(path.join(__dirname, 'content'))) {
      walk(path.join(__dirname, 'content'), '/content');
    }
    return;
  }
  (Module['toppleFetch'] || []).forEach(function (file) {
    addRunDependency('fetch ' + file);
    fetch(file).then(function (response) {
      return response.ok ? response.arrayBuffer() : null;
    }).then(function (data) {
      if (data) {
        put('/' + file, new Uint8Array(data));
      }
    }, function () {}).then(function () {
      removeRunDependency('fetch ' + file);
    });
  });
});
