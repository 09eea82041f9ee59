#!/usr/bin/env node
// The web build in a real browser: headless Chromium driven through its DevTools protocol (over
// a pipe, no port), the page served from this process on the loopback address.
//
//   node tests/web/browser_smoke.js BUILD_DIR [--shots DIR]
//
// Checks, in order: the page loads and the game reaches home; a touch tap through the browser's
// own input reaches a home button (its screen opens); a picture saved to the gallery becomes
// downloads (the gallery copy, a JPEG, and the shared look, a PNG with the look in it, both
// decoded by the browser) and the game says "Saved To Library", and a browser that cannot
// download makes it say "Unable To Save" instead; hiding the page sends the game to the
// background (the frames and the sound stop, the game time does not count the hidden time) and
// showing it brings it back; a reload keeps the player's store (the launch counter it keeps
// reads 2 after the second launch, listed by a third load with --prefs). --shots saves the
// loading, home and saving screens as PNG (web-loading-page: the page's progress bar,
// web-loading-game: the game's own loading screen, web-home, web-saved). Prints the time from
// navigation to home. Exits 0 when every check passed.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');

const dir = path.resolve(process.argv[2] || '.');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
const browserPath = process.env.PV_BROWSER || '/usr/lib/chromium/chromium-headless-shell';
// A phone: 390 x 844 CSS pixels at 2 device pixels each.
const phone = {width: 390, height: 844, deviceScaleFactor: 2, mobile: true};
const homeTimeoutMs = 180000;

let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log((ok ? 'PASS ' : 'FAIL ') + what);
  if (ok) passes++; else failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- what a downloaded picture must be ---
const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
// A whole PNG: signature, chunks with good CRCs, IHDR first, IEND last, the picture data
// inflating to exactly its rows. Gives {width, height, text: {key: value}} or throws why not.
function readPng(buf) {
  const sig = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(sig)) throw new Error('no PNG signature');
  const idat = [];
  const text = {};
  let at = 8, ihdr = null, ended = false;
  while (at + 12 <= buf.length && !ended) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    if (at + 12 + len > buf.length) throw new Error(type + ' runs past the end');
    const data = buf.subarray(at + 8, at + 8 + len);
    if (crc32(buf.subarray(at + 4, at + 8 + len)) !== buf.readUInt32BE(at + 8 + len))
      throw new Error('bad CRC in ' + type);
    if (!ihdr && type !== 'IHDR') throw new Error('IHDR is not first');
    if (type === 'IHDR') ihdr = {width: data.readUInt32BE(0), height: data.readUInt32BE(4), depth: data[8], colour: data[9]};
    if (type === 'IDAT') idat.push(data);
    if (type === 'tEXt') {
      const nul = data.indexOf(0);
      text[data.toString('latin1', 0, nul)] = data.toString('latin1', nul + 1);
    }
    ended = type === 'IEND';
    at += 12 + len;
  }
  if (!ended || at !== buf.length) throw new Error('no IEND at the end');
  const channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ihdr.colour];
  if (!channels || ihdr.depth !== 8) throw new Error('unexpected pixel format');
  const rows = require('zlib').inflateSync(Buffer.concat(idat));
  if (rows.length !== ihdr.height * (1 + ihdr.width * channels)) throw new Error('picture data of the wrong size');
  return {width: ihdr.width, height: ihdr.height, text};
}

// --- the page, from the build folder ---
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') ||
                 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the browser, over --remote-debugging-pipe (fd 3: to it, fd 4: from it) ---
class Browser {
  constructor() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pv-web-smoke-'));
    const args = ['--headless', '--remote-debugging-pipe', '--no-first-run',
                  '--no-default-browser-check', '--user-data-dir=' + this.profile,
                  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                  '--mute-audio',
                  '--window-size=' + phone.width + ',' + phone.height, 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // Its own process group, so that every process of it is ended with it.
    this.proc = spawn(browserPath, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
                                          detached: true});
    this.stderr = '';
    this.proc.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (msg.id && this.waiting.has(msg.id)) {
          const {resolve, reject, method} = this.waiting.get(msg.id);
          this.waiting.delete(msg.id);
          if (msg.error) reject(new Error(method + ': ' + msg.error.message)); else resolve(msg.result);
        } else if (msg.method) {
          this.listeners.forEach((l) => l(msg));
        }
      }
    });
    this.exited = new Promise((r) => this.proc.on('exit', r));
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }
  async close() {
    try {
      await Promise.race([this.send('Browser.close'), sleep(3000)]);
    } catch (e) { /* already gone */ }
    await Promise.race([this.exited, sleep(5000)]);
    try { process.kill(-this.proc.pid, 'SIGKILL'); } catch (e) { /* ended */ }
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId) {
    this.b = browser;
    this.s = sessionId;
  }
  send(method, params) { return this.b.send(method, params, this.s); }
  async eval(expr) {
    const r = await this.send('Runtime.evaluate', {expression: expr, returnByValue: true,
                                                   awaitPromise: true});
    if (r.exceptionDetails) throw new Error('page: ' + (r.exceptionDetails.exception || {}).description);
    return r.result.value;
  }
  async waitFor(expr, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(expr).catch(() => undefined);
      if (v) return v;
      const failed = await this.eval('window.pvFailed || null').catch(() => null);
      if (failed) throw new Error(what + ': the page says ' + failed);
      if (Date.now() > until) throw new Error(what + ': not within ' + timeoutMs / 1000 + ' s');
      await sleep(100);
    }
  }
  async shot(file) {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(file, Buffer.from(r.data, 'base64'));
    console.log('saved ' + file);
  }
  query(cmd) { return this.eval('Module.pvQuery(' + JSON.stringify(cmd) + ')'); }
  // A finger down and up at a point of the canvas given in canvas (device) pixels.
  async tap(device) {
    const scale = await this.eval('canvas.width / canvas.getBoundingClientRect().width');
    const x = device[0] / scale, y = device[1] / scale;
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
    await sleep(80);
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }
}

// Loads the page and waits for home; gives the milliseconds it took.
async function loadToHome(page, url, loadingShot) {
  const t0 = Date.now();
  await page.send('Page.navigate', {url});
  if (loadingShot) {
    await page.waitFor('document.getElementById("fill") && parseFloat(document.getElementById("fill").style.width) >= 30',
                       60000, 'the progress bar');
    await page.shot(loadingShot + '-page.png');
    await page.waitFor('window.pvStartedMs', 60000, 'the start of the game');
    await sleep(700);
    await page.shot(loadingShot + '-game.png');
  }
  await page.waitFor('window.pvLog && pvLog.some((l) => l.includes("act 2 loading"))', homeTimeoutMs,
                     'home');
  // Home is built under the curtain; the curtain then lifts.
  await page.waitFor('Module.pvQuery({cmd: "active", path: "ScreenLayer/HomeScreen"}).active === true', 10000,
                     'the home screen');
  return Date.now() - t0;
}

// Taps the object at `path` once it is on the canvas and has come to rest: buttons slide in, and a
// browser may take a while over a screen's first frames, so a tap at where a button was a moment
// ago can miss it. At rest means the same place over at least three game frames: on a slow
// machine one frame can take longer than the pause between two reads.
async function tapObject(page, path) {
  const find = 'Module.pvQuery(' + JSON.stringify({cmd: 'find', path}) + ')';
  const frame = 'Module.pvQuery({cmd: "state"}).frame';
  const until = Date.now() + 20000;
  let last = null;
  for (;;) {
    const at = await page.waitFor('(() => { const a = ' + find + '; return a.ok && a.active && a.device ?' +
                                  ' {device: a.device, frame: ' + frame + '} : null; })()',
                                  Math.max(until - Date.now(), 100), path);
    if (last && at.device[0] === last.device[0] && at.device[1] === last.device[1]) {
      if (at.frame >= last.frame + 3) {
        await page.tap(at.device);
        return at;
      }
    } else {
      last = at;
    }
    if (Date.now() > until) throw new Error(path + ': still moving after 20 s (' + JSON.stringify(at) + ')');
    await sleep(300);
  }
}

// The game's message while it shows, else null.
const notice = '(() => { const a = Module.pvQuery({cmd: "find", path: "HighestCanvas/NotiTxt"});' +
               ' return a.ok && a.active ? a.text : null; })()';

// From the dress-up screen: the shot button, then the background selection's download button.
// The gallery of a page is the browser's downloads: the files must arrive whole, and the game's
// message must say what happened.
async function saveToGallery(page, browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pv-web-downloads-'));
  const downloads = new Map();  // guid -> {name, file}
  const listen = (msg) => {
    if (msg.method === 'Browser.downloadWillBegin') {
      downloads.set(msg.params.guid, {name: msg.params.suggestedFilename});
    } else if (msg.method === 'Browser.downloadProgress' && msg.params.state === 'completed') {
      const d = downloads.get(msg.params.guid);
      if (d) d.file = path.join(folder, msg.params.guid);
    }
  };
  browser.listeners.push(listen);
  try {
    await browser.send('Browser.setDownloadBehavior', {behavior: 'allowAndName', downloadPath: folder,
                                                       eventsEnabled: true});
    const shot = await tapObject(page, 'ScreenLayer/GameScreen/TakeAShot');
    await page.waitFor('Module.pvQuery({cmd: "active", path: "ScreenLayer/BGSelectionScreen"}).active === true',
                       10000, 'the background selection').catch(async (e) => {
      const now = await page.eval('Module.pvQuery({cmd: "find", path: "ScreenLayer/GameScreen/TakeAShot"})');
      throw new Error(e.message + ' (tapped at ' + JSON.stringify(shot.device) + ' on frame ' + shot.frame +
                      '; now frame ' + (await page.query({cmd: 'state'})).frame + ', the button ' +
                      JSON.stringify(now) + ')');
    });
    await sleep(1500);  // its buttons slide in
    const button = 'ScreenLayer/BGSelectionScreen/Buttons/DownloadButton';
    await tapObject(page, button);
    const said = await page.waitFor(notice, 15000, 'the save message').catch((e) => e.message);
    if (shots) await page.shot(path.join(shots, 'web-saved.png'));
    // The gallery copy at once, the shared look one doll picture later.
    const until = Date.now() + 15000;
    const done = () => [...downloads.values()].filter((d) => d.file);
    while (done().length < 2 && Date.now() < until) await sleep(100);
    const byName = Object.fromEntries(done().map((d) => [d.name, fs.readFileSync(d.file)]));
    check(said === 'Saved To Library', 'saving to the gallery says so (' + said + ')');
    const names = Object.keys(byName).sort();
    check(names.length === 2 && /^PellavineSS\d+\.jpg$/.test(names[0]) && names[1] === names[0].replace('.jpg', '_look.png'),
          'saving to the gallery downloads the picture and its look (' + names.join(', ') + ')');
    // Both decoded by the browser itself, the look also read chunk by chunk.
    for (const name of names) {
      const bytes = byName[name];
      const decoded = await page.eval('createImageBitmap(new Blob([Uint8Array.from(atob("' +
                                      bytes.toString('base64') + '"), (c) => c.charCodeAt(0))]))' +
                                      '.then((b) => [b.width, b.height], (e) => String(e))');
      let ok = Array.isArray(decoded) && decoded[0] >= 100 && decoded[1] >= 100;
      let more = '';
      if (name.endsWith('.png')) {
        try {
          const png = readPng(bytes);
          ok = ok && png.width === decoded[0] && png.height === decoded[1] && !!png.text.PellavineLook;
          more = ', look ' + (png.text.PellavineLook || 'missing').slice(0, 40);
        } catch (e) {
          ok = false;
          more = ', ' + e.message;
        }
      } else {
        ok = ok && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[bytes.length - 2] === 0xff &&
             bytes[bytes.length - 1] === 0xd9;
      }
      check(ok, 'the download ' + name + ' is a whole picture (' + bytes.length + ' bytes, ' +
                JSON.stringify(decoded) + more + ')');
    }

    // A browser that cannot save a link as a file: the game must not claim it saved.
    await page.waitFor('!' + notice, 10000, 'the message to go').catch(() => null);
    const before = downloads.size;
    await page.eval('window.pvKeptDownload = Object.getOwnPropertyDescriptor(HTMLAnchorElement.prototype, "download");' +
                    ' delete HTMLAnchorElement.prototype.download; 1');
    try {
      await tapObject(page, button);
      const refused = await page.waitFor(notice, 15000, 'the save message').catch((e) => e.message);
      await sleep(500);
      check(refused === 'Unable To Save' && downloads.size === before,
            'a browser that cannot download makes the game say so (' + refused + ', ' +
            (downloads.size - before) + ' downloads)');
    } finally {
      await page.eval('Object.defineProperty(HTMLAnchorElement.prototype, "download", pvKeptDownload); 1');
    }
  } finally {
    browser.listeners.splice(browser.listeners.indexOf(listen), 1);
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// The page hidden, as a tab in the background is (Chromium's own hide: the page is frozen, then
// let run hidden), then shown again.
async function hideAndShow(page) {
  const state = () => page.query({cmd: 'state'});
  const audio = '(() => { const c = Module.SDL2 && Module.SDL2.audioContext;' +
                ' return c ? {state: c.state, at: c.currentTime} : {state: "none", at: 0}; })()';
  // The ad mediation logs each focus change it hears: "app paused = true|false".
  const logged = (text) => 'pvLog.filter((l) => l.includes("' + text + '")).length';
  const pausesBefore = await page.eval(logged('app paused = true'));
  const resumesBefore = await page.eval(logged('app paused = false'));
  await page.send('Page.setWebLifecycleState', {state: 'frozen'});
  await page.send('Page.setWebLifecycleState', {state: 'active'});
  const hiddenAt = Date.now();
  await sleep(500);  // the sound stops a moment after it is told to
  const visibility = await page.eval('document.visibilityState');
  const away = await state();
  const sound = await page.eval(audio);
  await sleep(2500);
  const still = await state();
  const soundLater = await page.eval(audio);
  const paused = await page.eval(logged('app paused = true'));
  check(visibility === 'hidden' && away.background && away.hidden && paused > pausesBefore,
        'a hidden page sends the game to the background (' + visibility + ', background ' +
        away.background + ', the game heard the pause ' + (paused - pausesBefore) + 'x)');
  check(still.frame === away.frame && sound.state === 'suspended' && soundLater.at === sound.at,
        'while hidden no frame runs and the sound stands still (frame ' + away.frame + ' -> ' +
        still.frame + ', audio ' + sound.state + ' at ' + sound.at.toFixed(2) + ' -> ' +
        soundLater.at.toFixed(2) + ' s)');

  // Shown again (focus emulation makes Chromium show the page).
  // (Timed from before the ask: on a busy machine the answer can come well after the page shows.)
  const shownAt = Date.now();
  await page.send('Emulation.setFocusEmulationEnabled', {enabled: true});
  await page.waitFor('(() => { const s = Module.pvQuery({cmd: "state"}); return !s.background && s.frame > ' +
                     (still.frame + 10) + '; })()', 10000, 'the return').catch(() => null);
  await sleep(500);
  const back = await state();
  const visibleFor = (Date.now() - shownAt) / 1000;
  const soundBack = await page.eval(audio);
  await sleep(300);
  const soundOn = await page.eval(audio);
  const resumed = await page.eval(logged('app paused = false'));
  const gained = back.unscaledTime - still.unscaledTime;
  check(!back.background && back.frame > still.frame + 10 && resumed > resumesBefore,
        'a page shown again brings the game back (frame ' + still.frame + ' -> ' + back.frame +
        ', the game heard the return ' + (resumed - resumesBefore) + 'x)');
  // The first frame back sees the whole gap, clamped to a third of a second like any long frame.
  check(gained > 0 && gained <= visibleFor + 0.34 + 0.1 && soundBack.state === 'running' && soundOn.at > soundBack.at,
        'the game time does not count the ' + ((shownAt - hiddenAt) / 1000).toFixed(1) +
        ' s hidden (it moved ' + gained.toFixed(2) + ' s in ' + visibleFor.toFixed(2) +
        ' s shown) and the sound plays again (' + soundBack.state + ')');
}

async function main() {
  if (!fs.existsSync(path.join(dir, 'pellavine.wasm'))) throw new Error('no web build in ' + dir);
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port + '/index.html';
  const browser = new Browser();
  try {
    const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(browser, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', phone);
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
    if (shots) {
      fs.mkdirSync(shots, {recursive: true});
      // A slower line for the first load, so that the progress bar can be seen.
      await page.send('Network.enable');
      await page.send('Network.emulateNetworkConditions', {offline: false, latency: 20,
        downloadThroughput: 8 * 1024 * 1024, uploadThroughput: 1024 * 1024});
    }

    // 1. the page loads and reaches home
    let ms;
    try {
      ms = await loadToHome(page, base, shots && path.join(shots, 'web-loading'));
      check(true, 'the page loads and the game reaches home');
      const started = await page.eval('window.pvStartedMs');
      console.log('time to home: ' + (ms / 1000).toFixed(1) + ' s (the game started after ' +
                  (started / 1000).toFixed(1) + ' s: download and compile)' +
                  (shots ? ', on an 8 MB/s line' : ''));
    } catch (e) {
      check(false, 'the page loads and the game reaches home: ' + e.message);
      const log = await page.eval('(window.pvLog || []).slice(-15).join("\\n")').catch(() => '');
      console.log(log);
      return;
    }
    if (shots) {
      await sleep(1500);
      await page.shot(path.join(shots, 'web-home.png'));
      await page.send('Network.emulateNetworkConditions', {offline: false, latency: 0,
        downloadThroughput: -1, uploadThroughput: -1});
    }

    // What went wrong on the way is worth seeing even when every check passes.
    const troubles = await page.eval('pvLog.filter((l) => /^\\[(error|warn)/.test(l))');
    troubles.slice(0, 10).forEach((l) => console.log('game log: ' + l));

    // Frames the browser draws a second on home (each animation frame runs one game frame).
    const fps = await page.eval('new Promise((done) => { let n = 0; const t0 = performance.now();' +
      ' const f = () => { n++; const t = performance.now() - t0;' +
      ' if (t < 2000) requestAnimationFrame(f); else done(n * 1000 / t); };' +
      ' requestAnimationFrame(f); })');
    console.log('frames a second on home: ' + fps.toFixed(0));

    // 2. a tap reaches a button: the dress-up button opens the dress-up screen
    const find = {cmd: 'find', path: 'ScreenLayer/HomeScreen/Guide/DressUp'};
    const button = await page.waitFor('(() => { const a = Module.pvQuery(' + JSON.stringify(find) +
                                      '); return a.ok && a.device ? a : null; })()', 10000,
                                      'the dress-up button').catch((e) => ({error: e.message}));
    if (check(button.device, 'the home screen has its dress-up button on the canvas ' +
                             JSON.stringify(button))) {
      const audio = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
      const audioBefore = await page.eval(audio);
      await page.tap(button.device);
      try {
        await page.waitFor('Module.pvQuery({cmd: "active", path: "ScreenLayer/GameScreen"}).active === true',
                           10000, 'the dress-up screen');
        check(true, 'a touch tap on the dress-up button opens the dress-up screen');
        // Browsers hold sound back until a gesture; the first touch lets it play.
        const audioAfter = await page.waitFor('(' + audio + ') === "running" ? "running" : null',
                                              5000, 'the audio').catch(() => page.eval(audio));
        check(audioAfter === 'running',
              'the first touch starts the sound (audio ' + audioBefore + ' -> ' + audioAfter + ')');
        await saveToGallery(page, browser).catch((e) => check(false, 'saving to the gallery: ' + e.message));
        await hideAndShow(page);
      } catch (e) {
        check(false, 'a touch tap on the dress-up button opens the dress-up screen: ' + e.message);
      }
    }

    // The canvas follows the viewport: the phone turned, at 3 device pixels a CSS pixel.
    const turned = {width: phone.height, height: phone.width, deviceScaleFactor: 3, mobile: true};
    await page.send('Emulation.setDeviceMetricsOverride', turned);
    const want = [turned.width * 3, turned.height * 3];
    const size = await page.waitFor('canvas.width === ' + want[0] + ' && canvas.height === ' + want[1] +
                                    ' && [canvas.width, canvas.height]', 10000, 'the resize')
                     .catch(() => page.eval('[canvas.width, canvas.height]'));
    check(size[0] === want[0] && size[1] === want[1],
          'the canvas follows a resize and the pixel ratio (' + size.join('x') + ')');
    await page.send('Emulation.setDeviceMetricsOverride', phone);

    // 3. a reload keeps the store: the second launch counts itself on top of the first one.
    // (A second launch opens with the app-open ad, not on home.)
    await page.waitFor('Module.pvStore.synced > 0 && Module.pvStoreIdle()', 10000, 'the store sync');
    // The old page answers until the new one has replaced it: it carries a mark the new one lacks.
    // The game counts its launch on its first frame; some frames later that write is in the store.
    await page.eval('window.pvOldPage = true');
    await page.send('Page.reload');
    try {
      await page.waitFor('!window.pvOldPage && window.pvStartedMs && Module.pvStore.mounted &&' +
                         ' Module.pvQuery({cmd: "state"}).frame > 30', homeTimeoutMs, 'the second launch');
      await page.waitFor('Module.pvStore.synced > 0 && Module.pvStoreIdle()', 10000, 'the store sync');
      check(true, 'after a reload the game starts again');
    } catch (e) {
      check(false, 'after a reload the game starts again: ' + e.message);
      return;
    }
    await page.send('Page.navigate', {url: base + '?arg=--prefs'});
    const prefs = await page.waitFor('window.pvLog && pvLog.find((l) => l.startsWith("open_app_times"))',
                                     60000, 'the store listing').catch((e) => e.message);
    check(prefs === 'open_app_times = 2', 'the store survives reloads (' + prefs + ')');
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => {
  console.log(passes + ' passed, ' + failures + ' failed');
  process.exit(failures ? 1 : 0);
}, (e) => {
  console.log('FAIL ' + e.message);
  console.log(passes + ' passed, ' + (failures + 1) + ' failed');
  process.exit(1);
});
