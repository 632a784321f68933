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

  // The game is cached for playing offline; a new release replaces it on a later visit.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch((e) => {
        console.log("the game is not kept for offline play: " + e);
      });
    });
  }
})();
