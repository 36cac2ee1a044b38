'use strict';
// The browser tests: Debian's Chromium, headless, plays the page built in build-web/ (or the
// folder given as the first argument) served from 127.0.0.1. Exit status 0 when every case
// passes, 1 otherwise; 77 (skipped) when there is no page or no Chromium.
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const root = path.resolve(process.argv[2] || path.join(__dirname, '../../../build-web'));
const outDir = process.env.TS_WEB_TEST_OUT || fs.mkdtempSync(path.join(require('os').tmpdir(), 'ts-web-test-'));
fs.mkdirSync(outDir, { recursive: true });
if (!fs.existsSync(path.join(root, 'index.html')) || !fs.existsSync(path.join(root, 'tumblestack.wasm'))) {
  console.log(`web tests: no page in ${root} (build it with tools/web/build.sh); skipped`);
  process.exit(77);
}

const cases = [];
const test = (name, fn) => cases.push({ name, fn });
function check(cond, what) { if (!cond) throw new Error(what); }
const sameCells = (a, b) => JSON.stringify(a) === JSON.stringify(b);

let server, base;
const allRequests = [];

// A fresh browser profile (empty IndexedDB) unless one is given.
async function withPage(opts, fn) {
  const browser = await h.launch({ profile: opts.profile });
  const page = await h.openPage(browser, opts);
  try {
    return await fn(page, browser);
  } finally {
    allRequests.push(...page.requests);
    await page.close().catch(() => {});
    await browser.close();
  }
}

// Loads the game and waits until the board is up and waits for the player.
async function startGame(page, query = 'seed=7') {
  await page.goto(`${base}/index.html?${query}`);
  await page.waitFor('window.tsFirstFrameAt', 'the first frame');
  await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.board && s.offer && s.offer.length > 0 && !s.isMoving; })()", 'the game board');
  return page.state();
}

// Plays the move the greedy player would make, with real pointer events; returns the new state.
async function playSuggested(page) {
  await page.eval('Module._ts_web_dismiss_guide()');
  await page.frames(10);
  const s = await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.suggest && !s.popupShowing ? s : null; })()", 'a move to play');
  const piece = s.offer.find((g) => g.slot === s.suggest.slot);
  const from = await page.toCss(piece.at);
  const to = await page.toCss(piece.drops[String(s.suggest.column)]);
  await page.drag(from, to);
  await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return !s.isMoving; })()", 'the step to end');
  await page.frames(30);
  return { before: s, after: await page.state() };
}

// Plays the guided first game to its end (the tutorial is not resumed after a reload).
async function finishTutorial(page) {
  for (let step = 0; step < 20; ++step) {
    await page.eval('Module._ts_web_dismiss_guide()');
    await page.frames(10);
    const s = await page.state();
    if (!s.tutorial) return s;
    if (s.tutorialButton) {
      await page.tap(await page.toCss(s.tutorialButton));
      await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return !s.isMoving; })()", 'the tutorial step');
      await page.frames(30);
    } else {
      await playSuggested(page);
    }
  }
  throw new Error('the tutorial did not end');
}

// Counts the pixels of the board area that are strongly coloured, by hue bucket.
function colourBuckets(png) {
  const img = h.decodePng(png);
  const buckets = new Map();
  for (let y = Math.floor(img.height * 0.15); y < Math.floor(img.height * 0.75); y += 2) {
    for (let x = 0; x < img.width; x += 2) {
      const i = (y * img.width + x) * 4, r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
      const max = Math.max(r, g, b), min = Math.min(r, g, b);
      if (max < 120 || max - min < 90) continue;  // background, outlines and highlights
      let hue;
      if (max === r) hue = ((g - b) / (max - min) + 6) % 6; else if (max === g) hue = (b - r) / (max - min) + 2; else hue = (r - g) / (max - min) + 4;
      const k = Math.round(hue) % 6;
      buckets.set(k, (buckets.get(k) || 0) + 1);
    }
  }
  return buckets;
}

test('the page loads and draws the board', async () => {
  await withPage({}, async (page) => {
    const s = await startGame(page);
    check(s.board.length > 0, 'the board has cells');
    check(s.offer.length === 3 || s.offer.length >= 1, 'pieces are offered');
    await page.eval('Module._ts_web_dismiss_guide()');
    await page.frames(30);
    const png = await page.screenshot(path.join(outDir, 'board.png'));
    const buckets = colourBuckets(png);
    const strong = [...buckets.values()].filter((n) => n > 200).length;
    check(strong >= 3, `the board shows cells of several colours (hue buckets ${JSON.stringify([...buckets])})`);
  });
});

test('a piece dragged with the pointer lands and scores', async () => {
  await withPage({}, async (page) => {
    await startGame(page);
    const { before, after } = await playSuggested(page);
    check(!sameCells(before.board, after.board), 'the board changed');
    check(after.score > before.score, `the score rose (${before.score} -> ${after.score})`);
    check(after.offer.every((g) => g.slot !== before.suggest.slot) || after.offer.length === 3, 'the piece left its slot');
  });
});

test('a reload resumes the same board, offer and score from IndexedDB', async () => {
  const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
  let saved;
  await withPage({ profile }, async (page) => {
    await startGame(page);
    await finishTutorial(page);
    await playSuggested(page);
    await page.waitFor('Module.tsStorage.flushes > 0 && !Module.tsStorage.flushing', 'the save reaching IndexedDB');
    saved = await page.state();
    check(saved.score > 0, 'something to resume');
    // A reload in the same tab: the page hides (the pause save runs) and loads again.
    await page.goto(`${base}/index.html?seed=99`);
    await page.waitFor('window.tsFirstFrameAt', 'the first frame after the reload');
    const back = await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.board && s.offer && s.offer.length ? s : null; })()", 'the resumed board');
    check(sameCells(back.board, saved.board), 'the same board after the reload:\n  ' + JSON.stringify(saved.board) + '\n  ' + JSON.stringify(back.board));
    check(back.score === saved.score, `the same score after the reload (${saved.score} / ${back.score})`);
    check(sameCells(back.offer.map((g) => [g.slot, g.id, g.colors]), saved.offer.map((g) => [g.slot, g.id, g.colors])), 'the same offer after the reload');
  });
  // A crashed tab keeps what was flushed: play one more step, let it reach IndexedDB, crash the
  // renderer (no pause save can run), and open the game again in the same profile.
  let flushed;
  await withPage({ profile }, async (page) => {
    await startGame(page, 'seed=5');
    await playSuggested(page);
    await page.waitFor('Module.tsStorage.flushes > 0 && !Module.tsStorage.flushing', 'the save reaching IndexedDB');
    flushed = await page.state();
    // The renderer goes away without a word; only the browser process (and its profile) stays.
    page.client.Page.crash().catch(() => {});
    await h.sleep(1000);
  });
  await withPage({ profile }, async (page) => {
    const back = await startGame(page, 'seed=11');
    check(sameCells(back.board, flushed.board) && back.score === flushed.score, 'the crashed tab\'s last flushed save is back');
  });
});

test('without IndexedDB the game runs and says once that progress is not kept', async () => {
  await withPage({ beforeLoad: "Object.defineProperty(window, 'indexedDB', { get() { return undefined; } });" }, async (page) => {
    const s = await startGame(page);
    check(s.board.length > 0, 'the game runs');
    const text = await page.eval("document.getElementById('notice').style.display === 'block' && document.getElementById('notice').textContent");
    check(/will not be kept/.test(text || ''), `the player is told (${text})`);
    const { after } = await playSuggested(page);
    check(after.score > 0, 'play goes on');
  });
});

(async () => {
  server = await h.serve(root);
  base = `http://127.0.0.1:${server.address().port}`;
  const only = process.env.TS_WEB_TEST_FILTER ? new RegExp(process.env.TS_WEB_TEST_FILTER) : null;
  let failed = 0;
  for (const c of cases) {
    if (only && !only.test(c.name)) continue;
    try {
      await c.fn();
      console.log(`PASS ${c.name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${c.name}\n  ${e.stack || e}`);
    }
  }
  const outside = allRequests.filter((u) => !/^(http:\/\/127\.0\.0\.1[:/]|data:|blob:|about:)/.test(u));
  if (outside.length) {
    failed++;
    console.log(`FAIL no request leaves 127.0.0.1\n  ${[...new Set(outside)].join('\n  ')}`);
  } else {
    console.log(`PASS no request leaves 127.0.0.1 (${allRequests.length} requests)`);
  }
  server.close();
  console.log(failed ? `${failed} failed (pictures in ${outDir})` : `all passed (pictures in ${outDir})`);
  process.exit(failed ? 1 : 0);
})();
