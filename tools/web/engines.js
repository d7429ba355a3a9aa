#!/usr/bin/env node
// The browser checks' core in the other engines beside Chromium:
// Firefox ESR (a window under Xvfb, where WebGL works through Mesa; its
// headless mode cannot make a WebGL context here) over WebDriver BiDi, and
// WebKitGTK (Safari's engine) through WebKitWebDriver and its MiniBrowser,
// under Xvfb too.
//   node tools/web/engines.js --web build-web [--only firefox|webkit]
// Each engine: the game starts, plays to the salon by clicks, and a download
// of the activities cut halfway is taken up again (the child still reaches
// the salon). Prints one line an engine: "ok", "FAIL <why>" or "skipped
// <why>" (the browser is not installed), and exits 1 on a failure.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { WebSocketClient, sleep } = require("./chromium");
const { startServer } = require("./serve");

const args = process.argv.slice(2);
const opt = { web: "build-web", only: null };
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--web") opt.web = args[++i];
  else if (args[i] === "--only") opt.only = args[++i];
  else { console.error(`unknown option ${args[i]}`); process.exit(2); }
}
const H = 768;
const WALK = [[[280, 280], "level_screen"], [[512, 384], "charcater_selection"], [[761, 250], "HairSalon"]];

function onPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const p = path.join(dir, name);
    try { fs.accessSync(p, fs.constants.X_OK); return p; } catch (e) { /* next */ }
  }
  return null;
}

// An X server of our own on a free display number.
async function startXvfb() {
  const xvfb = onPath("Xvfb");
  if (!xvfb) throw new Error("Xvfb is not installed");
  for (let n = 90 + (process.pid % 50); n < 400; ++n) {
    if (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) continue;
    const proc = spawn(xvfb, [`:${n}`, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], { stdio: "ignore" });
    for (let i = 0; i < 50 && proc.exitCode === null; ++i) {
      if (fs.existsSync(`/tmp/.X11-unix/X${n}`)) return { display: `:${n}`, proc };
      await sleep(100);
    }
    proc.kill();
  }
  throw new Error("no free X display");
}

function request(method, url, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    const req = http.request(url, { method, headers: data ? { "Content-Type": "application/json", "Content-Length": data.length } : {} },
      (res) => {
        let text = "";
        res.on("data", (d) => { text += d; });
        res.on("end", () => {
          let v;
          try { v = JSON.parse(text); } catch (e) { return reject(new Error(`${method} ${url}: ${text.slice(0, 200)}`)); }
          if (v.value && v.value.error) reject(new Error(`${method} ${url}: ${v.value.error}: ${v.value.message}`));
          else resolve(v.value);
        });
      });
    req.on("error", reject);
    req.setTimeout(60000, () => req.destroy(new Error(`${method} ${url}: no answer`)));
    if (data) req.write(data);
    req.end();
  });
}

// Firefox over WebDriver BiDi (its own remote agent, on a WebSocket).
class Firefox {
  static async launch(display) {
    const bin = onPath("firefox-esr") || onPath("firefox");
    if (!bin) return null;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-firefox-"));
    // Quiet, no first-run pages, autoplay allowed (no user is there), WebGL even on a software rasteriser.
    fs.writeFileSync(path.join(profile, "user.js"), [
      'user_pref("browser.shell.checkDefaultBrowser", false);', 'user_pref("browser.startup.page", 0);',
      'user_pref("datareporting.policy.dataSubmissionEnabled", false);', 'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
      'user_pref("media.autoplay.default", 0);', 'user_pref("webgl.force-enabled", true);',
      'user_pref("app.update.disabledForTesting", true);', 'user_pref("browser.aboutwelcome.enabled", false);',
      'user_pref("remote.active-protocols", 1);',
    ].join("\n"));
    const port = 9300 + (process.pid % 500);
    const proc = spawn(bin, ["--no-remote", "--profile", profile, `--remote-debugging-port=${port}`,
      "--width", "1024", "--height", "900", "about:blank"], { env: { ...process.env, DISPLAY: display, MOZ_HEADLESS: "" },
      stdio: ["ignore", "ignore", "pipe"] });
    let err = "";
    proc.stderr.on("data", (d) => { err = (err + d).slice(-3000); });
    let ws = null;
    for (let i = 0; i < 300 && !ws; ++i) {
      if (proc.exitCode !== null) throw new Error(`firefox exited: ${err}`);
      ws = await WebSocketClient.connect(`http://127.0.0.1:${port}/session`).catch(() => null);
      if (!ws) await sleep(100);
    }
    if (!ws) { proc.kill(); throw new Error(`firefox's remote agent did not answer: ${err}`); }
    const f = new Firefox(proc, ws, profile);
    await f.send("session.new", { capabilities: {} });
    const tree = await f.send("browsingContext.getTree", {});
    f.context = tree.contexts[0].context;
    await f.send("browsingContext.setViewport", { context: f.context, viewport: { width: 1024, height: 768 } });
    return f;
  }
  constructor(proc, ws, profile) {
    Object.assign(this, { proc, ws, profile, next: 1, waiting: new Map() });
    ws.onmessage = (text) => {
      const m = JSON.parse(text);
      const w = m.id && this.waiting.get(m.id);
      if (!w) return;
      this.waiting.delete(m.id);
      if (m.type === "error") w.reject(new Error(`${w.method}: ${m.error}: ${m.message}`));
      else w.resolve(m.result);
    };
  }
  send(method, params) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }
  async navigate(url) { await this.send("browsingContext.navigate", { context: this.context, url, wait: "none" }); }
  async evaluate(expr) {
    // As JSON: BiDi's own form of arrays and objects is typed values.
    const r = await this.send("script.evaluate", { expression: `JSON.stringify((${expr}))`,
      target: { context: this.context }, awaitPromise: false });
    if (r.type === "exception") throw new Error(`page: ${r.exceptionDetails.text}`);
    return r.result.type === "string" ? JSON.parse(r.result.value) : undefined;
  }
  async click(x, y) {
    await this.send("input.performActions", { context: this.context, actions: [{ type: "pointer", id: "mouse",
      parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", x, y }, { type: "pointerDown", button: 0 },
        { type: "pause", duration: 60 }, { type: "pointerUp", button: 0 }] }] });
  }
  async close() {
    try { await Promise.race([this.send("session.end", {}), sleep(3000)]); } catch (e) { /* closing anyway */ }
    this.ws.close();
    this.proc.kill();
    await Promise.race([new Promise((r) => this.proc.once("exit", r)), sleep(5000)]);
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// WebKitGTK's MiniBrowser through WebKitWebDriver (classic W3C WebDriver).
class WebKit {
  static async launch(display) {
    const driver = onPath("WebKitWebDriver");
    const mini = ["webkit2gtk-4.1", "webkit2gtk-4.0"].map((v) => `/usr/lib/x86_64-linux-gnu/${v}/MiniBrowser`)
      .find((p) => fs.existsSync(p));
    if (!driver || !mini) return null;
    const port = 9900 + (process.pid % 90);
    const proc = spawn(driver, [`--port=${port}`], { env: { ...process.env, DISPLAY: display }, stdio: "ignore" });
    const base = `http://127.0.0.1:${port}`;
    let session = null, last = "";
    for (let i = 0; i < 100 && !session; ++i) {
      try {
        session = await request("POST", `${base}/session`, { capabilities: { alwaysMatch: {
          "webkitgtk:browserOptions": { binary: mini, args: ["--automation", "--geometry=1024x768"] } } } });
      } catch (e) { last = e.message; await sleep(200); }
    }
    if (!session) { proc.kill(); throw new Error(`WebKitWebDriver gave no session: ${last}`); }
    const w = new WebKit(proc, `${base}/session/${session.sessionId}`);
    await request("POST", `${w.url}/window/rect`, { width: 1024, height: 768 + 80 }).catch(() => {});
    return w;
  }
  constructor(proc, url) { Object.assign(this, { proc, url }); }
  async navigate(u) {
    // The command waits for the page's load; the game loads on after it.
    await request("POST", `${this.url}/url`, { url: u });
  }
  async evaluate(expr) { return request("POST", `${this.url}/execute/sync`, { script: `return (${expr});`, args: [] }); }
  async click(x, y) {
    // Points of the canvas (its top left at the page's).
    await request("POST", `${this.url}/actions`, { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", x, y, origin: "viewport" }, { type: "pointerDown", button: 0 },
        { type: "pause", duration: 60 }, { type: "pointerUp", button: 0 }] }] });
  }
  async close() {
    await request("DELETE", this.url).catch(() => {});
    this.proc.kill();
    await Promise.race([new Promise((r) => this.proc.once("exit", r)), sleep(5000)]);
  }
}

async function until(b, expr, what, ms = 60000) {
  const start = Date.now();
  let last;
  for (;;) {
    try { last = await b.evaluate(expr); if (last) return last; } catch (e) { last = e.message; }
    if (Date.now() - start > ms) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await sleep(250);
  }
}

// Clicks a design point (origin bottom left) until the page shows `scene`.
async function clickUntilScene(b, [x, y], scene) {
  const box = await b.evaluate(`(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width / 1024]; })()`);
  for (let i = 0; i < 8; ++i) {
    await b.click(Math.round(box[0] + x * box[2]), Math.round(box[1] + (H - y) * box[2]));
    const start = Date.now();
    while (Date.now() - start < 4000) {
      if ((await b.evaluate("shownScene").catch(() => "")) === scene) return;
      await sleep(200);
    }
  }
  throw new Error(`no ${scene} (the page shows ${await b.evaluate("shownScene").catch((e) => e.message)})`);
}

async function run(name, launch, display) {
  const faults = [{ match: /activities\.data$/, after: 500000, kind: "cut", times: 1 }];
  const srv = await startServer(opt.web, 0, { faults });
  let b = null;
  try {
    b = await launch(display);
    if (!b) return `skipped (not installed)`;
    await b.navigate(`http://127.0.0.1:${srv.port}/dazzle-duo.html?lang=en&seed=7`);
    await until(b, `typeof shownScene != "undefined" && shownScene == "MainScreen" || document.documentElement.dataset.failure`,
      "the main screen", 90000);
    const failure = await b.evaluate("document.documentElement.dataset.failure || ''");
    if (failure) throw new Error(`the "${failure}" failure page showed`);
    await until(b, "activitiesLoaded", "the activities after a cut download", 60000);
    const d = await b.evaluate("JSON.stringify(dzDownloads)");
    if (JSON.parse(d).failures < 1 || faults[0].times !== 0) throw new Error(`the cut was not met: ${d}`);
    await sleep(3000);  // the play button grows in
    for (const [point, scene] of WALK) {
      await clickUntilScene(b, point, scene);
      await sleep(2500);
    }
    return `ok (main screen, a cut download taken up again ${d}, played to the salon by clicks)`;
  } catch (e) {
    return `FAIL ${e.message.split("\n")[0]}`;
  } finally {
    if (b) await b.close();
    srv.held.forEach((r) => r.destroy());
    srv.server.close();
  }
}

async function main() {
  let x;
  try {
    x = await startXvfb();
  } catch (e) {
    console.log(`firefox: skipped (${e.message})\nwebkit: skipped (${e.message})`);
    return;
  }
  let bad = 0;
  try {
    for (const [name, launch] of [["firefox", Firefox.launch], ["webkit", WebKit.launch]]) {
      if (opt.only && opt.only !== name) continue;
      const start = Date.now();
      const verdict = await run(name, launch, x.display);
      if (verdict.startsWith("FAIL")) ++bad;
      console.log(`${name}: ${verdict} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    }
  } finally {
    x.proc.kill();
  }
  process.exit(bad ? 1 : 0);
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
