// The browser build's figures, on a phone emulated by headless Chromium (software GL) against
// the real leaderboard server on loopback:
//   - bytes a first visit downloads (compressed, as sent), goal under 10 MB;
//   - time from navigation to the first drawn menu, first visit and a later one (median of
//     --runs), goal under 3 s;
//   - a first visit over a slow phone network (--throttle-kbps, default 1600 kbit/s both ways, and
//     --latency, default 300 ms a round trip, as Chromium's network emulation applies them):
//     from the first byte of the page to the menu answering a tap (goal under 6 s), and to the
//     survival fight drawn after Play was tapped at once (goal under 10 s), with the bytes received
//     by then and what the page's progress bar showed on the way (median of --load-runs);
//   - frame time of a busy survival fight (the autoplay bot, 240 s fast-forwarded), goal under
//     16.7 ms on one core: the CPU time all the browser's processes spend per frame (the game's
//     step and drawing calls, the GPU process drawing with software GL, the page's compositing;
//     SwiftShader's worker threads also spin while they wait, so it grows on a busy machine);
//     and, with the whole browser pinned to one core (--cpu; every thread, SwiftShader's worker
//     threads too, which pin themselves elsewhere otherwise), the time between two frames, the
//     share of frames that came late (more than 1.25 frames of 60 Hz after the previous one) and
//     the CPU per frame, once with the full picture (render scale 1) and once with the scale the
//     game chooses itself (auto), median of --fight-runs runs each.
//   node bench/web_phone.mjs --site build/web/site --server build/release/server/arcwyn-leaderboard
//        [--runs 5] [--cpu 2] [--seconds 20] [--fight-runs 3] [--fight-only]
//        [--load-runs 3] [--throttle-kbps 1600] [--latency 300] [--load-only]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { Browser, sleep, startLeaderboardServer } from "../tests/browser/phone.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" }, server: { type: "string" },
    runs: { type: "string", default: "5" }, cpu: { type: "string", default: "2" }, seconds: { type: "string", default: "20" },
    "fight-runs": { type: "string", default: "3" }, "fight-only": { type: "boolean", default: false },
    "load-runs": { type: "string", default: "3" }, "throttle-kbps": { type: "string", default: "1600" },
    latency: { type: "string", default: "300" }, "load-only": { type: "boolean", default: false },
  },
});
if (!options.site || !options.server) {
  console.error("usage: node bench/web_phone.mjs --site DIR --server BIN [--runs N] [--cpu N] [--seconds S] [--fight-runs N] [--fight-only]\n" +
    "         [--load-runs N] [--throttle-kbps K] [--latency MS] [--load-only]");
  process.exit(2);
}

const work = mkdtempSync(join(tmpdir(), "arcwyn-bench-"));
const server = await startLeaderboardServer(options.server, options.site, work);
const play = `${server.origin}/play/`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const firstFrame = (phone) => phone.waitFor("performance.getEntriesByName('arcwyn-first-frame')[0]?.startTime", 30000);

// A first visit (a new profile each run): bytes received until the service worker has cached
// the game, and the time to the first drawn menu; then a second visit in the same profile.
async function visits() {
  const browser = await Browser.launch();
  try {
    const phone = await browser.newPhone();
    const sizes = new Map();
    browser.listeners.push((m) => {
      if (m.sessionId === phone.sessionId && m.method === "Network.loadingFinished") sizes.set(m.params.requestId, m.params.encodedDataLength);
    });
    await phone.goto(play);
    const first = await firstFrame(phone);
    await phone.waitFor("navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)", 30000);
    await sleep(500);
    const bytes = [...sizes.values()].reduce((a, b) => a + b, 0);
    await phone.goto("about:blank");
    await phone.goto(play);
    const again = await firstFrame(phone);
    return { bytes, first, again };
  } finally {
    await browser.close();
  }
}

// A first visit over the slow network: the throttle is on before the page is asked for. Times
// are from the first byte of the page's answer (the navigation's responseStart). The menu
// answers when its Play control takes a tap: Play is tapped the moment the first menu frame is
// drawn (and again while the game stays on the menu), and the fight counts once the survival
// scene shows its CAST control. The progress bar is sampled along the way.
async function throttledVisit() {
  const browser = await Browser.launch();
  try {
    const phone = await browser.newPhone();
    let bytes = 0;
    browser.listeners.push((m) => {
      if (m.sessionId === phone.sessionId && m.method === "Network.loadingFinished") bytes += m.params.encodedDataLength;
    });
    // The service worker's own fetches are not throttled with the page's: the page goes past it.
    await phone.send("Network.setBypassServiceWorker", { bypass: true });
    const bytesPerSecond = (Number(options["throttle-kbps"]) * 1000) / 8;
    await phone.send("Network.emulateNetworkConditions", {
      offline: false, latency: Number(options.latency), downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond,
    });
    const progress = [];
    const sampleProgress = async () => {
      const bar = await phone.evaluate(`(() => { const p = document.getElementById("progress");
        return p && getComputedStyle(document.getElementById("loading")).display !== "none" ? p.value + "/" + p.max : ""; })()`);
      if (bar && progress[progress.length - 1] !== bar) progress.push(bar);
    };
    await phone.goto(play, 60000);
    const firstByte = await phone.evaluate(`performance.getEntriesByType("navigation")[0].responseStart`);
    const since = async () => (await phone.evaluate("performance.now()")) - firstByte;
    const game = (call) => `(typeof Module !== "undefined" && Module.calledRun ? ${call} : "")`;
    const scene = () => phone.evaluate(game(`Module.ccall("arcwyn_scene", "string", [], [])`));
    const centre = async (name) => {
      const text = await phone.evaluate(game(`Module.ccall("arcwyn_screen_rect", "string", ["string"], [${JSON.stringify(name)}])`));
      if (!text) return null;
      const [x, y, width, height] = text.split(" ").map(Number);
      return { x: x + width / 2, y: y + height / 2 };
    };
    const until = Date.now() + 60000;
    let menu = null, fight = null, menuBytes = 0;
    while (!fight && Date.now() < until) {
      await sampleProgress();
      const now = await scene();
      if (!menu && now === "Menu" && (await phone.evaluate("performance.getEntriesByName('arcwyn-first-frame').length > 0"))) {
        menu = await since();
        menuBytes = bytes;
      }
      if (menu && now === "Menu") {
        const control = (await centre("OfferPlay")) || (await centre("Play"));
        if (control) await phone.tap(control.x, control.y);
      }
      if (now === "survival" && (await centre("CastButton"))) fight = await since();
      await sleep(50);
    }
    if (!fight) throw new Error(`no fight within 60 s (menu at ${menu} ms); the page's last lines:\n  ${phone.console.slice(-10).join("\n  ")}`);
    return { menu, fight, menuBytes, fightBytes: bytes, progress };
  } finally {
    await browser.close();
  }
}

// The processes of a browser: its own and all its descendants, with their kinds ("gpu-process",
// "renderer", ...; "browser" for the main one).
function browserProcesses(rootPid) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      parents.set(Number(name), Number(readFileSync(`/proc/${name}/stat`, "utf8").replace(/^.*\) /, "").split(" ")[1]));
    } catch (e) { /* ended meanwhile */ }
  }
  const inTree = (pid) => { for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === rootPid) return true; return false; };
  const kinds = new Map();
  for (const pid of parents.keys()) {
    if (!inTree(pid)) continue;
    let kind = "browser";
    try { kind = readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/)?.[1] ?? (pid === rootPid ? "browser" : "other"); } catch (e) { /* ended */ }
    kinds.set(pid, kind);
  }
  return kinds;
}

// CPU seconds (user + system) of those processes, by kind.
function cpuSecondsByKind(processes) {
  const seconds = {};
  for (const [pid, kind] of processes) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
      seconds[kind] = (seconds[kind] ?? 0) + (Number(fields[11]) + Number(fields[12])) / 100;  // USER_HZ
    } catch (e) { /* ended meanwhile */ }
  }
  return seconds;
}

// Every thread of those processes onto `cpu`. SwiftShader pins its own worker threads to cores
// of its choosing, so a browser started under taskset would rasterize on another core.
function pinThreads(processes, cpu) {
  for (const pid of processes.keys()) {
    try { execFileSync("taskset", ["-a", "-p", "-c", cpu, String(pid)], { stdio: "ignore" }); } catch (e) { /* ended meanwhile */ }
  }
}

const sum = (xs) => xs.reduce((a, b) => a + b, 0);
const lateGap = 1.25 * (1000 / 60);

// The fight: the time the page's animation-frame callbacks take (the game's step and drawing
// calls), the CPU time of the whole browser per frame, the time between two frames and the
// render scale the game draws at (its log says each change).
async function busyFight(taskset, renderScale) {
  const browser = await Browser.launch({ taskset });
  try {
    const phone = await browser.newPhone();
    await phone.send("Page.addScriptToEvaluateOnNewDocument", { source: `
      window.arcwynFrames = { work: [], gaps: [], last: 0 };
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((t) => {
        const f = window.arcwynFrames, start = performance.now();
        callback(t);
        f.work.push(performance.now() - start);
        if (f.last) f.gaps.push(t - f.last);
        f.last = t;
      });` });
    await phone.goto(`${play}?scene=survival&autoplay&seed=1&fast-forward=240&render-scale=${renderScale}`);
    await firstFrame(phone);
    await sleep(3000);  // the scale settles (auto: a step a second at most)
    const processes = browserProcesses(browser.child.pid);
    if (taskset) {
      pinThreads(processes, taskset);
      await sleep(1000);
    }
    await phone.evaluate("arcwynFrames.work = []; arcwynFrames.gaps = []; 1");
    const before = cpuSecondsByKind(processes);
    await sleep(Number(options.seconds) * 1000);
    const frames = await phone.evaluate("arcwynFrames");
    const after = cpuSecondsByKind(processes);
    const perFrame = (kind) => ((after[kind] ?? 0) - (before[kind] ?? 0)) * 1000 / frames.work.length;
    const kinds = Object.keys(after);
    const hud = await phone.evaluate(`Module.ccall("arcwyn_text", "string", ["string"], ["LevelInfo"])`);
    const scales = phone.console.filter((l) => l.startsWith("render scale: ")).map((l) => l.slice(14));
    return {
      ...frames,
      cpuPerFrame: sum(kinds.map(perFrame)), gpuPerFrame: perFrame("gpu-process"), rendererPerFrame: perFrame("renderer"),
      meanGap: sum(frames.gaps) / frames.gaps.length, late: frames.gaps.filter((g) => g > lateGap).length / frames.gaps.length,
      scales: scales.join(" > ") || "1.00", hud: hud.replace(/\n/g, ", "),
    };
  } finally {
    await browser.close();
  }
}

try {
  const ms = (x) => x.toFixed(2);
  if (!options["fight-only"]) {
    const loads = [];
    for (let i = 0; i < Number(options["load-runs"]); ++i) loads.push(await throttledVisit());
    const mb = (b) => (b / 1e6).toFixed(2);
    const runs = (key) => loads.map((l) => l[key].toFixed(0)).join(", ");
    console.log(`first visit at ${options["throttle-kbps"]} kbit/s with ${options.latency} ms round trips, from the page's first byte (median of ${loads.length}):`);
    console.log(`  the menu answers: ${median(loads.map((l) => l.menu)).toFixed(0)} ms (goal 6000; runs ${runs("menu")}), ` +
      `${mb(median(loads.map((l) => l.menuBytes)))} MB received by then`);
    console.log(`  the fight, Play tapped at once: ${median(loads.map((l) => l.fight)).toFixed(0)} ms (goal 10000; runs ${runs("fight")}), ` +
      `${mb(median(loads.map((l) => l.fightBytes)))} MB received by then`);
    console.log(`  the progress bar showed: ${loads[0].progress.join(" > ") || "(never seen)"}`);
  }
  if (!options["fight-only"] && !options["load-only"]) {
    const runs = [];
    for (let i = 0; i < Number(options.runs); ++i) runs.push(await visits());
    console.log(`first visit downloads: ${(median(runs.map((r) => r.bytes)) / 1e6).toFixed(2)} MB compressed (median of ${runs.length})`);
    console.log(`navigation to the first drawn menu: first visit ${median(runs.map((r) => r.first)).toFixed(0)} ms, ` +
      `later visit ${median(runs.map((r) => r.again)).toFixed(0)} ms (median of ${runs.length}; ` +
      `first visits ${runs.map((r) => r.first.toFixed(0)).join(", ")} ms)`);
    const fight = await busyFight(null, "auto");
    console.log(`busy survival fight (${fight.hud}), ${fight.work.length} frames in ${options.seconds} s, render scale ${fight.scales}:`);
    console.log(`  CPU time of all the browser's processes per frame: ${ms(fight.cpuPerFrame)} ms`);
    console.log(`  game frame (step + drawing calls): mean ${ms(sum(fight.work) / fight.work.length)} ms, ` +
      `median ${ms(median(fight.work))} ms, 95th percentile ${ms(percentile(fight.work, 0.95))} ms, max ${ms(Math.max(...fight.work))} ms`);
    console.log(`  time between frames: median ${ms(median(fight.gaps))} ms, 95th percentile ${ms(percentile(fight.gaps, 0.95))} ms`);
  }
  if (!options["load-only"]) {
    console.log(`the busy fight with the browser pinned to cpu ${options.cpu}, median of ${options["fight-runs"]} runs:`);
    for (const scale of ["1", "auto"]) {
      const pinned = [];
      for (let i = 0; i < Number(options["fight-runs"]); ++i) pinned.push(await busyFight(options.cpu, scale));
      const mid = (f) => median(pinned.map(f));
      console.log(`  render scale ${scale} (${pinned.map((p) => p.scales).join("; ")}): time between frames mean ${ms(mid((p) => p.meanGap))} ms, ` +
        `median ${ms(mid((p) => median(p.gaps)))} ms, late ${(100 * mid((p) => p.late)).toFixed(1)} %; CPU per frame ` +
        `${ms(mid((p) => p.cpuPerFrame))} ms (GPU process ${ms(mid((p) => p.gpuPerFrame))}, page ${ms(mid((p) => p.rendererPerFrame))}); ` +
        `game frame median ${ms(mid((p) => median(p.work)))} ms; load average ${readFileSync("/proc/loadavg", "utf8").split(" ")[0]}`);
    }
  }
} finally {
  server.child.kill();
  rmSync(work, { recursive: true, force: true });
}
