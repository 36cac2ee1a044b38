'use strict';
// Shared pieces of the browser tests and the figures script: a static server for build-web/ on
// 127.0.0.1, Debian's Chromium started headless with its DevTools port, and small helpers over
// the DevTools protocol (chrome-remote-interface). Nothing is downloaded; every request the page
// makes is recorded so a test can check that none leaves 127.0.0.1.
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const CDP = require('chrome-remote-interface');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// Serves `root` (and extra routes) on 127.0.0.1; gzip when asked, like a real static host.
function serve(root, extra = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (extra[url.pathname]) return extra[url.pathname](req, res);
    const asked = url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname;  // as static hosts do
    const file = path.join(root, path.normalize(decodeURIComponent(asked)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end('not found');
    }
    const body = fs.readFileSync(file);
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      headers['Content-Encoding'] = 'gzip';
      res.writeHead(200, headers);
      return res.end(zlib.gzipSync(body, { level: 6 }));
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const p of [process.env.TS_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('Chromium not found (tools/setup.sh installs Debian\'s chromium)');
}

// Starts Chromium headless with a fresh profile; resolves to { port, proc, profile, close }.
async function launch({ width = 450, height = 800, scale = 2, profile } = {}) {
  const dir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'ts-chromium-'));
  const args = [
    '--headless=new', '--remote-debugging-port=0', '--remote-debugging-address=127.0.0.1',
    `--user-data-dir=${dir}`, '--no-first-run', '--no-default-browser-check', '--no-sandbox',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--metrics-recording-only', '--mute-audio',
    '--disable-features=Translate,OptimizationHints,MediaRouter,DialMediaRouteProvider',
    '--autoplay-policy=user-gesture-required', `--window-size=${width},${height}`,
    `--force-device-scale-factor=${scale}`, 'about:blank'];
  fs.rmSync(path.join(dir, 'DevToolsActivePort'), { force: true });  // left by an earlier run
  const proc = spawn(chromiumPath(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr += d; });
  const portFile = path.join(dir, 'DevToolsActivePort');
  const until = Date.now() + 60000;
  while (!fs.existsSync(portFile) || fs.readFileSync(portFile, 'utf8').split('\n').length < 2) {
    if (proc.exitCode !== null) throw new Error('Chromium quit: ' + stderr.slice(-2000));
    if (Date.now() > until) throw new Error('Chromium did not open its DevTools port: ' + stderr.slice(-2000));
    await sleep(100);
  }
  const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
  const close = async () => {
    proc.kill('SIGTERM');
    await new Promise((r) => { if (proc.exitCode !== null) r(); else proc.once('exit', r); });
    if (!profile) { try { fs.rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch (e) { /* left for the system's cleaner */ } }
  };
  return { port, proc, profile: dir, close, width, height, scale };
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// A storage of its own (IndexedDB, local storage) inside a running browser, as a fresh profile
// would give, without starting another browser: { id, close }.
async function newContext(browser) {
  const version = await CDP.Version({ port: browser.port, host: '127.0.0.1' });
  const root = await CDP({ port: browser.port, host: '127.0.0.1', target: version.webSocketDebuggerUrl });
  const { browserContextId } = await root.Target.createBrowserContext();
  return {
    id: browserContextId,
    root,
    async close() {
      try { await root.Target.disposeBrowserContext({ browserContextId }); } catch (e) { /* gone */ }
      await root.close().catch(() => {});
    },
  };
}

// A page of the browser with the domains the tests use; `requests` collects every address asked.
// With `context` (from newContext) the page keeps its storage there.
async function openPage(browser, { beforeLoad, context } = {}) {
  let target;
  if (context) {
    const { targetId } = await context.root.Target.createTarget({ url: 'about:blank', browserContextId: context.id });
    target = { id: targetId, webSocketDebuggerUrl: `ws://127.0.0.1:${browser.port}/devtools/page/${targetId}` };
  } else {
    target = await CDP.New({ port: browser.port, host: '127.0.0.1' });
  }
  const client = await CDP({ port: browser.port, host: '127.0.0.1', target: target.webSocketDebuggerUrl || target });
  const { Page, Runtime, Network } = client;
  const requests = [];
  const console_ = [];
  Network.requestWillBeSent((e) => requests.push(e.request.url));
  const missing = [];
  Network.responseReceived((e) => { if (e.response.status === 404) missing.push(e.response.url); });
  Runtime.consoleAPICalled((e) => console_.push(e.args.map((a) => a.value !== undefined ? a.value : a.description).join(' ')));
  Runtime.exceptionThrown((e) => console_.push('exception: ' + JSON.stringify(e.exceptionDetails.exception && e.exceptionDetails.exception.description || e.exceptionDetails.text)));
  await Promise.all([Page.enable(), Runtime.enable(), Network.enable()]);
  await client.Emulation.setDeviceMetricsOverride({ width: browser.width, height: browser.height, deviceScaleFactor: browser.scale, mobile: false });
  if (beforeLoad) await Page.addScriptToEvaluateOnNewDocument({ source: beforeLoad });
  const page = {
    client, requests, missing, console: console_, id: target.id,
    async goto(url) {
      const loaded = Page.loadEventFired();
      await Page.navigate({ url });
      await loaded;
    },
    async eval(expr) {
      const r = await Runtime.evaluate({ expression: expr, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error('page: ' + (r.exceptionDetails.exception && r.exceptionDetails.exception.description || r.exceptionDetails.text));
      return r.result.value;
    },
    // Waits (polling) until `expr` is truthy in the page; returns its value.
    async waitFor(expr, what, timeoutMs = 60000) {
      const until = Date.now() + timeoutMs;
      for (;;) {
        let v;
        try { v = await page.eval(expr); } catch (e) { v = undefined; }
        if (v) return v;
        if (Date.now() > until) throw new Error('timed out waiting for ' + what + '\n' + console_.slice(-20).join('\n'));
        await sleep(100);
      }
    },
    async state() {
      return JSON.parse(await page.eval("Module._ts_web_state ? UTF8ToString(Module._ts_web_state()) : '{}'"));
    },
    async screenshot(file) {
      const { data } = await Page.captureScreenshot({ format: 'png' });
      const buf = Buffer.from(data, 'base64');
      if (file) fs.writeFileSync(file, buf);
      return buf;
    },
    // Drawing-buffer pixels (origin bottom left) to page CSS pixels.
    async toCss(point) {
      return page.eval(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
        return [r.left + ${point[0]} * r.width / c.width, r.top + (c.height - ${point[1]}) * r.height / c.height]; })()`);
    },
    async mouse(type, x, y, buttons = 1) {
      await client.Input.dispatchMouseEvent({ type, x, y, button: 'left', buttons, clickCount: 1, pointerType: 'mouse' });
    },
    // Press at `from`, move there in steps, release: real pointer events through the browser.
    async drag(from, to, steps = 8) {
      await page.mouse('mouseMoved', from[0], from[1], 0);
      await page.mouse('mousePressed', from[0], from[1]);
      await page.frames(2);
      for (let i = 1; i <= steps; ++i) {
        await page.mouse('mouseMoved', from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
        await page.frames(1);
      }
      await page.frames(2);
      await page.mouse('mouseReleased', to[0], to[1], 0);
      await page.frames(2);
    },
    async tap(at) {
      await page.mouse('mouseMoved', at[0], at[1], 0);
      await page.mouse('mousePressed', at[0], at[1]);
      await page.frames(2);
      await page.mouse('mouseReleased', at[0], at[1], 0);
      await page.frames(2);
    },
    // The player switches to another tab and back after `ms`: the page is hidden for real (no
    // frames meanwhile) and shown again.
    async hideAndShow(ms = 600) {
      const other = context ? (await context.root.Target.createTarget({ url: 'about:blank', browserContextId: context.id })).targetId
                            : (await CDP.New({ port: browser.port, host: '127.0.0.1' })).id;
      await CDP.Activate({ port: browser.port, host: '127.0.0.1', id: other });
      await sleep(ms);
      await CDP.Activate({ port: browser.port, host: '127.0.0.1', id: target.id });
      await CDP.Close({ port: browser.port, host: '127.0.0.1', id: other }).catch(() => {});
      await page.frames(30);
    },
    // Resolves after `n` animation frames of the page.
    async frames(n) {
      await page.eval(`new Promise((r) => { let k = ${n}; const f = () => (--k <= 0 ? r(true) : requestAnimationFrame(f)); requestAnimationFrame(f); })`);
    },
    async close() {
      try { await client.close(); } catch (e) { /* gone */ }
      try { await CDP.Close({ port: browser.port, host: '127.0.0.1', id: target.id }); } catch (e) { /* gone */ }
    },
  };
  return page;
}

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) to { width, height, rgba }.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); colorType = data[9];
      if (data[8] !== 8 || (colorType !== 2 && colorType !== 6)) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = b; else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * bpp]; out[(y * width + x) * 4 + 1] = line[x * bpp + 1];
      out[(y * width + x) * 4 + 2] = line[x * bpp + 2]; out[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

module.exports = { serve, launch, newContext, openPage, decodePng, sleep };
