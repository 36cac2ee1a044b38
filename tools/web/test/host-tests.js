'use strict';
// The page inside an Instant Games host (the stand-in of host-standin.js, written from the SDK's
// documentation): money, the player's record and adverts, each played by tapping the game's own
// buttons where they are drawn. One Chromium for all of them; each scenario has a storage of its
// own (a browser context), as a new player's browser would.
const path = require('path');
const h = require('./harness');
const { standIn } = require('./host-standin');

function check(cond, what) { if (!cond) throw new Error(what); }

module.exports = function hostCases(test, env) {
  const shared = () => env.browser();

  // A page in `context` with the host stand-in; returns helpers over it.
  async function open(context, server, knobs, query = 'seed=7') {
    const page = await h.openPage(await shared(), { context, beforeLoad: standIn(server, knobs) });
    env.pages.push(page);
    await page.goto(`${env.base}/index.html?${query}`);
    await page.waitFor('window.tsFirstFrameAt', 'the first frame');
    const s = {
      page,
      state: () => page.state(),
      host: () => page.eval('(() => { const h = window.__host; return { server: h.server, log: h.log, events: h.events, unhandled: h.unhandled, dialog: h.dialog && h.dialog.productID, writes: h.writes || 0 }; })()'),
      // Taps the shown object named by `name` (see ts_web_place) where it is drawn.
      async tap(name) {
        const at = await page.waitFor(`JSON.parse(UTF8ToString(Module.ccall('ts_web_place', 'number', ['string'], [${JSON.stringify(name)}])))`, `"${name}" on screen`);
        await page.tap(await page.toCss(at));
        await page.frames(10);
      },
      shown: async (name) => !!(await page.eval(`JSON.parse(UTF8ToString(Module.ccall('ts_web_place', 'number', ['string'], [${JSON.stringify(name)}])))`)),
      record: async () => (await page.state()).record || {},
      until: (expr, what, ms) => page.waitFor(expr, what, ms),
      async close() { await page.close(); },
    };
    return s;
  }
  const recordIs = (cond) => `(() => { const r = JSON.parse(UTF8ToString(Module._ts_web_state())).record; return r && (${cond}); })()`;
  async function noStrayPromises(s) {
    const host = await s.host();
    check(host.unhandled.length === 0, 'every host promise is handled: ' + host.unhandled.join(', '));
    const rejected = host.events.filter((e) => e.rejected);
    check(rejected.length === 0, 'every analytics event is one the host takes: ' + JSON.stringify(rejected));
  }

  test('inside a host: the diamond counter opens the shop; a purchase left open in the host\'s dialog is granted once when paid, and consumed', async () => {
    const context = await h.newContext(await shared());
    try {
      const server = { data: { GameData: { bestScore: 1590, tutorialStep: 7, diamond: 5, saveCount: 4 } } };
      // The page's timers run 20 times faster: a second and a half here is half a minute there.
      const s = await open(context, server, { dialog: 'held', timeScale: 20 });
      await s.until(recordIs('r.bestScore === 1590 && r.diamond === 5'), 'the host\'s record');
      await s.page.eval('Module._ts_web_dismiss_guide()');
      await s.tap('diamondContent');
      check(await s.shown('ShopPopup/Panel'), 'the diamond counter opens the shop (not the free-diamond videos)');
      await s.page.screenshot(path.join(env.outDir, 'host-shop.png'));
      await s.tap('diamondItem');
      await s.tap('diamondItem');  // a second tap while the host's dialog is open
      await s.until('window.__host.dialog', 'the host\'s purchase dialog');
      await h.sleep(1500);
      let host = await s.host();
      check(host.log.filter((l) => l.startsWith('purchaseAsync:')).length === 1, 'one purchase per product at a time: ' + host.log.join(' '));
      let st = await s.state();
      check(!st.tips.some((t) => /fail/i.test(t)), 'nothing failed while the dialog is open: ' + st.tips.join(' | '));
      check(st.record.diamond === 5, 'nothing granted before the payment');
      await s.page.eval('window.__host.dialog.pay()');
      await s.until(recordIs('r.diamond === 125'), 'the pack granted, doubled the first time (5 + 2 x 60)');
      await s.until('window.__host.server.purchases.every((p) => p.consumed)', 'the purchase consumed');
      host = await s.host();
      const cloud = host.server.data.GameData;
      check(cloud.diamond === 125 && cloud.grantedPurchases.includes('pay-1'), `the host keeps the granted record (${cloud.diamond}, ${cloud.grantedPurchases})`);
      await s.page.frames(30);
      check((await s.record()).diamond === 125, 'granted once');
      const buy = host.events.find((e) => e.eventName === 'buy');
      check(buy && buy.parameters.item === 'diamond_1' && buy.parameters.is_double === 'true' && buy.parameters.amount === '0.99',
            'the purchase reaches the host\'s analytics with its values: ' + JSON.stringify(buy));
      check(host.events.some((e) => e.eventName === 'shop_trigger'), 'each event by its own name');
      await noStrayPromises(s);

    } finally {
      await context.close();
    }
  });

  test('inside a host: purchases an earlier session did not consume are granted once at start and consumed, a failed consume tried again', async () => {
    const context = await h.newContext(await shared());
    try {
      const server = {
        seq: 10,
        data: { GameData: { bestScore: 300, tutorialStep: 7, diamond: 7, saveCount: 2, grantedPurchases: ['pay-done'] } },
        purchases: [
          { productID: 'diamond_2', paymentID: 'pay-old', purchaseToken: 'token-old', purchaseTime: '1700000001', signedRequest: 's', consumed: false },
          { productID: 'diamond_1', paymentID: 'pay-done', purchaseToken: 'token-done', purchaseTime: '1700000002', signedRequest: 's', consumed: false },
        ],
      };
      let s = await open(context, server, { consumeFailures: 1 });
      await s.until(recordIs('r.diamond === 667'), 'the unconsumed pack granted (7 + 2 x 330), the one granted before not again');
      await s.until('window.__host.server.purchases.every((p) => p.consumed)', 'both consumed, the failed consume tried again');
      let host = await s.host();
      check(host.log.filter((l) => l === 'consumePurchaseAsync:token-old').length === 2, 'the failed consume was asked again: ' + host.log.join(' '));
      const after = host.server;
      await noStrayPromises(s);
      await s.close();
      // The next start: nothing left to grant.
      s = await open(context, after, {});
      await s.until("window.__host.log.some((l) => l.startsWith('getDataAsync'))", 'the host read');
      await s.page.frames(60);
      check((await s.record()).diamond === 667, 'nothing granted twice across sessions');
    } finally {
      await context.close();
    }
  });

  test('inside a host: the player\'s record there is read again until it answers and is never overwritten before; the newer copy wins', async () => {
    const context = await h.newContext(await shared());
    try {
      const cloud = { bestScore: 1590, tutorialStep: 7, diamond: 40, saveCount: 9, totalSocre: 52000, round: 12 };
      // The first read never answers, the next two fail: a fresh player's record must not reach
      // the host meanwhile, even when the host pauses the game (which saves).
      let s = await open(context, { data: { GameData: cloud } }, { dataHangs: 1, dataFailures: 2, timeScale: 10 });
      await s.page.eval('window.__host.pause.forEach((f) => f())');
      await s.page.frames(5);
      check((await s.host()).writes === 0, 'nothing written to the host before its record was read');
      await s.until(recordIs('r.bestScore === 1590 && r.tutorialStep === 7 && r.diamond === 40'), 'the host\'s record, read at the fourth try');
      check((await s.host()).log.filter((l) => l.startsWith('getDataAsync')).length === 4, 'read until it answered');
      await s.page.eval('window.__host.pause.forEach((f) => f())');
      await s.until('window.__host.server.data.GameData.saveCount > 9', 'the record written back after the read');
      await s.until('Module.tsStorage.flushes > 0 && !Module.tsStorage.flushing', 'the record kept on this device');
      const local = await s.record();
      await s.close();
      // This device's copy is newer than an old copy the host holds: the host's is not taken.
      s = await open(context, { data: { GameData: { bestScore: 10, tutorialStep: 7, diamond: 0, saveCount: 3 } } }, {});
      await s.until('window.__host.writes > 0', 'the host written after its read');
      const kept = await s.record();
      check(kept.bestScore === 1590 && kept.diamond === local.diamond, `this device's newer record kept (${kept.bestScore}, ${kept.diamond})`);
      check((await s.host()).server.data.GameData.bestScore === 1590, 'and given to the host');
      await noStrayPromises(s);
    } finally {
      await context.close();
    }
  });

  test('inside a host: the revival\'s diamond button opens the shop; an advert with no fill is heard as failed and the next video plays; the game-over popup sells the removal of adverts', async () => {
    const context = await h.newContext(await shared());
    try {
      const s = await open(context, { data: { GameData: { tutorialStep: 7, diamond: 1, saveCount: 1 } } }, { adFill: false }, 'seed=7&popup=RevivalPopup');
      await s.until(recordIs('r.diamond === 1'), 'the host\'s record');
      await s.until("window.__host.log.includes('getCatalogAsync')", 'the host\'s payments ready');
      await s.tap('btnDiamondRestart');  // too few diamonds for a revival
      check(await s.shown('ShopPopup/Panel'), 'the revival\'s diamond button opens the shop (not the free-diamond videos)');
      // More tries than the host allows advert instances: the same instance is loaded again.
      for (let i = 0; i < 4; ++i) {
        await s.tap('diamondFreeVideo');
        await s.until(`window.__host.log.filter((l) => l.startsWith('loadAsync')).length === ${i + 1}`, 'the advert asked for');
        await s.page.frames(20);
      }
      check(!(await s.state()).adMasking, 'the "Ad is loading" overlay went away');
      await s.page.eval('window.__host.knobs.adFill = true');
      await s.tap('diamondFreeVideo');
      await s.until(recordIs('r.diamond === 6'), 'the video that played pays its diamonds');
      await s.page.frames(60);
      await s.tap('RewardPopup/Panel/Close');
      await s.tap('ShopPopup/Panel/Close');
      await s.tap('btnCancel');
      await s.page.frames(60);
      check(await s.shown('noAdBtn'), 'the game-over popup offers the removal of adverts inside the host');
      await noStrayPromises(s);
    } finally {
      await context.close();
    }
  });
};
