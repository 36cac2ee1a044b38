'use strict';
// The page for screen readers, read through Chromium's accessibility tree (the DevTools
// protocol's Accessibility domain): the live region says each step and, on request (the D key,
// the "Describe the board" button), the board row by row; every control of the game's screens is
// a button with a name there, and pressing it presses the control.
const path = require('path');

module.exports = function accessCases(test, env) {
  const { check } = env;

  // The accessibility tree of the page: nodes by id.
  async function tree(page) {
    await page.client.Accessibility.enable();
    const { nodes } = await page.client.Accessibility.getFullAXTree();
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    return { nodes, byId };
  }
  const text = (t, n) => (n.name && n.name.value ? n.name.value : '') +
    (n.childIds || []).map((id) => (t.byId.has(id) ? ' ' + text(t, t.byId.get(id)) : '')).join('');
  // What the live region holds now.
  async function said(page) {
    const t = await tree(page);
    const live = t.nodes.find((n) => n.role && n.role.value === 'status' &&
      (n.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite'));
    return live ? text(t, live).replace(/\u200b/g, '').trim() : null;
  }
  // The game's controls: { name, role, checked } of every button, switch, radio and slider in
  // the page's "Game" group.
  async function controls(page) {
    const t = await tree(page);
    const group = t.nodes.find((n) => n.role && n.role.value === 'group' && n.name && n.name.value === 'Game');
    if (!group) return [];
    return (group.childIds || []).map((id) => t.byId.get(id)).filter(Boolean).map((n) => ({
      name: n.name ? n.name.value : '', role: n.role.value,
      checked: ((n.properties || []).find((p) => p.name === 'checked') || { value: {} }).value.value,
      backend: n.backendDOMNodeId,
    }));
  }
  // Presses a control as a screen reader does: the accessibility node's default action (a click
  // on its element).
  async function press(page, name) {
    const all = await controls(page);
    const c = all.find((x) => x.name === name);
    check(c, `a control named "${name}" among ${JSON.stringify(all.map((x) => x.name))}`);
    const { object } = await page.client.DOM.resolveNode({ backendNodeId: c.backend });
    await page.client.Runtime.callFunctionOn({ objectId: object.objectId, functionDeclaration: 'function () { this.click(); }' });
    await page.frames(40);
  }
  async function waitControls(page, want, what) {
    const until = Date.now() + 20000;
    for (;;) {
      const all = await controls(page);
      if (want(all)) return all;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(all.map((x) => x.name))}`);
      await page.frames(10);
    }
  }
  const unnamed = (all) => all.filter((c) => !c.name || /Btn|_|^[a-z]+[A-Z]/.test(c.name));

  test('the page says each step in its live region, and the board row by row on request (D, the button)', async () => {
    await env.withPage({}, async (page) => {
      await env.startGame(page);
      await env.playSuggested(page);
      const step = await page.waitFor("(() => { const t = document.getElementById('ts-announce').textContent; return / into column \\d+: /.test(t) ? t : null; })()", 'the step in words');
      check(/score [\d,]+/.test(step), 'the step says the score: ' + step);
      const heard = await said(page);
      check(heard && / into column \d+: /.test(heard), 'the accessibility tree holds the step: ' + heard);
      await page.client.Page.bringToFront();
      for (const type of ['keyDown', 'keyUp'])
        await page.client.Input.dispatchKeyEvent({ type, key: 'd', code: 'KeyD', windowsVirtualKeyCode: 68, nativeVirtualKeyCode: 68 });
      await page.frames(10);
      const board = await said(page);
      check(board && /^Board from the top\. Row \d+: /.test(board) && /Offered: 1: /.test(board), 'D describes the board: ' + board);
      // The button does the same (after another step has been said).
      await env.playSuggested(page);
      await page.waitFor("/ into column /.test(document.getElementById('ts-announce').textContent)", 'the next step');
      const t = await tree(page);
      const button = t.nodes.find((n) => n.role && n.role.value === 'button' && n.name && n.name.value === 'Describe the board');
      check(button, 'a "Describe the board" button in the tree');
      const { object } = await page.client.DOM.resolveNode({ backendNodeId: button.backendDOMNodeId });
      await page.client.Runtime.callFunctionOn({ objectId: object.objectId, functionDeclaration: 'function () { this.click(); }' });
      await page.frames(5);
      check(/^Board from the top\./.test(await said(page)), 'the button describes the board');
    });
  });

  // Keys as the browser sends them to the page.
  async function key(page, k, code, vk) {
    for (const type of ['keyDown', 'keyUp'])
      await page.client.Input.dispatchKeyEvent({ type, key: k, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk });
    await page.frames(4);
  }
  const idle = "(() => { const s = JSON.parse(UTF8ToString(Module._ts_web_state())); return !s.isMoving && !s.popupShowing && s.offer.length ? s : null; })()";

  test('a piece is played by taps alone and by keys alone in the page', async () => {
    await env.withPage({}, async (page) => {
      await env.startGame(page);
      await env.finishTutorial(page);
      let s = await page.waitFor(idle, 'the board waiting');
      const steps = (t) => t.board.length + ' cells, score ' + t.score;
      // Taps: the piece, then its column twice (the first tap aims, the second drops).
      const piece = s.offer.find((g) => g.slot === s.suggest.slot);
      const at = await page.toCss(piece.at);
      const column = await page.toCss(piece.drops[String(s.suggest.column)]);
      await page.client.Page.bringToFront();
      await page.tap(at);
      await page.tap(column);
      await page.tap(column);
      let after = await page.waitFor(idle, 'the tapped piece played');
      check(after.offer.every((g) => g.slot !== piece.slot) || after.offer.length === 3, 'the tapped piece left its slot: ' + steps(after));
      check(JSON.stringify(after.board) !== JSON.stringify(s.board), 'the board changed after the taps');
      // Keys: the digit of a slot, then Return.
      s = after;
      const slot = s.offer[0].slot;
      await key(page, String(slot + 1), 'Digit' + (slot + 1), 49 + slot);
      await key(page, 'Enter', 'Enter', 13);
      after = await page.waitFor(idle, 'the keyed piece played');
      check(JSON.stringify(after.board) !== JSON.stringify(s.board), 'the board changed after the keys');
    });
  });

  test('every control of the main screen, the settings and the accessibility choices is a named button that presses it', async () => {
    await env.withPage({}, async (page) => {
      await env.startGame(page);
      // Past the guided first game, whose overlay leaves only its piece to tap.
      await env.finishTutorial(page);
      let all = await waitControls(page, (a) => a.some((c) => c.name === 'Settings'), 'the main screen\'s controls');
      check(all.length >= 4, 'the main screen\'s controls: ' + JSON.stringify(all.map((c) => c.name)));
      check(unnamed(all).length === 0, 'named: ' + JSON.stringify(unnamed(all)));
      check(all.some((c) => /^Refresh \d+$/.test(c.name)), 'the refresh button says how many are left: ' + JSON.stringify(all.map((c) => c.name)));
      await press(page, 'Settings');
      all = await waitControls(page, (a) => a.some((c) => c.name === 'Accessibility'), 'the settings\' controls');
      check(unnamed(all).length === 0, 'named: ' + JSON.stringify(unnamed(all)));
      check(all.some((c) => c.name === 'Music' && c.role === 'switch'), 'the music switch: ' + JSON.stringify(all));
      check(all.some((c) => c.name === 'Music volume' && c.role === 'slider'), 'the music volume');
      check(!all.some((c) => c.name === 'Settings'), 'only the popup\'s controls, not those under it');
      await press(page, 'Accessibility');
      all = await waitControls(page, (a) => a.some((c) => c.name === 'Switch control'), 'the accessibility choices');
      check(unnamed(all).length === 0, 'named: ' + JSON.stringify(unnamed(all)));
      const sw = all.find((c) => c.name === 'Switch control');
      check(sw.role === 'switch' && sw.checked === 'false', 'switch control is a switch, off: ' + JSON.stringify(sw));
      const size = all.find((c) => c.name === '100 %');
      check(size && size.role === 'radio' && size.checked === 'true', 'the text size is a choice, 100 % chosen: ' + JSON.stringify(size));
      await press(page, 'More time');
      await waitControls(page, (a) => a.some((c) => c.name === 'More time' && c.checked === 'true'), 'more time on');
      await page.screenshot(path.join(env.outDir, 'accessibility.png'));
      await press(page, 'Done');
      await waitControls(page, (a) => a.some((c) => c.name === 'Accessibility'), 'back in the settings');
    });
  });
};
