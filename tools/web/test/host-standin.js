'use strict';
// A stand-in for an Instant Games host, written from the SDK's documented API (FBInstant 6.x/7.x
// reference: initializeAsync, setLoadingProgress, startGameAsync, getSupportedAPIs, onPause,
// logEvent, player.getID / getDataAsync / setDataAsync / flushDataAsync, payments.onReady /
// getCatalogAsync / purchaseAsync / getPurchasesAsync / consumePurchaseAsync,
// getRewardedVideoAsync / getInterstitialAdAsync with AdInstance.loadAsync / showAsync), not
// from the game's bridge. What the documentation says a host does, it does:
//   - every call is a promise that rejects with an APIError { code, message };
//   - purchaseAsync rejects at once before startGameAsync has resolved, and while another host
//     dialog is open (PENDING_REQUEST); a purchase stays unconsumed (getPurchasesAsync lists it)
//     until consumePurchaseAsync(its token);
//   - setDataAsync is rejected while flushDataAsync is pending; data must be serialisable;
//   - logEvent takes a name of 2-40 characters of letters, digits, '_', '-', ' ', at most 25
//     parameters with such keys and text values under 100 characters, and returns an APIError
//     or null;
//   - an AdInstance loads (or rejects with ADS_NO_FILL), shows only when loaded (ADS_NOT_LOADED),
//     a rewarded video resolves only when watched to its end; a few instances at a time
//     (ADS_TOO_MANY_INSTANCES).
// The host's servers (the player's data and purchases) are `server`, given by the test and read
// back from window.__host.server; `knobs` choose the host's behaviour for a scenario:
//   payments      'ready' (default), 'never' (onReady never calls back), 'unsupported'
//   dataFailures  getDataAsync calls that fail (NETWORK_FAILURE) before it answers
//   dataHangs     getDataAsync calls that never answer before it answers
//   dialog        'auto' (the player pays at once, default) or 'held' (window.__host.dialog.pay()
//                 or .cancel() closes it)
//   consumeFailures  consumePurchaseAsync calls that fail before it works
//   adFill        false: every loadAsync rejects with ADS_NO_FILL
//   video         'complete' (default) or 'skip' (the player closes the video early)
//   timeScale     the page's timers run this many times faster (a long wait in a short test)
function standIn(server = {}, knobs = {}) {
  return `(() => {
  const server = Object.assign({ data: {}, purchases: [], seq: 0 }, ${JSON.stringify(server)});
  const knobs = Object.assign({ payments: 'ready', dataFailures: 0, dataHangs: 0, dialog: 'auto',
                                consumeFailures: 0, adFill: true, video: 'complete', timeScale: 1 }, ${JSON.stringify(knobs)});
  const log = [], events = [], unhandled = [], progress = [];
  const host = { server, knobs, log, events, unhandled, progress, dialog: null, pause: [] };
  window.__host = host;
  window.tsHostConfig = { rewardVideoId: 'PLACEMENT_REWARDED', interstitialId: 'PLACEMENT_INTER' };
  window.addEventListener('unhandledrejection', (e) => {
    const r = e.reason;
    unhandled.push(String(r && (r.code || r.message) || r));
  });
  if (knobs.timeScale > 1) {
    const st = window.setTimeout.bind(window);
    window.setTimeout = (fn, ms, ...rest) => st(fn, (ms || 0) / knobs.timeScale, ...rest);
  }
  const err = (code, message) => ({ code, message: message || code });
  const later = (fn) => new Promise((resolve, reject) => setTimeout(() => { try { resolve(fn()); } catch (e) { reject(e); } }, 5));
  let initialized = false, started = false, flushing = false;
  const needInit = (what) => { log.push(what); if (!initialized) throw err('INVALID_OPERATION', what + ' before initializeAsync'); };
  const nameOk = (s) => typeof s === 'string' && /^[A-Za-z0-9_\\- ]{2,40}$/.test(s);

  // Adverts: an instance is made, loaded, shown once.
  let liveAds = 0;
  const MAX_ADS = 3;
  function adInstance(id, rewarded) {
    let loaded = false, spent = false;
    liveAds++;
    return {
      getPlacementID: () => id,
      loadAsync: () => later(() => {
        log.push('loadAsync:' + id);
        if (spent) throw err('INVALID_OPERATION', 'shown already');
        if (!knobs.adFill) throw err('ADS_NO_FILL', 'no advert to show');
        loaded = true;
      }),
      showAsync: () => later(() => {
        log.push('showAsync:' + id);
        if (!loaded || spent) throw err('ADS_NOT_LOADED', 'not loaded');
        spent = true;
        liveAds--;
        if (rewarded && knobs.video !== 'complete') throw err('USER_INPUT', 'closed before the end');
      }),
    };
  }
  function makeAd(id, rewarded) {
    return later(() => {
      needInit(rewarded ? 'getRewardedVideoAsync' : 'getInterstitialAdAsync');
      if (!id) throw err('INVALID_PARAM', 'no placement');
      if (liveAds >= MAX_ADS) throw err('ADS_TOO_MANY_INSTANCES', 'too many advert instances');
      return adInstance(id, rewarded);
    });
  }

  const apis = ['getLocale', 'getPlatform', 'getSDKVersion', 'initializeAsync', 'setLoadingProgress',
    'getSupportedAPIs', 'startGameAsync', 'onPause', 'logEvent', 'getRewardedVideoAsync', 'getInterstitialAdAsync',
    'getLeaderboardAsync', 'player.getID', 'player.getDataAsync', 'player.setDataAsync', 'player.flushDataAsync'];
  if (knobs.payments !== 'unsupported') apis.push('payments.getCatalogAsync', 'payments.purchaseAsync', 'payments.getPurchasesAsync', 'payments.consumePurchaseAsync', 'payments.onReady');

  const catalog = [
    { productID: 'starter_pack', title: 'Starter pack', description: '60 diamonds, 5 refreshes, no adverts', price: '1,99 €', priceCurrencyCode: 'EUR' },
    { productID: 'ad_remove', title: 'No adverts', description: 'Adverts removed', price: '2,99 €', priceCurrencyCode: 'EUR' },
    { productID: 'diamond_1', title: '60 diamonds', description: '60 diamonds', price: '0,99 €', priceCurrencyCode: 'EUR' },
    { productID: 'diamond_2', title: '330 diamonds', description: '330 diamonds', price: '4,99 €', priceCurrencyCode: 'EUR' },
  ];

  window.FBInstant = {
    getSDKVersion: () => '6.3',
    getLocale: () => 'en_US',
    getPlatform: () => initialized ? 'WEB' : null,
    initializeAsync: () => later(() => { log.push('initializeAsync'); initialized = true; }),
    setLoadingProgress: (p) => { progress.push(p); },
    getSupportedAPIs: () => apis.slice(),
    startGameAsync: () => later(() => { needInit('startGameAsync'); started = true; }),
    onPause: (f) => { host.pause.push(f); },
    logEvent: (eventName, valueToSum, parameters) => {
      const bad = (m) => { events.push({ rejected: m, eventName, parameters }); return err('INVALID_PARAM', m); };
      if (!nameOk(eventName)) return bad('event name');
      if (valueToSum !== undefined && valueToSum !== null && typeof valueToSum !== 'number') return bad('valueToSum');
      if (parameters !== undefined && parameters !== null) {
        const keys = Object.keys(parameters);
        if (keys.length > 25) return bad('more than 25 parameters');
        for (const k of keys) {
          if (!nameOk(k)) return bad('parameter name ' + k);
          if (typeof parameters[k] !== 'string' || parameters[k].length >= 100) return bad('parameter value ' + k);
        }
      }
      events.push({ eventName, valueToSum, parameters: parameters || null });
      return null;
    },
    player: {
      getID: () => initialized ? 'host-player-1' : null,
      getName: () => started ? 'Ann' : null,
      getDataAsync: (keys) => {
        log.push('getDataAsync:' + (keys || []).join(','));
        if (!initialized) return Promise.reject(err('INVALID_OPERATION', 'getDataAsync before initializeAsync'));
        if (knobs.dataHangs > 0) { knobs.dataHangs--; return new Promise(() => {}); }
        return later(() => {
          if (knobs.dataFailures > 0) { knobs.dataFailures--; throw err('NETWORK_FAILURE', 'no connection'); }
          const o = {};
          (keys || []).forEach((k) => { if (k in server.data) o[k] = JSON.parse(JSON.stringify(server.data[k])); });
          return o;
        });
      },
      setDataAsync: (data) => later(() => {
        needInit('setDataAsync');
        if (flushing) throw err('PENDING_REQUEST', 'a flush is pending');
        let copy;
        try { copy = JSON.parse(JSON.stringify(data)); } catch (e) { throw err('INVALID_PARAM', 'not serialisable'); }
        if (JSON.stringify(copy).length > 1 << 20) throw err('INVALID_PARAM', 'over 1 MB');
        Object.assign(server.data, copy);
        host.writes = (host.writes || 0) + 1;
      }),
      flushDataAsync: () => { flushing = true; return later(() => { flushing = false; log.push('flushDataAsync'); }); },
    },
    payments: {
      onReady: (f) => { if (knobs.payments === 'ready') setTimeout(() => f(), 20); },
      getCatalogAsync: () => later(() => { needInit('getCatalogAsync'); return catalog.map((p) => Object.assign({}, p)); }),
      purchaseAsync: (config) => {
        log.push('purchaseAsync:' + (config && config.productID));
        if (!started) return Promise.reject(err('INVALID_OPERATION', 'purchaseAsync before startGameAsync'));
        if (host.dialog) return Promise.reject(err('PENDING_REQUEST', 'a dialog is open'));
        if (!config || !catalog.some((p) => p.productID === config.productID)) return Promise.reject(err('INVALID_PARAM', 'unknown product'));
        return new Promise((resolve, reject) => {
          const close = () => { host.dialog = null; };
          host.dialog = {
            productID: config.productID,
            pay: () => {
              close();
              const n = ++server.seq;
              const p = { productID: config.productID, paymentID: 'pay-' + n, purchaseToken: 'token-' + n,
                          purchaseTime: String(1700000000 + n), signedRequest: 'signed.' + n, developerPayload: config.developerPayload };
              server.purchases.push(Object.assign({ consumed: false }, p));
              resolve(p);
            },
            cancel: () => { close(); reject(err('USER_INPUT', 'the player closed the dialog')); },
          };
          if (knobs.dialog === 'auto') setTimeout(() => host.dialog && host.dialog.pay(), 30);
        });
      },
      getPurchasesAsync: () => later(() => {
        needInit('getPurchasesAsync');
        return server.purchases.filter((p) => !p.consumed).map((p) => { const c = Object.assign({}, p); delete c.consumed; return c; });
      }),
      consumePurchaseAsync: (token) => later(() => {
        log.push('consumePurchaseAsync:' + token);
        const p = server.purchases.find((q) => q.purchaseToken === token && !q.consumed);
        if (!p) throw err('INVALID_PARAM', 'no such purchase');
        if (knobs.consumeFailures > 0) { knobs.consumeFailures--; throw err('NETWORK_FAILURE', 'no connection'); }
        p.consumed = true;
      }),
    },
    getRewardedVideoAsync: (id) => makeAd(id, true),
    getInterstitialAdAsync: (id) => makeAd(id, false),
    getLeaderboardAsync: (name) => later(() => ({ getName: () => name, setScoreAsync: () => Promise.resolve(null), getEntriesAsync: () => Promise.resolve([]) })),
  };
})();`;
}

module.exports = { standIn };
