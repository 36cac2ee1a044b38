'use strict';
// Figures of the browser build (not a test): download size, time from navigation to the first
// drawn frame in headless Chromium, script time per frame while cells move; and, with
// --pictures DIR, pictures of the game in the page.
//   node tools/web/test/figures.js [build-web] [--pictures docs]
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('./harness');

const args = process.argv.slice(2);
const picIdx = args.indexOf('--pictures');
const pictures = picIdx >= 0 ? path.resolve(args[picIdx + 1]) : null;
const root = path.resolve(args.find((a, i) => !a.startsWith('--') && (picIdx < 0 || i !== picIdx + 1)) || path.join(__dirname, '../../../build-web'));

function median(a) { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.floor(s.length / 2)] : NaN; }
function pct(a, p) { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * p))] : NaN; }

(async () => {
  let total = 0, totalGz = 0;
  for (const f of ['index.html', 'host-bridge.js', 'icon.png', 'tumblestack.js', 'tumblestack.wasm', 'tumblestack.data']) {
    const b = fs.readFileSync(path.join(root, f));
    const gz = zlib.gzipSync(b, { level: 9 }).length;
    total += b.length; totalGz += gz;
    console.log(`${f.padEnd(18)} ${(b.length / 1e6).toFixed(2).padStart(6)} MB  gzip ${(gz / 1e6).toFixed(2).padStart(6)} MB`);
  }
  console.log(`download           ${(total / 1e6).toFixed(2).padStart(6)} MB  gzip ${(totalGz / 1e6).toFixed(2).padStart(6)} MB (target at most 3.5 MB)`);

  const server = await h.serve(root);
  const base = `http://127.0.0.1:${server.address().port}`;
  const firstFrames = [];
  for (let run = 0; run < 3; ++run) {
    const browser = await h.launch({ scale: 1 });
    const page = await h.openPage(browser);
    await page.goto(`${base}/index.html?seed=3`);
    firstFrames.push(await page.waitFor('window.tsFirstFrameAt', 'the first frame'));
    await page.close();
    await browser.close();
  }
  console.log(`navigation to first drawn frame: median ${median(firstFrames).toFixed(0)} ms of ${firstFrames.map((v) => v.toFixed(0)).join(', ')} (target under 2000 ms)`);

  const browser = await h.launch({ scale: pictures ? 1 : 2 });
  const page = await h.openPage(browser);
  await page.goto(`${base}/index.html?seed=3&autoplay`);
  await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.board && s.offer && s.offer.length; })()", 'the board');
  await h.sleep(8000);
  // Frames of the greedy player's game: keep those where cells were moving.
  const moving = [];
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const s = await page.state();
    const times = JSON.parse(await page.eval('UTF8ToString(Module._ts_web_frame_times())'));
    if (s.isMoving) moving.push(...times.slice(-5));
    await h.sleep(80);
  }
  console.log(`script time per frame while cells move: median ${median(moving).toFixed(2)} ms, 95th percentile ${pct(moving, 0.95).toFixed(2)} ms (${moving.length} samples; target median under 4 ms)`);
  if (pictures) {
    fs.mkdirSync(pictures, { recursive: true });
    await page.screenshot(path.join(pictures, 'web-game.png'));
    await page.eval("Module.ccall('ts_web_shop', 'number', ['string', 'number'], ['open', 0])");
    await h.sleep(1500);
    await page.screenshot(path.join(pictures, 'web-shop.png'));
    console.log(`pictures in ${pictures}`);
  }
  await page.close();
  await browser.close();
  server.close();
})().catch((e) => { console.error(e); process.exit(1); });
