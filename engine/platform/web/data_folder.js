// The browser's data folder: /data lives in IndexedDB through emscripten's IDBFS. It is read in
// before the game starts, and every write is flushed back at once (one flush at a time; a write
// during a flush is carried by the next one).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("arcwyn-data");
  FS.syncfs(true, function (error) {
    if (error) err("cannot read the saved data: " + error);
    removeRunDependency("arcwyn-data");
  });
});

Module["arcwynFlush"] = (function () {
  var running = false;
  var again = false;
  var waiting = [];
  function run() {
    running = true;
    again = false;
    var done = waiting;
    waiting = [];
    FS.syncfs(false, function (error) {
      if (error) err("cannot save the data: " + error);
      done.forEach(function (callback) { callback(error); });
      running = false;
      if (again) run();
    });
  }
  // `callback` (optional) hears when what was written so far is in IndexedDB.
  return function (callback) {
    if (callback) waiting.push(callback);
    if (running) again = true;
    else run();
  };
})();
