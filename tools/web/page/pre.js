// Runs in the game's module before main(): the command line from the page's address, the saves
// loaded from IndexedDB, the loading bar, visibility as pause and resume, audio unlocked by the
// first touch. The Instant Games host, when there is one, is reached through host-bridge.js.
(function () {
  var page = typeof window !== 'undefined' ? window : {};
  var doc = page.document;
  var DATA = '/data';
  var storage = { ok: true, flushing: false, again: false, flushes: 0, told: false, failing: false };
  Module.tsStorage = storage;

  // One notice for the player, shown once, at the bottom where it covers nothing of the game,
  // until they close it (or for a few seconds).
  function notice(text) {
    if (storage.told || !doc) return;
    storage.told = true;
    var n = doc.getElementById('notice');
    if (!n) return;
    var t = doc.getElementById('notice-text');
    if (t) t.textContent = text; else n.textContent = text;
    n.style.display = 'flex';
    var close = function () { n.style.display = 'none'; };
    var b = doc.getElementById('notice-close');
    if (b) b.addEventListener('click', close);
    setTimeout(close, 12000);
  }
  // A save that could not be written: told once while it keeps failing (and once more when it
  // works again), as the desktop's log does.
  // In the game's language (the address's language=..., English unless Chinese).
  var chinese = false;
  try { chinese = /^chinese/i.test(new URLSearchParams(page.location ? page.location.search : '').get('language') || ''); } catch (e) { /* English */ }
  function storageFailed(err, quota) {
    if (quota) {
      notice(chinese ? '\u65e0\u6cd5\u4fdd\u5b58\u8fdb\u5ea6\uff1a\u6d4f\u89c8\u5668\u7684\u5b58\u50a8\u7a7a\u95f4\u5df2\u6ee1\u3002'
                     : 'Your progress could not be saved: this browser\u2019s storage is full.');
    } else {
      storage.ok = false;
      notice(chinese ? '\u8fdb\u5ea6\u4e0d\u4f1a\u88ab\u4fdd\u5b58\uff1a\u6b64\u6d4f\u89c8\u5668\u7a97\u53e3\u4e0d\u5141\u8bb8\u5b58\u50a8\u3002'
                     : 'Progress will not be kept: this browser window does not allow saving.');
    }
    if (!storage.failing) {
      storage.failing = true;
      console.warn('tumblestack: saves: ' + (err && (err.message || err.name || err)) + ' (told once while it keeps failing)');
    }
  }
  function storageWorks() {
    if (!storage.failing) return;
    storage.failing = false;
    console.warn('tumblestack: saves: written again');
  }
  function isQuota(err) {
    var s = String(err && (err.name || err.message || err));
    return /quota/i.test(s);
  }

  // Command line: the data folder and the window size, then options from the address
  // (?seed=5&language=Chinese&platform=Google&frames=... for tests and development).
  var args = ['--data-dir', DATA];
  var w = Math.round(page.innerWidth || 720), h = Math.round(page.innerHeight || 1280);
  w = Math.min(w, Math.floor(h * 9 / 16));
  args.push('--size', Math.max(180, w) + 'x' + Math.max(320, h));
  try {
    var q = new URLSearchParams(page.location ? page.location.search : '');
    ['seed', 'language', 'platform', 'popup', 'plugin-show'].forEach(function (k) {
      if (q.has(k)) args.push('--' + k, q.get(k));
    });
    if (q.has('no-plugin')) args.push('--no-plugin');
    if (q.has('fps')) args.push('--fps');
    if (q.has('autoplay')) args.push('--autoplay');
    // The game server, when the deployment has one: named in the address or by the page.
    var server = q.get('server') || page.tsGameServer;
    if (server) args.push('--server', String(server));
  } catch (e) { /* no address: defaults */ }
  Module.arguments = (Module.arguments || []).concat(args);
  Module.canvas = doc ? doc.getElementById('canvas') : undefined;

  // Loading bar: emscripten reports "Downloading data... (done/total)".
  function progress(frac, text) {
    if (!doc) return;
    var bar = doc.querySelector('#bar div');
    if (bar) bar.style.width = Math.round(frac * 100) + '%';
    var st = doc.getElementById('status');
    if (st && text) st.textContent = text;
    if (page.tsHost) page.tsHost.loadingProgress(frac);
  }
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) progress(0.9 * Number(m[1]) / Math.max(1, Number(m[2])), 'Loading\u2026');
  };
  Module.tsFirstFrame = function () {
    page.tsFirstFrameAt = page.performance ? page.performance.now() : 0;
    progress(1);
    var l = doc && doc.getElementById('loading');
    if (l) l.style.display = 'none';
    if (page.tsHost) page.tsHost.started();
  };

  // Saves: the data folder lives in IndexedDB. It is read completely before main() runs, and
  // written back after every save (one write at a time; a save during a write queues one more).
  // A write IndexedDB never finishes (a full disk can leave its transaction without an answer)
  // counts as failed after this long, so the next save is not held up behind it.
  var FLUSH_WAIT_MS = 10000;
  var flushId = 0;
  Module.tsFlushSaves = function () {
    if (!storage.ok) return;
    if (storage.flushing) { storage.again = true; return; }
    storage.flushing = true;
    var id = ++flushId;
    var finished = function (err) {
      if (id !== flushId || !storage.flushing) return;  // answered late, after the watchdog
      clearTimeout(watchdog);
      storage.flushing = false;
      if (err) storageFailed(err, isQuota(err));
      else { storage.flushes++; storageWorks(); }
      if (storage.again) { storage.again = false; Module.tsFlushSaves(); }
    };
    var watchdog = setTimeout(function () { finished(new Error('IndexedDB did not finish a write')); }, FLUSH_WAIT_MS);
    try {
      FS.syncfs(false, finished);
    } catch (e) {
      finished(e);
    }
  };
  // Whatever IndexedDB does (missing, throwing, never answering, full), the game starts: a store
  // that has not answered within this time is given up for this visit.
  var STORAGE_WAIT_MS = 4000;
  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir(DATA);
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('IndexedDB is not available');
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      storageFailed(e);
      return;
    }
    addRunDependency('ts-saves');
    var settled = false;
    var done = function (err) {
      if (settled) return;
      settled = true;
      clearTimeout(giveUp);
      if (err) {
        try { FS.unmount(DATA); } catch (e) { /* already gone */ }
        storageFailed(err);
      }
      removeRunDependency('ts-saves');
    };
    // IndexedDB never answered: play without it (the late answer lands in the old mount).
    var giveUp = setTimeout(function () { done(new Error('IndexedDB did not answer')); }, STORAGE_WAIT_MS);
    try {
      FS.syncfs(true, function (err) { done(err); });
    } catch (e) {
      done(e);
    }
  }]);

  // The opaque backgrounds come as JPEG (a third of their PNG's size), which the game's SDL_image
  // does not read: while the data loads, the browser decodes each art/NAME.jpg and the page
  // writes its pixels into the file system as art/NAME.png, an uncompressed PNG that libpng reads
  // at memory speed. The game reads the PNG as on the desktop. Every other file stays as it came
  // (emscripten's own image and audio decoders would take PNGs and sounds too: turned off).
  Module.noImageDecoding = true;
  Module.noAudioDecoding = true;
  var crcTable = null;
  function crc32(bytes, from, to) {
    if (!crcTable) {
      crcTable = new Int32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c;
      }
    }
    var crc = -1;
    for (var i = from; i < to; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ -1) >>> 0;
  }
  // RGB pixels (from RGBA) as a PNG whose zlib stream is stored blocks of at most 65535 bytes.
  function storedPng(rgba, w, h) {
    var rowLen = 1 + w * 3, rawLen = rowLen * h, blocks = Math.ceil(rawLen / 65535);
    var idatLen = 2 + rawLen + blocks * 5 + 4;
    var out = new Uint8Array(8 + 25 + 12 + idatLen + 12);
    var at = 0;
    var u32 = function (v) { out[at++] = v >>> 24; out[at++] = (v >>> 16) & 0xFF; out[at++] = (v >>> 8) & 0xFF; out[at++] = v & 0xFF; };
    var text = function (t) { for (var i = 0; i < t.length; ++i) out[at++] = t.charCodeAt(i); };
    [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A].forEach(function (b) { out[at++] = b; });
    u32(13); text('IHDR'); u32(w); u32(h);
    out[at++] = 8; out[at++] = 2; out[at++] = 0; out[at++] = 0; out[at++] = 0;  // 8-bit RGB
    u32(crc32(out, 12, at));
    u32(idatLen); var idat = at; text('IDAT');
    out[at++] = 0x78; out[at++] = 0x01;
    // The rows, each behind its filter byte (0: none).
    var raw = new Uint8Array(rawLen);
    for (var y = 0, r = 0, p = 0; y < h; ++y) {
      raw[r++] = 0;
      for (var x = 0; x < w; ++x, p += 4) { raw[r++] = rgba[p]; raw[r++] = rgba[p + 1]; raw[r++] = rgba[p + 2]; }
    }
    for (var from = 0; from < rawLen; from += 65535) {
      var len = Math.min(65535, rawLen - from);
      out[at++] = from + len >= rawLen ? 1 : 0;
      out[at++] = len & 0xFF; out[at++] = len >>> 8;
      out[at++] = ~len & 0xFF; out[at++] = (~len >>> 8) & 0xFF;
      out.set(raw.subarray(from, from + len), at);
      at += len;
    }
    var s1 = 1, s2 = 0;
    for (var i = 0; i < rawLen; i += 4096) {
      for (var j = i, end = Math.min(rawLen, i + 4096); j < end; ++j) { s1 += raw[j]; s2 += s1; }
      s1 %= 65521; s2 %= 65521;
    }
    u32(((s2 << 16) | s1) >>> 0);
    u32(crc32(out, idat, at));
    u32(0); var iend = at; text('IEND'); u32(crc32(out, iend, at));
    return out;
  }
  Module.preloadPlugins = (Module.preloadPlugins || []).concat([{
    'canHandle': function (name) { return /\.jpe?g$/i.test(name); },
    'handle': function (bytes, name, onload) {
      // Always onload: the data loader waits forever on a failed file. Undecoded, the picture is
      // only missing (the game draws a plain rectangle and says so).
      var done = function () { onload(bytes); };
      var failed = function (why) { console.warn('tumblestack: the browser cannot decode ' + name + (why ? ': ' + why : '')); done(); };
      try {
        var url = URL.createObjectURL(new Blob([bytes], { type: 'image/jpeg' }));
        var img = new Image();
        img.onload = function () {
          URL.revokeObjectURL(url);
          try {
            var w = img.naturalWidth, h = img.naturalHeight;
            var canvas = doc.createElement('canvas');
            canvas.width = w;
            canvas.height = h;
            // A canvas kept in memory: reading a drawn one back from the graphics card takes
            // several times longer (about 200 ms for the launch background in Chromium).
            var ctx = canvas.getContext('2d', { willReadFrequently: true });
            ctx.drawImage(img, 0, 0);
            var png = storedPng(ctx.getImageData(0, 0, w, h).data, w, h);
            FS.createDataFile(name.replace(/\.jpe?g$/i, '.png'), null, png, true, false, true);
            done();
          } catch (e) {
            failed(e);
          }
        };
        img.onerror = function () { URL.revokeObjectURL(url); failed(''); };
        img.src = url;
      } catch (e) {
        failed(e);
      }
    }
  }]);

  // Hidden page: the pause notifications (and the pause save) run at once, since a hidden page
  // gets no animation frames. Shown again: resume.
  Module.onRuntimeInitialized = function () {
    if (!doc) return;
    var setPaused = function (p) {
      Module._ts_web_set_paused(p ? 1 : 0);
      // Inside an Instant Games host the record also goes to the host's player data.
      if (p && page.tsHost) Module.ccall('ts_web_host_report', null, ['string', 'string', 'string'], ['web', 'Background', '']);
    };
    doc.addEventListener('visibilitychange', function () { setPaused(doc.hidden); });
    page.addEventListener('pagehide', function () { setPaused(true); });
    page.addEventListener('pageshow', function (e) { if (e.persisted) setPaused(false); });
    // Browsers start audio only after a touch, a click or a key: resume it on the first one.
    var unlock = function () {
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state === 'suspended') ctx.resume();
      if (!ctx || ctx.state === 'running') {
        ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { doc.removeEventListener(t, unlock, true); });
      }
    };
    ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { doc.addEventListener(t, unlock, true); });
    // A touch the browser breaks off is no release: SDL would drop a held piece where the finger
    // was, so the game hears first that the gesture ended without one (the piece goes back).
    page.addEventListener('touchcancel', function () { Module._ts_web_pointer_cancel(); }, true);
    if (page.tsHost) page.tsHost.attach(Module);
  };
})();
