#!/usr/bin/env node
// The game in headless Chromium, against the desktop build.
//   node tools/web/test.js --web build-web --desktop build/dazzle-duo [--out DIR] [--keep]
//
// 1. By hand: the page opens on 127.0.0.1, the main screen shows in the
//    console trace, a tap on play reaches the activity selection, and the
//    page's picture matches the desktop driver's picture of the same moment.
// 2. The driver's contract in the page: ?script=play&trace=console gives the
//    same scenes as the desktop driver with the same script, and its own
//    screenshot matches too.
// 3. A language chosen in the popup survives a reload.
// 4. The share offers the saved picture as a download.
// 5. Without autoplay (as a visitor's browser is) the sound starts at the first touch.
// Prints "N passed, N failed".
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser, sleep } = require("./chromium");
const { startServer } = require("./serve");

const args = process.argv.slice(2);
const opt = { web: "build-web", desktop: "build/dazzle-duo", out: null, keep: false };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  if (a === "--web") opt.web = args[++i];
  else if (a === "--desktop") opt.desktop = args[++i];
  else if (a === "--out") opt.out = args[++i];
  else if (a === "--keep") opt.keep = true;
  else { console.error(`unknown option ${a}`); process.exit(2); }
}
const here = __dirname;
// Debian's python3 has PIL and numpy; one earlier on PATH may not.
const PYTHON = fs.existsSync("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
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
  const { server, port } = await startServer(opt.web);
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
      await page.waitTrace((o) => o.ev === "screenshot", "the script's screenshot", 90000);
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
        const p = await quiet.page();
        await p.navigate(`${base}?trace=console&lang=en&analytics=here`);
        await p.waitTrace((o) => o.ev === "music" && o.op === "play", "the main screen's music");
        const state = () => p.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
        assert((await state()) === "suspended", `before any touch the sound is ${await state()}`);
        await sleep(4000);
        await p.tap(...at(512, 40));  // an empty spot of the main screen
        const start = Date.now();
        while ((await state()) !== "running") {
          assert(Date.now() - start < 5000, `after a touch the sound is ${await state()}`);
          await sleep(100);
        }
        p.close();
      } finally {
        await quiet.close();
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
