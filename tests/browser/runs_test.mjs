// A phone's runs on the leaderboard: headless Chromium emulating a phone held sideways plays the
// browser build against the real leaderboard server and the desktop build's verifier.
//   node runs_test.mjs --site DIR --server BIN --verifier BIN [--shots DIR]
// 1. a survival fight played with the phone's touches and sent from its game-over panel reaches
//    the server with its run, and the desktop verifier finds the run true (the browser build
//    and the desktop play it alike);
// 2. the game's Leaderboard screen marks the verified row, and its Watch plays the run as the
//    viewer; the phone's Back leaves the viewer for the screen again;
// 3. a run sent while the network is gone waits in the phone's storage and reaches the server at
//    the next launch.
import { existsSync, mkdtempSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { Browser, Checks, sleep, startLeaderboardServer } from "./phone.mjs";

const { values: options } = parseArgs({
  options: { site: { type: "string" }, server: { type: "string" }, verifier: { type: "string" }, shots: { type: "string" } },
});
if (!options.site || !options.server || !options.verifier) {
  console.error("usage: node runs_test.mjs --site DIR --server BIN --verifier BIN [--shots DIR]");
  process.exit(2);
}
for (const [what, path] of [["the web build's site", join(options.site, "index.html")], ["the leaderboard server", options.server],
  ["the verifier", options.verifier]]) {
  if (!existsSync(path)) {
    console.error(`runs test: ${what} is not built: ${path}`);
    process.exit(2);
  }
}

const checks = new Checks();
const expect = Checks.expect;
async function shot(phone, name) {
  if (options.shots) writeFileSync(join(options.shots, `${name}.png`), await phone.screenshot());
}

// A "V" drawn with one finger, then CAST tapped.
async function drawVAndCast(phone) {
  const at = (gx, gy) => phone.pagePoint(gx, gy);
  const points = [];
  for (let i = 0; i <= 10; ++i) points.push([480 + 12 * i, 260 + 26 * i]);
  for (let i = 1; i <= 10; ++i) points.push([600 + 12 * i, 520 - 26 * i]);
  await phone.touch("touchStart", { 0: await at(...points[0]) });
  await sleep(40);
  for (const p of points.slice(1)) {
    await phone.touch("touchMove", { 0: await at(...p) });
    await sleep(25);
  }
  await phone.touch("touchEnd", {});
  await sleep(60);
  await phone.tapObject("CastButton");
}

// Waits for the fight's end, putting off every talent offered on the way (the talent panel holds
// the enemies back while it is open).
async function waitForTheFall(phone, timeoutMs = 120000) {
  const until = Date.now() + timeoutMs;
  while (!(await phone.rectOf("Submit"))) {
    if (Date.now() > until) throw new Error(`the fight did not end within ${timeoutMs} ms`);
    const later = await phone.rectOf("CloseTalents");
    if (later) {
      await sleep(600);  // past the panel's tap guard
      await phone.tap(later.x + later.width / 2, later.y + later.height / 2);
    }
    await sleep(250);
  }
}

// The game-over panel: the name typed, the score sent.
async function sendScore(phone, name) {
  await waitForTheFall(phone);
  await sleep(600);
  await phone.tapObject("username");
  await sleep(200);
  // The field offers the name the last score went under: it goes first, a Backspace a letter.
  const offered = await phone.textOf("Name Text");
  for (let i = 0; i < [...offered].length; ++i) {
    for (const type of ["rawKeyDown", "keyUp"])
      await phone.send("Input.dispatchKeyEvent", { type, key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
    await sleep(40);
  }
  await phone.waitFor(`Module.ccall("arcwyn_text", "string", ["string"], ["Name Text"]) === ""`, 5000);
  await phone.send("Input.insertText", { text: name });
  await phone.waitFor(`Module.ccall("arcwyn_text", "string", ["string"], ["Name Text"]) === ${JSON.stringify(name)}`, 5000)
    .catch(async (e) => { throw new Error(`${e.message}: the field reads "${await phone.textOf("Name Text")}"`); });
  await sleep(200);
  await phone.tapObject("Submit");
}

const work = mkdtempSync(join(tmpdir(), "arcwyn-runs-"));
if (options.shots) mkdirSync(options.shots, { recursive: true });
const server = await startLeaderboardServer(options.server, options.site, work);
const play = `${server.origin}/play/`;
const browser = await Browser.launch();
const board = async () => (await fetch(server.base + "get")).json();
async function entryOf(name, timeoutMs, runs = ["pending", "verified"]) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const entry = (await board()).matches.find((m) => m.username === name);
    if (entry && runs.includes(entry.run)) return entry;
    if (Date.now() > until) throw new Error(`get has no run of "${name}" that is ${runs.join(" or ")}: ${JSON.stringify(await board())}`);
    await sleep(200);
  }
}
// The desktop verifier over the server's database, until no run waits.
function verify() {
  const judged = spawnSync(options.verifier, ["--db", `sqlite:${join(work, "board.sqlite3")}`, "--once", "--quiet"], { encoding: "utf8", timeout: 120000 });
  if (judged.status !== 0) throw new Error(`the verifier ended with ${judged.status}: ${judged.stdout}${judged.stderr}`);
  return judged.stdout + judged.stderr;
}

const fighter = `phone ${process.pid}`;
try {
  const phone = await browser.newPhone();

  await checks.check("1. a fight played and sent from the phone is verified by the desktop verifier", async () => {
    // The quiet first minute passes at once; the phone then draws, casts and falls.
    await phone.goto(`${play}?scene=survival&fast-forward=40`);
    await phone.gameStarted();
    await phone.waitForScene("survival");
    await phone.waitForObject("CastButton");
    // The talent offered at the first minute's level-up is put off, then a V is cast.
    const later = await phone.waitForObject("CloseTalents", 5000);
    await sleep(600);
    await phone.tap(later.x + later.width / 2, later.y + later.height / 2);
    await sleep(300);
    await drawVAndCast(phone);
    await phone.waitForLine(/^cast: /, 5000);
    await sendScore(phone, fighter);
    await shot(phone, "runs-sent");
    const sent = await entryOf(fighter, 15000);
    expect(/^mid[0-9a-f]{32}$/.test(sent.match_id), `odd match id ${sent.match_id}`);
    const said = verify();
    // (The server renders its board at most once a second.)
    const judged = await entryOf(fighter, 5000, ["verified", "failed", "other version", "none"]);
    expect(judged.run === "verified", `the phone's run is "${judged.run}": ${said}`);
  });

  await checks.check("2. the Leaderboard marks the verified run and Watch plays it; Back leaves the viewer", async () => {
    await phone.goto(`${play}?scene=Leaderboard`);
    await phone.gameStarted();
    await phone.waitForScene("Leaderboard");
    await phone.waitFor(`Module.ccall("arcwyn_text", "string", ["string"], ["username"]) === ${JSON.stringify(fighter)}`, 10000);
    expect((await phone.textOf("run")) === "\u2713", "the verified row has no mark");
    await phone.tapObject("Watch");
    try {
      await phone.waitForObject("Viewer Exit", 15000);
    } catch (e) {
      throw new Error(`${e.message}; the last lines:\n  ${phone.console.slice(-12).join("\n  ")}`);
    }
    await phone.waitForScene("survival");
    await phone.tapObject("Viewer 4\u00d7");
    await sleep(1500);
    await shot(phone, "runs-watching");
    await phone.waitFor(`Module.ccall("arcwyn_text", "string", ["string"], ["Viewer Clock"]).startsWith("The end")`, 60000);
    await shot(phone, "runs-watched");
    await phone.evaluate("history.back(), 1");
    await phone.waitForScene("Leaderboard", 10000);
    expect(!(await phone.rectOf("Viewer Exit")), "the viewer's bar stays after Back");
  });

  await checks.check("3. a run sent without a network waits on the phone and goes at the next launch", async () => {
    const offline = `offline ${process.pid}`;
    // The fight falls during its first, unseen minute and a half.
    await phone.goto(`${play}?scene=survival&fast-forward=90`);
    await phone.gameStarted();
    await phone.waitForScene("survival");
    await phone.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await sendScore(phone, offline);
    await phone.waitForLine(/runs: .*waits to be sent again/, 20000);
    expect(!(await board()).matches.some((m) => m.username === offline), "the score reached the server without a network");
    await phone.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await phone.goto(play);
    await phone.gameStarted();
    await entryOf(offline, 15000);
    verify();
    await entryOf(offline, 5000, ["verified"]);
  });
} finally {
  server.child.kill();
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
checks.finish();
