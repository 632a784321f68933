// The browser's data folder: /data lives in IndexedDB through emscripten's IDBFS. It is read in
// before the game starts. Every write or removal of a file is handed to IndexedDB at once, in
// the same turn of the page as the write (so even a write made while the page is being left is
// on its way), and a full flush of the folder follows in the background (one at a time; a change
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

Module["arcwynPersist"] = (function () {
  var running = false;
  var again = false;

  function flushAll() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) err("cannot save the data: " + error);
      running = false;
      if (again) flushAll();
    });
  }

  // The file's new content (or its absence) as one IndexedDB transaction, issued now.
  function storeNow(path) {
    var db = IDBFS.dbs["/data"];
    if (!db) return;
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var report = function (error) { if (error) err("cannot save " + path + ": " + error); };
      IDBFS.loadLocalEntry(path, function (missing, entry) {
        if (missing) IDBFS.removeRemoteEntry(store, path, report);
        else IDBFS.storeRemoteEntry(store, path, entry, report);
      });
      if (transaction.commit) transaction.commit();
    } catch (e) {
      err("cannot save " + path + ": " + e);
    }
  }

  return function (path) {
    if (path) storeNow(path);
    flushAll();
  };
})();
