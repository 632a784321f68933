// The page around the game: starts it with the page's own settings, fits its picture to the
// screen's aspect, forwards its log to the console, keeps the browser's own touch gestures off
// the game, tells it when the player looks away, goes full screen on the first touch and
// installs the service worker that lets the game start without a network.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const loading = document.getElementById("loading");
  const status = document.getElementById("status");
  const game = () => window.Module && window.Module.calledRun;

  // The stage is the screen inside its safe area (page.css pads it by the insets of notches
  // and rounded corners), in CSS pixels.
  function stageBox() {
    const r = stage.getBoundingClientRect();
    const s = getComputedStyle(stage);
    const px = (v) => parseFloat(v) || 0;
    return {
      width: r.width - px(s.paddingLeft) - px(s.paddingRight),
      height: r.height - px(s.paddingTop) - px(s.paddingBottom),
    };
  }

  // The picture the game draws: 720 game pixels high and as wide as the stage's aspect, between
  // 16:9 and 21:9 (the widths the game's screens are laid out for), so a 19.5:9 or 20:9 phone is
  // filled to its edges. An address's --size keeps its own.
  const addressSize = new URLSearchParams(location.search).has("size");
  function pictureSize() {
    const box = stageBox();
    const aspect = box.width > 0 && box.height > 0 ? box.width / box.height : 16 / 9;
    return { width: Math.round(720 * Math.min(21 / 9, Math.max(16 / 9, aspect))), height: 720 };
  }
  let picture = pictureSize();

  // The query string holds game flags: ?scene=survival&seed=3&autoplay gives
  // --scene survival --seed 3 --autoplay.
  function gameArguments() {
    const args = [];
    new URLSearchParams(location.search).forEach((value, key) => {
      args.push("--" + key);
      if (value !== "") args.push(value);
    });
    if (!addressSize) args.push("--size", `${picture.width}x${picture.height}`);
    return args;
  }

  function show(text) {
    status.textContent = text;
    loading.classList.remove("done");
  }

  // The game's files, fetched by the page so that it can show how far they came: the wasm, then
  // the packs of resources (make_packs.py) in their order, the first ones (what the first scene
  // needs) before the game starts and the rest behind it (engine/platform/web/resource_packs.js
  // unpacks them). Bytes are counted as they arrive and shown as bytes sent over the network
  // (a file sent compressed counts at its compressed size).
  const packs = window.arcwynPacks || [];
  const firstScene = new URLSearchParams(location.search).get("scene") || "Menu";
  const opens = (pack, scene) => pack.opens.includes("*") || pack.opens.includes(scene);
  const firstNeeded = packs.findIndex((pack) => opens(pack, firstScene));
  const packsBefore = firstNeeded < 0 ? packs.length : firstNeeded + 1;
  const files = new Map();  // name -> { bytes (unpacked), sent (over the network), received (unpacked) }
  const fileOf = (name, bytes) => files.get(name) || files.set(name, { bytes, sent: bytes, received: 0 }).get(name);
  const sentSoFar = (names) => names.reduce((sum, n) => {
    const f = files.get(n);
    return sum + (f && f.bytes > 0 ? (f.sent * Math.min(f.received, f.bytes)) / f.bytes : 0);
  }, 0);
  const sentInAll = (names) => names.reduce((sum, n) => sum + (files.get(n) ? files.get(n).sent : 0), 0);
  const megabytes = (b) => (b / 1e6).toFixed(1);
  const startNames = ["arcwyn.wasm", ...packs.slice(0, packsBefore).map((p) => p.name)];
  const progress = document.getElementById("progress");
  const fetching = document.getElementById("fetching");
  const fetchProgress = document.getElementById("fetch-progress");
  const fetchStatus = document.getElementById("fetch-status");
  let waitingFor = [];  // the packs a scene waits for, while one does
  function showProgress() {
    const total = sentInAll(startNames), done = sentSoFar(startNames);
    progress.max = Math.max(1, total);
    progress.value = done;
    if (!loading.classList.contains("done") && total > 0) status.textContent = `Loading… ${megabytes(done)} of ${megabytes(total)} MB`;
    if (waitingFor.length) {
      const wanted = sentInAll(waitingFor), got = sentSoFar(waitingFor);
      fetchProgress.max = Math.max(1, wanted);
      fetchProgress.value = got;
      fetchStatus.textContent = `Loading… ${megabytes(got)} of ${megabytes(wanted)} MB`;
    }
  }
  // A fetch whose bytes are counted as they come; resolves to a response over the counted body.
  // `file.done` settles when the body has come whole.
  function countedFetch(name, url, bytes, type) {
    const file = fileOf(name, bytes);
    let came;
    file.done = new Promise((resolve) => { came = resolve; });
    return fetch(url).then((answer) => {
      if (!answer.ok) throw new Error(`${url}: ${answer.status}`);
      const encoded = answer.headers.get("content-encoding");
      const length = Number(answer.headers.get("content-length"));
      if (encoded && encoded !== "identity" && length > 0) file.sent = length;
      showProgress();
      if (!answer.body || !window.TransformStream) {
        file.received = bytes;
        came();
        return answer;
      }
      const counter = new TransformStream({
        transform(chunk, controller) {
          file.received += chunk.byteLength;
          showProgress();
          controller.enqueue(chunk);
        },
        flush() { came(); },
      });
      return new Response(answer.body.pipeThrough(counter), { headers: { "Content-Type": type } });
    });
  }
  const locate = (path) => (window.arcwynFiles || {})[path] || path;
  const wasm = countedFetch("arcwyn.wasm", locate("arcwyn.wasm"), window.arcwynWasmBytes || 0, "application/wasm");
  const packFetches = new Map();
  function fetchPack(pack) {
    if (!packFetches.has(pack.name))
      packFetches.set(pack.name, countedFetch(pack.name, pack.file, pack.bytes, "application/octet-stream").then((r) => r.arrayBuffer()));
    return packFetches.get(pack.name);
  }
  packs.slice(0, packsBefore).forEach(fetchPack);  // together with the wasm, from the start
  packs.forEach((pack) => fileOf(pack.name, pack.bytes));
  // Once the start's files are in, the rest come one at a time behind them, while the game
  // starts and the menu is up (the game unpacks them after its first frame).
  Promise.all([wasm, ...packs.slice(0, packsBefore).map(fetchPack)])
    .then(() => files.get("arcwyn.wasm").done)
    .then(() => packs.slice(packsBefore).reduce((chain, pack) => chain.then(() => fetchPack(pack)), Promise.resolve()))
    .catch(() => {});  // a failure shows where the game waits for the pack

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    // The game's files carry their content in their names (the site's build maps them).
    locateFile: (path, prefix) => prefix + ((window.arcwynFiles || {})[path] || path),
    // The game's log, one line per event, goes to the console.
    print: (line) => console.log(line),
    printErr: (line) => console.log(line),
    // The wasm as it streams in, compiled while it comes.
    instantiateWasm: (imports, receive) => {
      wasm.then((answer) => (WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(answer, imports)
        : answer.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports))))
        .then((result) => receive(result.instance, result.module),
          (error) => window.Module.onAbort("cannot start the game: " + error));
      return {};
    },
    arcwynPacks: packs,
    arcwynPacksBefore: packsBefore,
    arcwynFetchPack: fetchPack,
    // A scene waits for the packs up to the one that opens every scene: a bar over the game says
    // how far they are.
    arcwynWaitingForFiles: (waiting) => {
      const all = packs.findIndex((pack) => pack.opens.includes("*"));
      waitingFor = waiting ? packs.slice(packsBefore, all < 0 ? packs.length : all + 1).map((p) => p.name) : [];
      fetching.classList.toggle("shown", waiting);
      showProgress();
    },
    onFirstFrame: () => {
      loading.classList.add("done");
      if (upright.matches) tellFocus();  // started upright: the player is not looking yet
      performance.mark("arcwyn-first-frame");
      history.pushState({ arcwyn: "back" }, "");
    },
    onExit: (code) => { if (code !== 0) show("Arcwyn stopped (code " + code + "). Reload the page to play again."); },
    onAbort: () => show("Arcwyn stopped with an error. Reload the page to play again."),
  };

  // The canvas fills the stage with its aspect kept; when the stage's aspect changes (the phone
  // turned, the window resized) the game is asked for a picture of the new aspect.
  function fit() {
    const box = stageBox();
    const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
    if (!(scale > 0)) return;
    canvas.style.width = `${Math.floor(canvas.width * scale)}px`;
    canvas.style.height = `${Math.floor(canvas.height * scale)}px`;
  }
  function refit() {
    // Held upright the game is covered (page.css) and keeps the picture it had sideways.
    if (window.matchMedia("(orientation: portrait)").matches) return;
    const wanted = pictureSize();
    if (!addressSize && game() && (wanted.width !== picture.width || wanted.height !== picture.height)) {
      picture = wanted;
      window.Module.ccall("arcwyn_picture_size", null, ["number", "number"], [picture.width, picture.height]);
    }
    fit();
  }
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
  window.addEventListener("resize", refit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", refit);
  fit();

  // The phone's keyboard: while the game wants text, a text field of the page (out of sight)
  // holds the focus, and what is typed into it goes to the game. The field always holds some
  // filler, so a backspace has something to delete and reaches the game too.
  const keyboard = document.getElementById("keyboard");
  const FILLER = "~".repeat(16);
  const refill = () => { keyboard.value = FILLER; keyboard.setSelectionRange(FILLER.length, FILLER.length); };
  const typeText = (text) => window.Module.ccall("arcwyn_type_text", null, ["string"], [text]);
  keyboard.addEventListener("input", (event) => {
    if (event.inputType && event.inputType.startsWith("delete")) typeText("\b");
    else if (event.data) typeText(event.data);
    refill();
  });
  window.Module.arcwynKeyboard = (wanted) => {
    if (wanted) {
      refill();
      keyboard.focus({ preventScroll: true });
    } else {
      keyboard.blur();
    }
  };

  // Drawing never scrolls, zooms, selects text, opens a long-press menu or pulls to refresh.
  const stop = (event) => { if (event.cancelable) event.preventDefault(); };
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    document.addEventListener(type, (event) => {
      if (event.target !== document.getElementById("keyboard")) stop(event);
    }, { passive: false });
  }
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart", "gesturechange", "dblclick"]) {
    document.addEventListener(type, stop, { passive: false });
  }
  document.addEventListener("wheel", (event) => { if (event.ctrlKey) stop(event); }, { passive: false });

  // The first touch (or click) asks for the whole screen, held sideways, where the browser
  // allows it, and lets sound start (browsers hold audio back until the player touches).
  function firstTouch() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request && !document.fullscreenElement) {
      try {
        const asked = request.call(root, { navigationUI: "hide" });
        if (asked && asked.then) {
          asked.then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
            .catch(() => {});
        }
      } catch (e) { /* not allowed here: the page plays as it is */ }
    }
  }
  function resumeAudio() {
    const sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  document.addEventListener("touchend", firstTouch, { once: true });
  document.addEventListener("mouseup", firstTouch, { once: true });
  for (const type of ["touchend", "mousedown", "pointerup", "keydown"]) document.addEventListener(type, resumeAudio);

  // A hidden page is the game in the background (it pauses, and counts the leaving); the page's
  // last events come before it goes, when no frame will follow.
  const pageShown = (shown) => { if (game()) window.Module.ccall("arcwyn_page_shown", null, ["number"], [shown ? 1 : 0]); };
  document.addEventListener("visibilitychange", () => pageShown(document.visibilityState === "visible"));
  window.addEventListener("pagehide", () => pageShown(false));
  window.addEventListener("pageshow", () => pageShown(true));

  // The player looks away when the page loses the focus (another window, the browser's own
  // controls) or the phone is held upright (the turn-your-phone screen covers the game): the
  // fight pauses and waits.
  const upright = window.matchMedia("(orientation: portrait)");
  let pageFocused = true;
  const tellFocus = () => {
    if (game()) window.Module.ccall("arcwyn_page_focused", null, ["number"], [pageFocused && !upright.matches ? 1 : 0]);
  };
  window.addEventListener("blur", () => { pageFocused = false; tellFocus(); });
  window.addEventListener("focus", () => { pageFocused = true; tellFocus(); });
  if (upright.addEventListener) upright.addEventListener("change", tellFocus);

  // The phone's Back gesture: away from the main menu it is the game's Back (a fight's pause
  // panel), and the page stays; on the main menu it leaves the page as usual.
  window.addEventListener("popstate", () => {
    if (!window.Module.calledRun) return;
    if (window.Module.ccall("arcwyn_scene", "string", [], []) === "Menu") {
      history.back();
      return;
    }
    history.pushState({ arcwyn: "back" }, "");
    window.Module.ccall("arcwyn_press_back", null, [], []);
  });

  // The game is cached for playing offline once all its files are in (the service worker then
  // takes them from the browser's cache instead of fetching them a second time beside the
  // page); a new release replaces it on a later visit.
  window.Module.arcwynAllFilesIn = () => {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch((e) => {
      console.log("the game is not kept for offline play: " + e);
    });
  };
})();
