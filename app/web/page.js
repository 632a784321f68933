// The page around the game: starts it with the page's own settings, forwards its log to the
// console, keeps the browser's own touch gestures off the game, goes full screen on the first
// touch and installs the service worker that lets the game start without a network.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const status = document.getElementById("status");

  // The query string holds game flags: ?scene=survival&seed=3&autoplay gives
  // --scene survival --seed 3 --autoplay.
  function gameArguments() {
    const args = [];
    new URLSearchParams(location.search).forEach((value, key) => {
      args.push("--" + key);
      if (value !== "") args.push(value);
    });
    return args;
  }

  function show(text) {
    status.textContent = text;
    loading.classList.remove("done");
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    // The game's files carry their content in their names (the site's build maps them).
    locateFile: (path, prefix) => prefix + ((window.arcwynFiles || {})[path] || path),
    // The game's log, one line per event, goes to the console.
    print: (line) => console.log(line),
    printErr: (line) => console.log(line),
    setStatus: (text) => { if (text) status.textContent = text.replace(/\(.*\)/, "").trim() || "Loading…"; },
    onFirstFrame: () => {
      loading.classList.add("done");
      performance.mark("arcwyn-first-frame");
      history.pushState({ arcwyn: "back" }, "");
    },
    onExit: (code) => { if (code !== 0) show("Arcwyn stopped (code " + code + "). Reload the page to play again."); },
    onAbort: () => show("Arcwyn stopped with an error. Reload the page to play again."),
  };

  // The canvas fills the screen with its aspect kept (1280 x 720 unless the address gives
  // another --size); page.css does the same for 16:9 before the game starts.
  function fit() {
    const view = window.visualViewport || { width: innerWidth, height: innerHeight };
    const scale = Math.min(view.width / canvas.width, view.height / canvas.height);
    canvas.style.width = `${Math.floor(canvas.width * scale)}px`;
    canvas.style.height = `${Math.floor(canvas.height * scale)}px`;
  }
  new MutationObserver(fit).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);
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
  const pageShown = (shown) => { if (window.Module.calledRun) window.Module.ccall("arcwyn_page_shown", null, ["number"], [shown ? 1 : 0]); };
  document.addEventListener("visibilitychange", () => pageShown(document.visibilityState === "visible"));
  window.addEventListener("pagehide", () => pageShown(false));
  window.addEventListener("pageshow", () => pageShown(true));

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

  // The game is cached for playing offline; a new release replaces it on a later visit.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch((e) => {
        console.log("the game is not kept for offline play: " + e);
      });
    });
  }
})();
