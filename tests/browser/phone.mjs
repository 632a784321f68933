// A phone in headless Chromium, driven through the DevTools protocol over a pipe (no port, no
// packages): a landscape phone screen with touch, the page's console, touches with any number
// of fingers, screenshots. Shared by the browser test and the browser benchmark.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, delimiter } from "node:path";
import { inflateSync } from "node:zlib";

// 844 x 390 CSS pixels: a 19.5:9 phone held sideways.
export const PHONE = { width: 844, height: 390, scale: 3 };

// The browser: ARCWYN_CHROMIUM, else chromium (or chrome) on PATH.
export function findChromium() {
  if (process.env.ARCWYN_CHROMIUM) return process.env.ARCWYN_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      if (existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error("no Chromium found: install it (tools/setup_web.sh) or set ARCWYN_CHROMIUM");
}

export class Browser {
  // `extraArgs`: more Chromium flags; `taskset`: a CPU list to pin the whole browser to.
  static async launch({ extraArgs = [], taskset = null } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "arcwyn-chromium-"));
    const gl = (process.env.ARCWYN_CHROMIUM_GL || "--use-gl=angle --use-angle=swiftshader").split(" ");
    const args = [
      "--headless=new", ...gl, "--enable-unsafe-swiftshader",
      "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
      "--disable-extensions", "--disable-default-apps", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
      "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
      "--disable-backgrounding-occluded-windows",
      `--user-data-dir=${profile}`, ...extraArgs,
    ];
    // Chromium refuses to start as root without this; the players' browsers never run as root.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const command = taskset ? "taskset" : findChromium();
    const argv = taskset ? ["-c", taskset, findChromium(), ...args] : args;
    // A process group of its own, so that closing ends its helper processes too.
    const child = spawn(command, argv, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
    const browser = new Browser(child, profile);
    child.stderr.on("data", (d) => { browser.stderr += d.toString(); });
    await browser.send("Browser.getVersion");
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = "";
    child.stdio[4].on("data", (chunk) => {
      buffered += chunk.toString();
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    child.on("exit", (code) => {
      for (const { reject } of this.pending.values()) reject(new Error(`Chromium exited (${code}): ${this.stderr.slice(-2000)}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // A new tab set up as the phone; `upright` holds it in portrait.
  async newPhone({ upright = false } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const phone = new Phone(this, sessionId);
    await phone.setUp(upright);
    return phone;
  }

  async close() {
    try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch (e) { /* gone */ }
    if (this.child.exitCode === null) this.child.kill("SIGKILL");
    await new Promise((r) => (this.child.exitCode !== null ? r() : this.child.on("exit", r)));
    try { process.kill(-this.child.pid, "SIGKILL"); } catch (e) { /* the group has ended */ }
    // Its helper processes may still be writing the profile for a moment.
    try { rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch (e) { /* left in tmp */ }
  }
}

export class Phone {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.consoleWaiters = [];
    this.events = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        const line = message.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        this.console.push(line);
        this.consoleWaiters = this.consoleWaiters.filter((w) => !w.test(line));
      } else if (message.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + (message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text));
      }
      this.events.push(message);
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async setUp(upright) {
    await this.send("Page.enable");
    await this.send("Runtime.enable");
    await this.send("Network.enable");
    const width = upright ? PHONE.height : PHONE.width;
    const height = upright ? PHONE.width : PHONE.height;
    await this.send("Emulation.setDeviceMetricsOverride", {
      width, height, deviceScaleFactor: PHONE.scale, mobile: true,
      screenWidth: width, screenHeight: height,
      screenOrientation: upright ? { type: "portraitPrimary", angle: 0 } : { type: "landscapePrimary", angle: 90 },
    });
    await this.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await this.send("Emulation.setUserAgentOverride", {
      userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
      platform: "Android",
    });
  }

  async goto(url, timeoutMs = 30000) {
    this.console = [];
    this.forgetLayout();
    const loaded = this.nextEvent("Page.loadEventFired", timeoutMs);
    const { errorText } = await this.send("Page.navigate", { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    this.console = [];
    this.forgetLayout();
    const loaded = this.nextEvent("Page.loadEventFired", 30000);
    await this.send("Page.reload", { ignoreCache: false });
    await loaded;
  }

  nextEvent(method, timeoutMs) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const listener = (message) => {
        if (message.sessionId !== this.sessionId || message.method !== method) return;
        clearTimeout(timer);
        this.browser.listeners.splice(this.browser.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.browser.listeners.push(listener);
    });
  }

  // Waits for a console line that matches (a string: equal to it, or a regular expression).
  waitForLine(match, timeoutMs = 20000) {
    const test = (line) => (typeof match === "string" ? line === match : match.test(line));
    const seen = this.console.find(test);
    if (seen !== undefined) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = {
        test: (line) => {
          if (!test(line)) return false;
          clearTimeout(timer);
          resolve(line);
          return true;
        },
      };
      const timer = setTimeout(() => {
        this.consoleWaiters = this.consoleWaiters.filter((w) => w !== waiter);
        reject(new Error(`no console line ${match} within ${timeoutMs} ms; the last lines:\n  ${this.console.slice(-15).join("\n  ")}`));
      }, timeoutMs);
      this.consoleWaiters.push(waiter);
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // The game's answers through the page (engine/ui/page_answers.h): the scene's name, a shown
  // object's rectangle in game pixels (null when it is not shown), a shown object's text.
  scene() { return this.evaluate(`Module.ccall("arcwyn_scene", "string", [], [])`); }
  async rectOf(name) {
    const text = await this.evaluate(`Module.ccall("arcwyn_screen_rect", "string", ["string"], [${JSON.stringify(name)}])`);
    if (!text) return null;
    const [x, y, width, height] = text.split(" ").map(Number);
    return { x, y, width, height };
  }
  textOf(name) { return this.evaluate(`Module.ccall("arcwyn_text", "string", ["string"], [${JSON.stringify(name)}])`); }
  async waitForObject(name, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const r = await this.rectOf(name);
      if (r) return r;
      if (Date.now() > until) throw new Error(`no "${name}" on the screen within ${timeoutMs} ms (scene ${await this.scene()})`);
      await sleep(100);
    }
  }
  async waitForScene(name, timeoutMs = 20000) {
    await this.waitFor(`typeof Module !== "undefined" && Module.calledRun && Module.ccall("arcwyn_scene", "string", [], []) === ${JSON.stringify(name)}`, timeoutMs);
  }
  async tapObject(name) {
    const r = await this.waitForObject(name);
    await this.tap(r.x + r.width / 2, r.y + r.height / 2);
  }
  async gameStarted() {
    await this.waitFor("performance.getEntriesByName('arcwyn-first-frame').length > 0", 30000);
  }

  async waitFor(expression, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > until) throw new Error(`${expression} did not hold within ${timeoutMs} ms`);
      await sleep(50);
    }
  }

  // The canvas on the page, in CSS pixels.
  async canvasBox() {
    return this.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  }

  // The picture's size in game pixels (720 high, as wide as the screen's aspect).
  async pictureSize() {
    const text = await this.evaluate(`Module.ccall("arcwyn_screen_size", "string", [], [])`);
    const [width, height] = text.split(" ").map(Number);
    return { width, height };
  }

  // After the screen changed (turned, resized), where the canvas and the picture are is read
  // again.
  forgetLayout() { this.layout = null; }

  // A game pixel (of the picture, from the top-left) as a point on the page.
  async pagePoint(gx, gy) {
    const layout = this.layout || (this.layout = { box: await this.canvasBox(), picture: await this.pictureSize() });
    const { box, picture } = layout;
    return { x: box.x + (gx * box.width) / picture.width, y: box.y + (gy * box.height) / picture.height };
  }

  // Holds the phone sideways (false) or upright (true), as the same phone turned in the hand.
  async turn(upright) {
    await this.setUp(upright);
    this.forgetLayout();
  }

  // Touches: `fingers` maps finger ids to page points; every call sends the whole set of
  // fingers down after it, as a touch screen reports them.
  async touch(type, fingers) {
    const touchPoints = Object.entries(fingers).map(([id, p]) => ({ x: p.x, y: p.y, id: Number(id), radiusX: 4, radiusY: 4, force: 1 }));
    await this.send("Input.dispatchTouchEvent", { type, touchPoints });
  }

  // One finger taps a game pixel.
  async tap(gx, gy) {
    const p = await this.pagePoint(gx, gy);
    await this.touch("touchStart", { 0: p });
    await sleep(60);
    await this.touch("touchEnd", {});
    await sleep(60);
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
}

// The real leaderboard server on a free loopback port, its scores in `dataDir`, serving the web
// build's `site` under /play/. Resolves to { child, base (the API's address), origin }.
export async function startLeaderboardServer(bin, site, dataDir) {
  const child = spawn(bin, ["--listen", "127.0.0.1:0", "--db", `sqlite:${join(dataDir, "board.sqlite3")}`,
    "--web-root", site, "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
  const base = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/[^ ]+)/);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error(`the server exited (${code}): ${out}`)));
  });
  return { child, base, origin: new URL(base).origin };
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// A test's numbered checks: each runs whole, passes or fails with its reason, and the process
// ends with the count.
export class Checks {
  constructor() { this.results = []; }
  async check(name, body) {
    const started = Date.now();
    try {
      await body();
      this.results.push({ name, ok: true });
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      this.results.push({ name, ok: false });
      console.log(`FAIL ${name}: ${e.stack || e}`);
    }
  }
  static expect(condition, what) {
    if (!condition) throw new Error(what);
  }
  finish() {
    const failed = this.results.filter((c) => !c.ok);
    console.log(`${this.results.length - failed.length} of ${this.results.length} checks passed`);
    process.exit(failed.length ? 1 : 0);
  }
}

// The pixels of an 8-bit RGB or RGBA PNG (what Chromium writes), for looking at screenshots.
export function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("ascii", offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error("unsupported PNG");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(body);
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels: out };
}

// How many distinct colours (in 4-bit steps) a region shows: a blank or one-colour screen has 1.
export function colourCount(image, region = { x: 0, y: 0, width: image.width, height: image.height }) {
  const seen = new Set();
  for (let y = region.y; y < region.y + region.height; y += 2) {
    for (let x = region.x; x < region.x + region.width; x += 2) {
      const i = (y * image.width + x) * 4;
      seen.add(((image.pixels[i] >> 4) << 8) | ((image.pixels[i + 1] >> 4) << 4) | (image.pixels[i + 2] >> 4));
    }
  }
  return seen.size;
}
