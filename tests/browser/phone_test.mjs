// The browser build on a phone: headless Chromium emulating a 19.5:9 phone held sideways (844 x
// 390 CSS pixels, device scale 3, touch) plays the game served by the real leaderboard server.
//   node phone_test.mjs --site DIR --server BIN [--shots DIR]
// 1. over a slow network the page's progress bar moves as the game's files come; the menu is
//    drawn, the canvas filling the whole 19.5:9 screen (the picture takes the screen's aspect);
//    Play waits for the fight's files, still coming behind the menu, under a bar of its own;
//    sound starts on the first touch, as phones' browsers allow it;
// 2. in the survival fight a "V" drawn with one finger, CAST tapped by a second finger while the
//    first is still down, casts the V's spell and buzzes the phone; a hook is "No match"; the
//    phone's Back opens the pause panel;
// 3. the fight's clock stands while the phone is held upright and while the page is hidden, ten
//    seconds each, and the pause panel waits on return;
// 4. the game-over submission reaches the server, the score is listed by get and on the game's
//    Leaderboard screen;
// 5. a hook recorded on the learning screen, after a first try there left with Back, casts its
//    spell in the survival fight (the try's stroke is not kept with it); after a reload
//    the launch counter has advanced, the drawing is still listed and still casts its spell; with
//    the network gone the game still starts from its service worker;
// 6. a phone held upright shows the turn-your-phone screen;
// 7. on a phone with a notch the picture keeps inside the safe area, with that area's aspect.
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

// One stroke through the corners (game pixels from the top-left), a move about every 12 pixels.
async function stroke(phone, corners) {
  const points = [corners[0]];
  for (let i = 1; i < corners.length; ++i) {
    const [ax, ay] = corners[i - 1], [bx, by] = corners[i];
    const steps = Math.max(1, Math.round(Math.hypot(bx - ax, by - ay) / 12));
    for (let k = 1; k <= steps; ++k) points.push([ax + ((bx - ax) * k) / steps, ay + ((by - ay) * k) / steps]);
  }
  await phone.touch("touchStart", { 0: await phone.pagePoint(...points[0]) });
  await sleep(40);
  for (const p of points.slice(1)) {
    await phone.touch("touchMove", { 0: await phone.pagePoint(...p) });
    await sleep(25);
  }
  await phone.touch("touchEnd", {});
  await sleep(80);
}
// A hook, which no shipped shape is like, with its top-left corner at (x, y).
const hook = (x, y) => [[x, y], [x, y + 260], [x + 180, y + 260], [x + 180, y + 140], [x + 90, y + 180]];
const castLines = (phone) => phone.console.filter((l) => l.startsWith("cast: "));
// The hook drawn in the middle of the fight and cast with CAST: the spell it cast, or "".
async function castAHook(phone) {
  const { width } = await phone.pictureSize();
  const before = castLines(phone).length;
  await stroke(phone, hook(width * 0.42, 180));
  await tapObject(phone, "CastButton");
  await sleep(400);
  const after = castLines(phone);
  return after.length > before ? after[after.length - 1].slice(6) : "";
}
// Play from the menu into a survival fight whose first enemy has come.
async function playSurvival(phone) {
  await waitForScene(phone, "Menu");
  await tapObject(phone, "Play");
  await waitForScene(phone, "survival");
  await waitForObject(phone, "CastButton");
  await sleep(1500);
}
const gameTime = (phone) => phone.evaluate(`Number(Module.ccall("arcwyn_game_time", "string", [], []))`);

// A "V" drawn by finger 0 in the field, CAST tapped by finger 1 while finger 0 is still down.
async function drawVAndCastWithSecondFinger(phone) {
  const cast = await waitForObject(phone, "CastButton");
  const at = (gx, gy) => phone.pagePoint(gx, gy);
  const left = (await phone.pictureSize()).width * 0.4;
  const points = [];
  for (let i = 0; i <= 10; ++i) points.push([left + 12 * i, 260 + 26 * i]);
  for (let i = 1; i <= 10; ++i) points.push([left + 120 + 12 * i, 520 - 26 * i]);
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

  await check("1. the page loads with its progress, the menu is drawn and answers a tap", async () => {
    // A slow network (2 Mbit/s), so that the load takes a few seconds: the bar moves from none
    // to all of the bytes the start needs, with its line saying how many.
    const network = (kbps, latency) => phone.send("Network.emulateNetworkConditions",
      { offline: false, latency, downloadThroughput: kbps * 125, uploadThroughput: kbps * 125 });
    await network(2000, 100);
    // The picture drawn at fewer pixels than the game's, as a slow phone has it: every tap and
    // drawing of the test must still land where the game drew its controls.
    await phone.goto(`${play}?render-scale=0.65`, 60000);
    const bar = [];
    while (!(await phone.evaluate("performance.getEntriesByName('arcwyn-first-frame').length > 0"))) {
      const now = await phone.evaluate(`(() => { const p = document.getElementById("progress");
        return [p.value, p.max, document.getElementById("status").textContent]; })()`);
      if (!bar.length || bar[bar.length - 1][0] !== now[0]) bar.push(now);
      await sleep(100);
    }
    const values = bar.map((b) => b[0]);
    expect(bar.length >= 5, `the progress bar showed only ${JSON.stringify(bar)}`);
    expect(values.every((v, i) => i === 0 || v >= values[i - 1]), `the progress bar went back: ${values}`);
    const [lastValue, total, line] = bar[bar.length - 1];
    expect(total > 500000 && lastValue > 0.9 * total, `the bar ended at ${lastValue} of ${total}`);
    expect(/^Loading… \d+\.\d of \d+\.\d MB$/.test(line), `the loading line says "${line}"`);
    await waitForScene(phone, "Menu");
    // The picture takes the 19.5:9 screen's aspect: 720 game pixels high and as wide, filling
    // the screen to its edges, with no bars.
    const picture = await phone.pictureSize();
    const wide = Math.round((720 * PHONE.width) / PHONE.height);
    expect(picture.width === wide && picture.height === 720, `the picture is ${picture.width}x${picture.height}, not ${wide}x720`);
    const box = await phone.canvasBox();
    expect(Math.abs(box.x) <= 1 && Math.abs(box.y) <= 1 && Math.abs(box.width - PHONE.width) <= 1 && Math.abs(box.height - PHONE.height) <= 1,
      `the canvas covers ${JSON.stringify(box)} of the ${PHONE.width}x${PHONE.height} screen`);
    const canvasSize = await phone.evaluate(`(() => { const c = document.getElementById("canvas"); return c.width + "x" + c.height; })()`);
    const scaled = `${Math.round(wide * 0.65)}x${Math.round(720 * 0.65)}`;
    expect(canvasSize === scaled, `the canvas holds ${canvasSize} pixels, not 0.65 of ${wide}x720 (${scaled})`);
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
    // On a fresh phone too, Play goes straight into the fight, once its files (still on their
    // way behind the menu) are in; meanwhile a bar over the menu says how far they are.
    await tapObject(phone, "Play");
    await phone.waitFor(`${sound} === "running"`, 5000);
    const heardAtTouch = await phone.evaluate(heardUntil);
    const fetching = `document.getElementById("fetching").classList.contains("shown")`;
    expect((await phone.evaluate(fetching)) && (await scene(phone)) === "Menu", "Play did not wait for the fight's files");
    await shot(phone, "menu-fetching");
    await waitForScene(phone, "survival", 30000);
    expect(!(await phone.evaluate(fetching)), "the bar over the game stays after the fight's files came");
    await phone.waitFor(`${heardUntil} > ${heardAtTouch} + 0.2`, 5000);
    await network(-1, 0);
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
    // A hook is no shape of the game's until the player records one.
    expect((await castAHook(phone)) === "", "a hook cast a spell before any drawing was recorded");
    expect((await textOf(phone, "AIText")) === "No match", `after the hook the HUD says "${await textOf(phone, "AIText")}"`);
    // The phone's Back gesture opens the pause panel instead of leaving the page.
    await phone.evaluate("history.back(), 1");
    await waitForObject(phone, "Resume", 5000);
    await sleep(700);  // a panel takes no tap in its first moment
    await tapObject(phone, "Resume");
  });

  await check("3. the fight stands still while the phone is upright and while the page is hidden", async () => {
    // Upright: the turn-your-phone screen covers the game, which pauses as its pause control does.
    const before = await gameTime(phone);
    await phone.turn(true);
    await sleep(10000);
    const upright = await gameTime(phone);
    expect(Math.abs(upright - before) < 0.1, `upright for 10 s the fight's clock went from ${before} to ${upright}`);
    await shot(phone, "upright-fight");
    await phone.turn(false);
    await sleep(700);
    expect(await rectOf(phone, "Resume"), "no pause panel waiting after the phone turned back");
    await shot(phone, "turned-back");
    expect(Math.abs((await gameTime(phone)) - before) < 0.1, "the fight went on under the pause panel");
    await tapObject(phone, "Resume");
    await sleep(500);
    expect((await gameTime(phone)) > before + 0.2, "the fight did not go on after Resume");

    // A hidden page (another app in front): the page's own events, as a phone's browser sends them.
    const hide = (hidden) => phone.evaluate(`Object.defineProperty(document, "visibilityState", { value: "${hidden ? "hidden" : "visible"}", configurable: true });
      document.dispatchEvent(new Event("visibilitychange")), 1`);
    const shown = await gameTime(phone);
    await hide(true);
    await sleep(10000);
    const hidden = await gameTime(phone);
    expect(Math.abs(hidden - shown) < 0.1, `hidden for 10 s the fight's clock went from ${shown} to ${hidden}`);
    await hide(false);
    await sleep(700);
    expect(await rectOf(phone, "Resume"), "no pause panel waiting after the page came back");
    await tapObject(phone, "Resume");
  });

  await check("4. the game-over submission reaches the server and get lists the score", async () => {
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

  await check("5. a recorded hook casts its spell, also after a reload; the launch counter advances", async () => {
    // Record the hook for the spell the book opens on, on the learning screen.
    await tapObject(phone, "More");
    await tapObject(phone, "Spell book");
    await waitForScene(phone, "skills");
    expect(!(await rectOf(phone, "Row(Clone)")), "the learning screen lists a drawing before one was recorded");
    // A first try, left with Back: its stroke must not be kept with the drawing recorded next
    // (it was, and the fight's hook alone then matched nothing).
    await tapObject(phone, "Record");
    await waitForObject(phone, "gui:Learn");
    await stroke(phone, [[150, 520], [260, 430], [370, 520]]);
    await tapObject(phone, "gui:Back");
    await sleep(300);
    await tapObject(phone, "Record");
    await waitForObject(phone, "gui:Learn");
    await stroke(phone, hook(200, 200));
    await tapObject(phone, "gui:Learn");
    await waitForObject(phone, "Row(Clone)");
    const recorded = await textOf(phone, "Row(Clone)");
    expect(recorded !== "", "the recorded drawing's row has no name");
    await shot(phone, "learned");
    await tapObject(phone, "gui:Back");
    await tapObject(phone, "Back");
    expect(!phone.console.some((l) => l.startsWith("COUNT:")), "a fresh phone already counted a launch");
    // The fight casts the recorded drawing's spell with it.
    await playSurvival(phone);
    const cast = await castAHook(phone);
    expect(cast === recorded, `the recorded hook cast "${cast}" in the fight, not ${recorded}`);
    await tapObject(phone, "PauseButton");
    await sleep(700);
    await tapObject(phone, "PauseMenuButton");
    await sleep(700);
    await tapObject(phone, "LeaveFight");
    await waitForScene(phone, "Menu");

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
    await playSurvival(phone);
    const castAgain = await castAHook(phone);
    expect(castAgain === recorded, `after the reload the recorded hook cast "${castAgain}", not ${recorded}`);
    await tapObject(phone, "PauseButton");
    await sleep(700);
    await tapObject(phone, "PauseMenuButton");
    await sleep(700);
    await tapObject(phone, "LeaveFight");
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

  await check("6. a phone held upright shows the turn-your-phone screen", async () => {
    const upright = await browser.newPhone({ upright: true });
    await upright.goto(play);
    const shown = await upright.evaluate(`getComputedStyle(document.getElementById("turn")).display !== "none"
      && getComputedStyle(document.getElementById("stage")).visibility === "hidden"`);
    expect(shown, "the upright phone does not show the turn-your-phone screen");
    const text = await upright.evaluate(`document.getElementById("turn").innerText`);
    expect(/Turn your phone/.test(text), `the upright screen says ${text}`);
    await shot(upright, "upright");
  });

  await check("7. on a phone with a notch the picture fills the safe area and takes its aspect", async () => {
    // Held sideways, the notch and the rounded corners take the sides and the bottom.
    const insets = { left: 47, right: 47, bottom: 21 };
    const notched = await browser.newPhone();
    await notched.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: insets.left, leftMax: insets.left,
      right: insets.right, rightMax: insets.right, bottom: insets.bottom, bottomMax: insets.bottom } });
    await notched.goto(play);
    await notched.gameStarted();
    await notched.waitForScene("Menu");
    const box = await notched.canvasBox();
    const free = { width: PHONE.width - insets.left - insets.right, height: PHONE.height - insets.bottom };
    expect(Math.abs(box.x - insets.left) <= 1 && Math.abs(box.y) <= 1 && Math.abs(box.width - free.width) <= 1
      && Math.abs(box.height - free.height) <= 1, `the canvas covers ${JSON.stringify(box)}, not the safe ${JSON.stringify(free)} from x ${insets.left}`);
    const picture = await notched.pictureSize();
    const wide = Math.round((720 * free.width) / free.height);
    expect(picture.height === 720 && Math.abs(picture.width - wide) <= 2, `the picture is ${picture.width}x${picture.height}, not ${wide}x720`);
    await notched.waitForObject("Play");
    await sleep(500);
    await shot(notched, "notched-menu");
  });
} finally {
  server.child.kill();
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}

const failed = checks.filter((c) => !c.ok);
console.log(`${checks.length - failed.length} of ${checks.length} checks passed`);
process.exit(failed.length ? 1 : 0);
