#!/usr/bin/env node
// The web build in a real browser: headless Chromium driven through its DevTools protocol (over
// a pipe, no port), the page served from this process on the loopback address.
//
//   node tests/web/browser_smoke.js BUILD_DIR [--shots DIR]
//
// Checks, in order: the page loads and the game reaches home; a touch tap through the browser's
// own input reaches a home button (its screen opens); a reload keeps the player's store (the
// launch counter it keeps reads 2 after the second launch, listed by a third load with --prefs). --shots saves the loading and home
// screens as PNG (web-loading-page: the page's progress bar, web-loading-game: the game's own
// loading screen, web-home). Prints the time from navigation to home. Exits 0 when every check passed.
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
    await page.send('Page.reload');
    try {
      await page.waitFor('window.pvStartedMs && Module.pvStore && Module.pvStore.synced > 0',
                         homeTimeoutMs, 'the second launch');
      await sleep(3000);
      await page.waitFor('Module.pvStoreIdle()', 10000, 'the store sync');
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
