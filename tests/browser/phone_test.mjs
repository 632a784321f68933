// The browser build on a phone: headless Chromium emulating a phone held sideways (844 x 390 CSS
// pixels, device scale 3, touch) plays the game served by the real leaderboard server.
//   node phone_test.mjs --site DIR --server BIN [--shots DIR]
// 1. the page loads and draws the menu, whose buttons answer a tap; sound starts on the first
//    touch, as phones' browsers allow it;
// 2. in the survival fight a "V" drawn with one finger, CAST tapped by a second finger while the
//    first is still down, casts the V's spell and buzzes the phone; the phone's Back opens the
//    pause panel;
// 3. the game-over submission reaches the server, the score is listed by get and on the game's
//    Leaderboard screen;
// 4. after a reload the launch counter has advanced and a gesture recorded on the learning
//    screen is still there; with the network gone the game still starts from its service worker;
// 5. a phone held upright shows the turn-your-phone screen.
import { existsSync, mkdtempSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { Browser, sleep, decodePng, colourCount, startLeaderboardServer, PHONE } from "./phone.mjs";

const { values: options } = parseArgs({
  options: { site: { type: "string" }, server: { type: "string" }, shots: { type: "string" } },
});
if (!options.site || !options.server) {
  console.error("usage: node phone_test.mjs --site DIR --server BIN [--shots DIR]");
  process.exit(2);
}
for (const [what, path] of [["the web build's site", join(options.site, "index.html")], ["the leaderboard server", options.server]]) {
  if (!existsSync(path)) {
    console.error(`phone test: ${what} is not built: ${path}`);
    process.exit(2);
  }
}

const checks = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    checks.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    checks.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

const scene = (phone) => phone.evaluate(`Module.ccall("arcwyn_scene", "string", [], [])`);
async function rectOf(phone, name) {
  const text = await phone.evaluate(`Module.ccall("arcwyn_screen_rect", "string", ["string"], [${JSON.stringify(name)}])`);
  if (!text) return null;
  const [x, y, width, height] = text.split(" ").map(Number);
  return { x, y, width, height };
}
async function textOf(phone, name) {
  return phone.evaluate(`Module.ccall("arcwyn_text", "string", ["string"], [${JSON.stringify(name)}])`);
}
async function waitForObject(phone, name, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const r = await rectOf(phone, name);
    if (r) return r;
    if (Date.now() > until) throw new Error(`no "${name}" on the screen within ${timeoutMs} ms (scene ${await scene(phone)})`);
    await sleep(100);
  }
}
async function waitForScene(phone, name, timeoutMs = 20000) {
  await phone.waitFor(`typeof Module !== "undefined" && Module.calledRun && Module.ccall("arcwyn_scene", "string", [], []) === ${JSON.stringify(name)}`, timeoutMs);
}
async function tapObject(phone, name) {
  const r = await waitForObject(phone, name);
  await phone.tap(r.x + r.width / 2, r.y + r.height / 2);
}
async function shot(phone, name) {
  const png = await phone.screenshot();
  if (options.shots) writeFileSync(join(options.shots, `${name}.png`), png);
  return decodePng(png);
}
// The canvas region of a screenshot, in screenshot pixels.
async function canvasRegion(phone) {
  const box = await phone.canvasBox();
  return { x: Math.round(box.x * PHONE.scale), y: Math.round(box.y * PHONE.scale),
    width: Math.round(box.width * PHONE.scale) - 1, height: Math.round(box.height * PHONE.scale) - 1 };
}
async function gameStarted(phone) {
  await phone.waitFor("performance.getEntriesByName('arcwyn-first-frame').length > 0", 30000);
}

// A circle drawn with one finger around a game pixel.
async function drawCircle(phone, cx, cy, radius) {
  const at = (a) => phone.pagePoint(cx + radius * Math.cos(a), cy + radius * Math.sin(a));
  await phone.touch("touchStart", { 0: await at(0) });
  await sleep(40);
  for (let i = 1; i <= 24; ++i) {
    await phone.touch("touchMove", { 0: await at((i / 24) * 2 * Math.PI) });
    await sleep(25);
  }
  await phone.touch("touchEnd", {});
  await sleep(60);
}

// A "V" drawn by finger 0 in the field, CAST tapped by finger 1 while finger 0 is still down.
async function drawVAndCastWithSecondFinger(phone) {
  const cast = await waitForObject(phone, "CastButton");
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
  const drawing = await at(...points[points.length - 1]);
  const castPoint = await at(cast.x + cast.width / 2, cast.y + cast.height / 2);
  await sleep(60);
  await phone.touch("touchStart", { 0: drawing, 1: castPoint });
  await sleep(80);
  await phone.touch("touchEnd", { 0: drawing });
  await sleep(80);
  await phone.touch("touchEnd", {});
}

const work = mkdtempSync(join(tmpdir(), "arcwyn-phone-"));
if (options.shots) mkdirSync(options.shots, { recursive: true });
const server = await startLeaderboardServer(options.server, options.site, work);
const play = `${server.origin}/play/`;
const browser = await Browser.launch();
const playerName = `thumbs ${process.pid}`;
try {
  const phone = await browser.newPhone();

  await check("1. the page loads, the menu is drawn and its buttons answer a tap", async () => {
    // The picture drawn at fewer pixels than the game's, as a slow phone has it: every tap and
    // drawing of the test must still land where the game drew its controls.
    await phone.goto(`${play}?render-scale=0.65`);
    await gameStarted(phone);
    await waitForScene(phone, "Menu");
    const canvasSize = await phone.evaluate(`(() => { const c = document.getElementById("canvas"); return c.width + "x" + c.height; })()`);
    expect(canvasSize === "832x468", `the canvas holds ${canvasSize} pixels, not 0.65 of 1280x720`);
    await waitForObject(phone, "Play");
    await sleep(500);
    const image = await shot(phone, "menu");
    expect(colourCount(image, await canvasRegion(phone)) > 40, "the menu screenshot is (nearly) blank");
    const sound = `(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "no audio")`;
    const heardUntil = "Module.SDL2.audioContext.currentTime";
    // A phone's browser holds sound back until the first touch; headless Chromium starts it at
    // once, so the test holds it back as a phone would: the first touch must start it.
    await phone.evaluate("Module.SDL2.audioContext.suspend()");
    expect((await phone.evaluate(sound)) === "suspended", `sound before the first touch: ${await phone.evaluate(sound)}`);
    await tapObject(phone, "More");
    await phone.waitFor(`${sound} === "running"`, 5000);
    const heardAtTouch = await phone.evaluate(heardUntil);
    await phone.waitFor(`${heardUntil} > ${heardAtTouch} + 0.2`, 5000);
    await waitForObject(phone, "Back");
    await tapObject(phone, "Back");
    await waitForObject(phone, "Play");
    // On a fresh phone too, Play goes straight into the fight.
    await tapObject(phone, "Play");
    await waitForScene(phone, "survival");
  });

  await check("2. a V drawn with one finger, CAST tapped with a second, casts its spell", async () => {
    await waitForObject(phone, "CastButton");
    await sleep(1500);  // the first enemy walks in
    // The phone's vibrations, as the page asks the browser for them (headless Chromium has none).
    await phone.evaluate("window.buzzes = [], navigator.vibrate = (pattern) => (buzzes.push(pattern), true), 1");
    await drawVAndCastWithSecondFinger(phone);
    await phone.waitForLine("cast: Fireball", 5000);
    await phone.waitFor("buzzes.includes(25)", 2000);
    await sleep(300);
    await shot(phone, "fight");
    // The phone's Back gesture opens the pause panel instead of leaving the page.
    await phone.evaluate("history.back(), 1");
    await waitForObject(phone, "Resume", 5000);
    await sleep(700);  // a panel takes no tap in its first moment
    await tapObject(phone, "Resume");
  });

  await check("3. the game-over submission reaches the server and get lists the score", async () => {
    // Without more casts the enemies win; the first level-up on the way shows the talent panel.
    await waitForObject(phone, "CloseTalents", 45000);
    await sleep(700);
    await shot(phone, "talents");
    await tapObject(phone, "CloseTalents");
    await waitForObject(phone, "Submit", 90000);
    await sleep(600);
    await shot(phone, "game-over");
    await tapObject(phone, "username");
    await sleep(200);
    await phone.send("Input.insertText", { text: playerName });
    await sleep(200);
    await tapObject(phone, "Submit");
    const listed = async () => {
      const board = await (await fetch(server.base + "get")).json();
      return board.matches.find((m) => m.username === playerName);
    };
    const until = Date.now() + 10000;
    let entry;
    while (!(entry = await listed()) && Date.now() < until) await sleep(200);
    expect(entry, `get does not list "${playerName}": ${JSON.stringify(await (await fetch(server.base + "get")).json())}`);
    expect(/^mid[0-9a-f]{32}$/.test(entry.match_id), `odd match id ${entry.match_id}`);
    await tapObject(phone, "Menu");
    await waitForScene(phone, "Menu");
    // The game's own Leaderboard screen downloads the board in the background and lists it.
    await tapObject(phone, "Leaderboard");
    await waitForScene(phone, "Leaderboard");
    await phone.waitFor(`Module.ccall("arcwyn_text", "string", ["string"], ["username"]) === ${JSON.stringify(playerName)}`, 10000);
    await tapObject(phone, "Back");
    await waitForScene(phone, "Menu");
  });

  await check("4. after a reload the launch counter has advanced and a recorded gesture is kept", async () => {
    // Record a drawing for the spell the book opens on, on the learning screen.
    await tapObject(phone, "More");
    await tapObject(phone, "Spell book");
    await waitForScene(phone, "skills");
    expect(!(await rectOf(phone, "Row(Clone)")), "the learning screen lists a drawing before one was recorded");
    await tapObject(phone, "Record");
    await waitForObject(phone, "gui:Learn");
    await drawCircle(phone, 420, 380, 150);
    await tapObject(phone, "gui:Learn");
    await waitForObject(phone, "Row(Clone)");
    const recorded = await textOf(phone, "Row(Clone)");
    expect(recorded !== "", "the recorded drawing's row has no name");
    await tapObject(phone, "gui:Back");
    await tapObject(phone, "Back");
    await waitForScene(phone, "Menu");
    expect(!phone.console.some((l) => l.startsWith("COUNT:")), "a fresh phone already counted a launch");

    // Leaving the page (a reload) counts as leaving the app while the menu is open.
    await phone.reload();
    await gameStarted(phone);
    await waitForScene(phone, "Menu");
    const count = await phone.waitForLine(/^COUNT:\d+$/, 5000);
    expect(Number(count.slice(6)) >= 1, `the launch counter reads ${count}`);
    await tapObject(phone, "More");
    await tapObject(phone, "Spell book");
    await waitForScene(phone, "skills");
    await waitForObject(phone, "Row(Clone)");
    const kept = await textOf(phone, "Row(Clone)");
    expect(kept === recorded, `after the reload the learning screen lists "${kept}", not "${recorded}"`);
    await tapObject(phone, "Back");
    await waitForScene(phone, "Menu");

    // Without a network the service worker still starts the game; only the leaderboard fails.
    await phone.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await phone.reload();
    await gameStarted(phone);
    await waitForScene(phone, "Menu");
    await tapObject(phone, "Leaderboard");
    await waitForScene(phone, "Leaderboard");
    await phone.waitForLine(/connect|timed out/i, 10000);
    await phone.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  });

  await check("5. a phone held upright shows the turn-your-phone screen", async () => {
    const upright = await browser.newPhone({ upright: true });
    await upright.goto(play);
    const shown = await upright.evaluate(`getComputedStyle(document.getElementById("turn")).display !== "none"
      && getComputedStyle(document.getElementById("stage")).visibility === "hidden"`);
    expect(shown, "the upright phone does not show the turn-your-phone screen");
    const text = await upright.evaluate(`document.getElementById("turn").innerText`);
    expect(/Turn your phone/.test(text), `the upright screen says ${text}`);
    await shot(upright, "upright");
  });
} finally {
  server.child.kill();
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}

const failed = checks.filter((c) => !c.ok);
console.log(`${checks.length - failed.length} of ${checks.length} checks passed`);
process.exit(failed.length ? 1 : 0);
