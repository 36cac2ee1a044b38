// The Instant Games host bridge: when the page runs inside such a host (the FBInstant object of
// its SDK is present), the game's platform calls go to the host instead of the plugin simulator.
//   start-up        initializeAsync, setLoadingProgress, startGameAsync (at the first drawn frame)
//   player data     player.getDataAsync (asked again, later and later, until it answers),
//                   setDataAsync + flushDataAsync (one at a time; only after the read)
//   leaderboards    getLeaderboardAsync: setScoreAsync, getEntriesAsync -> FbIgManager.OnGetLeaderboard
//   payments        payments.onReady: the device data's kPurchaseValid and kPurchaseCatalog;
//                   purchaseAsync -> the game grants, keeps the purchase's id, then
//                   consumePurchaseAsync; getPurchasesAsync once at start for purchases an
//                   earlier session did not consume
//   adverts         getRewardedVideoAsync / getInterstitialAdAsync -> OnAdShow, OnAdShowEnd (a
//                   rewarded video watched to its end), OnAdClose, OnAdLoadFailed
//   analytics       logEvent(name, null, values as texts)
//   pause           onPause -> FbIgManager.OnPause (the record is saved)
// Every promise of the host is answered: a call that fails is reported as failed and the game
// keeps running. A purchase is never given up on while the host's dialog is open.
(function () {
  'use strict';
  var FB = window.FBInstant;
  if (!FB) { window.tsHost = null; return; }

  // A host call that does not answer in this time is asked again (reads only; never a payment).
  var READ_TIMEOUT_MS = 15000;
  // Advert placement ids: the game's settings asset, else the page's own (window.tsHostConfig,
  // set by the portal deployment next to the SDK).
  var config = window.tsHostConfig || {};
  var module = null;
  var ready = false;
  var started = false;
  var device = {};          // the plugin's device data, as the game reads it (getData)
  var pendingReports = [];  // reports made before the game's module was running
  var buying = {};          // products whose purchase dialog is open
  var ads = {};             // advert instances by kind, kept until shown (the host limits them)
  var saving = Promise.resolve();  // the host's player-data writes, one after another
  var nextSave = null;      // the newest record waiting for the write in progress
  var paymentsReady = false, dataRead = false, restored = false;

  // A host call as a promise, also when the SDK throws instead of rejecting.
  function host(fn) { return new Promise(function (resolve) { resolve(fn()); }); }
  function withTimeout(promise, what) {
    return new Promise(function (resolve, reject) {
      var t = setTimeout(function () { reject({ code: 'TIMEOUT', message: what + ' did not answer' }); }, READ_TIMEOUT_MS);
      promise.then(function (v) { clearTimeout(t); resolve(v); },
                   function (e) { clearTimeout(t); reject(e || { code: 'UNKNOWN' }); });
    });
  }
  function warn(what, e) { console.warn('tumblestack: host: ' + what + ': ' + ((e && (e.code || e.message)) || e)); }
  // Tries `fn` (a promise maker) until it resolves: 1 s, 2 s, 4 s ... at most `maxMs` apart.
  function retry(what, fn, maxMs, tries) {
    return new Promise(function (resolve) {
      var wait = 1000, n = 0;
      (function attempt() {
        fn().then(resolve, function (e) {
          warn(what, e);
          if (tries && ++n >= tries) { resolve(null); return; }
          setTimeout(attempt, wait);
          wait = Math.min(maxMs, wait * 2);
        });
      })();
    });
  }

  function report(object, method, argument) {
    if (!module || !module._ts_web_host_report) { pendingReports.push([object, method, argument]); return; }
    module.ccall('ts_web_host_report', null, ['string', 'string', 'string'], [object, method, String(argument)]);
  }

  // The device data the game set lives on; what the host says about this session does not.
  try { device = JSON.parse(localStorage.getItem('tumblestack.device') || '{}') || {}; } catch (e) { device = {}; }
  if (typeof device !== 'object' || Array.isArray(device)) device = {};
  delete device.kPurchaseValid;
  delete device.kPurchaseCatalog;
  device.kPurchaseValid = false;
  function keepDevice() { try { localStorage.setItem('tumblestack.device', JSON.stringify(device)); } catch (e) { /* private window */ } }

  var initialized = host(function () { return FB.initializeAsync(); }).then(function () {
    ready = true;
    try { if (FB.player && FB.player.getID) device.kPid = String(FB.player.getID() || ''); } catch (e) { warn('player id', e); }
    if (FB.onPause) FB.onPause(function () { report('FbIgManager', 'OnPause', ''); });
    watchPayments();
  }, function (e) { warn('initializeAsync', e); });
  var startedGame = null;  // startGameAsync's answer, once asked
  var gameStarted = new Promise(function (resolve) { startedGame = resolve; });

  function afterInit(fn) { return initialized.then(function () { if (ready) return fn(); }); }

  // Payments are there when the client lists purchaseAsync and its onReady callback runs; until
  // then (or for good, on a client without them) the game offers videos instead of the shop.
  function watchPayments() {
    var apis = null;
    try { apis = FB.getSupportedAPIs ? FB.getSupportedAPIs() : null; } catch (e) { apis = null; }
    if (apis && apis.indexOf('payments.purchaseAsync') < 0) return;
    if (!FB.payments || !FB.payments.onReady) return;
    FB.payments.onReady(function () {
      paymentsReady = true;
      device.kPurchaseValid = true;
      retry('catalogue', function () { return withTimeout(host(function () { return FB.payments.getCatalogAsync(); }), 'getCatalogAsync'); }, 30000, 6)
        .then(function (list) {
          if (!Array.isArray(list)) return;
          device.kPurchaseCatalog = list.map(function (p) {
            return { productID: String(p.productID), title: p.title || '', description: p.description || '',
                     price: p.price || '', priceAmount: Number(p.priceAmount) || 0,
                     priceCurrencyCode: p.priceCurrencyCode || '' };
          });
        });
      restorePurchases();
    });
  }

  // What the game needs of a purchase: its product, its id (kept in the record so it is granted
  // at most once) and the token that consumes it.
  function purchaseReport(p) {
    return JSON.stringify({ productID: String(p.productID || ''), paymentID: String(p.paymentID || ''),
                            purchaseToken: String(p.purchaseToken || '') });
  }

  // Purchases an earlier session was charged for but did not consume (a crash, a closed tab, a
  // failed consume): asked once, after the host's record is read, so the ids granted before are
  // known.
  function restorePurchases() {
    if (restored || !paymentsReady || !dataRead) return;
    restored = true;
    gameStarted.then(function () {
      return retry('unconsumed purchases', function () {
        return withTimeout(host(function () { return FB.payments.getPurchasesAsync(); }), 'getPurchasesAsync');
      }, 60000, 8);
    }).then(function (list) {
      (Array.isArray(list) ? list : []).forEach(function (p) {
        if (p && p.productID && p.purchaseToken) report('web', 'Purchase', purchaseReport(p));
      });
    }).catch(function (e) { warn('unconsumed purchases', e); });
  }

  function purchase(productID) {
    // One purchase of a product at a time: a second tap while the host's dialog is open starts
    // nothing (the game's first purchase gets the answer).
    if (buying[productID]) { warn('purchase', productID + ' is being bought already'); return; }
    if (!paymentsReady) { report('PlatformManager', 'OnBillingFailed', productID); return; }
    buying[productID] = true;
    // No time-out: the player may take as long as they like in the host's dialog, and a late
    // answer is still a payment.
    gameStarted.then(function () {
      return host(function () { return FB.payments.purchaseAsync({ productID: productID }); });
    }).then(function (p) {
      delete buying[productID];
      if (!p || String(p.productID) !== productID) { report('PlatformManager', 'OnBillingFailed', productID); return; }
      report('web', 'Purchase', purchaseReport(p));
    }, function (e) {
      delete buying[productID];
      warn('purchase', e);
      report('PlatformManager', e && e.code === 'USER_INPUT' ? 'OnBillingCancelled' : 'OnBillingFailed', productID);
    }).catch(function (e) { warn('purchase', e); });
  }

  // The game granted a purchase and kept its id: the host may forget it now. Tried again later
  // when it fails; the next session's start tries once more (the id keeps it from being granted
  // twice).
  function consume(token) {
    saving.then(function () {
      return retry('consume', function () {
        return withTimeout(host(function () { return FB.payments.consumePurchaseAsync(token); }), 'consumePurchaseAsync');
      }, 60000, 8);
    }).catch(function (e) { warn('consume', e); });
  }

  // The player's record to the host: one write (and its flush) at a time, the newest waiting.
  function savePlayerData(data) {
    var first = nextSave === null;
    nextSave = data;
    if (!first) return;
    saving = saving.then(function () {
      var o = nextSave;
      nextSave = null;
      return host(function () { return FB.player.setDataAsync(o); }).then(function () {
        if (FB.player.flushDataAsync) return host(function () { return FB.player.flushDataAsync(); });
      });
    }).catch(function (e) { warn('setDataAsync', e); });
  }

  function loadPlayerData(key) {
    // Asked until the host answers: the game writes nothing to the host before it has read.
    retry('getDataAsync', function () {
      return withTimeout(host(function () { return FB.player.getDataAsync([key]); }), 'getDataAsync');
    }, 30000).then(function (data) {
      dataRead = true;
      report('FbIgManager', 'OnGetPlayerData', JSON.stringify(data && typeof data === 'object' ? data : {}));
      restorePurchases();
    });
  }

  // An advert instance of a kind, made once and kept until it is shown: the host allows only a
  // few at a time. A load that failed (no fill) is tried again on the same instance next time.
  function loadAd(kind, placement) {
    var rewarded = kind === 'Video';
    var slot = ads[kind];
    var make = slot && slot.placement === placement ? Promise.resolve(slot) :
      host(function () { return rewarded ? FB.getRewardedVideoAsync(placement) : FB.getInterstitialAdAsync(placement); })
        .then(function (ad) { slot = ads[kind] = { ad: ad, placement: placement, loaded: false }; return slot; });
    return make.then(function (s) {
      if (s.loaded) return s;
      return host(function () { return s.ad.loadAsync(); }).then(function () { s.loaded = true; return s; }, function (e) {
        if (e && e.code === 'INVALID_PARAM') delete ads[kind];
        throw e;
      });
    });
  }

  function showAd(kind, placement) {
    var rewarded = kind === 'Video';
    var supported = rewarded ? FB.getRewardedVideoAsync : FB.getInterstitialAdAsync;
    if (!supported || !placement) { report('AdManager', 'OnAdLoadFailed', kind); return; }
    afterInit(function () {
      return loadAd(kind, placement).then(function (slot) {
        delete ads[kind];  // an instance is shown once
        report('AdManager', 'OnAdShow', kind);
        // showAsync resolves when the player closes the advert; a rewarded video resolves only
        // when it was watched to its end (closing early rejects).
        return host(function () { return slot.ad.showAsync(); }).then(function () {
          if (rewarded) report('AdManager', 'OnAdShowEnd', kind);
          report('AdManager', 'OnAdClose', kind);
        }, function (e) {
          warn('advert', e);
          report('AdManager', 'OnAdClose', kind);
        });
      }, function (e) { warn('advert', e); report('AdManager', 'OnAdLoadFailed', kind); });
    }).catch(function (e) { warn('advert', e); });
  }

  // An analytics event of the game (["name", {values}]) as the host logs it: the name, no sum,
  // and the values as texts (the host takes at most 25, each under 100 characters).
  function logEvent(text) {
    if (!FB.logEvent) return;
    var ev;
    try { ev = JSON.parse(text); } catch (e) { warn('analytics', 'not JSON'); return; }
    if (!Array.isArray(ev) || typeof ev[0] !== 'string') { warn('analytics', 'not an event'); return; }
    var values = null;
    if (ev[1] && typeof ev[1] === 'object') {
      values = {};
      Object.keys(ev[1]).slice(0, 25).forEach(function (k) {
        var v = ev[1][k];
        values[k] = (typeof v === 'object' && v !== null ? JSON.stringify(v) : String(v)).slice(0, 99);
      });
    }
    try {
      var err = FB.logEvent(ev[0].slice(0, 40), null, values);
      if (err) warn('logEvent ' + ev[0], err);
    } catch (e) { warn('logEvent ' + ev[0], e); }
  }

  // One plugin call from the game: { class, method, args, placements } -> { boolean, text } or
  // { error } for a method the host does not have.
  function call(req) {
    var cls = String(req['class'] || '').replace(/\//g, '.');
    var m = req.method, a = req.args || [];
    var given = req.placements || {};
    var p = { rewardVideoId: given.rewardVideoId || config.rewardVideoId || '',
              interstitialId: given.interstitialId || config.interstitialId || '' };
    if (cls === 'com.vekta.plugin.mgr.AdManager') {
      if (m === 'isVideoReady') return { boolean: !!(FB.getRewardedVideoAsync && p.rewardVideoId) };
      if (m === 'isBannerReady') return { boolean: false };
      if (m === 'showVideo') { showAd('Video', p.rewardVideoId); return {}; }
      if (m === 'showInterstitial' || m === 'showOptimizedInter' || m === 'showVideoInterstitial') { showAd('Interstitial', p.interstitialId); return {}; }
      if (m === 'showBanner') { report('AdManager', 'OnAdLoadFailed', 'Banner'); return {}; }
      if (m === 'showSplash' || m === 'showHotSplash' || m === 'showNative') { report('AdManager', 'OnAdLoadFailed', m === 'showNative' ? 'Native' : 'Splash'); return {}; }
      if (m === 'hideBanner') return {};
    } else if (cls === 'com.vekta.plugin.mgr.PlatformManager') {
      if (m === 'login') {
        afterInit(function () { report('PlatformManager', 'OnLogin', JSON.stringify({ type: a[0], id: device.kPid || '' })); })
          .catch(function (e) { warn('login', e); });
        return {};
      }
      if (m === 'doBilling') { purchase(String(a[0])); return {}; }
      if (m === 'getData') return { text: JSON.stringify(device) };
      if (m === 'setData') { device[a[0]] = a[1]; keepDevice(); return {}; }
      if (m === 'showToast') { toast(String(a[0])); return {}; }
      if (m === 'logout' || m === 'hideLoadingView' || m === 'onBackPressed' || m === 'goGameCenter' ||
          m === 'goComment' || m === 'showUserAgreement' || m === 'showPrivacyPolicy') return {};
    } else if (cls === 'com.vekta.plugin.mgr.TrackManager') {
      if (m === 'track') logEvent(String(a[0]));
      return {};
    } else if (cls === 'fbig') {
      fbig(m, a);
      return {};
    }
    return { error: cls + '.' + m };
  }

  // Player data, purchases and leaderboards (FbIgManager's and the page's own calls).
  function fbig(m, a) {
    if (m === 'consume') { consume(String(a[0])); return; }
    afterInit(function () {
      if (m === 'getPlayerData') { loadPlayerData(String(a[0])); return; }
      if (m === 'setPlayerData') {
        var o = {};
        try { o[a[0]] = JSON.parse(a[1]); } catch (e) { o[a[0]] = a[1]; }
        savePlayerData(o);
        return;
      }
      if (m === 'uploadScore') {
        return host(function () { return FB.getLeaderboardAsync(a[0]); }).then(function (board) {
          return board.setScoreAsync(Number(a[1]));
        });
      }
      if (m === 'getLeaderboard') {
        return host(function () { return FB.getLeaderboardAsync(a[0]); }).then(function (board) {
          return board.getEntriesAsync(10, 0);
        }).then(function (entries) {
          report('FbIgManager', 'OnGetLeaderboard', JSON.stringify((entries || []).map(function (e) {
            return { rank: e.getRank(), score: e.getScore(), name: e.getPlayer().getName(), id: e.getPlayer().getID() };
          })));
        });
      }
      if (m === 'share' && FB.shareAsync) return host(function () { return FB.shareAsync({ intent: 'SHARE', text: 'Tumblestack' }); });
    }).catch(function (e) { warn(m, e); });
  }

  function toast(text) {
    var n = document.createElement('div');
    n.textContent = text;
    n.style.cssText = 'position:fixed;left:50%;bottom:12%;transform:translateX(-50%);padding:8px 14px;border-radius:8px;background:rgba(0,0,0,.75);color:#fff;font:15px sans-serif;z-index:5';
    document.body.appendChild(n);
    setTimeout(function () { n.remove(); }, 2000);
  }

  window.tsHost = {
    active: true,
    call: function (json) {
      try { return JSON.stringify(call(JSON.parse(json))); } catch (e) { warn('call', e); return JSON.stringify({ error: String(e) }); }
    },
    loadingProgress: function (frac) {
      afterInit(function () { if (FB.setLoadingProgress) FB.setLoadingProgress(Math.min(100, Math.round(frac * 100))); })
        .catch(function (e) { warn('setLoadingProgress', e); });
    },
    started: function () {
      if (started) return;
      started = true;
      afterInit(function () { return host(function () { return FB.startGameAsync(); }); })
        .then(function () { startedGame(); report('web', 'HostStarted', ''); }, function (e) { warn('startGameAsync', e); });
    },
    attach: function (m) {
      module = m;
      var queued = pendingReports;
      pendingReports = [];
      queued.forEach(function (r) { report(r[0], r[1], r[2]); });
    },
  };
})();
