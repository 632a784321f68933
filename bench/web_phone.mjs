// The browser build's figures, on a phone emulated by headless Chromium (software GL) against
// the real leaderboard server on loopback:
//   - bytes a first visit downloads (compressed, as sent), goal under 10 MB;
//   - time from navigation to the first drawn menu, first visit and a later one (median of
//     --runs), goal under 3 s;
//   - frame time of a busy survival fight (the autoplay bot, 240 s fast-forwarded), goal under
//     16.7 ms on one core: the CPU time all the browser's processes spend per frame (the game's
//     step and drawing calls, and the GPU process drawing with software GL; SwiftShader's
//     worker threads also spin while they wait, so it grows on a busy machine); and, with the
//     whole browser pinned to one core (--cpu), the time between two frames.
//   node bench/web_phone.mjs --site build/web/site --server build/release/server/arcwyn-leaderboard
//        [--runs 5] [--cpu 2] [--seconds 20]
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { Browser, sleep, startLeaderboardServer } from "../tests/browser/phone.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" }, server: { type: "string" },
    runs: { type: "string", default: "5" }, cpu: { type: "string", default: "2" }, seconds: { type: "string", default: "20" },
  },
});
if (!options.site || !options.server) {
  console.error("usage: node bench/web_phone.mjs --site DIR --server BIN [--runs N] [--cpu N] [--seconds S]");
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

// CPU seconds (user + system) of a process and all its descendants.
function treeCpuSeconds(rootPid) {
  const stats = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const fields = readFileSync(`/proc/${name}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
      stats.set(Number(name), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch (e) { /* ended meanwhile */ }
  }
  const inTree = (pid) => { for (let p = pid; p > 1; p = stats.get(p)?.ppid ?? 0) if (p === rootPid) return true; return false; };
  let ticks = 0;
  for (const [pid, s] of stats) if (inTree(pid)) ticks += s.ticks;
  return ticks / 100;  // USER_HZ
}

// The fight: the time the page's animation-frame callbacks take (the game's step and drawing
// calls), the CPU time of the whole browser per frame, and the time between two frames.
async function busyFight(taskset) {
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
    await phone.goto(`${play}?scene=survival&autoplay&seed=1&fast-forward=240`);
    await firstFrame(phone);
    await sleep(2000);
    await phone.evaluate("arcwynFrames.work = []; arcwynFrames.gaps = []; 1");
    const cpuBefore = treeCpuSeconds(browser.child.pid);
    await sleep(Number(options.seconds) * 1000);
    const frames = await phone.evaluate("arcwynFrames");
    const cpuPerFrame = ((treeCpuSeconds(browser.child.pid) - cpuBefore) * 1000) / frames.work.length;
    const hud = await phone.evaluate(`Module.ccall("arcwyn_text", "string", ["string"], ["LevelInfo"])`);
    return { ...frames, cpuPerFrame, hud: hud.replace(/\n/g, ", ") };
  } finally {
    await browser.close();
  }
}

try {
  const runs = [];
  for (let i = 0; i < Number(options.runs); ++i) runs.push(await visits());
  console.log(`first visit downloads: ${(median(runs.map((r) => r.bytes)) / 1e6).toFixed(2)} MB compressed (median of ${runs.length})`);
  console.log(`navigation to the first drawn menu: first visit ${median(runs.map((r) => r.first)).toFixed(0)} ms, ` +
    `later visit ${median(runs.map((r) => r.again)).toFixed(0)} ms (median of ${runs.length}; ` +
    `first visits ${runs.map((r) => r.first.toFixed(0)).join(", ")} ms)`);
  const ms = (x) => x.toFixed(2);
  const fight = await busyFight(null);
  console.log(`busy survival fight (${fight.hud}), ${fight.work.length} frames in ${options.seconds} s:`);
  console.log(`  CPU time of all the browser's processes per frame: ${ms(fight.cpuPerFrame)} ms`);
  console.log(`  game frame (step + drawing calls): mean ${ms(fight.work.reduce((a, b) => a + b, 0) / fight.work.length)} ms, ` +
    `median ${ms(median(fight.work))} ms, 95th percentile ${ms(percentile(fight.work, 0.95))} ms, max ${ms(Math.max(...fight.work))} ms`);
  console.log(`  time between frames: median ${ms(median(fight.gaps))} ms, 95th percentile ${ms(percentile(fight.gaps, 0.95))} ms`);
  const pinned = await busyFight(options.cpu);
  console.log(`the same with the browser pinned to cpu ${options.cpu} (load average now ${readFileSync("/proc/loadavg", "utf8").split(" ")[0]}):`);
  console.log(`  time between frames: median ${ms(median(pinned.gaps))} ms, 95th percentile ${ms(percentile(pinned.gaps, 0.95))} ms; ` +
    `CPU per frame ${ms(pinned.cpuPerFrame)} ms`);
} finally {
  server.child.kill();
  rmSync(work, { recursive: true, force: true });
}
