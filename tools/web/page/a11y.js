// The page for players who use a screen reader: a live region that reads out what the game says
// (each step, the revival offer, the end of a game, the board on request), a button that asks for
// the board in words (the D key does the same), and one named button laid over each control the
// game shows now, so a screen reader can find and press it. The buttons take no pointer and no
// Tab stop: taps and the keyboard go to the game as before.
(function () {
  'use strict';
  var doc = window.document;
  var css = doc.createElement('style');
  css.textContent =
    '.ts-sr{position:absolute;width:1px;height:1px;margin:-1px;padding:0;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap;border:0}' +
    '#ts-controls{position:fixed;left:0;top:0;width:0;height:0;pointer-events:none}' +
    '#ts-controls button{position:fixed;margin:0;padding:0;border:0;background:transparent;opacity:0;pointer-events:none}';
  doc.head.appendChild(css);

  var live = doc.createElement('div');
  live.id = 'ts-announce';
  live.className = 'ts-sr';
  live.setAttribute('role', 'status');
  live.setAttribute('aria-live', 'polite');
  live.setAttribute('aria-atomic', 'true');
  var describe = doc.createElement('button');
  describe.id = 'ts-describe';
  describe.type = 'button';
  describe.className = 'ts-sr';
  describe.textContent = 'Describe the board';
  describe.addEventListener('click', function () { if (window.Module && Module._ts_web_describe) Module._ts_web_describe(); });
  var layer = doc.createElement('div');
  layer.id = 'ts-controls';
  layer.setAttribute('role', 'group');
  layer.setAttribute('aria-label', 'Game');
  doc.body.appendChild(live);
  doc.body.appendChild(describe);
  doc.body.appendChild(layer);

  // What the game says, read out once (the same words twice are read twice).
  var flip = false;
  window.Module = window.Module || {};
  Module.tsSay = function (text) {
    flip = !flip;
    live.textContent = text + (flip ? '' : '\u200b');
  };

  // The controls on screen, looked at a few times a second; the buttons are made again only
  // when something changed.
  var shown = '';
  function place(b, rect) {
    var c = doc.getElementById('canvas');
    if (!c) return;
    var r = c.getBoundingClientRect();
    var sx = r.width / c.width, sy = r.height / c.height;
    b.style.left = (r.left + rect[0] * sx) + 'px';
    b.style.top = (r.top + (c.height - rect[1] - rect[3]) * sy) + 'px';
    b.style.width = (rect[2] * sx) + 'px';
    b.style.height = (rect[3] * sy) + 'px';
  }
  function refresh() {
    if (!Module._ts_web_controls) return;
    var text = UTF8ToString(Module._ts_web_controls());
    if (text === shown) return;
    shown = text;
    var s = JSON.parse(text);
    doc.documentElement.lang = s.lang;
    describe.textContent = s.describe;
    layer.textContent = '';
    s.controls.forEach(function (c) {
      var b = doc.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.setAttribute('aria-label', c.name);
      if (c.role === 'switch' || c.role === 'radio') {
        b.setAttribute('role', c.role);
        b.setAttribute('aria-checked', c.checked ? 'true' : 'false');
      } else if (c.role === 'slider') {
        b.setAttribute('role', 'slider');
      }
      place(b, c.rect);
      b.addEventListener('click', function () { Module._ts_web_press(c.id); setTimeout(refresh, 50); });
      layer.appendChild(b);
    });
  }
  setInterval(function () { if (!doc.hidden) refresh(); }, 300);
})();
