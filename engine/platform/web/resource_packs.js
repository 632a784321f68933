// The browser's resources in packs (app/web/packs.json; the page lists them in Module.arcwynPacks
// and fetches them through Module.arcwynFetchPack, which shows their progress). Before the game
// starts: the packs up to the one that opens its first scene (the page counts them,
// Module.arcwynPacksBefore). After its first frame: the rest, in order. Each pack's files go into the file system as it arrives (a pack is a little-endian
// length, a JSON list of [path, size], then the files' bytes), then the game hears of them
// (arcwyn_files_arrived); when the last is in, Module.arcwynAllFilesIn. Module.arcwynSceneReady
// says whether the packs in so far open a scene.
(function () {
  var packs = Module["arcwynPacks"] || [];
  var openAll = packs.length === 0;  // no packs: the files came some other way
  var open = {};

  Module["arcwynSceneReady"] = function (scene) { return openAll || open[scene] === true; };

  function fetchPack(pack) {
    if (Module["arcwynFetchPack"]) return Module["arcwynFetchPack"](pack);
    return fetch(pack.file).then(function (answer) {
      if (!answer.ok) throw new Error(pack.file + ": " + answer.status);
      return answer.arrayBuffer();
    });
  }

  function unpack(pack, buffer) {
    var length = new DataView(buffer).getUint32(0, true);
    var header = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    var at = 4 + length;
    header.files.forEach(function (entry) {
      var path = "/" + entry[0];
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, new Uint8Array(buffer, at, entry[1]));
      at += entry[1];
    });
    pack.opens.forEach(function (scene) {
      if (scene === "*") openAll = true;
      else open[scene] = true;
    });
  }

  var counted = Module["arcwynPacksBefore"];
  var before = packs.slice(0, typeof counted === "number" ? counted : packs.length);
  var later = packs.slice(before.length);

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    if (before.length === 0) return;
    addRunDependency("arcwyn-packs");
    Promise.all(before.map(fetchPack)).then(function (buffers) {
      buffers.forEach(function (buffer, i) { unpack(before[i], buffer); });
      removeRunDependency("arcwyn-packs");
    }, function (error) {
      abort("cannot fetch the game's files: " + error);
    });
  });

  // Called once the first frame is drawn: the rest come behind the first scene, one at a time.
  var started = false;
  Module["arcwynLoadLaterPacks"] = function () {
    if (started) return;
    started = true;
    later.reduce(function (chain, pack) {
      return chain.then(function () { return fetchPack(pack); }).then(function (buffer) {
        unpack(pack, buffer);
        Module["ccall"]("arcwyn_files_arrived", null, [], []);
      });
    }, Promise.resolve()).then(function () {
      if (Module["arcwynAllFilesIn"]) Module["arcwynAllFilesIn"]();
    }).catch(function (error) {
      err("cannot fetch the game's files: " + error);
    });
  };
})();
