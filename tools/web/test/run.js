'use strict';
// The browser tests: Debian's Chromium, headless, plays the page built in build-web/ (or the
// folder given as the first argument) served from 127.0.0.1. Exit status 0 when every case
// passes, 1 otherwise; 77 (skipped) when there is no page, no Chromium or no Node packages.
const fs = require('fs');
const path = require('path');
// The Node package that drives Chromium comes with `tools/setup.sh --tests` (npm ci here); a
// build made for playing has none, and its tests skip instead of failing on the missing module.
try {
  require.resolve('chrome-remote-interface');
} catch (e) {
  console.log('web tests: the Node package chrome-remote-interface is not installed ' +
    '(tools/setup.sh --tests installs it, or npm ci in tools/web/test); skipped');
  process.exit(77);
}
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
// One Chromium for most tests; each case has a storage of its own (a browser context).
let sharedBrowser = null;
const browserOnce = async () => sharedBrowser || (sharedBrowser = await h.launch());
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
  // The rules decide the whole step at the drop (and the record has it at once); the board shows
  // it over the next second or so. Wait until this drop has been shown to its end, however slow
  // the frames come.
  await page.waitFor(`(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.totalStep > ${s.totalStep} && s.idle; })()`, 'the step to end');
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
    // Every picture of the launch and game screens was read, the backgrounds too (they come as
    // JPEG, which the page decodes while it loads).
    const unread = page.console.filter((l) => /art: no picture|render: cannot load|cannot decode/.test(l));
    check(unread.length === 0, 'every picture is read: ' + unread.join(' | '));
    // Outside a host the page asks its own server for the time once (then every few minutes),
    // and contacts no game server it was not given.
    await h.sleep(3000);
    const clock = page.requests.filter((u) => u === `${base}/`);
    check(clock.length === 1, `the clock asked once, not every second (${clock.length} times)`);
    check(page.missing.length === 0, 'nothing the page asks for is missing: ' + page.missing.join(' '));
    // (blob: addresses are the page's own memory: the pictures it decodes.)
    const stray = page.requests.filter((u) => !u.startsWith(base) && !u.startsWith('blob:'));
    check(stray.length === 0, 'no request to a game server that was not configured: ' + stray.join(' '));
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

// The page's audio runs at its context's rate (44.1 or 48 kHz), not at the sounds' own 22050 Hz:
// the buffer the browser asks the game to fill must still last as long as the desktop's (512
// frames at 22050 Hz, 23 ms), or it runs dry whenever a frame is slow and the sound crackles.
test('audio starts at the first touch with a buffer as long as the desktop\'s', async () => {
  await withPage({}, async (page) => {
    await startGame(page);
    const s = await page.state();
    await page.tap(await page.toCss([s.screen[0] / 2, s.screen[1] / 2]));
    const a = await page.waitFor("(() => { const c = Module.SDL2 && Module.SDL2.audioContext, n = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode; return c && n && c.state === 'running' ? { rate: c.sampleRate, frames: n.bufferSize } : null; })()", 'the audio running');
    const ms = a.frames / a.rate * 1000;
    // The page's sounds are IMA ADPCM files: the music (which the mixer's music reader cannot
    // read in that form) plays from memory, looped.
    const music = (await page.state()).music;
    check(music.key && music.playing, 'the music plays: ' + JSON.stringify(music));
    check(ms >= 20, `the audio buffer lasts ${ms.toFixed(1)} ms (${a.frames} frames at ${a.rate} Hz)`);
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

// A touch the browser breaks off (touchcancel) in the middle of a drag puts the piece back in its
// slot: nothing lands where the finger was.
test('a drag broken off by the browser (touchcancel) puts the piece back', async () => {
  const context = await h.newContext(await browserOnce());
  const page = await h.openPage(await browserOnce(), { context });
  try {
    await page.client.Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 1 });
    await startGame(page);
    await page.eval('Module._ts_web_dismiss_guide()');
    await page.frames(10);
    const s = await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.suggest && !s.popupShowing ? s : null; })()", 'a move to play');
    const piece = s.offer.find((g) => g.slot === s.suggest.slot);
    const from = await page.toCss(piece.at);
    const to = await page.toCss(piece.drops[String(s.suggest.column)]);
    const touch = (type, p) => page.client.Input.dispatchTouchEvent({ type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1 }] : [] });
    await touch('touchStart', from);
    await page.frames(3);
    for (let i = 1; i <= 8; ++i) {
      await touch('touchMove', [from[0] + (to[0] - from[0]) * i / 8, from[1] + (to[1] - from[1]) * i / 8]);
      await page.frames(1);
    }
    await page.frames(3);
    await touch('touchCancel');
    await page.frames(60);
    const after = await page.state();
    check(sameCells(after.board, s.board), 'nothing landed on the board');
    const back = after.offer.find((g) => g.slot === s.suggest.slot);
    check(back && Math.hypot(back.at[0] - piece.at[0], back.at[1] - piece.at[1]) < 2, `the piece is back in its slot (${piece.at} -> ${back && back.at})`);
  } finally {
    allRequests.push(...page.requests);
    await page.close();
    await context.close();
  }
});

// Whatever IndexedDB does, the game starts within 10 s, tells the player once (at the bottom,
// closable) and plays on; a store that fills up is reported once, and once when it works again.
test('storage faults: IndexedDB missing, throwing, never answering or full, the game starts and says so once', async () => {
  const noticeShown = "(() => { const n = document.getElementById('notice'); return getComputedStyle(n).display !== 'none' && document.getElementById('notice-text').textContent; })()";
  const cases = [
    { what: 'missing', text: /will not be kept/, beforeLoad: "Object.defineProperty(window, 'indexedDB', { get() { return undefined; } });" },
    { what: 'throwing', text: /will not be kept/, beforeLoad: "IDBFactory.prototype.open = function () { throw new DOMException('not in this window', 'SecurityError'); };" },
    { what: 'never answering', text: /will not be kept/, beforeLoad: 'IDBFactory.prototype.open = function () { return {}; };' },
    { what: 'full', text: /storage is full/, full: true,
      beforeLoad: "window.__put = IDBObjectStore.prototype.put; IDBObjectStore.prototype.put = function () { throw new DOMException('the disk is full', 'QuotaExceededError'); };" },
  ];
  for (const c of cases) {
    const context = await h.newContext(await browserOnce());
    const page = await h.openPage(await browserOnce(), { context, beforeLoad: c.beforeLoad });
    try {
      const s = await startGame(page);
      check(s.board.length > 0, `${c.what}: the game runs`);
      const at = await page.eval('window.tsFirstFrameAt');
      check(at < 10000, `${c.what}: the game started within 10 s (${at.toFixed(0)} ms)`);
      let text = c.full ? null : await page.eval(noticeShown);
      if (c.full) {
        await playSuggested(page);
        await playSuggested(page);
        text = await page.waitFor(noticeShown, 'the notice of a full store');
      }
      check(c.text.test(text || ''), `${c.what}: the player is told (${text})`);
      // Out of the way: below the score bar, over the bottom of the page.
      const box = await page.eval("(() => { const r = document.getElementById('notice').getBoundingClientRect(); return [r.top, innerHeight]; })()");
      check(box[0] > box[1] * 0.7, `${c.what}: the notice sits at the bottom (${box})`);
      await page.eval("document.getElementById('notice-close').click()");
      check(!(await page.eval(noticeShown)), `${c.what}: the notice closes`);
      // Play goes on (one case is enough: the others start the same game without a store).
      if (c.what === 'missing' || c.full) {
        const { after } = await playSuggested(page);
        check(after.score > 0, `${c.what}: play goes on`);
      }
      if (c.full) {
        const warned = () => page.console.filter((l) => /tumblestack: saves:/.test(l));
        check(warned().length === 1, 'a full store is reported once while it stays full: ' + warned().join(' | '));
        await page.eval('IDBObjectStore.prototype.put = window.__put');
        // The player switches tabs and back: the game pauses (and saves, now for real) and
        // resumes, once each (the page's own notice, not SDL's late one as well).
        await page.hideAndShow();
        await page.waitFor('!Module.tsStorage.failing', 'a save written again');
        check(warned().length === 2 && /written again/.test(warned()[1]), 'and once when it works again: ' + warned().join(' | '));
        const trips = page.console.filter((l) => /app: (entering the background|back in the foreground)/.test(l));
        check(trips.length === 2, 'one pause and one resume for one trip away: ' + trips.join(' | '));
      }
    } finally {
      allRequests.push(...page.requests);
      await page.close();
      await context.close();
    }
  }
});

// For screen readers: the live region and the named controls (access-tests.js).
require('./access-tests')(test, { check, withPage, startGame, playSuggested, finishTutorial, outDir });

// Inside an Instant Games host: money, the record and adverts (host-tests.js).
const hostEnv = { pages: [], done: [], onDone: (f) => hostEnv.done.push(f), browser: () => browserOnce() };
require('./host-tests')(test, hostEnv);

(async () => {
  server = await h.serve(root);
  base = `http://127.0.0.1:${server.address().port}`;
  Object.assign(hostEnv, { base, outDir });
  const only = process.env.TS_WEB_TEST_FILTER ? new RegExp(process.env.TS_WEB_TEST_FILTER) : null;
  let failed = 0;
  for (const c of cases) {
    if (only && !only.test(c.name)) continue;
    const t0 = Date.now();
    try {
      await c.fn();
      console.log(`PASS ${c.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${c.name}\n  ${e.stack || e}`);
    }
  }
  for (const f of hostEnv.done) await f().catch(() => {});
  if (sharedBrowser) await sharedBrowser.close();
  for (const p of hostEnv.pages) allRequests.push(...p.requests);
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
