#!/usr/bin/env node
// The game in headless Chromium, against the desktop build.
//   node tools/web/test.js --web build-web --desktop build/dazzle-duo [--out DIR] [--keep] [--only TEXT]
// (--only: just the checks whose name holds TEXT)
//
// 1. By hand: the page opens on 127.0.0.1, the main screen shows in the
//    console trace, a tap on play reaches the activity selection, and the
//    page's picture matches the desktop driver's picture of the same moment.
// 2. The driver's contract in the page: ?script=play&trace=console gives the
//    same scenes as the desktop driver with the same script, and its own
//    screenshot matches too.
// 3. A language chosen in the popup survives a reload.
// 4. The share offers the saved picture as a download.
// 5. Without autoplay (as a visitor's browser is) the sound starts at the
//    first touch, made of touch events only (as on a phone or tablet).
// 6. At pixel ratio 2 the drawing buffer has twice the canvas's size each way,
//    the picture is sharper than ratio 1 stretched, and touches still land.
// 7. Failure pages: no WebGL, a file that did not load (the message stays),
//    a page opened as a file, JavaScript off; each one's picture is kept.
// 8. The page under a strict content security policy (every test here: the
//    server sends one), quiet on its console, with no analytics unless named.
// 9. The menus play from their own package (the activities' held back).
// 10. A second visit transfers no game files; offline, a reload plays on to
//    the salon.
// 11. The canvas loses its WebGL context in the salon after a stroke and
//    gets it back: the picture comes back, and the next scene draws.
// 12. A bad network: the activities' download stalls, then is cut, then is
//    blocked outright; the child plays on in the menus, the retry button
//    shows, and once the network is back the child reaches the salon without
//    a reload.
// 13. No IndexedDB: the game plays with its data in memory and keeps its
//    settings in localStorage; with no room the offline copy says why it is
//    not installed.
// 14. The canvas's size comes from the style sheet at the first layout (no
//    shift); an upright tablet shows the game letterboxed, a phone upright
//    the turn picture.
// Prints "N passed, N failed".
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser, sleep } = require("./chromium");
const { startServer, STRICT_CSP } = require("./serve");

const args = process.argv.slice(2);
const opt = { web: "build-web", desktop: "build/dazzle-duo", out: null, keep: false, only: null };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  if (a === "--web") opt.web = args[++i];
  else if (a === "--desktop") opt.desktop = args[++i];
  else if (a === "--out") opt.out = args[++i];
  else if (a === "--keep") opt.keep = true;
  else if (a === "--only") opt.only = args[++i];
  else { console.error(`unknown option ${a}`); process.exit(2); }
}
const here = __dirname;
// Debian's python3 has PIL and numpy; one earlier on PATH may not.
const PYTHON = fs.existsSync("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
// A page's script plays on its clock at the page's frame rate: on a busy
// two-core machine under the software WebGL a scripted moment can come
// minutes after it would on a phone. These waits only guard against a hang.
const SCRIPT_WAIT_MS = 300000;
opt.desktop = path.resolve(opt.desktop);
const out = opt.out || fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-web-test-"));
fs.mkdirSync(out, { recursive: true });

// Design points (origin bottom left, 1024 x 768) to page pixels: the canvas
// fills the 1024 x 768 window.
const H = 768;
const at = (x, y) => [x, H - y];
const PLAY = at(280, 280);
const LANGUAGE = at(850, 700);
const FIRST_LANGUAGE = at(512, 660);

let passed = 0, failed = 0;
async function check(name, fn) {
  if (opt.only && !name.includes(opt.only)) return;
  const start = Date.now();
  try {
    await fn();
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}
function assert(cond, what) { if (!cond) throw new Error(what); }

// True when the pictures match; `report` is their figures.
function same(a, b, diff, report = {}) {
  try {
    report.text = execFileSync(PYTHON, [path.join(here, "compare.py"), a, b, "--diff", diff], { encoding: "utf8" }).trim();
    return true;
  } catch (e) {
    report.text = (e.stdout || String(e)).trim();
    return false;
  }
}
function compare(a, b, diff) {
  const r = {};
  if (!same(a, b, diff, r)) throw new Error(`${a} and ${b} differ: ${r.text} (see ${diff})`);
  console.log(`     ${r.text}`);
}

// Taps until the trace shows what the tap leads to: on a slow machine the
// page's clock (the real one, clamped per frame) may lag, and a button may
// still be growing in.
async function tapUntil(page, point, pred, what) {
  for (let i = 0; i < 8; ++i) {
    const from = page.trace.length;
    await page.tap(...point);
    try {
      return await page.waitTrace((o) => page.trace.indexOf(o) >= from && pred(o), what, 3000);
    } catch (e) { /* not yet: tap again */ }
  }
  return page.waitTrace(pred, what, 1000);
}

// Evaluates `expr` in the page until it gives something true (a page still
// navigating answers with an error: asked again); returns it.
async function pollUntil(page, expr, what, ms = 30000) {
  const start = Date.now();
  let last;
  for (;;) {
    try {
      last = await page.evaluate(expr);
      if (last) return last;
    } catch (e) { last = e.message; }
    if (Date.now() - start > ms) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await sleep(100);
  }
}

// Taps until the page (without a trace) shows `scene`.
async function tapUntilScene(page, point, scene) {
  for (let i = 0; i < 8; ++i) {
    await page.tap(...point);
    const start = Date.now();
    while (Date.now() - start < 3000) {
      if ((await page.evaluate("shownScene").catch(() => "")) === scene) return;
      await sleep(100);
    }
  }
  throw new Error(`no ${scene}`);
}

// A response header of `url` (lower-case name).
function headerOf(url, name) {
  return new Promise((resolve, reject) => {
    require("http").get(url, (res) => { res.resume(); resolve(res.headers[name]); }).on("error", reject);
  });
}

// The desktop driver with a script; returns its trace objects.
// Its analytics go to a closed local port (this process's server cannot
// answer while it waits for the run).
function desktopRun(script, data, name) {
  const endpoint = "http://127.0.0.1:9";
  const trace = path.join(out, `${name}.jsonl`);
  execFileSync(opt.desktop, ["--headless", "--script", script, "--trace", trace, "--data-dir", data,
    "--lang", "en", "--seed", "7", "--analytics-endpoint", endpoint], { cwd: out, stdio: "ignore",
    timeout: 120000 });
  return fs.readFileSync(trace, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
}
const scenes = (trace) => trace.filter((o) => o.ev === "scene").map((o) => o.name);

async function main() {
  const { server, port, hits: serverHits } = await startServer(opt.web);
  const base = `http://127.0.0.1:${port}/dazzle-duo.html`;
  const endpoint = `http://127.0.0.1:${port}`;
  const browser = await Browser.launch();
  const page = await browser.page();
  const downloads = path.join(out, "downloads");
  fs.mkdirSync(downloads, { recursive: true });
  await page.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads }).catch(() =>
    page.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: downloads }));

  try {
    await check("by hand: main screen, play, the activity selection looks as on the desktop", async () => {
      const opened = Date.now();
      await page.navigate(`${base}?trace=console&lang=en&seed=7&analytics=here`);
      await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
      console.log(`     main screen after ${((Date.now() - opened) / 1000).toFixed(2)} s`);
      // The play button has grown in by 2.5 s.
      await sleep(3000);
      await tapUntil(page, PLAY, (o) => o.ev === "scene" && o.name === "level_screen", "the activity selection");
      const ref = desktopRun(path.join(here, "scripts", "play.script"), path.join(out, "desktop-data"), "desktop-play");
      assert(scenes(ref).includes("level_screen"), `desktop run: ${scenes(ref)}`);
      // The desktop script's picture is 5 s after its tap, when the selection
      // has settled; the page's is taken once it has settled too.
      const shot = path.join(out, "web_level_screen.png");
      const refShot = path.join(out, "shots", "level_screen.png");
      const start = Date.now();
      for (;;) {
        fs.writeFileSync(shot, await page.screenshot());
        const r = {};
        if (same(shot, refShot, path.join(out, "diff_by_hand.png"), r)) {
          console.log(`     ${r.text}`);
          break;
        }
        assert(Date.now() - start < 30000, `the page's activity selection never matched the desktop's: ${r.text}`);
        await sleep(1000);
      }
      assert(page.trace.some((o) => o.ev === "http" && o.url.startsWith(endpoint + "/collect?")),
        "no analytics hit went to the page's own server");
    });

    await check("the driver's script and trace in the page match the desktop driver", async () => {
      await page.navigate(`${base}?script=play&trace=console&lang=en&seed=7&analytics=here`);
      await page.waitTrace((o) => o.ev === "screenshot", "the script's screenshot", SCRIPT_WAIT_MS);
      const shot = await page.evaluate(`(() => {
        const b = FS.readFile("shots/level_screen.png");
        let s = ""; for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        return btoa(s); })()`);
      const file = path.join(out, "web_script_level_screen.png");
      fs.writeFileSync(file, Buffer.from(shot, "base64"));
      const ref = fs.readFileSync(path.join(out, "desktop-play.jsonl"), "utf8").split("\n").filter(Boolean)
        .map((l) => JSON.parse(l));
      assert(JSON.stringify(scenes(page.trace)) === JSON.stringify(scenes(ref)),
        `scenes differ: page ${scenes(page.trace)}, desktop ${scenes(ref)}`);
      const shotEv = page.trace.find((o) => o.ev === "screenshot");
      assert(shotEv.ok === true, "the page's screenshot failed");
      assert(Math.abs(shotEv.t - ref.find((o) => o.ev === "screenshot").t) < 1e-6, "screenshot at another time");
      compare(file, path.join(out, "shots", "level_screen.png"), path.join(out, "diff_script.png"));
      await page.waitTrace(() => page.console.includes("game ended"), "the script's end", 10000);
    });

    await check("a language chosen in the popup survives a reload", async () => {
      await page.navigate(`${base}?trace=console&lang=de&analytics=here`);
      await page.waitTrace((o) => o.ev === "host" && o.call === "call_multilang", "the language call");
      assert(page.trace.some((o) => o.ev === "host" && o.call === "call_multilang" && o.arg === "10"),
        "a German device did not start in German");
      assert((await page.evaluate("document.documentElement.lang")) === "de", "the German game's page is not lang=de");
      await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
      await sleep(3000);
      await tapUntil(page, LANGUAGE, (o) => o.ev === "sfx" && o.file === "Other button.mp3", "the language popup");
      await sleep(1500);
      await tapUntil(page, FIRST_LANGUAGE, (o) => o.ev === "store" && o.key === "MyMultiLanguageID", "the stored choice");
      // Saved to the browser's storage once the sync has run.
      const start = Date.now();
      while (!(await page.evaluate("!!(Module.dzStorage && !Module.dzStorage.running)"))) {
        assert(Date.now() - start < 10000, "the settings were not synced");
        await sleep(100);
      }
      await page.reload();
      await page.waitTrace((o) => o.ev === "host" && o.call === "call_multilang", "the language call after reload");
      const calls = page.trace.filter((o) => o.ev === "host" && o.call === "call_multilang").map((o) => o.arg);
      assert(calls.includes("0") && !calls.includes("10"), `after the reload the language calls were ${calls}`);
      const lang = await page.evaluate("document.documentElement.lang");
      assert(lang === "en", `after choosing English the page is lang=${lang}`);
    });

    await check("the share offers the saved picture", async () => {
      await page.navigate(`${base}?trace=console&lang=en&analytics=here`);
      await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
      // The picture the game saves before it opens the share sheet.
      const picture = fs.readFileSync(path.join(out, "shots", "level_screen.png"));
      await page.evaluate(`FS.writeFile("/data/Image_Save.png", Uint8Array.from(atob("${picture.toString("base64")}"),
        c => c.charCodeAt(0))); true`);
      await page.evaluate("Module._dz_open_share_sheet(); true");
      const start = Date.now();
      let got = null;
      while (!got) {
        const f = fs.readdirSync(downloads).find((n) => n.endsWith(".png"));
        if (f) got = path.join(downloads, f);
        assert(Date.now() - start < 15000, "no download was offered");
        await sleep(100);
      }
      await sleep(300);
      assert(Buffer.compare(fs.readFileSync(got), picture) === 0, "the offered file is not the saved picture");
      assert(page.trace.some((o) => o.ev === "host" && o.call === "SaveImageAndroidJNI"), "no host call traced");
    });
    await check("sound waits for the first touch, then the music plays", async () => {
      // A browser as a visitor has it: audio stays silent until a gesture.
      const quiet = await Browser.launch({ autoplay: false });
      try {
        const p = await quiet.page({ touch: true, mobile: true });
        await p.navigate(`${base}?trace=console&lang=en&analytics=here`);
        await p.waitTrace((o) => o.ev === "music" && o.op === "play", "the main screen's music");
        const state = () => p.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
        assert((await state()) === "suspended", `before any touch the sound is ${await state()}`);
        await sleep(4000);
        // Touch events only: the browser counts the touch's end as the
        // gesture (its start does not), and no mouse events follow.
        let mouse = 0;
        await p.evaluate(`["mousedown", "mouseup"].forEach(t => document.addEventListener(t, () => ++window.dzMice, true));
          window.dzMice = 0; true`);
        await p.touchTap(...at(512, 40));  // an empty spot of the main screen
        const start = Date.now();
        while ((await state()) !== "running") {
          assert(Date.now() - start < 5000, `after a touch the sound is ${await state()}`);
          await sleep(100);
        }
        mouse = await p.evaluate("window.dzMice");
        assert(mouse === 0, `the taps made ${mouse} mouse events`);
        p.close();
      } finally {
        await quiet.close();
      }
    });

    await check("at pixel ratio 2 the drawing buffer doubles, text is sharper, touches land", async () => {
      const sharp = await Browser.launch();
      try {
        const p = await sharp.page({ scale: 2 });
        await p.navigate(`${base}?trace=console&lang=en&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
        await sleep(3000);
        const size = await p.evaluate(`(() => { const r = canvas.getBoundingClientRect();
          return [canvas.width, canvas.height, r.width, r.height]; })()`);
        assert(size[0] === 2 * size[2] && size[1] === 2 * size[3], `buffer ${size[0]}x${size[1]}, css ${size[2]}x${size[3]}`);
        // The language popup's names are text, rasterised at the drawable's density.
        const button = (id) => (o) => o.ev === "control" && o.kind === "button" && o.id === id;
        await tapUntil(p, LANGUAGE, button("mulity.png"), "the language popup at ratio 2");
        await sleep(1500);
        const two = path.join(out, "ratio2_popup.png");
        fs.writeFileSync(two, await p.screenshot());
        await tapUntil(p, at(850, 680), button("PopUp_Close.png"), "the popup's close button at ratio 2");
        await p.setView({ width: 1024, height: 768, scale: 1 });
        await pollUntil(p, "canvas.width == 1024 && canvas.height == 768", "the buffer back at ratio 1", 5000);
        await sleep(1000);
        await tapUntil(p, LANGUAGE, button("mulity.png"), "the language popup at ratio 1");
        await sleep(1500);
        const one = path.join(out, "ratio1_popup.png");
        fs.writeFileSync(one, await p.screenshot());
        console.log("     " + execFileSync(PYTHON, [path.join(here, "sharpness.py"), two, one, "--at-least", "1.15",
          "--box", "230", "100", "800", "660"], { encoding: "utf8" }).trim());
        p.close();
      } finally {
        await sharp.close();
      }
    });

    await check("failure pages: no WebGL, a file that did not load, a file:// page, JavaScript off", async () => {
      const failure = (p) => p.evaluate("document.documentElement.dataset.failure || ''").catch(() => "");
      const waitFailure = (p, kind) => pollUntil(p, `document.documentElement.dataset.failure == "${kind}"`,
        `the "${kind}" failure page`, 20000);
      const noGl = await Browser.launch({ extraArgs: ["--disable-webgl", "--disable-3d-apis"] });
      try {
        const p = await noGl.page();
        await p.navigate(`${base}?lang=fr`);
        await waitFailure(p, "gl");
        const text = await p.evaluate(`document.getElementById("sorry-text").textContent`);
        assert(/WebGL/.test(text) && (await p.evaluate("document.documentElement.lang")) === "fr", `no-WebGL page: ${text}`);
        fs.writeFileSync(path.join(out, "failure_no_webgl.png"), await p.screenshot());
        p.close();
      } finally {
        await noGl.close();
      }
      const other = await Browser.launch();
      try {
        const p = await other.page();
        await p.send("Network.enable");
        await p.send("Network.setBlockedURLs", { urls: ["*dazzle-duo.wasm"] });
        await p.navigate(`${base}?lang=en`);
        await waitFailure(p, "file");
        await sleep(3000);  // the package's progress must not replace the message
        assert((await failure(p)) === "file" && !(await p.evaluate(`document.getElementById("sorry").hidden`)) &&
          (await p.evaluate(`document.getElementById("loading").hidden`)), "the message did not stay");
        // No technical line on the page (the console has it), and a button to try again.
        const shown = await p.evaluate(`document.getElementById("sorry-hint").textContent`);
        assert(shown === "", `the page shows a technical line: ${shown}`);
        assert(p.console.some((l) => /dazzle-duo\.wasm|cannot start/.test(l)), "the console does not say what failed");
        fs.writeFileSync(path.join(out, "failure_missing_file.png"), await p.screenshot());
        await p.send("Network.setBlockedURLs", { urls: [] });
        const retry = await p.evaluate(`(() => { const r = document.getElementById("sorry-retry").getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2, r.width]; })()`);
        assert(retry[2] >= 96, `the retry button is ${retry[2]} px wide`);
        await p.tap(retry[0], retry[1]);
        await pollUntil(p, `shownScene == "MainScreen"`, "the main screen after the retry button");

        await p.navigate(`file://${path.resolve(opt.web, "index.html")}`);
        await waitFailure(p, "local");
        const hint = await p.evaluate(`document.getElementById("sorry-hint").textContent`);
        assert(/http/.test(hint), `the file:// page says nothing of serving: ${hint}`);
        fs.writeFileSync(path.join(out, "failure_file_url.png"), await p.screenshot());

        await p.send("Emulation.setScriptExecutionDisabled", { value: true });
        await p.navigate(`${base}`);
        await sleep(1500);
        const doc = await p.send("DOM.getDocument", { depth: -1 });
        const ns = await p.send("DOM.querySelector", { nodeId: doc.root.nodeId, selector: "noscript .noscript p" }).catch(() => null);
        assert(ns && ns.nodeId, "no <noscript> message");
        fs.writeFileSync(path.join(out, "failure_no_javascript.png"), await p.screenshot());
        await p.send("Emulation.setScriptExecutionDisabled", { value: false });
        p.close();
      } finally {
        await other.close();
      }
    });

    await check("a strict security policy, a quiet console, no analytics unless named", async () => {
      const hits = serverHits.length;
      const seen = [];
      const listener = (m) => {
        if (m.method === "Runtime.consoleAPICalled" && ["warning", "error", "assert"].includes(m.params.type))
          seen.push(m.params.args.map((a) => a.value || a.description).join(" "));
        // Chromium's own note that SDL's audio uses a ScriptProcessorNode (deprecated, still
        // the only way SDL 2.26 plays in a page) is the browser's, not the game's.
        if (m.method === "Log.entryAdded" && ["warning", "error"].includes(m.params.entry.level) &&
          !(m.params.entry.source === "deprecation" && /ScriptProcessorNode/.test(m.params.entry.text)))
          seen.push(`${m.params.entry.source}: ${m.params.entry.text}`);
        if (m.method === "Runtime.exceptionThrown") seen.push(m.params.exceptionDetails.text);
      };
      page.listeners.push(listener);
      await page.send("Log.enable");
      try {
        const csp = await headerOf(`${base}`, "content-security-policy");
        assert(csp === STRICT_CSP && !/'unsafe-eval'|'unsafe-inline'/.test(csp), `the page's policy: ${csp}`);
        await page.navigate(`${base}?lang=de`);
        await pollUntil(page, `shownScene == "MainScreen"`, "the main screen");
        await sleep(3000);
        await tapUntilScene(page, PLAY, "level_screen");
        await sleep(2000);
        assert(seen.length === 0, `the console had:\n${seen.join("\n")}`);
        assert(serverHits.length === hits, "an analytics hit went out though the page names no endpoint");
      } finally {
        page.listeners.splice(page.listeners.indexOf(listener), 1);
        await page.send("Log.disable");
      }
    });

    await check("the menus play from their own package", async () => {
      const menus = await Browser.launch();
      try {
        const p = await menus.page();
        await p.send("Network.enable");
        await p.send("Network.setBlockedURLs", { urls: ["*dazzle-duo-activities*"] });
        await p.navigate(`${base}?trace=console&lang=de&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
        // The held-back package is asked again and again; the menus play on.
        await pollUntil(p, "dzDownloads.failures >= 1", "the held-back package's first failure");
        await sleep(3000);
        const button = (id) => (o) => o.ev === "control" && o.kind === "button" && o.id === id;
        await tapUntil(p, LANGUAGE, (o) => o.ev === "sfx" && o.file === "Other button.mp3", "the language popup");
        await sleep(1000);
        await tapUntil(p, at(850, 680), button("PopUp_Close.png"), "the popup's close button");
        await sleep(1000);
        await tapUntil(p, PLAY, (o) => o.ev === "scene" && o.name === "level_screen", "the activity selection");
        await sleep(2500);
        for (const [x, id] of [[960, "next.png"], [960, "next.png"], [64, "previous.png"], [64, "previous.png"]]) {
          await tapUntil(p, at(x, 384), button(id), id);
          await sleep(1200);
        }
        await tapUntil(p, at(512, 384), (o) => o.ev === "scene" && o.name === "charcater_selection", "the characters");
        await sleep(2500);
        const names = scenes(p.trace);
        assert(names.includes("level_screen") && names.includes("charcater_selection"), `the walk saw ${names}`);
        assert(await p.evaluate(`document.getElementById("hold").hidden && !document.documentElement.dataset.failure`),
          "the selections are held or a failure page shows while the activities are missing");
        const missing = p.trace.filter((o) => o.ev === "log" && /cannot (load|open)|missing/i.test(o.text));
        assert(missing.length === 0, `files missing from the menus' package (tools/web/menus-files.sh remakes its list):\n` +
          missing.map((o) => o.text).join("\n"));
        p.close();
      } finally {
        await menus.close();
      }
    });

    await check("the drawing lost in the salon and restored: the picture comes back, the next scene draws", async () => {
      // A quarter of the pixels: the page plays its script one frame at a time
      // under the software WebGL, and what is checked is the drawing coming
      // back, not its detail.
      const p = await browser.page({ width: 512, height: 384 });
      try {
        await p.navigate(`${base}?script=lost&trace=console&lang=en&seed=7`);
        await p.waitTrace((o) => o.ev === "screenshot" && o.file === "shots/lost-stroke.png", "the salon after the stroke", SCRIPT_WAIT_MS);
        await sleep(500);
        const before = path.join(out, "lost_before.png");
        fs.writeFileSync(before, await p.screenshot());
        await p.evaluate(`window.dzLoseContext = canvas.getContext("webgl").getExtension("WEBGL_lose_context");
          dzLoseContext.loseContext(); true`);
        const lost = await p.waitTrace((o) => o.ev === "log" && /the GL context is gone/.test(o.text),
          "the game hearing of the loss", 10000);
        assert(await p.evaluate(`canvas.getContext("webgl").isContextLost()`), "the context is not lost");
        await sleep(1500);
        await p.evaluate(`dzLoseContext.restoreContext(); true`);
        const back = await p.waitTrace((o) => o.ev === "log" && /a new GL context/.test(o.text),
          "the game making its pictures again", 10000);
        // The game played on while the drawing was away: its clock moved.
        assert(back.t > lost.t, `the game's clock stood still while the drawing was away (${lost.t} s, ${back.t} s)`);
        await sleep(1500);
        const after = path.join(out, "lost_after.png");
        fs.writeFileSync(after, await p.screenshot());
        compare(before, after, path.join(out, "diff_lost.png"));
        await p.waitTrace((o) => o.ev === "scene" && o.name === "ph1_SpaView", "the spa after the next button", SCRIPT_WAIT_MS);
        await sleep(4000);
        const spa = path.join(out, "lost_spa.png");
        fs.writeFileSync(spa, await p.screenshot());
        assert(!same(after, spa, path.join(out, "diff_lost_spa.png")), "the spa shows the salon's picture: nothing drew");
        const bright = Number(execFileSync(PYTHON, ["-c",
          "import sys; from PIL import Image, ImageStat; print(ImageStat.Stat(Image.open(sys.argv[1]).convert('L')).mean[0])",
          spa], { encoding: "utf8" }).trim());
        assert(bright > 30, `the spa after the restore is dark (mean ${bright})`);
        assert(!(await p.evaluate("document.documentElement.dataset.failure || ''")), "a failure page showed");
      } finally {
        p.close();
      }
    });

    await check("a bad network: stalled, cut and blocked downloads; the child reaches the salon once it is back", async () => {
      // The server stops sending the activities' package after 400 kB and
      // holds the connection; asked again (from there, by range) it drops it
      // after another 300 kB; the third answer is whole.
      const faults = [{ match: /activities\.data$/, after: 400000, kind: "stall", times: 1 },
        { match: /activities\.data$/, after: 300000, kind: "cut", times: 1 }];
      const bad = await startServer(opt.web, 0, { faults });
      const badBase = `http://127.0.0.1:${bad.port}/dazzle-duo.html`;
      const b = await Browser.launch();
      try {
        const p = await b.page();
        const button = (id) => (o) => o.ev === "control" && o.kind === "button" && o.id === id;
        await p.navigate(`${badBase}?trace=console&lang=en&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
        await sleep(3000);
        // The child walks on while the package hangs: the selections are the menus'.
        const walk = [[PLAY, "level_screen"], [at(512, 384), "charcater_selection"]];
        for (const [point, scene] of walk) {
          await tapUntil(p, point, (o) => o.ev === "scene" && o.name === scene, scene);
          await sleep(2500);
          assert(await p.evaluate(`document.getElementById("hold").hidden`), `the wheel holds ${scene}`);
        }
        await pollUntil(p, "activitiesLoaded", "the activities after a stall and a cut", 90000);
        const d = await p.evaluate("dzDownloads");
        assert(d.failures === 2 && d.resumed === 2, `downloads: ${JSON.stringify(d)} (two failures, two resumed)`);
        assert(faults.every((f) => f.times === 0), "the faults were not all met");
        assert(p.console.some((l) => /no bytes for 15 s/.test(l)), "the stall is not on the console");
        await tapUntil(p, at(761, 250), (o) => o.ev === "scene" && o.name === "HairSalon", "the salon");
        assert(!(await p.evaluate("document.documentElement.dataset.failure || ''")), "a failure page showed");
        p.close();
      } finally {
        await b.close();
      }
      // A browser of its own: the first one keeps an offline copy by now.
      const b2 = await Browser.launch();
      try {
        const p = await b2.page();
        const brightness = (file) => Number(execFileSync(PYTHON, ["-c",
          "import sys; from PIL import Image, ImageStat; print(ImageStat.Stat(Image.open(sys.argv[1]).convert('L')).mean[0])",
          file], { encoding: "utf8" }).trim());
        // Blocked outright while the child is in the selections: asked again
        // and again; once the network is back the activities come by
        // themselves and the salon draws.
        await p.send("Network.enable");
        await p.send("Network.setBlockedURLs", { urls: ["*dazzle-duo-activities*"] });
        await p.navigate(`${badBase}?trace=console&lang=en&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen, offline");
        await sleep(3000);
        await tapUntil(p, PLAY, (o) => o.ev === "scene" && o.name === "level_screen", "the selection, offline");
        await sleep(2500);
        await tapUntil(p, at(512, 384), (o) => o.ev === "scene" && o.name === "charcater_selection", "the characters, offline");
        await pollUntil(p, "dzDownloads.failures >= 2", "two failed tries");
        await p.send("Network.setBlockedURLs", { urls: [] });
        await pollUntil(p, "activitiesLoaded", "the activities once the network is back", 45000);
        await tapUntil(p, at(761, 250), (o) => o.ev === "scene" && o.name === "HairSalon", "the salon, back online");
        await sleep(3500);
        const online = path.join(out, "salon_back_online.png");
        fs.writeFileSync(online, await p.screenshot());
        assert(brightness(online) > 60, `the salon after the network came back is dark (mean ${brightness(online)})`);

        // Blocked outright while the child is already in an activity: the
        // wheel holds it with a retry button; back on the network, the button
        // brings the activities.
        await p.send("Network.enable");
        await p.send("Network.setBlockedURLs", { urls: ["*dazzle-duo-activities*"] });
        await p.navigate(`${badBase}?trace=console&lang=en&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen, blocked");
        await sleep(3000);
        await tapUntil(p, PLAY, (o) => o.ev === "scene" && o.name === "level_screen", "the selection, blocked");
        await sleep(2500);
        await tapUntil(p, at(512, 384), (o) => o.ev === "scene" && o.name === "charcater_selection", "the characters, blocked");
        await sleep(2500);
        await tapUntil(p, at(761, 250), (o) => o.ev === "scene" && o.name === "HairSalon", "the salon, blocked");
        await pollUntil(p, `!document.getElementById("hold").hidden && !document.getElementById("hold-retry").hidden`,
          "the wheel with its retry button", 20000);
        fs.writeFileSync(path.join(out, "hold_retry.png"), await p.screenshot());
        const tries = await p.evaluate("dzDownloads.attempts");
        await p.send("Network.setBlockedURLs", { urls: [] });
        const r = await p.evaluate(`(() => { const r = document.getElementById("hold-retry").getBoundingClientRect();
          return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
        await p.tap(r[0], r[1]);
        await pollUntil(p, "activitiesLoaded && document.getElementById('hold').hidden", "the activities after the retry", 30000);
        assert((await p.evaluate("dzDownloads.attempts")) > tries, "the retry button asked for nothing");
        assert(!(await p.evaluate("document.documentElement.dataset.failure || ''")), "a failure page showed");
        p.close();
      } finally {
        await b2.close();
        bad.held.forEach((r) => r.destroy());
        bad.server.close();
      }
    });

    await check("no IndexedDB: data in memory, settings in localStorage; no room: the offline copy says why", async () => {
      const b = await Browser.launch();
      try {
        const p = await b.page();
        await p.send("Page.addScriptToEvaluateOnNewDocument", {
          source: "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });" });
        await p.navigate(`${base}?trace=console&lang=de&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen without IndexedDB");
        assert(p.console.some((l) => /no IndexedDB/.test(l)), "the console does not say the data is in memory");
        await sleep(3000);
        await tapUntil(p, LANGUAGE, (o) => o.ev === "sfx" && o.file === "Other button.mp3", "the language popup");
        await sleep(1500);
        await tapUntil(p, FIRST_LANGUAGE, (o) => o.ev === "store" && o.key === "MyMultiLanguageID", "the stored choice");
        await pollUntil(p, "!!localStorage.getItem('dazzle-duo-data')", "the settings in localStorage", 10000);
        await p.reload();
        await p.waitTrace((o) => o.ev === "host" && o.call === "call_multilang", "the language call after reload");
        const calls = p.trace.filter((o) => o.ev === "host" && o.call === "call_multilang").map((o) => o.arg);
        assert(calls.includes("0") && !calls.includes("10"), `after the reload the language calls were ${calls}`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen after reload");
        await pollUntil(p, "activitiesLoaded", "the activities without IndexedDB");
        await sleep(3000);
        await tapUntil(p, PLAY, (o) => o.ev === "scene" && o.name === "level_screen", "the selection");
        await sleep(2500);
        await tapUntil(p, at(512, 384), (o) => o.ev === "scene" && o.name === "charcater_selection", "the characters");
        await sleep(2500);
        await tapUntil(p, at(761, 250), (o) => o.ev === "scene" && o.name === "HairSalon", "the salon");
        p.close();
      } finally {
        await b.close();
      }
      // A storage quota of 1000 bytes: no room for the offline copy.
      const b2 = await Browser.launch();
      try {
        const q = await b2.page();
        await q.send("Storage.overrideQuotaForOrigin", { origin: `http://127.0.0.1:${port}`, quotaSize: 1000 });
        await q.navigate(`${base}?trace=console&lang=en&seed=7`);
        await q.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen with no room");
        await pollUntil(q, "activitiesLoaded", "the activities with no room");
        const start = Date.now();
        while (!q.console.some((l) => /Offline copy: not installed: .*Quota/i.test(l))) {
          assert(Date.now() - start < 30000, `no reason for the missing offline copy:\n${q.console.slice(-10).join("\n")}`);
          await sleep(200);
        }
        q.close();
      } finally {
        await b2.close();
      }
    });

    await check("the canvas takes its size from the style sheet; an upright tablet plays letterboxed, a phone asks to turn", async () => {
      const b = await Browser.launch();
      try {
        // [width, height, the turn picture shows]
        for (const [w, h, turn] of [[844, 390, false], [390, 844, true], [768, 1024, false], [1024, 768, false]]) {
          const p = await b.page({ width: w, height: h, scale: 2, touch: true, mobile: true });
          await p.navigate(`${base}?lang=en`);
          await pollUntil(p, `typeof shownScene != "undefined" && shownScene == "MainScreen"`, `the main screen at ${w}x${h}`);
          // The page's own fit, then the style sheet's alone (the first layout's): the same box.
          const sizes = await p.evaluate(`(() => {
            const fit = canvas.getBoundingClientRect();
            const keep = [canvas.style.width, canvas.style.height];
            canvas.style.width = canvas.style.height = "";
            const css = canvas.getBoundingClientRect();
            [canvas.style.width, canvas.style.height] = keep;
            return [fit.width, fit.height, css.width, css.height,
              getComputedStyle(document.getElementById("turn")).display !== "none"]; })()`);
          assert(Math.abs(sizes[0] - sizes[2]) <= 1 && Math.abs(sizes[1] - sizes[3]) <= 1,
            `at ${w}x${h} the style sheet lays the canvas out at ${sizes[2]}x${sizes[3]}, the page fits it to ${sizes[0]}x${sizes[1]}`);
          assert(Math.abs(sizes[0] * 3 - sizes[1] * 4) <= 4, `at ${w}x${h} the canvas is ${sizes[0]}x${sizes[1]}, not 4:3`);
          assert(sizes[4] === turn, `at ${w}x${h} the turn picture ${sizes[4] ? "shows" : "is hidden"}`);
          p.close();
        }
      } finally {
        await b.close();
      }
    });

    await check("a second visit transfers no game files; offline, a reload plays to the salon", async () => {
      const visitor = await Browser.launch();
      try {
        const p = await visitor.page();
        const bytes = await p.countBytes();
        await p.navigate(`${base}?lang=en`);
        // The offline copy is complete once the worker controls the page.
        await pollUntil(p, "!!(navigator.serviceWorker && navigator.serviceWorker.controller) && activitiesLoaded",
          "the offline copy", 60000);
        // Chromium's own judgement of the manifest, icons and worker.
        const installable = await p.send("Page.getInstallabilityErrors");
        assert(Array.isArray(installable.installabilityErrors) && installable.installabilityErrors.length === 0,
          `not installable: ${JSON.stringify(installable)}`);
        bytes.clear();
        await p.reload();
        await pollUntil(p, `shownScene == "MainScreen"`, "the main screen on the second visit");
        await sleep(1000);
        const game = [...bytes].filter(([u, n]) => /\.(wasm|data|js)$/.test(new URL(u).pathname) &&
          !u.endsWith("/sw.js") && n > 0);
        assert(game.length === 0, `the second visit fetched ${game.map(([u, n]) => `${u} (${n} B)`).join(", ")}`);
        await p.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        await p.navigate(`${base}?script=salon&trace=console&lang=en&seed=7`);
        await p.waitTrace((o) => o.ev === "scene" && o.name === "HairSalon", "the salon, offline", SCRIPT_WAIT_MS);
        p.close();
      } finally {
        await visitor.close();
      }
    });
  } finally {
    page.close();
    await browser.close();
    server.close();
    if (!opt.keep && !opt.out && failed === 0) fs.rmSync(out, { recursive: true, force: true });
    else console.log(`pictures and traces in ${out}`);
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
