// The Instant Games host bridge: when the page runs inside such a host (the FBInstant object of
// its SDK is present), the game's platform calls go to the host instead of the plugin simulator.
//   start-up        initializeAsync, setLoadingProgress, startGameAsync (at the first drawn frame)
//   player data     player.getDataAsync / setDataAsync  -> FbIgManager.OnGetPlayerData
//   leaderboards    getLeaderboardAsync: setScoreAsync, getEntriesAsync -> FbIgManager.OnGetLeaderboard
//   payments        payments.getCatalogAsync (the device data's kPurchaseCatalog),
//                   purchaseAsync + consumePurchaseAsync -> OnBillingSuccess / Failed / Cancelled
//   adverts         getRewardedVideoAsync / getInterstitialAdAsync -> OnAdShow, OnAdShowEnd (a
//                   rewarded video watched to its end), OnAdClose, OnAdLoadFailed
//   pause           onPause -> FbIgManager.OnPause (the record is saved)
// A host call that fails or never answers is reported as failed; the game keeps running.
(function () {
  'use strict';
  var FB = window.FBInstant;
  if (!FB) { window.tsHost = null; return; }

  var HOST_TIMEOUT_MS = 15000;
  // Advert placement ids: the game's settings asset, else the page's own (window.tsHostConfig,
  // set by the portal deployment next to the SDK).
  var config = window.tsHostConfig || {};
  var module = null;
  var ready = false;
  var started = false;
  var device = {};          // the plugin's device data, as the game reads it (getData)
  var pendingReports = [];  // reports made before the game's module was running
  var ads = {};             // preloaded adverts by kind

  function withTimeout(promise, what) {
    return new Promise(function (resolve, reject) {
      var t = setTimeout(function () { reject({ code: 'TIMEOUT', message: what + ' did not answer' }); }, HOST_TIMEOUT_MS);
      Promise.resolve(promise).then(function (v) { clearTimeout(t); resolve(v); },
                                    function (e) { clearTimeout(t); reject(e || { code: 'UNKNOWN' }); });
    });
  }
  function warn(what, e) { console.warn('tumblestack: host: ' + what + ': ' + ((e && (e.code || e.message)) || e)); }

  function report(object, method, argument) {
    if (!module || !module._ts_web_host_report) { pendingReports.push([object, method, argument]); return; }
    module.ccall('ts_web_host_report', null, ['string', 'string', 'string'], [object, method, String(argument)]);
  }

  try { device = JSON.parse(localStorage.getItem('tumblestack.device') || '{}') || {}; } catch (e) { device = {}; }
  function keepDevice() { try { localStorage.setItem('tumblestack.device', JSON.stringify(device)); } catch (e) { /* private window */ } }

  var initialized = withTimeout(FB.initializeAsync(), 'initializeAsync').then(function () {
    ready = true;
    if (FB.player && FB.player.getID) device.kPid = String(FB.player.getID() || '');
    if (FB.onPause) FB.onPause(function () { report('FbIgManager', 'OnPause', ''); });
    if (FB.payments && FB.payments.onReady) {
      FB.payments.onReady(function () {
        withTimeout(FB.payments.getCatalogAsync(), 'getCatalogAsync').then(function (list) {
          device.kPurchaseCatalog = (list || []).map(function (p) {
            return { productID: p.productID, title: p.title || '', description: p.description || '',
                     price: p.price || '', priceAmount: Number(p.priceAmount) || 0,
                     priceCurrencyCode: p.priceCurrencyCode || '' };
          });
        }, function (e) { warn('catalogue', e); });
      });
    }
  }, function (e) { warn('initializeAsync', e); });

  function afterInit(fn) { return initialized.then(function () { if (ready) return fn(); }); }

  function showAd(kind, placement) {
    var rewarded = kind === 'Video';
    var load = rewarded ? FB.getRewardedVideoAsync : FB.getInterstitialAdAsync;
    if (!load || !placement) { report('AdManager', 'OnAdLoadFailed', kind); return; }
    afterInit(function () {
      return withTimeout(load.call(FB, placement), 'advert').then(function (ad) {
        return withTimeout(ad.loadAsync(), 'advert load').then(function () {
          report('AdManager', 'OnAdShow', kind);
          // showAsync resolves when the player closes the advert; a rewarded video resolves only
          // when it was watched to its end (closing early rejects with USER_INPUT).
          return ad.showAsync().then(function () {
            if (rewarded) report('AdManager', 'OnAdShowEnd', kind);
            report('AdManager', 'OnAdClose', kind);
          }, function (e) {
            warn('advert', e);
            report('AdManager', 'OnAdClose', kind);
          });
        });
      }, function (e) { warn('advert', e); report('AdManager', 'OnAdLoadFailed', kind); });
    });
  }

  function purchase(productID) {
    var done = false;
    var once = function (method) { if (!done) { done = true; report('PlatformManager', method, productID); } };
    if (!FB.payments) { once('OnBillingFailed'); return; }
    afterInit(function () {
      return withTimeout(FB.payments.purchaseAsync({ productID: productID }), 'purchaseAsync').then(function (p) {
        if (!p || p.productID !== productID) { once('OnBillingFailed'); return; }
        once('OnBillingSuccess');
        // Consumable: the host must be told the goods were given, or it will not sell it again.
        if (p.purchaseToken && FB.payments.consumePurchaseAsync)
          withTimeout(FB.payments.consumePurchaseAsync(p.purchaseToken), 'consumePurchaseAsync').catch(function (e) { warn('consume', e); });
      }, function (e) {
        warn('purchase', e);
        once(e && e.code === 'USER_INPUT' ? 'OnBillingCancelled' : 'OnBillingFailed');
      });
    }).catch(function (e) { warn('purchase', e); once('OnBillingFailed'); });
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
        afterInit(function () { report('PlatformManager', 'OnLogin', JSON.stringify({ type: a[0], id: device.kPid || '' })); });
        return {};
      }
      if (m === 'doBilling') { purchase(String(a[0])); return {}; }
      if (m === 'getData') return { text: JSON.stringify(device) };
      if (m === 'setData') { device[a[0]] = a[1]; keepDevice(); return {}; }
      if (m === 'showToast') { toast(String(a[0])); return {}; }
      if (m === 'logout' || m === 'hideLoadingView' || m === 'onBackPressed' || m === 'goGameCenter' ||
          m === 'goComment' || m === 'showUserAgreement' || m === 'showPrivacyPolicy') return {};
    } else if (cls === 'com.vekta.plugin.mgr.TrackManager') {
      if (m === 'track' && FB.logEvent) {
        try { var ev = JSON.parse(a[0]); FB.logEvent(String(ev.event || ev.name || 'event').slice(0, 40), null, {}); } catch (e) { /* not an event */ }
      }
      return {};
    } else if (cls === 'fbig') {
      fbig(m, a);
      return {};
    }
    return { error: cls + '.' + m };
  }

  // Player data and leaderboards (FbIgManager's calls).
  function fbig(m, a) {
    afterInit(function () {
      if (m === 'getPlayerData') {
        return withTimeout(FB.player.getDataAsync([a[0]]), 'getDataAsync').then(function (data) {
          report('FbIgManager', 'OnGetPlayerData', JSON.stringify(data || {}));
        });
      }
      if (m === 'setPlayerData') {
        var o = {};
        try { o[a[0]] = JSON.parse(a[1]); } catch (e) { o[a[0]] = a[1]; }
        return withTimeout(FB.player.setDataAsync(o), 'setDataAsync');
      }
      if (m === 'uploadScore') {
        return withTimeout(FB.getLeaderboardAsync(a[0]), 'getLeaderboardAsync').then(function (board) {
          return board.setScoreAsync(Number(a[1]));
        });
      }
      if (m === 'getLeaderboard') {
        return withTimeout(FB.getLeaderboardAsync(a[0]), 'getLeaderboardAsync').then(function (board) {
          return board.getEntriesAsync(10, 0);
        }).then(function (entries) {
          report('FbIgManager', 'OnGetLeaderboard', JSON.stringify((entries || []).map(function (e) {
            return { rank: e.getRank(), score: e.getScore(), name: e.getPlayer().getName(), id: e.getPlayer().getID() };
          })));
        });
      }
      if (m === 'share' && FB.shareAsync) return withTimeout(FB.shareAsync({ intent: 'SHARE', text: 'Tumblestack' }), 'shareAsync');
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
      afterInit(function () { if (FB.setLoadingProgress) FB.setLoadingProgress(Math.min(100, Math.round(frac * 100))); });
    },
    started: function () {
      if (started) return;
      started = true;
      afterInit(function () { return withTimeout(FB.startGameAsync(), 'startGameAsync'); })
        .then(function () { report('web', 'HostStarted', ''); }, function (e) { warn('startGameAsync', e); });
    },
    attach: function (m) {
      module = m;
      var queued = pendingReports;
      pendingReports = [];
      queued.forEach(function (r) { report(r[0], r[1], r[2]); });
    },
  };
})();
