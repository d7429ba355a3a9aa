// The page around the game: fits the canvas, starts the sound on the first
// touch, tells the player (in the game's language, with a picture) when the
// game cannot run, fetches the activities while the child is in the menus and
// keeps the game for offline play. No inline script or eval: the page runs
// under a strict content security policy.
"use strict";
var canvas = document.getElementById("canvas");
var loading = document.getElementById("loading");
var fill = document.getElementById("fill");
var statusLine = document.getElementById("status");
var hold = document.getElementById("hold");
var query = new URLSearchParams(location.search);
var failed = false;   // a failure page shows: nothing replaces it
var started = false;  // the game's first frame has run

canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
if (navigator.maxTouchPoints > 0) document.documentElement.classList.add("touch");

// --- Words in the game's language: the one the game last chose (kept by
// dzGameLanguage), else the address's lang=, else the browser's.

var WORDS = {
  en: { retry: "Try again", loading: "Loading…", gl: "This browser cannot draw the game (it has no WebGL). Try another browser, or turn on graphics acceleration.",
        file: "Part of the game could not be loaded. Check the connection, then reload the page.",
        local: "The game must be served from a web server: opened as a file it cannot load its parts.",
        stopped: "Sorry, the game stopped. Reload the page to play again." },
  de: { retry: "Nochmal versuchen", loading: "Wird geladen…", gl: "Dieser Browser kann das Spiel nicht zeichnen (kein WebGL). Versuche einen anderen Browser oder schalte die Grafikbeschleunigung ein.",
        file: "Ein Teil des Spiels konnte nicht geladen werden. Prüfe die Verbindung und lade die Seite neu.",
        local: "Das Spiel muss von einem Webserver kommen: als Datei geöffnet kann es seine Teile nicht laden.",
        stopped: "Das Spiel wurde beendet. Lade die Seite neu, um weiterzuspielen." },
  fr: { retry: "Réessayer", loading: "Chargement…", gl: "Ce navigateur ne peut pas dessiner le jeu (pas de WebGL). Essaie un autre navigateur ou active l'accélération graphique.",
        file: "Une partie du jeu n'a pas pu être chargée. Vérifie la connexion, puis recharge la page.",
        local: "Le jeu doit être servi par un serveur web : ouvert comme fichier, il ne peut pas charger ses parties.",
        stopped: "Le jeu s'est arrêté. Recharge la page pour rejouer." },
  es: { retry: "Reintentar", loading: "Cargando…", gl: "Este navegador no puede dibujar el juego (no tiene WebGL). Prueba otro navegador o activa la aceleración gráfica.",
        file: "No se pudo cargar una parte del juego. Comprueba la conexión y recarga la página.",
        local: "El juego debe servirse desde un servidor web: abierto como archivo no puede cargar sus partes.",
        stopped: "El juego se detuvo. Recarga la página para volver a jugar." },
  it: { retry: "Riprova", loading: "Caricamento…", gl: "Questo browser non può disegnare il gioco (manca WebGL). Prova un altro browser o attiva l'accelerazione grafica.",
        file: "Non è stato possibile caricare una parte del gioco. Controlla la connessione e ricarica la pagina.",
        local: "Il gioco deve essere servito da un server web: aperto come file non può caricare le sue parti.",
        stopped: "Il gioco si è fermato. Ricarica la pagina per giocare ancora." },
  pt: { retry: "Tentar de novo", loading: "Carregando…", gl: "Este navegador não consegue desenhar o jogo (não tem WebGL). Tente outro navegador ou ative a aceleração gráfica.",
        file: "Não foi possível carregar uma parte do jogo. Verifique a conexão e recarregue a página.",
        local: "O jogo precisa ser servido por um servidor web: aberto como arquivo, não consegue carregar suas partes.",
        stopped: "O jogo parou. Recarregue a página para jogar de novo." },
  nl: { retry: "Opnieuw proberen", loading: "Laden…", gl: "Deze browser kan het spel niet tekenen (geen WebGL). Probeer een andere browser of zet grafische versnelling aan.",
        file: "Een deel van het spel kon niet worden geladen. Controleer de verbinding en laad de pagina opnieuw.",
        local: "Het spel moet van een webserver komen: als bestand geopend kan het zijn onderdelen niet laden.",
        stopped: "Het spel is gestopt. Laad de pagina opnieuw om verder te spelen." },
  ru: { retry: "Повторить", loading: "Загрузка…", gl: "Этот браузер не может показать игру (нет WebGL). Попробуйте другой браузер или включите аппаратное ускорение.",
        file: "Не удалось загрузить часть игры. Проверьте соединение и перезагрузите страницу.",
        local: "Игру нужно открывать с веб-сервера: как файл она не может загрузить свои части.",
        stopped: "Игра остановилась. Перезагрузите страницу, чтобы играть снова." },
  tr: { retry: "Tekrar dene", loading: "Yükleniyor…", gl: "Bu tarayıcı oyunu çizemiyor (WebGL yok). Başka bir tarayıcı deneyin veya grafik hızlandırmayı açın.",
        file: "Oyunun bir parçası yüklenemedi. Bağlantıyı kontrol edip sayfayı yenileyin.",
        local: "Oyun bir web sunucusundan açılmalı: dosya olarak açıldığında parçalarını yükleyemez.",
        stopped: "Oyun durdu. Tekrar oynamak için sayfayı yenileyin." },
  pl: { retry: "Spróbuj ponownie", loading: "Ładowanie…", gl: "Ta przeglądarka nie może narysować gry (brak WebGL). Spróbuj innej przeglądarki lub włącz akcelerację grafiki.",
        file: "Nie udało się wczytać części gry. Sprawdź połączenie i odśwież stronę.",
        local: "Grę trzeba otworzyć z serwera WWW: otwarta jako plik nie wczyta swoich części.",
        stopped: "Gra się zatrzymała. Odśwież stronę, aby zagrać ponownie." },
  ar: { retry: "أعد المحاولة", loading: "جارٍ التحميل…", gl: "لا يستطيع هذا المتصفح رسم اللعبة (لا يوجد WebGL). جرّب متصفحًا آخر أو فعّل تسريع الرسوميات.",
        file: "تعذّر تحميل جزء من اللعبة. تحقّق من الاتصال ثم أعد تحميل الصفحة.",
        local: "يجب تشغيل اللعبة من خادم ويب: عند فتحها كملف لا يمكنها تحميل أجزائها.",
        stopped: "توقفت اللعبة. أعد تحميل الصفحة للعب مرة أخرى." },
  ja: { retry: "もう一度", loading: "読み込み中…", gl: "このブラウザーではゲームを表示できません（WebGL がありません）。別のブラウザーを使うか、グラフィックアクセラレーションをオンにしてください。",
        file: "ゲームの一部を読み込めませんでした。接続を確かめて、ページを再読み込みしてください。",
        local: "ゲームはウェブサーバーから開く必要があります。ファイルとして開くと部品を読み込めません。",
        stopped: "ゲームが止まりました。ページを再読み込みしてもう一度遊んでください。" },
  ko: { retry: "다시 시도", loading: "불러오는 중…", gl: "이 브라우저에서는 게임을 그릴 수 없습니다(WebGL 없음). 다른 브라우저를 쓰거나 그래픽 가속을 켜 주세요.",
        file: "게임의 일부를 불러오지 못했습니다. 연결을 확인한 뒤 페이지를 새로 고쳐 주세요.",
        local: "게임은 웹 서버에서 열어야 합니다. 파일로 열면 구성 요소를 불러올 수 없습니다.",
        stopped: "게임이 멈췄습니다. 다시 하려면 페이지를 새로 고쳐 주세요." },
  zh: { retry: "重试", loading: "加载中…", gl: "此浏览器无法绘制游戏（没有 WebGL）。请换一个浏览器，或打开图形加速。",
        file: "游戏的一部分无法加载。请检查网络连接，然后重新加载页面。",
        local: "游戏必须由网页服务器提供：作为文件打开时无法加载它的各个部分。",
        stopped: "游戏已停止。重新加载页面即可再玩。" },
  hi: { retry: "फिर से कोशिश करें", loading: "लोड हो रहा है…", gl: "यह ब्राउज़र गेम नहीं दिखा सकता (WebGL नहीं है)। कोई दूसरा ब्राउज़र आज़माएँ या ग्राफ़िक्स एक्सेलेरेशन चालू करें।",
        file: "गेम का एक हिस्सा लोड नहीं हो सका। कनेक्शन जाँचें, फिर पेज दोबारा लोड करें।",
        local: "गेम को वेब सर्वर से खोलना होगा: फ़ाइल के रूप में खोलने पर यह अपने हिस्से लोड नहीं कर सकता।",
        stopped: "गेम रुक गया। फिर से खेलने के लिए पेज दोबारा लोड करें।" },
};

function pageLanguage() {
  var tries = [];
  try { tries.push(localStorage.getItem("dazzle-duo-language")); } catch (e) { /* storage off */ }
  tries.push(query.get("lang"));
  tries = tries.concat(navigator.languages || [navigator.language]);
  for (var i = 0; i < tries.length; ++i) {
    var code = (tries[i] || "").toLowerCase().split(/[-_]/)[0];
    if (WORDS[code]) return code;
  }
  return "en";
}
var language = pageLanguage();
function words(key) { return (WORDS[language] || WORDS.en)[key] || WORDS.en[key]; }
document.documentElement.lang = language;
function nameButtons() {
  document.querySelectorAll(".retry").forEach(function (b) { b.setAttribute("aria-label", words("retry")); });
}
statusLine.textContent = words("loading");
nameButtons();

// The game chose its language (the device's, or the child's in the popup).
window.dzGameLanguage = function (code) {
  document.documentElement.lang = code;
  try { localStorage.setItem("dazzle-duo-language", code); } catch (e) { /* storage off */ }
  if (WORDS[code]) language = code;
  nameButtons();
  wantedLanguage = code;
  fetchLanguage(code);
};
var wantedLanguage = "";

// --- Failure pages: a picture, short words, and they stay. What went wrong
// in technical terms goes to the console; the page shows only a big button
// that tries again (an installed app has no reload button of its own).
// `hint` is shown only for the one who serves the game (a page opened as a
// file).

function showFailure(kind, detail, hint) {
  if (failed) return;
  failed = true;
  loading.hidden = true;
  hold.hidden = true;
  if (detail) console.warn("The game cannot start (" + kind + "): " + detail);
  document.getElementById("sorry-text").textContent = words(kind);
  document.getElementById("sorry-hint").textContent = hint || "";
  document.getElementById("sorry-retry").hidden = kind === "local";
  document.getElementById("sorry").hidden = false;
  document.documentElement.dataset.failure = kind;
}
// A press of a page button: a click, or a touch's end (on a touch screen
// that may be all there is).
function onPress(el, fn) {
  el.addEventListener("click", fn);
  el.addEventListener("touchend", function (e) { e.preventDefault(); fn(e); });
}
onPress(document.getElementById("sorry-retry"), function () { location.reload(); });
window.dzShowFailure = showFailure;

// --- The canvas: the 4:3 game at the largest size the window allows, its
// drawing buffer at the screen's pixel ratio (SDL reads it through
// dzPixelRatio), capped at MAX_PIXELS: the game's pictures hold 1024 x 768
// points of detail, and at twice that each way a larger buffer shows nothing
// more while every frame's fill grows with it.

var MAX_PIXELS = 2048 * 1536;
function fitCanvas() {
  var w = window.innerWidth, h = window.innerHeight;
  if (w * 3 > h * 4) w = Math.floor(h * 4 / 3); else h = Math.floor(w * 3 / 4);
  canvas.style.width = w + "px";
  canvas.style.height = h + "px";
}
window.addEventListener("resize", fitCanvas);
fitCanvas();
// A changed pixel ratio (a zoom, the window moved to another screen) may
// come with no resize of its own: the game hears of it as one, and sizes its
// drawing buffer again.
var lastRatio = window.devicePixelRatio || 1;
setInterval(function () {
  var r = window.devicePixelRatio || 1;
  if (r !== lastRatio) {
    lastRatio = r;
    window.dispatchEvent(new Event("resize"));
  }
}, 500);
window.dzPixelRatio = function () {
  var ratio = window.devicePixelRatio || 1;
  var css = canvas.getBoundingClientRect();
  var area = Math.max(1, css.width * css.height);
  if (area * ratio * ratio > MAX_PIXELS) ratio = Math.max(1, Math.sqrt(MAX_PIXELS / area));
  return ratio;
};

// --- The drawing can be taken away: a phone's browser takes the canvas's
// WebGL context when the tab goes to the background, and a GPU reset takes
// it anywhere. Asking for it back (preventDefault) makes the browser restore
// it; the game plays on meanwhile and, once it is back, makes its pictures
// again and draws as before.

canvas.addEventListener("webglcontextlost", function (e) {
  e.preventDefault();
  if (window.Module && Module._dz_graphics_lost) Module._dz_graphics_lost();
}, false);
canvas.addEventListener("webglcontextrestored", function () {
  if (window.Module && Module._dz_graphics_restored) Module._dz_graphics_restored();
}, false);

// --- Sound: browsers start audio only inside a gesture they honour
// (touchend, pointerup, click, keydown; not touchstart). Each such gesture
// resumes the game's audio until it runs, then the page stops listening.

var GESTURES = ["touchend", "pointerup", "click", "keydown"];
function resumeAudio() {
  // The game's audio context is made here, inside the gesture, not before
  // (one made earlier starts suspended, and the browser warns of it).
  if (window.Module) {
    Module.dzAudioAllowed = true;
    if (Module.calledRun && Module._dz_audio_gesture) Module._dz_audio_gesture();
  }
  var ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  if (!ctx) return;  // not opened yet: the next gesture tries again
  if (ctx.state === "running") {
    GESTURES.forEach(function (g) { document.removeEventListener(g, resumeAudio, true); });
    return;
  }
  ctx.resume().then(function () {
    if (ctx.state === "running")
      GESTURES.forEach(function (g) { document.removeEventListener(g, resumeAudio, true); });
  }, function () { /* not this gesture: the next one */ });
}
GESTURES.forEach(function (g) { document.addEventListener(g, resumeAudio, true); });

// --- Downloads that fail soft. A phone's network may stop sending in the
// middle of a file (a proxy that hangs, a train in a tunnel): a download
// that has had no bytes for STALL_MS is given up and asked again, after a
// wait that grows with each failure, from where it stopped where the server
// answers a range request (else from the start). It never gives up: the
// child can tap the retry button (or the network comes back) to try at once.

var STALL_MS = 15000;
var BACK_OFF_S = [1, 2, 4, 8, 15, 30];
var downloads = { attempts: 0, resumed: 0, failures: 0, trouble: false };
window.dzDownloads = downloads;
var retryNow = [];  // what a tap on a retry button (or the network's return) wakes
function wakeRetries() {
  var now = retryNow;
  retryNow = [];
  now.forEach(function (f) { f(); });
}
window.addEventListener("online", wakeRetries);

// Resolves with the whole file's bytes (an ArrayBuffer) once they are all here.
// `progress(have, total)`: total 0 while unknown.
// `size`: the file's size where known (0: as the answers say).
function softDownload(url, size, progress) {
  var parts = [], have = 0, total = size, tag = null, failures = 0;
  return new Promise(function (resolve) {
    function again() {
      var wait = BACK_OFF_S[Math.min(failures, BACK_OFF_S.length) - 1] * 1000;
      var timer = setTimeout(go, wait);
      function go() {
        clearTimeout(timer);
        var i = retryNow.indexOf(go);
        if (i >= 0) retryNow.splice(i, 1);
        attempt();
      }
      retryNow.push(go);
    }
    function attempt() {
      ++downloads.attempts;
      var control = typeof AbortController === "function" ? new AbortController() : null;
      var stalled = false, watchdog = 0;
      var arm = function () {
        clearTimeout(watchdog);
        watchdog = setTimeout(function () { stalled = true; if (control) control.abort(); }, STALL_MS);
      };
      arm();
      var init = { signal: control ? control.signal : undefined };
      if (have > 0 && tag) {
        // The rest of the same file (If-Range: a changed file comes whole).
        init.headers = { Range: "bytes=" + have + "-", "If-Range": tag };
        init.cache = "no-store";
      }
      fetch(url, init).then(function (res) {
        if (res.status === 206 && have > 0) {
          var m = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(res.headers.get("Content-Range") || "");
          if (!m || Number(m[1]) !== have || res.headers.get("Content-Encoding")) {
            parts = []; have = 0; tag = null;
            throw new Error("the server sent another part than asked for");
          }
          total = size || Number(m[3]);
          ++downloads.resumed;
        } else if (res.status === 200) {
          parts = []; have = 0;
          tag = res.headers.get("ETag");
          total = size || (res.headers.get("Content-Encoding") ? 0 : Number(res.headers.get("Content-Length")) || 0);
        } else {
          throw new Error("HTTP " + res.status);
        }
        var reader = res.body.getReader();
        var pump = function () {
          return reader.read().then(function (r) {
            if (r.done) return;
            arm();
            parts.push(r.value);
            have += r.value.length;
            failures = 0;
            progress(have, total);
            return pump();
          });
        };
        return pump();
      }).then(function () {
        clearTimeout(watchdog);
        if (total && have !== total) {
          var got = have;
          if (have > total) { parts = []; have = 0; tag = null; }  // not this file: from the start
          throw new Error("ended after " + got + " of " + total + " bytes");
        }
        var whole = new Uint8Array(have), at = 0;
        parts.forEach(function (p) { whole.set(p, at); at += p.length; });
        parts = [];
        downloads.trouble = false;
        resolve(whole.buffer);
      }).catch(function (e) {
        clearTimeout(watchdog);
        ++failures;
        ++downloads.failures;
        downloads.trouble = true;
        console.warn("Download of " + url + ": " + (stalled ? "no bytes for " + STALL_MS / 1000 + " s" :
          String((e && e.message) || e)) + " (" + have + " bytes kept); trying again");
        updateHold();
        again();
      });
    }
    attempt();
  });
}

// A script, asked again (with the same back-off) until it loads.
function softScript(src, done) {
  var failures = 0;
  (function attempt() {
    var s = document.createElement("script");
    s.src = src;
    s.onload = done;
    s.onerror = function () {
      s.remove();
      ++failures;
      downloads.trouble = true;
      console.warn("Download of " + src + " failed; trying again");
      updateHold();
      var go = function () {
        clearTimeout(timer);
        var i = retryNow.indexOf(go);
        if (i >= 0) retryNow.splice(i, 1);
        attempt();
      };
      var timer = setTimeout(go, BACK_OFF_S[Math.min(failures, BACK_OFF_S.length) - 1] * 1000);
      retryNow.push(go);
    };
    document.body.appendChild(s);
  })();
}

// --- The packages. The first screens (the splash, the main screen) play
// from the first package and the device language's parts; the rest comes
// after the first frame, in the order a child needs it: the selections'
// pictures, the music, the other scripts' fonts (the language popup names
// every language in its own script), the activities. A language chosen
// later asks for its parts at once. Should a child reach a scene before its
// files, touches wait under a wheel that shows how much has come, with a
// button to try again while the network is failing; once its files land
// the game builds that scene again with them (dz_scene_files_arrived), and
// what else was built without later files takes them up where it stands
// (dz_files_arrived: a title, a font, the music).

var PACKAGES = "@PACKAGES@";  // the build writes in the sizes and each language's parts
if (typeof PACKAGES !== "object") PACKAGES = { code: {}, packages: {}, languages: {} };
var LATER = ["selections", "music"].concat(Object.keys(PACKAGES.packages).filter(function (n) {
  return /^fonts-/.test(n);
}), ["activities"]);
var FIRST_SCENES = ["", "SplashScreen", "MainScreen"];
var SELECTIONS = ["level_screen", "charcater_selection"];
var packageState = {};  // name -> { asked, have, landed }
var laterStarted = false, shownScene = "", activitiesLoaded = false;
var readyBytes = {};    // name -> the downloaded package, until its loader takes it
var unpacking = [];     // loaders that fetch their data themselves (not the bytes given)
var holdRing = document.getElementById("hold-ring");
var holdRetry = document.getElementById("hold-retry");
function stateOf(name) {
  return packageState[name] || (packageState[name] = { asked: false, have: 0, landed: false });
}
function packageSize(name) { return (PACKAGES.packages[name] || [0])[0]; }
function sceneNeeds(scene) {
  if (FIRST_SCENES.indexOf(scene) >= 0) return [];
  var needs = SELECTIONS.indexOf(scene) >= 0 ? ["selections"] : ["selections", "activities"];
  return needs.filter(function (n) { return PACKAGES.packages[n] && !stateOf(n).landed; });
}
function updateHold() {
  var missing = sceneNeeds(shownScene);
  hold.hidden = failed || missing.length === 0;
  holdRetry.hidden = !downloads.trouble;
  if (missing.length) {
    var have = 0, total = 0;
    missing.forEach(function (n) { have += stateOf(n).have; total += packageSize(n); });
    holdRing.style.setProperty("--done", total ? (100 * have / total).toFixed(1) + "%" : "0%");
  }
}
onPress(holdRetry, function (e) {
  e.stopPropagation();
  downloads.trouble = false;
  updateHold();
  wakeRetries();
});
window.dzSceneShown = function (name) {
  shownScene = name;
  updateHold();
};
function landed(name) {
  var st = stateOf(name);
  if (st.landed) return;
  var waited = sceneNeeds(shownScene).indexOf(name) >= 0;
  st.landed = true;
  st.have = packageSize(name);
  if (name === "activities") activitiesLoaded = true;
  // The scene the child waited in was built without these files: the game
  // builds it again with them. Anything else takes them up where it stands.
  if (started && waited && !sceneNeeds(shownScene).length && Module._dz_scene_files_arrived)
    Module._dz_scene_files_arrived();
  else if (started && Module._dz_files_arrived)
    Module._dz_files_arrived();
  updateHold();
  if (LATER.every(function (n) { return !PACKAGES.packages[n] || stateOf(n).landed; })) keepOffline();
}
// The package's loader takes the downloaded bytes (they are this build's when
// the size is the one it was made with) instead of asking again.
function preloadedPackage(remote, size) {
  var m = /(?:^|\/)dazzle-duo-([a-z0-9-]+)\.data$/.exec(remote);
  var bytes = m && readyBytes[m[1]];
  if (!bytes) return null;
  delete readyBytes[m[1]];
  return bytes.byteLength === size ? bytes : null;
}
// Downloads one package after the start; `then` runs once it has landed.
function fetchPackage(name, then) {
  var st = stateOf(name);
  if (st.asked || !PACKAGES.packages[name]) {
    if (then) setTimeout(then, 0);
    return;
  }
  st.asked = true;
  softDownload("dazzle-duo-" + name + ".data", packageSize(name), function (have) {
    st.have = have;
    updateHold();
  }).then(function (bytes) {
    readyBytes[name] = bytes;
    softScript("dazzle-duo-" + name + ".js", function () {
      // Given the bytes, the loader has unpacked them as it ran; otherwise
      // it fetches them itself and the run dependencies say when.
      if (readyBytes[name]) {
        delete readyBytes[name];
        unpacking.push(name);
      } else {
        landed(name);
      }
      if (then) then();
    });
  });
}
function fetchLater() {
  if (laterStarted) return;
  laterStarted = true;
  var i = 0;
  (function next() {
    if (i < LATER.length) fetchPackage(LATER[i++], next);
  })();
}
// A language's parts (its script's fonts, its title picture), at once.
function fetchLanguage(code) {
  if (!started) return;  // the first ones come with the game; the rest after its first frame
  (PACKAGES.languages[code] || []).forEach(function (n) { fetchPackage(n); });
}
// The language the game will start in, as it chooses it: the child's last
// choice, the address's lang=, else the browser's first.
function startLanguage() {
  var tries = [];
  try { tries.push(localStorage.getItem("dazzle-duo-language")); } catch (e) { /* storage off */ }
  tries.push(query.get("lang"));
  tries = tries.concat(navigator.languages || [navigator.language]);
  for (var i = 0; i < tries.length; ++i) {
    var code = (tries[i] || "").toLowerCase().split(/[-_]/)[0];
    if (code) return code;
  }
  return "en";
}
var firstParts = (PACKAGES.languages[startLanguage()] || []).filter(function (n) { return PACKAGES.packages[n]; });

// --- The loading bar counts every byte the first screens wait for: the
// program (its script, then its code as it streams in) and the packages.

var barBytes = { js: 0, wasm: 0 };
var barScripts = PACKAGES.code["dazzle-duo.js"] || 0;  // the scripts, there once the code is asked for
["menus"].concat(firstParts).forEach(function (n) { barScripts += (PACKAGES.packages[n] || [0, 0])[1]; });
var barTotal = barScripts + (PACKAGES.code["dazzle-duo.wasm"] || 0);
["menus"].concat(firstParts).forEach(function (n) { barTotal += packageSize(n); });
function updateBar() {
  if (failed || !barTotal || loading.hidden) return;
  var have = barBytes.js + barBytes.wasm;
  var d = Module.dataFileDownloads || {};
  Object.keys(d).forEach(function (u) { have += d[u].loaded || 0; });
  fill.style.width = Math.min(100, 100 * have / barTotal).toFixed(1) + "%";
}

// --- The offline copy, once everything is here (it then costs only checks).

function keepOffline() {
  if (location.protocol === "file:") return;
  if (!("serviceWorker" in navigator)) {
    console.info("Offline copy: not installed: this browser has no service workers here");
    return;
  }
  // The worker says why its install failed (no room, most often).
  navigator.serviceWorker.addEventListener("message", function (e) {
    if (e.data && e.data.type === "offline-copy-failed")
      console.info("Offline copy: not installed: " + e.data.reason);
  });
  navigator.serviceWorker.register("sw.js").then(function (reg) {
    var w = reg.installing;
    if (!w) return;
    w.addEventListener("statechange", function () {
      if (w.state !== "redundant") return;
      if (!navigator.storage || !navigator.storage.estimate) return;
      navigator.storage.estimate().then(function (q) {
        console.info("Offline copy: storage used " + q.usage + " of " + q.quota + " bytes");
      });
    });
  }).catch(function (e) {
    console.info("Offline copy: not installed: " + e);
  });
}

// --- The picture the share button saves: the browser's share sheet where it
// takes files, otherwise a download, named by the time as the desktop names it.

window.dzOfferPicture = function (bytes) {
  var d = new Date(), two = function (n) { return (n < 10 ? "0" : "") + n; };
  var name = "Dazzle Duo " + d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + " " +
    two(d.getHours()) + "-" + two(d.getMinutes()) + "-" + two(d.getSeconds()) + ".png";
  var blob = new Blob([bytes], { type: "image/png" });
  var file = typeof File === "function" ? new File([blob], name, { type: "image/png" }) : null;
  if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file], title: "Dazzle Duo" }).catch(function (e) {
      console.info("Share: " + e);
    });
    return;
  }
  var url = URL.createObjectURL(blob);
  var a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
};

// --- The data folder where IndexedDB is missing (some private modes and
// embedded views) or refuses: in memory, its settings (the small files) also
// kept in localStorage where that works. A file system of emscripten's own
// kind, MEMFS with a sync of its own, so the game's saves (FS.syncfs) need
// nothing else.

var LOCAL_KEY = "dazzle-duo-data";
var LOCAL_MAX = 64 * 1024;  // a saved picture stays in memory only
var localStore = {
  usable: function () {
    try {
      localStorage.setItem(LOCAL_KEY + "-probe", "1");
      localStorage.removeItem(LOCAL_KEY + "-probe");
      return true;
    } catch (e) {
      return false;
    }
  },
  mount: function (m) { return MEMFS.mount(m); },
  // The kept files into folder `dir`; false when none were kept.
  restore: function (dir) {
    var kept;
    try {
      kept = JSON.parse(localStorage.getItem(LOCAL_KEY) || "null");
    } catch (e) {
      return false;
    }
    if (!kept || typeof kept !== "object") return false;
    Object.keys(kept).forEach(function (name) {
      // Plain file names only: nothing read back can reach another folder.
      if (!/^[^/\\]+$/.test(name) || name === "." || name === "..") return;
      var text = atob(String(kept[name]));
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      FS.writeFile(dir + "/" + name, bytes);
    });
    return true;
  },
  // The small files of folder `dir` into localStorage; false when that failed.
  save: function (dir) {
    try {
      var out = {};
      FS.readdir(dir).forEach(function (name) {
        var path = dir + "/" + name, st = FS.stat(path);
        if (!FS.isFile(st.mode) || st.size > LOCAL_MAX) return;
        var b = FS.readFile(path), text = "";
        for (var i = 0; i < b.length; i += 8192) text += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        out[name] = btoa(text);
      });
      localStorage.setItem(LOCAL_KEY, JSON.stringify(out));
      return true;
    } catch (e) {
      // No localStorage either (or no room in it): memory only, said once.
      if (!localStore.warned) console.info("Storage: settings kept in memory only: " + e);
      localStore.warned = true;
      return false;
    }
  },
  forget: function () {
    try { localStorage.removeItem(LOCAL_KEY); } catch (e) { /* storage off */ }
  },
  syncfs: function (mount, populate, done) {
    if (populate) {
      try {
        localStore.restore(mount.mountpoint);
      } catch (e) {
        console.info("Storage: the kept settings cannot be read: " + e);
      }
    } else {
      localStore.save(mount.mountpoint);
    }
    done(null);
  }
};

// --- The game. The game's own lines go to the console's debug level (or as
// they are with trace=console, where the trace is the point).

var verbose = query.get("trace") === "console";
var earlyCode = null;  // the code's download, begun with the page
var Module = {
  canvas: canvas,
  noImageDecoding: true,
  noAudioDecoding: true,
  dzAudioAllowed: false,  // until the first gesture
  print: function (text) { console.log(text); },
  printErr: function (text) { if (verbose) console.warn(text); else console.debug(text); },
  getPreloadedPackage: preloadedPackage,
  // The code streams in through here, so the loading bar counts its bytes.
  instantiateWasm: function (imports, receive) {
    barBytes.js = barScripts;
    updateBar();
    var url = "dazzle-duo.wasm";
    (earlyCode || fetch(url, { credentials: "same-origin" })).then(function (res) {
      if (!res.ok) throw new Error("HTTP " + res.status);
      if (res.body && typeof ReadableStream === "function") {
        var reader = res.body.getReader();
        res = new Response(new ReadableStream({
          pull: function (c) {
            return reader.read().then(function (r) {
              if (r.done) { c.close(); return; }
              barBytes.wasm += r.value.length;
              updateBar();
              c.enqueue(r.value);
            });
          }
        }), { headers: { "Content-Type": "application/wasm" } });
      }
      if (typeof WebAssembly.instantiateStreaming === "function") return WebAssembly.instantiateStreaming(res, imports);
      return res.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
    }).then(function (r) {
      receive(r.instance, r.module);
    }, function (e) {
      showFailure("file", "cannot load " + url + ": " + ((e && e.message) || e));
    });
    return {};
  },
  // Settings live in the browser's persistent storage: read them back
  // before the game starts (the game saves them itself).
  preRun: [function () {
    FS.mkdir("/data");
    addRunDependency("storage");
    var inMemory = function (why) {
      console.info("Storage: " + why + "; the game keeps its data in memory" +
        (localStore.usable() ? ", its settings in localStorage" : " only"));
      FS.mount(localStore, {}, "/data");
      FS.syncfs(true, function () { removeRunDependency("storage"); });
    };
    if (typeof indexedDB === "undefined" || !indexedDB) {
      inMemory("no IndexedDB");
      return;
    }
    FS.mount(IDBFS, {}, "/data");
    FS.syncfs(true, function (err) {
      if (!err) {
        // Settings kept in localStorage while IndexedDB refused to save are
        // the newer ones: back into the data folder, and into IndexedDB.
        if (localStore.restore("/data")) {
          FS.syncfs(false, function (again) {
            if (!again) localStore.forget();
          });
        }
        removeRunDependency("storage");
        return;
      }
      // IndexedDB that will not open (a private mode, no room): as without it.
      FS.unmount("/data");
      inMemory("IndexedDB cannot be used (" + ((err && (err.message || err.name)) || err) + ")");
    });
  }],
  postRun: [function () {
    started = true;
    firstParts.forEach(function (n) { stateOf(n).asked = true; landed(n); });
    if (wantedLanguage) fetchLanguage(wantedLanguage);  // the game chose another than the page guessed
    fetchLater();
  }],
  // Loaders that fetch their own data are done when no dependency is left.
  monitorRunDependencies: function (left) {
    if (left === 0 && started) {
      var now = unpacking;
      unpacking = [];
      now.forEach(landed);
    }
  },
  // IndexedDB opened but refuses a save (no room, a private mode that
  // allows reading only): the settings go to localStorage, as without it.
  dzSaveRefused: function (err) {
    if (localStore.save("/data") && !localStore.warnedRefusal)
      console.info("Storage: IndexedDB refused a save (" + err + "); the settings are kept in localStorage");
    localStore.warnedRefusal = true;
  },
  setStatus: function (text) {
    if (failed) return;
    updateBar();
    if (!text) {
      fill.style.width = "100%";
      loading.hidden = true;
      canvas.focus();
    }
  },
  onAbort: function (what) {
    console.error("aborted: " + what);
    showFailure(started ? "stopped" : "file", String(what || ""));
  },
  onGameEnd: function () { console.log("game ended"); }
};

window.addEventListener("error", function (e) {
  var text = String((e && e.message) || "");
  // A package that did not arrive ("NetworkError for: ...", "Not Found : ...").
  showFailure(started && !/NetworkError|Not Found|\.data|\.js/.test(text) ? "stopped" : "file", text);
});

// The code's download failing rejects a promise nobody waits for.
window.addEventListener("unhandledrejection", function (e) {
  var text = String((e && e.reason && (e.reason.message || e.reason)) || "");
  if (!started || /fetch|network/i.test(text)) showFailure("file", text);
});

if (location.protocol === "file:") {
  var folder = decodeURIComponent(location.pathname.replace(/[^/]*$/, ""));
  showFailure("local", "", "cd \"" + folder + "\" && python3 -m http.server 8000  →  http://localhost:8000/");
} else {
  // No WebGL shows when the game asks for its context (Runner calls
  // dzShowFailure("gl")).
  // The code is asked for at once, beside the scripts (the game's script
  // would ask for it only once it has come and run).
  earlyCode = fetch("dazzle-duo.wasm", { credentials: "same-origin" });
  earlyCode.catch(function () { /* told when the game asks for it */ });
  // In order: the menus' package first (it starts its download at once), then the game.
  var game = [].map.call(document.getElementById("game").content.querySelectorAll("script"), function (t) {
    return t.getAttribute("src");
  });
  // The device language's parts go with the first package.
  game.splice.apply(game, [1, 0].concat(firstParts.map(function (n) { return "dazzle-duo-" + n + ".js"; })));
  for (var i = 0; i < game.length; ++i) {
    var s = document.createElement("script");
    s.src = game[i];
    s.async = false;
    s.onerror = function (e) { showFailure("file", "cannot load " + e.target.getAttribute("src")); };
    document.body.appendChild(s);
  }
  // The canvas's WebGL context, made while the files arrive (on a software
  // rasteriser that takes half a second): the game's request for it later gets
  // this one. The attributes are the ones the game asks for: opaque, no
  // depth, stencil or multisampling.
  // Only after the first paint: the loading screen shows first.
  requestAnimationFrame(function () {
    setTimeout(function () {
      try {
        canvas.getContext("webgl", { alpha: false, depth: false, stencil: false, antialias: false });
      } catch (e) { /* the game finds out itself */ }
    }, 0);
  });
}
