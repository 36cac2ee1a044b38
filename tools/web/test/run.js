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

// A double of the Instant Games SDK's FBInstant object, written from its public documentation:
// promises for every host call, player data by key, payments with a catalogue, purchase tokens
// and consumption, rewarded videos that resolve only when watched to the end, the pause callback.
// window.__fb holds what the game asked and lets a test choose the host's answers.
const FB_DOUBLE = `
(() => {
  const log = [];
  const state = { data: {}, saved: {}, purchase: 'ok', video: 'complete', pause: [], consumed: [], scores: [] };
  window.__fb = { log, state };
  window.tsHostConfig = { rewardVideoId: 'TEST_REWARDED', interstitialId: 'TEST_INTER' };
  const ok = (v) => Promise.resolve(v);
  const ad = (id) => ({
    getPlacementID: () => id,
    loadAsync: () => ok(),
    showAsync: () => { log.push('showAsync:' + id); return state.video === 'complete' ? ok() : Promise.reject({ code: 'USER_INPUT', message: 'closed early' }); },
  });
  window.FBInstant = {
    initializeAsync: () => { log.push('initializeAsync'); return ok(); },
    setLoadingProgress: (p) => { state.progress = p; },
    startGameAsync: () => { log.push('startGameAsync'); return ok(); },
    getSupportedAPIs: () => ['player.getDataAsync', 'player.setDataAsync', 'payments.purchaseAsync', 'getRewardedVideoAsync'],
    onPause: (f) => state.pause.push(f),
    logEvent: () => null,
    player: {
      getID: () => 'fb-player-1',
      getName: () => 'Ann',
      getDataAsync: (keys) => { log.push('getDataAsync:' + keys.join(',')); const o = {}; keys.forEach((k) => { if (k in state.data) o[k] = state.data[k]; }); return ok(o); },
      setDataAsync: (o) => { log.push('setDataAsync:' + Object.keys(o).join(',')); Object.assign(state.saved, o); return ok(); },
    },
    payments: {
      onReady: (f) => setTimeout(f, 0),
      getCatalogAsync: () => ok([{ productID: 'diamond_1', title: 'Diamonds x60', description: '60 diamonds', price: '1,09 €', priceAmount: 1.09, priceCurrencyCode: 'EUR' }]),
      purchaseAsync: ({ productID }) => {
        log.push('purchaseAsync:' + productID);
        if (state.purchase === 'ok') return ok({ productID, purchaseToken: 'token-' + log.length, paymentID: 'p' + log.length, purchaseTime: '1700000000', signedRequest: 'signed' });
        return Promise.reject({ code: state.purchase === 'cancel' ? 'USER_INPUT' : 'PAYMENTS_OPERATION_FAILURE', message: 'refused' });
      },
      consumePurchaseAsync: (token) => { state.consumed.push(token); return ok(); },
    },
    getRewardedVideoAsync: (id) => ok(ad(id)),
    getInterstitialAdAsync: (id) => ok(ad(id)),
    getLeaderboardAsync: (name) => ok({ setScoreAsync: (s) => { state.scores.push([name, s]); return ok(); }, getEntriesAsync: () => ok([]) }),
  };
})();`;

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


test('inside an Instant Games host: player data, purchases, rewarded videos and the pause', async () => {
  const record = { bestScore: 4321, diamond: 55, tutorialStep: 7 };
  const before = FB_DOUBLE + `;window.__fb.state.data.GameData = ${JSON.stringify(record)};`;
  await withPage({ beforeLoad: before }, async (page) => {
    await startGame(page);
    const fb = () => page.eval('window.__fb');
    // Start-up and player data: the host's record replaces the fresh one.
    const got = await page.waitFor("(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return s.record && s.record.bestScore === 4321 ? s : null; })()", 'the host\'s player data in the record');
    check(got.record.diamond === 55, `diamonds from the host (${got.record.diamond})`);
    const log = (await fb()).log;
    check(log.indexOf('initializeAsync') === 0 && log.includes('startGameAsync') && log.includes('getDataAsync:GameData'), 'initialise, start, then read the player data: ' + log.join(' '));
    check(await page.eval("Module.ccall('ts_web_shop', 'number', ['string', 'number'], ['open', 0])") === 1, 'the shop opens');
    await page.frames(20);
    const diamonds = async () => (await page.state()).record.diamond;
    const shop = (what) => page.eval(`Module.ccall('ts_web_shop', 'number', ['string', 'number'], ['${what}', 0])`);
    const hostCalls = async (prefix) => (await fb()).log.filter((l) => l.startsWith(prefix)).length;

    // A purchase the host completes grants its diamonds once, and is consumed.
    const d0 = await diamonds();
    check(await shop('buy') === 1, 'the pack is offered');
    await page.waitFor("JSON.parse(UTF8ToString(Module._ts_web_state())).record.diamond !== " + d0, 'the purchase granted');
    await page.frames(60);
    const d1 = await diamonds();
    check(d1 > d0, 'diamonds granted');
    check(await hostCalls('purchaseAsync:') === 1 && (await fb()).state.consumed.length === 1, 'one purchase, consumed once');
    await page.frames(60);
    check(await diamonds() === d1, 'granted once');

    // A purchase the host refuses grants nothing.
    await page.eval("window.__fb.state.purchase = 'fail'");
    check(await shop('buy') === 1, 'the pack is offered again');
    await page.waitFor("window.__fb.log.filter((l) => l.startsWith('purchaseAsync:')).length === 2", 'the second purchase asked');
    await page.frames(60);
    check(await diamonds() === d1, 'a failed purchase grants nothing');

    // A rewarded video closed early pays nothing; one watched to its end pays.
    await page.eval("window.__fb.state.video = 'skip'");
    check(await shop('free') === 1, 'the free-diamond video is offered');
    await page.waitFor("window.__fb.log.some((l) => l.startsWith('showAsync:'))", 'the video shown');
    await page.frames(60);
    check(await diamonds() === d1, 'a video closed early pays nothing');
    await page.eval("window.__fb.state.video = 'complete'");
    check(await shop('free') === 1, 'the video is offered again');
    await page.waitFor("JSON.parse(UTF8ToString(Module._ts_web_state())).record.diamond > " + d1, 'the watched video paying');

    // The host's pause saves: locally (IndexedDB) and to the host's player data.
    const flushes = await page.eval('Module.tsStorage.flushes');
    await page.eval('window.__fb.state.pause.forEach((f) => f())');
    await page.waitFor(`Module.tsStorage.flushes > ${flushes} && window.__fb.state.saved.GameData`, 'the pause save');
    const saved = (await fb()).state.saved.GameData;
    check(saved.diamond === await diamonds(), `the host holds the record (${saved.diamond})`);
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
